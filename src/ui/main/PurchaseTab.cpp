#include "PurchaseTab.h"
#include "BatchReport.h"
#include "ListColumns.h"
#include "MainWindowParts.h"
#include "PanelButton.h"
#include "app/Clock.h"
#include "app/Configuration.h"
#include "app/DownloadRange.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "controls/DataGrid.h"
#include "controls/DateEdit.h"
#include "data/DataModule.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "documents/PurchaseTakeOver.h"
#include "hostlink/HostRunner.h"
#include "hostlink/PurchaseInvoiceXml.h"
#include "protocol/HostProtocol.h"
#include "ui/documents/XmlView.h"

#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QHash>
#include <QPushButton>
#include <QStyleOptionViewItem>

namespace kovrel {

namespace {

const InvoiceListTab::Names kNazwy{S("kartaZakupowe"),
                                   S("panelZakupowe"),
                                   S("dbgZakup"),
                                   S("Faktury zakupowe"),
                                   S("rozdzielaczZakupowe"),
                                   S("podgladZakupowe"),
                                   S("Podgląd XML faktury zakupowej")};

// What the wait notice says while the host fetches the list.
const QString kOpisPobraniaListy = QStringLiteral("Pobieranie listy faktur z KSeF");

} // namespace

PurchaseTab::PurchaseTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent)
    : InvoiceListTab(S("Zakupowe"), kNazwy, parent), m_dm(dm), m_host(host), m_pdf(pdf)
{
    ustawPoleKlucza(S("KsefNumber"));
    panel()->setFixedHeight(73);
    m_pobranie = new QFrame(panel());
    m_pobranie->setObjectName(S("pPobranie"));
    m_pobranie->setFrameShape(QFrame::StyledPanel);
    m_dataOd = new DateEdit(S("Pobranie od dnia "), m_pobranie);
    m_dataOd->setObjectName(S("leDataOd"));
    m_dataDo = new DateEdit(S("- do dnia"), m_pobranie);
    m_dataDo->setObjectName(S("leDataDo"));
    for (DateEdit* d : {m_dataOd, m_dataDo}) {
        d->setFont(czcionkaPikseli(16));
        // 90 pixels fit the date in Segoe UI; other fonts may need a little more.
        d->setFixedSize(qMax(90, d->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 10), 29);
        // Any range of days up to today; the fetch itself checks the order of the dates and KSeF's limit.
        d->setCanLater(false);
    }
    m_pobierzKsef = przyciskPanelu(S("Pobierz z KSeF"), S("pPobierzKsef"), m_pobranie);
    // Enter goes from the first date to the second, and from there fetches.
    m_dataOd->setFocusOnEnter(m_dataDo);
    m_dataDo->setLinkButton(m_pobierzKsef);
    auto* hp = new QHBoxLayout(m_pobranie);
    hp->addWidget(m_dataOd->etykieta());
    hp->addWidget(m_dataOd);
    hp->addWidget(m_dataDo->etykieta());
    hp->addWidget(m_dataDo);
    hp->addWidget(m_pobierzKsef);

    m_akceptuj = przycisk(S("Akceptuj i pobierz zaznaczone"), S("bbAkceptujPrzekaz"), panel());
    m_odrzuc = przycisk(S("Odrzuć wskazaną"), S("bbOdrzut"), panel());
    m_podgladPdf = przycisk(S("Podgląd "), S("bbPodgladPdf"), panel());
    m_podgladXml = przycisk(S("Podgląd XML"), S("bbPodgladZakupyXml"), panel());
    // Shown as on the other tabs: "Podgląd XML" ticks it, unticking it closes the view.
    m_poleXml = poleWyboru(S("Podgląd pliku XML"), S("cbZakupyPodglXml"), panel());
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_pobranie, m_akceptuj, m_odrzuc, m_podgladPdf, m_podgladXml, m_poleXml})
        rzadPanelu()->addWidget(w);
    rzadPanelu()->addStretch();

    DataGrid* grid = lista();
    grid->ustawKolorTla(QColor(0xF8, 0xF8, 0xF8));
    grid->ustawKolumny(kolumnyZakupow());
    for (const char* pole : {"NetAmount", "VatAmount", "GrossAmount"})
        grid->ustawFormat(S(pole), kFormatKwoty);
    for (const char* pole : {"IssueDate", "InvoicingDate", "AcquisitionDate"})
        grid->ustawFormat(S(pole), kFormatDaty);
    // Purchase invoices come in other currencies too: their totals are kept apart.
    grid->ustawPolaSum(S("NetAmount"), S("VatAmount"), S("GrossAmount"), S("Currency"));
    grid->tekstKomorki = [this](const GridColumn& k, int w, const QString& t) { return tekstKomorki(k, w, t); };
    grid->ustawPolaTekstuKomorki({S("status"), S("odrzut"), S("pobor"), S("modulpob")});
    // Taken-over invoices show their status in green, rejected ones in red (not on the cursor row); a new one's
    // "Nowa" is bold, so that it reads without its colour too.
    grid->rysowanieKomorki = [this, grid](QPainter*, QStyleOptionViewItem& o, const GridColumn& k, int w,
                                          const std::function<void()>& domyslne) {
        if (k.pole.compare(S("status"), Qt::CaseInsensitive) == 0) {
            const int status = grid->wiersze().value(w, S("status")).toInt();
            const bool zaznaczony = o.state & QStyle::State_Selected;
            if (status == 1 && !zaznaczony)
                o.palette.setColor(QPalette::Text, QColor(0, 128, 0));
            else if (status == 2 && !zaznaczony)
                o.palette.setColor(QPalette::Text, QColor(255, 0, 0));
            if (status == 0 && nowa(w)) {
                o.font.setBold(true);
                if (!zaznaczony)
                    o.palette.setColor(QPalette::Text, QColor(0, 0, 160));
            }
        }
        domyslne();
    };

    connect(m_pobierzKsef, &QPushButton::clicked, this, &PurchaseTab::pobierzZKsef);
    connect(m_akceptuj, &QPushButton::clicked, this, &PurchaseTab::przejmijZaznaczone);
    connect(m_odrzuc, &QPushButton::clicked, this, &PurchaseTab::odrzucWskazana);
    connect(m_podgladPdf, &QPushButton::clicked, this, &PurchaseTab::podgladPdf);
    connect(m_podgladXml, &QPushButton::clicked, this, &PurchaseTab::podgladXml);
    // The view follows the current row however it is reached, the mouse included, as on the other tabs.
    connect(m_poleXml, &QCheckBox::clicked, this, &PurchaseTab::ukladPodgladu);
}

