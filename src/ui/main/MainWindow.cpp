#include "MainWindow.h"
#include "PanelButton.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Helpers.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "hostlink/PurchaseInvoiceXml.h"
#include "data/DataModule.h"
#include "documents/PdfGenerator.h"
#include "hostlink/HostRunner.h"
#include "hostlink/ProcessRunner.h"
#include "ui/documents/XmlView.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kovrel {

namespace {

const QString kTytulOkna = QStringLiteral("Kovrel - komunikator KSeF");
constexpr int kSzerokoscPodgladu = 500;

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

QPushButton* przycisk(const QString& tekst, QWidget* rodzic)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setAccessibleName(tekst);
    return b;
}

QCheckBox* poleWyboru(const QString& tekst, QWidget* rodzic)
{
    auto* c = new QCheckBox(tekst, rodzic);
    c->setAccessibleName(tekst);
    return c;
}

QFont czcionkaPikseli(int piksele, bool pogrubiona = false)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(piksele);
    f.setBold(pogrubiona);
    return f;
}

GridColumn kolumna(const char* tytul, const char* pole, bool widoczna = true)
{
    GridColumn k;
    k.tytul = S(tytul);
    k.pole = S(pole);
    k.widoczna = widoczna;
    return k;
}

GridColumn kolumnaLp()
{
    GridColumn k;
    k.rodzaj = GridColumn::AutoNumer;
    k.tytul = S("Lp.");
    return k;
}

GridColumn kolumnaSel()
{
    GridColumn k;
    k.rodzaj = GridColumn::Zaznaczenie;
    k.tytul = S("Sel.");
    return k;
}

QList<GridColumn> kolumnyZakupow()
{
    GridColumn lp = kolumnaLp();
    lp.pole = S("fa_idx");
    return {lp,
            kolumnaSel(),
            kolumna("Nr KSeF", "KsefNumber"),
            kolumna("Przekazana", "pobor", false),
            kolumna("Odrzut", "odrzut", false),
            kolumna("Status", "status"),
            kolumna("NrRefSesji", "NrRefSesji", false),
            kolumna("Data wystawienia faktury", "datawydania"),
            kolumna("Data faktury", "datawystawienia"),
            kolumna("Data nabycia", "datanabycia"),
            kolumna("Nr faktury", "InvoiceNumber"),
            kolumna("Sprzedawca", "SellerName"),
            kolumna("NIP sprzedającego", "SellerNIP"),
            kolumna("Netto", "NetAmount"),
            kolumna("VAT", "VatAmount"),
            kolumna("Brutto", "GrossAmount"),
            kolumna("Typ identyfikatora nabywcy", "BuyerIdentifierType"),
            kolumna("Identyfikator nabywcy", "BuyerIdentifierValue"),
            kolumna("Nabywca", "BuyerName"),
            kolumna("waluta", "Currency"),
            kolumna("Wersja schemy", "SchemaVersion"),
            kolumna("Kod schemy", "SystemCode"),
            kolumna("Hash faktury", "InvoiceHash", false),
            kolumna("Typ faktury", "InvoiceType"),
            kolumna("FM", "FakturaMod"),
            kolumna("Moduł przekazu", "modulpob")};
}

// Columns both sales-side lists show: the buyer and the document's amounts…
QList<GridColumn> kolumnyKontrahenta()
{
    return {kolumna("Kontrahent", "nazwa"),    kolumna("NIP kontrah.", "nip"), kolumna("Adres kontrah.", "adres"),
            kolumna("Data wyst.", "datawyst"), kolumna("Nr faktury", "nrfakt"), kolumna("Brutto", "brutto"),
            kolumna("VAT", "vat"),             kolumna("Netto", "netto")};
}

// …and the references of the send and the document in the host.
QList<GridColumn> kolumnyDokumentu()
{
    return {kolumna("Nr referencyjny wysyłu fakrury", "ReferenceNumber"),
            kolumna("Nr referencyjny sesji wysyłu faktury", "SessionReferenceNumber"),
            kolumna("Plik faktury", "InvoiceFN"),
            kolumna("Moduł generujący fakturę", "ModulFaktury"),
            kolumna("ID księgi", "KsiegaFaktury"),
            kolumna("ID tabeli", "ZbiorFaktury"),
            kolumna("Nr rekordu", "RekordFaktury")};
}

QList<GridColumn> kolumnyDoWysylu()
{
    return QList<GridColumn>{kolumnaLp(), kolumnaSel(), kolumna("Nr KSeF", "KsefNumber")} + kolumnyKontrahenta() +
           QList<GridColumn>{kolumna("Opis", "opis")} + kolumnyDokumentu();
}