void PurchaseTab::ustawZakresPobrania()
{
    m_dataDo->setDate(dataNaLiczbe(dzisiaj()));
    m_dataOd->setDate(dodajDni(dataNaLiczbe(m_dataDo->text()), -30));
    ustawGranicePobrania();
}

void PurchaseTab::ustawGranicePobrania()
{
    // Nothing after today: the edits and their date dialog say so themselves.
    for (DateEdit* d : {m_dataOd, m_dataDo})
        d->setDateMax(dataNaLiczbe(dzisiaj()));
}

PurchaseTab::~PurchaseTab()
{
    // Deleting the watcher does not stop the work it watches, so the list itself is told to stop.
    if (listaWczytywana())
        m_dm.zakupy().przerwij();
}

void PurchaseTab::pokazListe()
{
    PurchaseList& zakupy = m_dm.zakupy();
    if (!zakupy.wczytywana()) {
        pokazZakupy();
        return;
    }
    if (listaWczytywana())
        return;
    m_wczytywanie = new QFutureWatcher<void>(this);
    wstrzymajAkcje(true);
    connect(m_wczytywanie, &QFutureWatcher<void>::finished, this, &PurchaseTab::poWczytaniu);
    m_wczytywanie->setFuture(zakupy.wczytanie());
}

void PurchaseTab::poWczytaniu()
{
    if (!listaWczytywana())
        return; // an action took the rows over already
    m_wczytywanie->deleteLater();
    m_wczytywanie = nullptr;
    const Status s = m_dm.zakupy().zaczekaj();
    pokazZakupy();
    dopasujKolumny();
    wstrzymajAkcje(false);
    if (!s)
        prompter().blad(s.error());
}

void PurchaseTab::zaczekajNaListe()
{
    // With no reading under way this returns at once, so actions can call it unconditionally.
    poWczytaniu();
}

void PurchaseTab::nazwijAkceptacjeDlaModulu44()
{
    m_akceptuj->setText(S("Akceptuj i załóż sprawy"));
    m_akceptuj->setAccessibleName(m_akceptuj->text());
}