QList<GridColumn> kolumnyWyslanych()
{
    return QList<GridColumn>{kolumnaLp(), kolumnaSel(), kolumna("Nr KSeF", "KsefNumber"),
                                kolumna("Tryb wysłania", "InvoicingMode"), kolumna("UPO", "jestupo")} +
           kolumnyKontrahenta() +
           QList<GridColumn>{kolumna("Odpowiedź KSeF API, gdy nie można pobrać numeru KSeF", "opis")} +
           kolumnyDokumentu();
}

// The name of a host module for a cell holding its number.
QString tekstModulu(const QString& tekst)
{
    return tekst.isEmpty() ? tekst : nazwaModulu(naLiczbe(tekst));
}

} // namespace

MainWindow::MainWindow(DataModule& dm, QWidget* parent)
    : QWidget(parent), m_dm(dm), m_host(dm.certyfikaty(), dm.opcjeHolmo())
{
    setWindowTitle(kTytulOkna);
    setAccessibleName(kTytulOkna);
    setFont(czcionkaPikseli(12));
    resize(1429, 756);

    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    zbudujNaglowek();
    uklad->addWidget(Panel2);

    PageControl1 = new QTabWidget(this);
    PageControl1->setAccessibleName(S("Listy faktur"));
    PageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { width: 200px; height: 50px; }"));
    uklad->addWidget(PageControl1, 1);
    zbudujZakupy();
    zbudujSprzedaz();
    zbudujDoWysylu();
    zbudujWyslane();

    TimerOdczyt = new QTimer(this);
    TimerOdczyt->setInterval(500);
    connect(TimerOdczyt, &QTimer::timeout, this, &MainWindow::TimerOdczytTimer);

    // Creation: captions cleared, tabs by the view mode.
    Label2->clear();
    lbLogin->clear();
    lbLoginName->clear();
    lbSesja->clear();
    switch (sesja().trybWidoku) {
    case 1:
        pokazKarte(TabSheet2, false);
        pokazKarte(TabSheet3, false);
        pokazKarte(TabSheet4, false);
        PageControl1->setCurrentWidget(TabSheet1);
        break;
    case 2:
        pokazKarte(TabSheet1, false);
        pokazKarte(TabSheet2, false);
        PageControl1->setCurrentWidget(TabSheet3);
        break;
    default:
        break;
    }
    if (auto* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

MainWindow::~MainWindow()
{
    // FormDestroy
    m_dm.zamknijBaze();
}

void MainWindow::zbudujNaglowek()
{
    Panel2 = new QFrame(this);
    Panel2->setFixedHeight(120);
    Panel2->setAutoFillBackground(true);
    QPalette p = Panel2->palette();
    p.setColor(QPalette::Window, QColor(115, 115, 115));
    p.setColor(QPalette::WindowText, Qt::white);
    Panel2->setPalette(p);

    bbCertyfikacje = przycisk(S("Certyfikacje"), Panel2);
    Label1 = new QLabel(S("Komunikacja z KSeF"), Panel2);
    Label1->setFont(czcionkaPikseli(21, true));
    Label2 = new QLabel(Panel2);
    Label2->setFont(czcionkaPikseli(16, true));
    for (QLabel* l : {Label1, Label2}) {
        l->setAccessibleName(Label1->text());
        l->installEventFilter(this);
    }
    lbLogin = new QLabel(Panel2);
    lbLoginName = new QLabel(Panel2);
    lbSesja = new QLabel(Panel2);
    for (QLabel* l : {lbLogin, lbLoginName, lbSesja})
        l->setFont(czcionkaPikseli(13, true));

    auto* lewa = new QVBoxLayout;
    lewa->addWidget(bbCertyfikacje, 0, Qt::AlignLeft);
    lewa->addWidget(Label1);
    lewa->addWidget(Label2);
    auto* prawa = new QVBoxLayout;
    prawa->addStretch();
    prawa->addWidget(lbLogin);
    prawa->addWidget(lbLoginName);
    prawa->addWidget(lbSesja);
    prawa->addStretch();
    auto* h = new QHBoxLayout(Panel2);
    h->addLayout(lewa);
    h->addStretch();
    h->addLayout(prawa);
}

void MainWindow::podlaczListe(DataGrid* grid)
{
    grid->obslugaKlawisza = [this, grid](QKeyEvent* e) { return obsluzKlawiszListy(grid, e); };
    grid->obslugaMyszy = [this, grid](QMouseEvent* e) { return obsluzMyszListy(grid, e->button(), e->position().toPoint()); };
}

static QSplitter* nowySplitter(QWidget* rodzic, DataGrid* grid, XmlView* widok)
{
    auto* s = new QSplitter(Qt::Horizontal, rodzic);
    s->setChildrenCollapsible(false);
    s->addWidget(grid);
    s->addWidget(widok);
    s->setStretchFactor(0, 1);
    s->setStretchFactor(1, 0);
    return s;
}

void MainWindow::zbudujZakupy()
{
    TabSheet1 = new QWidget;
    TabSheet1->setAccessibleName(S("Zakupowe"));
    auto* v = new QVBoxLayout(TabSheet1);
    v->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QFrame(TabSheet1);
    Panel1->setFixedHeight(73);
    pPobranie = new QFrame(Panel1);
    pPobranie->setFrameShape(QFrame::StyledPanel);
    LeData1 = new DateEdit(S("Pobranie od dnia "), pPobranie);
    LeData2 = new DateEdit(S("- do dnia"), pPobranie);
    for (DateEdit* d : {LeData1, LeData2}) {
        d->setFont(czcionkaPikseli(16));
        // 90 pixels fit the date in Segoe UI; other fonts may need a little more.
        d->setFixedSize(qMax(90, d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 10), 29);
        d->setEnabled(false);
    }
    pPobierzKsef = new PanelButton(S("Pobierz z KSeF"), QColor(0, 0, 255), Qt::white, pPobranie);
    auto* hp = new QHBoxLayout(pPobranie);
    hp->addWidget(LeData1->etykieta());
    hp->addWidget(LeData1);
    hp->addWidget(LeData2->etykieta());
    hp->addWidget(LeData2);
    hp->addWidget(pPobierzKsef);
    bbAkceptujPrzekaz = przycisk(S("Akceptuj i pobierz zaznaczone"), Panel1);
    bbOdrzut = przycisk(S("Odrzuć wskazaną"), Panel1);
    bbPodgladXml = przycisk(S("Podgląd "), Panel1);
    bbPodgladZakupyXml = przycisk(S("Podgląd XML"), Panel1);
    cbZakupyPodglXml = poleWyboru(S("Podgląd pliku XML"), Panel1);
    cbZakupyPodglXml->setVisible(false);
    auto* h = new QHBoxLayout(Panel1);
    h->addWidget(pPobranie);
    h->addWidget(bbAkceptujPrzekaz);
    h->addWidget(bbOdrzut);
    h->addWidget(bbPodgladXml);
    h->addWidget(bbPodgladZakupyXml);
    h->addStretch();
    v->addWidget(Panel1);

    dbgZakup = new DataGrid(TabSheet1);
    dbgZakup->setAccessibleName(S("Faktury zakupowe"));
    dbgZakup->ustawKolorTla(QColor(0xF8, 0xF8, 0xF8));
    dbgZakup->setKolumny(kolumnyZakupow());
    for (const char* pole : {"NetAmount", "VatAmount", "GrossAmount"})
        dbgZakup->ustawFormat(S(pole), kFormatKwoty);
    for (const char* pole : {"IssueDate", "InvoicingDate", "AcquisitionDate"})
        dbgZakup->ustawFormat(S(pole), kFormatDaty);
    dbgZakup->tekstKomorki = [this](const GridColumn& k, int w, const QString& t) {
        return dbgZakupColGetText(k, w, t);
    };
    // Taken-over invoices show their status in green, rejected ones in red (not on the cursor row).
    dbgZakup->rysowanieKomorki = [this](QPainter*, QStyleOptionViewItem& o, const GridColumn& k, int w,
                                        const std::function<void()>& domyslne) {
        if (k.pole.compare(S("status"), Qt::CaseInsensitive) == 0 && !(o.state & QStyle::State_Selected)) {
            const int status = dbgZakup->rows().value(w, S("status")).toInt();
            if (status == 1)
                o.palette.setColor(QPalette::Text, QColor(0, 128, 0));
            else if (status == 2)
                o.palette.setColor(QPalette::Text, QColor(255, 0, 0));
        }
        domyslne();
    };
    podlaczListe(dbgZakup);
    WebBrowser2 = new XmlView(TabSheet1);
    WebBrowser2->setAccessibleName(S("Podgląd XML faktury zakupowej"));
    Splitter2 = nowySplitter(TabSheet1, dbgZakup, WebBrowser2);
    WebBrowser2->hide();
    v->addWidget(Splitter2, 1);
    PageControl1->addTab(TabSheet1, S("Zakupowe"));

    connect(pPobierzKsef, &QPushButton::clicked, this, &MainWindow::pPobierzKsefClick);
    connect(bbPodgladXml, &QPushButton::clicked, this, &MainWindow::bbPodgladXmlClick);
    connect(bbPodgladZakupyXml, &QPushButton::clicked, this, &MainWindow::bbPodgladZakupyXmlClick);
    connect(cbZakupyPodglXml, &QCheckBox::clicked, this, &MainWindow::cbZakupyPodglXmlClick);
    connect(dbgZakup, &DataGrid::klikniecieKomorki, this, &MainWindow::zamknijPodgladZakup);
    connect(dbgZakup, &DataGrid::kolkoMyszy, this, &MainWindow::zamknijPodgladZakup);
}

void MainWindow::zbudujSprzedaz()
{
    TabSheet2 = new QWidget;
    TabSheet2->setAccessibleName(S("Sprzedażowe"));
    auto* v = new QVBoxLayout(TabSheet2);
    v->setContentsMargins(0, 0, 0, 0);
    pPobierzUPO = new PanelButton(S("Pobierz UPO"), QColor(0, 0, 255), Qt::white, TabSheet2);
    v->addWidget(pPobierzUPO, 0, Qt::AlignLeft);
    dbgSprzedaz = new DataGrid(TabSheet2);
    dbgSprzedaz->setAccessibleName(S("Faktury sprzedażowe"));
    podlaczListe(dbgSprzedaz);
    v->addWidget(dbgSprzedaz, 1);
    PageControl1->addTab(TabSheet2, S("Sprzedażowe"));
}

QHBoxLayout* MainWindow::zbudujKarteZPodgladem(QWidget*& karta, const QString& tytul, QFrame*& panel,
                                                 DataGrid*& grid, const QString& nazwaListy, QSplitter*& splitter,
                                                 XmlView*& widok, const QString& nazwaPodgladu)
{
    karta = new QWidget;
    karta->setAccessibleName(tytul);
    auto* v = new QVBoxLayout(karta);
    v->setContentsMargins(0, 0, 0, 0);
    panel = new QFrame(karta);
    auto* przyciski = new QHBoxLayout(panel);
    v->addWidget(panel);
    grid = new DataGrid(karta);
    grid->setAccessibleName(nazwaListy);
    podlaczListe(grid);
    widok = new XmlView(karta);
    widok->setAccessibleName(nazwaPodgladu);
    splitter = nowySplitter(karta, grid, widok);
    widok->hide();
    v->addWidget(splitter, 1);
    PageControl1->addTab(karta, tytul);
    // As built, the wheel over either sales-side list makes the preview of "Do wysłania" follow.
    connect(grid, &DataGrid::poPrzewinieciu, this, &MainWindow::sdsAfterScroll);
    connect(grid, &DataGrid::kolkoMyszy, this, [this] {
        FScrolling = true;
        AppIdle();
    });
    return przyciski;
}

void MainWindow::zbudujDoWysylu()
{
    QHBoxLayout* h = zbudujKarteZPodgladem(TabSheet3, S("Do wysłania"), Panel4, dbgDoWysylu, S("Faktury do wysłania"),
                                           Splitter1, WebBrowser1, S("Podgląd XML faktury do wysłania"));
    bbPrzekazAllDoKsef = przycisk(S("Przekaż wszystkie do KSeF"), Panel4);
    bbPrzekazDoKsef = przycisk(S("Przekaż zaznaczone do KSeF"), Panel4);
    bbPodgDolWysylu = przycisk(S("Podgląd "), Panel4);
    cbPodglXml = poleWyboru(S("Podgląd pliku XML"), Panel4);
    for (QWidget* w : std::initializer_list<QWidget*>{bbPrzekazAllDoKsef, bbPrzekazDoKsef, bbPodgDolWysylu, cbPodglXml})
        h->addWidget(w);
    h->addStretch();
    dbgDoWysylu->tekstKomorki = [this](const GridColumn& k, int w, const QString& t) {
        return dbgDoWysyluColGetText(k, w, t);
    };
    connect(cbPodglXml, &QCheckBox::clicked, this, &MainWindow::cbPodglXmlClick);
    connect(dbgDoWysylu, &DataGrid::klikniecieKomorki, this, &MainWindow::dbgDoWysyluCellClick);
}

void MainWindow::zbudujWyslane()
{
    QHBoxLayout* h = zbudujKarteZPodgladem(TabSheet4, S("Wysłane"), Panel5, dbgWyslane, S("Faktury wysłane"), Splitter4,
                                           WebBrowser4, S("Podgląd XML faktury wysłanej"));
    bbPobierzNrKsef = przycisk(S("Pobierz numery KSeF"), Panel5);
    pPobierzUPOwyslanych = new PanelButton(S("Pobierz UPO dla zaznaczonych"), QColor(0, 0, 255), Qt::white, Panel5);
    XFBitBtn2 = przycisk(S("Podgląd UPO"), Panel5);
    bbPodglWyslane = przycisk(S("Podgląd faktury"), Panel5);
    cbWyslanePodglXml = poleWyboru(S("Podgląd pliku XML"), Panel5);
    for (QWidget* w : std::initializer_list<QWidget*>{bbPobierzNrKsef, pPobierzUPOwyslanych, XFBitBtn2, bbPodglWyslane,
                                                      cbWyslanePodglXml})
        h->addWidget(w);
    h->addStretch();
    dbgWyslane->tekstKomorki = [this](const GridColumn& k, int w, const QString& t) {
        return dbgWyslaneColGetText(k, w, t);
    };
    connect(cbWyslanePodglXml, &QCheckBox::clicked, this, &MainWindow::cbWyslanePodglXmlClick);
    connect(dbgWyslane, &DataGrid::klikniecieKomorki, this, &MainWindow::dbgWyslaneCellClick);
    connect(XFBitBtn2, &QPushButton::clicked, this, &MainWindow::XFBitBtn2Click);
}

void MainWindow::pokazKarte(QWidget* karta, bool widoczna)
{
    PageControl1->setTabVisible(PageControl1->indexOf(karta), widoczna);
}

void MainWindow::pokazWidocznaKarte()
{
    // The page control never stays on a page whose tab is hidden: it moves to a shown one.
    if (PageControl1->isTabVisible(PageControl1->currentIndex()))
        return;
    for (int i = 0; i < PageControl1->count(); ++i)
        if (PageControl1->isTabVisible(i)) {
            PageControl1->setCurrentIndex(i);
            return;
        }
}

void MainWindow::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_pokazano) {
        m_pokazano = true;
        FormShow();
    }
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    if (m_pokazano)
        FormResize();
}

void MainWindow::zakonczUstawianie()
{
    emit ustawionoOkno();
}

void MainWindow::FormShow()
{
    // Any failure is reported in the standard error dialog and the rest of the set-up is skipped; the window
    // stays usable with what was set up so far.
    auto blad = [this](const QString& tresc) {
        prompter().blad(tresc);
        zakonczUstawianie();
    };
    if (auto s = czytajKonfiguracje(); !s)
        return blad(s.error());
    const Configuration& k = konfiguracja();
    m_host.ustawSesje(HostSession::zUstawien());
    ksefMod = k.ksefMod;
    ksefRodz = k.ksefRodz;
    NIP = sesja().nipPolecenia;
    PelnaNazwa = k.ksefNazwa;
    Label2->setText(nazwaSrodowiska(ksefMod));

    lbLogin->setText(S("Moduł wywołujący  :  ") + nazwaModulu(k.prksef));
    lbLoginName->setText(S("Login użytkownika  :  ") + k.ksefUN);
    lbSesja->setText(S("Obsługiwany NIP    :  ") + NIP +
                     (k.ksefIDwew.isEmpty() ? QString() : QLatin1Char('-') + k.ksefIDwew));
    for (QLabel* l : {lbLogin, lbLoginName, lbSesja}) {
        l->setAccessibleName(l->text());
        l->setVisible(true);
    }
    // The header's texts were empty when it was laid out first.
    Panel2->layout()->activate();

    if (auto s = m_dm.otworzBaze(); !s)
        return blad(s.error());

    LeData2->setDate(dataNaLiczbe(dzisiaj()));
    LeData1->setDate(dodajDni(dataNaLiczbe(LeData2->text()), -30));

    if (auto s = m_dm.otworzBazeHolmo(sesja().nip); !s)
        return blad(s.error());
    dbgZakup->setRows(m_dm.zakupy().lista().wspoldzieloneWiersze());
    dbgSprzedaz->setRows(m_dm.sprzedaz().lista().wspoldzieloneWiersze());

    const int modul = k.ksefModul;
    if (modul == 44) {
        pokazKarte(TabSheet1, true);
        pokazKarte(TabSheet2, false);
        pokazKarte(TabSheet3, false);
        pokazKarte(TabSheet4, false);
        bbAkceptujPrzekaz->setText(S("Akceptuj i załóż sprawy"));
        bbAkceptujPrzekaz->setAccessibleName(bbAkceptujPrzekaz->text());
    } else if (modul != 18 && modul != 29) {
        pokazKarte(TabSheet1, false);
    } else {
        pokazKarte(TabSheet1, true);
        pokazKarte(TabSheet2, false);
    }

    const int tryb = sesja().trybWidoku;
    if (tryb == 0 || tryb == 2) {
        OutgoingRegister& rejestr = m_dm.rejestr();
        // A row whose file is gone and could not be deleted stays listed; the next start tries again.
        (void)rejestr.usunBrakujace(sesja().folderPrzekazane);
        const auto pominiete = rejestr.przyjmijFaktury(k.kseffv, sesja().folderPrzekazane, sesja().srodowisko);
        if (!pominiete)
            // The lists still show what the register held before; the window stays usable.
            prompter().blad(S("Nie zapisano przekazanych faktur: ") + pominiete.error());
        else if (!pominiete->isEmpty())
            ostrzezenie(S("UWAGA!\rNie przyjęto plików faktur, których nazwa nie ma wymaganej postaci:\r") +
                        pominiete->join(QLatin1Char('\r')));
        ustawKolumnySprzedazy();
        if (auto s = rejestr.otworzListy(); !s)
            return blad(s.error());
        dbgDoWysylu->setRows(rejestr.listaDoWysylania().wspoldzieloneWiersze());
        dbgWyslane->setRows(rejestr.listaWyslanych().wspoldzieloneWiersze());
    }

    for (DataGrid* g : {dbgZakup, dbgSprzedaz, dbgDoWysylu, dbgWyslane})
        dopasujKolumny(g);
    cbPodglXmlClick();
    cbWyslanePodglXmlClick();
    pokazKarte(TabSheet2, false);

    if (modul == 18 || modul == 29) {
        pokazKarte(TabSheet1, true);
        pokazKarte(TabSheet2, false);
        if (!k.kseffv.isEmpty()) {
            PageControl1->setCurrentWidget(TabSheet3);
        } else {
            PageControl1->setCurrentWidget(TabSheet1);
            TimerOdczyt->start();
        }
    }
    pokazWidocznaKarte();
    zakonczUstawianie();
}