void PurchaseTab::pobierzZKsef()
{
    zaczekajNaListe();
    ustawGranicePobrania();
    // A range KSeF would refuse is not sent to the host at all.
    if (const QString blad = DownloadRange::blad(m_dataOd->dateDT(), m_dataDo->dateDT(), zegar().today());
        !blad.isEmpty()) {
        ostrzezenie(blad);
        return;
    }
    using namespace protocol;
    wstrzymajAkcje(true);
    m_host.ustawOpis(kOpisPobraniaListy);
    // What the user had on the list tells, with what Kovrel remembers, which invoices the fetch brought new.
    const std::shared_ptr<const db::Rows> przed = lista()->model()->wspoldzieloneWiersze();
    if (m_host.wykonajOperacje(OperacjaListaZakupow, m_dm.opcjeWlasne(),
                               {{klucz::ksefOd, m_dataOd->text()}, {klucz::ksefDo, m_dataDo->text()}})) {
        czytajPonownie(
            [&] {
                // A list that cannot be read again keeps showing its last rows.
                (void)m_dm.zakupy().odswiez();
                pokazZakupy(przed.get());
            },
            KeptTicks::Ukryte);
        dopasujKolumny();
    }
    m_host.ustawOpis(QString());
    wstrzymajAkcje(false);
}

void PurchaseTab::przejmijZaznaczone()
{
    zaczekajNaListe();
    DataGrid* grid = lista();
    const db::Rows& wiersze = grid->wiersze();
    if (grid->liczbaZaznaczonych() == 0) {
        ostrzezenie(wiersze.rowCount() == 0 ? kPustaLista : kNicNieZaznaczono);
        return;
    }
    // Only what the user sees ticked is taken over.
    const std::optional<QList<int>> zaznaczone = zaznaczoneDoAkcji();
    if (!zaznaczone)
        return;
    QList<PurchaseInvoice> faktury;
    QHash<QString, QString> nazwy;
    QList<BatchReport::Entry> odrzucone;
    // In the list's order; a rejected invoice is not taken over (the user is told), one taken over already goes
    // through again.
    for (int w : *zaznaczone) {
        if (wiersze.value(w, S("odrzut")).toInt() == 1) {
            odrzucone.append({nazwaFaktury(w), kOdrzuconaNiePrzekazana});
            continue;
        }
        const QString nr = wiersze.text(w, S("KsefNumber"));
        faktury.append({wiersze.text(w, S("SellerNIP")), nr, wiersze.text(w, S("linkwer"))});
        nazwy.insert(nr, nazwaFaktury(w));
    }
    if (faktury.isEmpty()) {
        ostrzezenie(odrzucone.size() == 1 ? kZaznaczonaOdrzucona : kZaznaczoneOdrzucone);
        return;
    }
    // The cursor stays where it is and the list keeps painting: the invoices are read from the rows, not visited.
    wstrzymajAkcje(true);
    PurchaseTakeOver::Summary wynik;
    {
        PurchaseTakeOver przejecie(m_host, m_dm.opcjeWlasne(), m_dm.zakupy(), m_pdf);
        wynik = przejecie.przejmij(faktury);
    }
    // Nothing marked, nothing to read again: a host database held by another program would only keep the window
    // waiting once more.
    if (wynik.przejete > 0)
        odswiezListe();
    else
        lista()->wyczyscZaznaczenie();
    wstrzymajAkcje(false);
    // The user chose not to go on with an expired certificate before anything was taken over: nothing to tell.
    if (m_host.odmowiono() && wynik.przejete == 0)
        return;
    if (!wynik.blad.isEmpty())
        prompter().blad(wynik.blad);
    BatchReport raport(
        BatchReport::zliczenie(S("Przekazano %1 z %2 %3."), wynik.przejete, int(faktury.size() + odrzucone.size())));
    QList<BatchReport::Entry> bledy;
    for (qsizetype i = 0; i < wynik.nieprzejete.size(); ++i)
        bledy.append({nazwy.value(wynik.nieprzejete[i], wynik.nieprzejete[i]), wynik.powody.value(i)});
    raport.dodajGrupe(S("Nie przekazano:"), bledy);
    raport.dodajGrupe(S("Pominięto:"), odrzucone);
    if (!bledy.isEmpty())
        raport.dodajLinie(S("\r") + kNieprzejeteKoniec);
    raport.pokaz();
}

QString PurchaseTab::nazwaFaktury(int wiersz) const
{
    const db::Rows& w = lista()->wiersze();
    QString nazwa = w.text(wiersz, S("InvoiceNumber"));
    if (nazwa.isEmpty())
        nazwa = w.text(wiersz, S("KsefNumber"));
    const QString sprzedawca = w.text(wiersz, S("SellerName"));
    if (!sprzedawca.isEmpty())
        nazwa += S(", ") + sprzedawca;
    return nazwa;
}