void MainWindow::ustawKolumnySprzedazy()
{
    dbgDoWysylu->setKolumny(kolumnyDoWysylu());
    dbgWyslane->setKolumny(kolumnyWyslanych());
    for (DataGrid* g : {dbgDoWysylu, dbgWyslane})
        for (const char* pole : {"brutto", "vat", "netto"})
            g->ustawFormat(S(pole), kFormatKwoty);
}

void MainWindow::FormResize()
{
    cbPodglXmlClick();
    cbWyslanePodglXmlClick();
}

void MainWindow::TimerOdczytTimer()
{
    // While another run is being waited for (the wait lets timers fire) the download waits for the next tick.
    if (trwaOczekiwanie())
        return;
    TimerOdczyt->stop();
    pPobierzKsefClick();
}

void MainWindow::AppIdle()
{
    // Clears the wheel flag once the application has handled what is pending.
    if (m_idleZaplanowany)
        return;
    m_idleZaplanowany = true;
    QTimer::singleShot(0, this, [this] {
        m_idleZaplanowany = false;
        FScrolling = false;
    });
}

void MainWindow::sdsAfterScroll()
{
    if (FScrolling)
        dbgDoWysyluCellClick();
}

void MainWindow::Label1DblClick()
{
    // The file then holds private keys and passwords in the clear until the next start encrypts it again:
    // ask first.
    const int odp = pytanie(S("UWAGA!!!\rPlik bazy danych programu zostanie odszyfrowany. Do następnego "
                              "uruchomienia programu certyfikaty, klucze i hasła będą w nim zapisane jawnie.\r"
                              "Czy odszyfrować bazę?"),
                            kTytulPytania, ButtonSet::TakNie);
    if (odp != PrzyciskTak)
        return;
    if (auto s = m_dm.odszyfrujBaze(); !s)
        prompter().blad(s.error());
}