void PurchaseTab::odrzucWskazana()
{
    zaczekajNaListe();
    const int w = lista()->biezacyWiersz();
    if (!sprawdzBiezacy())
        return;
    const db::Rows& wiersze = lista()->wiersze();
    // Taken over (or taken over and cancelled in the host): no longer to be rejected. A second rejection would
    // change nothing. Either way the user learns why nothing happens.
    if (!wiersze.value(w, S("pobor")).isNull()) {
        ostrzezenie(kJuzPrzekazana + QLatin1Char('\r') + opisFaktury(w));
        return;
    }
    if (wiersze.value(w, S("odrzut")).toInt() == 1) {
        ostrzezenie(kJuzOdrzucona + QLatin1Char('\r') + opisFaktury(w));
        return;
    }
    // The question asks whether to give up: only No goes on. Enter gives up, and so does a question closed without
    // an answer: a rejection cannot be undone.
    if (pytanie(kPytanieOdrzucenia + QLatin1Char('\r') + opisFaktury(w), kTytulPytania, ButtonSet::TakNie,
                PrzyciskTak) != PrzyciskNie)
        return;
    // A mark the host's database would not take (another program holding it) is told; the list stays as it is.
    if (auto s = m_dm.zakupy().oznaczOdrzucona(wiersze.text(w, S("KsefNumber"))); !s) {
        prompter().blad(S("Nie można oznaczyć faktury jako odrzuconej: %1.\rDziałanie przerwane.").arg(s.error()));
        return;
    }
    odswiezListe();
}

void PurchaseTab::pokazZakupy(const db::Rows* przedPobraniem)
{
    const std::shared_ptr<const db::Rows> wiersze = m_dm.zakupy().lista().wspoldzieloneWiersze();
    SeenPurchases& widziane = m_dm.widziane();
    if (przedPobraniem) {
        // A memory that cannot be written still marks this session's new invoices; the next start may show them
        // as new once more.
        auto r = widziane.poPobraniu(sesja().nip, *przedPobraniem, *wiersze);
        m_nowe = r ? std::move(r).value() : widziane.oznacz(sesja().nip, *wiersze);
    } else {
        m_nowe = widziane.oznacz(sesja().nip, *wiersze);
    }
    // An invoice already taken over or rejected has been dealt with: it is not new to look at any more.
    if (const int status = wiersze->column(S("status")); status >= 0)
        for (int w = 0; w < wiersze->rowCount(); ++w)
            if (m_nowe[static_cast<size_t>(w)]) {
                const db::Cell& c = wiersze->cell(w, status);
                if (c.type != db::Cell::Integer || c.integer != 0)
                    m_nowe[static_cast<size_t>(w)] = false;
            }
    lista()->ustawWiersze(wiersze);
    emit zmienionoTytul(tytulKarty());
}

QStringList PurchaseTab::plikiWiersza(int wiersz) const
{
    const QString nr = lista()->wiersze().text(wiersz, S("KsefNumber"));
    const std::optional<PurchaseFiles> sciezki = plikiZakupu(nr);
    if (nr.isEmpty() || !sciezki)
        return {};
    const PurchaseFiles& p = *sciezki;
    for (const QString& xml : {p.odebrany, p.podpisany, QString(p.odebrany + S(".rej"))}) {
        if (!QFile::exists(xml))
            continue;
        QStringList pliki{xml};
        if (QFile::exists(xml + S(".pdf")))
            pliki << xml + S(".pdf");
        return pliki;
    }
    return {};
}

int PurchaseTab::liczbaNowych() const
{
    return static_cast<int>(std::count(m_nowe.begin(), m_nowe.end(), true));
}

QString PurchaseTab::tytulKarty() const
{
    const int n = liczbaNowych();
    if (n == 0)
        return tytul();
    return S("%1 (%2 %3)").arg(tytul()).arg(n).arg(odmiana(n, S("nowa"), S("nowe"), S("nowych")));
}

QString PurchaseTab::opisFaktury(int wiersz) const
{
    const db::Rows& wiersze = lista()->wiersze();
    // The gross amount as the list shows it, so that the user recognises the row.
    const int brutto = lista()->indeksKolumny(S("GrossAmount"));
    QString kwota = brutto >= 0 ? lista()->tekstWyswietlany(wiersz, brutto) : wiersze.text(wiersz, S("GrossAmount"));
    const QString waluta = wiersze.text(wiersz, S("Currency"));
    if (!waluta.isEmpty())
        kwota += QLatin1Char(' ') + waluta;
    return kOpisFaktury.arg(wiersze.text(wiersz, S("InvoiceNumber")), wiersze.text(wiersz, S("SellerName")), kwota);
}

void PurchaseTab::odswiezListe()
{
    czytajPonownie(
        [this] {
            // A list that cannot be read again keeps showing its last rows.
            (void)m_dm.zakupy().odswiez();
            pokazListe();
        },
        KeptTicks::Ukryte);
    dopasujKolumny();
}

void PurchaseTab::wstrzymajAkcje(bool wstrzymaj)
{
    for (QWidget* w : std::initializer_list<QWidget*>{m_dataOd, m_dataDo, m_pobierzKsef, m_akceptuj, m_odrzuc,
                                                      m_podgladPdf, m_podgladXml})
        w->setEnabled(!wstrzymaj);
    // Nothing to tick or pick in a list whose rows are not in yet.
    lista()->setEnabled(!wstrzymaj || !listaWczytywana());
}

void PurchaseTab::podgladPdf()
{
    zaczekajNaListe();
    if (!sprawdzBiezacy())
        return;
    const QString nr = biezacePole(S("KsefNumber"));
    const QString link = biezacePole(S("linkwer"));
    const std::optional<PurchaseFiles> pliki = plikiZakupu(nr);
    if (!pliki)
        return;
    const PurchaseFiles& p = *pliki;
    const QString tytul = S("faktura: ") + nr;
    for (const QString& pdf : {QString(p.podpisany + S(".pdf")), QString(p.odebrany + S(".pdf"))})
        if (QFile::exists(pdf)) {
            pokazPdf(pdf, tytul);
            return;
        }
    QString xml;
    if (QFile::exists(p.odebrany))
        xml = p.odebrany;
    else if (QFile::exists(p.podpisany) || pobierzXmlZakupu(m_host, m_dm.opcjeWlasne(), nr, p.podpisany))
        xml = p.podpisany;
    if (!xml.isEmpty() && przygotujPodgladPdf(m_pdf, xml, nr, link))
        pokazPdf(xml + S(".pdf"), tytul);
}

void PurchaseTab::podgladXml()
{
    zaczekajNaListe();
    if (!sprawdzBiezacy())
        return;
    const QString nr = biezacePole(S("KsefNumber"));
    const std::optional<PurchaseFiles> pliki = plikiZakupu(nr);
    if (!pliki)
        return;
    const PurchaseFiles& p = *pliki;
    QString xml;
    if (QFile::exists(p.podpisany))
        xml = p.podpisany;
    else if (QFile::exists(p.odebrany))
        xml = p.odebrany;
    else if (pobierzXmlZakupu(m_host, m_dm.opcjeWlasne(), nr, p.podpisany))
        xml = p.podpisany;
    else
        return;
    wczytajPlik(xml);
    m_poleXml->setChecked(true);
    ukladPodgladu();
}

void PurchaseTab::podgladZaBiezacym()
{
    if (lista()->biezacyWiersz() < 0) {
        podglad()->pokazUwage(QString(kNieWskazano).replace(QLatin1Char('\r'), QLatin1Char('\n')));
        return;
    }
    const std::optional<PurchaseFiles> p = plikiZakupu(biezacePole(S("KsefNumber")));
    for (const QString& xml : p ? QStringList{p->podpisany, p->odebrany} : QStringList())
        if (QFile::exists(xml)) {
            wczytajPlik(xml);
            return;
        }
    podglad()->pokazUwage(kXmlNiePobrany);
}

void PurchaseTab::ukladPodgladu()
{
    if (m_poleXml->isChecked())
        otworzPodglad();
    else
        zamknijPodglad();
}

QString PurchaseTab::tekstKomorki(const GridColumn& kolumna, int wiersz, const QString& tekst) const
{
    if (tekst.isEmpty())
        return tekst;
    // Asked for every row of the list when its columns are fitted: nothing here makes a string it need not.
    static const QString przekazano = S("Przekazano"), odrzucono = S("Odrzucono"), tak = S("TAK");
    const QString& pole = kolumna.pole;
    if (pole.compare(QLatin1StringView("status"), Qt::CaseInsensitive) == 0) {
        if (tekst == u"1")
            return przekazano;
        if (tekst == u"2")
            return odrzucono;
        if (tekst == u"0")
            return nowa(wiersz) ? kNowa : QString();
        return tekst;
    }
    if (pole.compare(QLatin1StringView("odrzut"), Qt::CaseInsensitive) == 0 ||
        pole.compare(QLatin1StringView("pobor"), Qt::CaseInsensitive) == 0)
        return tak;
    if (pole.compare(QLatin1StringView("modulpob"), Qt::CaseInsensitive) == 0)
        return tekstModulu(tekst);
    return tekst;
}

} // namespace kovrel