bool MainWindow::eventFilter(QObject* obiekt, QEvent* e)
{
    if ((obiekt == Label1 || obiekt == Label2) && e->type() == QEvent::MouseButtonDblClick) {
        Label1DblClick();
        return true;
    }
    return QWidget::eventFilter(obiekt, e);
}

// --- lists

void MainWindow::odswiezListe(DataGrid* grid, Query& zapytanie)
{
    // A list that cannot be read again keeps showing its last rows.
    (void)zapytanie.odswiez();
    grid->setRows(zapytanie.wspoldzieloneWiersze());
}

int MainWindow::dopasujKolumny(DataGrid* grid)
{
    if (!grid || grid->rows().columnCount() == 0)
        return 0; // the list's statement is not open
    return grid->dopasujKolumny();
}

bool MainWindow::obsluzKlawiszListy(DataGrid* grid, QKeyEvent* klawisz)
{
    if (!grid || grid->rows().columnCount() == 0)
        return false;
    const bool numeryczna = klawisz->modifiers() & Qt::KeypadModifier;
    switch (klawisz->key()) {
    case Qt::Key_Space: {
        const int w = grid->biezacyWiersz();
        if (w >= 0) {
            grid->przelaczZaznaczenie(w);
            const int pozycja = grid->model()->pozycjaWiersza(w);
            if (pozycja + 1 < grid->model()->liczbaWierszy())
                grid->ustawBiezacyWiersz(grid->model()->wierszZrodlowy(pozycja + 1));
        }
        return true;
    }
    case Qt::Key_Slash:
        if (!numeryczna)
            return false;
        grid->odwrocZaznaczenie();
        return true;
    case Qt::Key_Plus:
        if (!numeryczna)
            return false;
        grid->zaznaczWszystkie();
        return true;
    case Qt::Key_Minus:
        if (!numeryczna)
            return false;
        grid->wyczyscZaznaczenie();
        return true;
    case Qt::Key_Insert:
        if (grid->biezacyWiersz() >= 0)
            grid->zaznacz(grid->biezacyWiersz());
        return true;
    default:
        return false;
    }
}

bool MainWindow::obsluzMyszListy(DataGrid* grid, Qt::MouseButton przycisk, QPoint punkt)
{
    const DataGrid::Cell k = grid->komorkaWPunkcie(punkt);
    const QList<GridColumn> kolumny = grid->kolumny();
    if (!k.tytul || k.kolumna < 0 || k.kolumna >= kolumny.size() ||
        kolumny[k.kolumna].rodzaj != GridColumn::Zaznaczenie)
        return false;
    if (przycisk == Qt::RightButton)
        grid->odwrocZaznaczenie();
    else if (przycisk == Qt::LeftButton)
        grid->zaznaczWszystkie();
    return true;
}

QString MainWindow::dbgDoWysyluColGetText(const GridColumn& kolumna, int, const QString& tekst) const
{
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

QString MainWindow::dbgWyslaneColGetText(const GridColumn& kolumna, int, const QString& tekst) const
{
    if (kolumna.pole.compare(S("jestupo"), Qt::CaseInsensitive) == 0)
        return tekst == u"1" ? S("Tak") : tekst;
    if (kolumna.pole.compare(S("ModulFaktury"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

QString MainWindow::dbgZakupColGetText(const GridColumn& kolumna, int, const QString& tekst) const
{
    if (tekst.isEmpty())
        return tekst;
    const QString& pole = kolumna.pole;
    if (pole.compare(S("status"), Qt::CaseInsensitive) == 0) {
        if (tekst == u"1")
            return S("Przekazano");
        if (tekst == u"2")
            return S("Odrzucono");
        return tekst == u"0" ? QString() : tekst;
    }
    if (pole.compare(S("odrzut"), Qt::CaseInsensitive) == 0 || pole.compare(S("pobor"), Qt::CaseInsensitive) == 0)
        return S("TAK");
    if (pole.compare(S("modulpob"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

QString MainWindow::biezacePole(DataGrid* grid, const QString& pole) const
{
    const int w = grid->biezacyWiersz();
    if (w < 0)
        return {};
    return grid->rows().value(w, pole).toString();
}

// --- previews

void MainWindow::pokazPodglad(QSplitter* splitter, XmlView* widok)
{
    widok->setVisible(true);
    const int razem = splitter->width() - splitter->handleWidth();
    splitter->setSizes({qMax(0, razem - kSzerokoscPodgladu), kSzerokoscPodgladu});
}

void MainWindow::ukryjPodglad(XmlView* widok)
{
    widok->setVisible(false);
}

void MainWindow::cbPodglXmlClick()
{
    if (cbPodglXml->isChecked()) {
        pokazPodglad(Splitter1, WebBrowser1);
        dbgDoWysyluCellClick();
    } else {
        ukryjPodglad(WebBrowser1);
    }
}

void MainWindow::cbWyslanePodglXmlClick()
{
    if (cbWyslanePodglXml->isChecked()) {
        pokazPodglad(Splitter4, WebBrowser4);
        dbgWyslaneCellClick();
    } else {
        ukryjPodglad(WebBrowser4);
    }
}

void MainWindow::cbZakupyPodglXmlClick()
{
    if (cbZakupyPodglXml->isChecked())
        pokazPodglad(Splitter2, WebBrowser2);
    else
        ukryjPodglad(WebBrowser2);
}

void MainWindow::zamknijPodgladZakup()
{
    ukryjPodglad(WebBrowser2);
}

void MainWindow::dbgDoWysyluCellClick()
{
    if (cbPodglXml->isChecked() && dbgDoWysylu->rows().hasColumn(S("InvoiceFN")))
        WczytajFileWeb(sesja().folderPrzekazane + biezacePole(dbgDoWysylu, S("InvoiceFN")));
}

void MainWindow::dbgWyslaneCellClick()
{
    if (cbWyslanePodglXml->isChecked() && dbgWyslane->rows().hasColumn(S("InvoiceFN")))
        WczytajFileWeb4(sesja().folderWyslane + biezacePole(dbgWyslane, S("InvoiceFN")));
}

static void wczytajDoWidoku(XmlView* widok, const QString& sciezka)
{
    widok->nawiguj(XmlView::kPrefiksAdresu + QDir::toNativeSeparators(sciezka));
    QCoreApplication::processEvents();
}

void MainWindow::WczytajFileWeb(const QString& sciezka)
{
    wczytajDoWidoku(WebBrowser1, sciezka);
}

void MainWindow::WczytajFileWeb2(const QString& sciezka)
{
    wczytajDoWidoku(WebBrowser2, sciezka);
}

void MainWindow::WczytajFileWeb4(const QString& sciezka)
{
    wczytajDoWidoku(WebBrowser4, sciezka);
}

// --- actions

void MainWindow::pPobierzKsefClick()
{
    pPobierzKsef->setEnabled(false);
    if (m_host.wykonajOperacje(protocol::OperacjaListaZakupow, m_dm.opcjeWlasne(),
                               {{protocol::klucz::ksefOd, LeData1->text()}, {protocol::klucz::ksefDo, LeData2->text()}})) {
        odswiezListe(dbgZakup, m_dm.zakupy().lista());
        dopasujKolumny(dbgZakup);
        dbgZakup->wyczyscZaznaczenie();
    }
    pPobierzKsef->setEnabled(true);
}

void MainWindow::bbPodgladXmlClick()
{
    if (dbgZakup->biezacyWiersz() < 0)
        return;
    const QString nr = biezacePole(dbgZakup, S("KsefNumber"));
    const QString link = biezacePole(dbgZakup, S("linkwer"));
    const QString nazwa = nazwaPlikuZakupu(nr, konfiguracja().ksefModul, konfiguracja().ksefKsieg);
    const QString P = sesja().folderPodpisane + nazwa;
    const QString R = sesja().folderOdebrane + nazwa;
    const QString tytul = S("faktura: ") + nr;
    if (QFile::exists(P + S(".pdf"))) {
        pokazPdf(P + S(".pdf"), tytul);
        return;
    }
    if (QFile::exists(R + S(".pdf"))) {
        pokazPdf(R + S(".pdf"), tytul);
        return;
    }
    QString xml;
    if (QFile::exists(R))
        xml = R;
    else if (QFile::exists(P) || pobierzXmlZakupu(m_host, m_dm.opcjeWlasne(), nr, P))
        xml = P;
    if (!xml.isEmpty() && generujPdf(xml, nr, link))
        pokazPdf(xml + S(".pdf"), tytul);
}

void MainWindow::bbPodgladZakupyXmlClick()
{
    if (dbgZakup->biezacyWiersz() < 0)
        return;
    const QString nr = biezacePole(dbgZakup, S("KsefNumber"));
    const QString nazwa = nazwaPlikuZakupu(nr, konfiguracja().ksefModul, konfiguracja().ksefKsieg);
    const QString P = sesja().folderPodpisane + nazwa;
    const QString R = sesja().folderOdebrane + nazwa;
    QString xml;
    if (QFile::exists(P))
        xml = P;
    else if (QFile::exists(R))
        xml = R;
    else if (pobierzXmlZakupu(m_host, m_dm.opcjeWlasne(), nr, P))
        xml = P;
    else
        return;
    WczytajFileWeb2(xml);
    cbZakupyPodglXml->setChecked(true);
    cbZakupyPodglXmlClick();
}

void MainWindow::XFBitBtn2Click()
{
    // Without a current row the receipt's name is empty and the warning below tells so.
    const QString nr = biezacePole(dbgWyslane, S("KsefNumber"));
    const QString upo = sesja().folderUpo + biezacePole(dbgWyslane, S("InvoiceFN")) + QLatin1Char('.') + nr + S(".upo");
    if (!QFile::exists(upo)) {
        ostrzezenie(S("UWAGA!\rBrak pliku xml dokumentu wysłanego."));
        return;
    }
    const QString pdf = upo + S(".pdf");
    if (!QFile::exists(pdf))
        generujPdf(upo, nr, biezacePole(dbgWyslane, S("InvoiceLinkWer")));
    if (QFile::exists(pdf))
        pokazPdf(pdf, S("UPO faktury ") + nr);
}

} // namespace kovrel
