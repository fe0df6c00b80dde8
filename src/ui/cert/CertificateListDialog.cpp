#include "CertificateListDialog.h"
#include "CertificateEditDialog.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "app/Prompter.h"
#include "certificates/CertificateLookup.h"
#include "certificates/CertificateValidity.h"
#include "controls/DataGrid.h"
#include "data/CertificateStore.h"
#include "hostlink/HostRunner.h"
#include "ui/main/MainWindowParts.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTableView>

#include <numeric>
#include <vector>

namespace kovrel {

namespace {

constexpr int kSzerokoscPanelu = 117;
constexpr int kSzerokoscPrzycisku = 109;
// The widths the name and the serial number start from, as the window has them without a need for more.
constexpr int kSzerokosciCzytane[] = {140, 101};
constexpr int kMarginesTekstu = 10;
constexpr int kMarginesTytulu = 16;
// The list's frame and its row indicator.
constexpr int kObramowanieListy = 24;
// Kept free at the screen's edges when the window grows.
constexpr int kMarginesEkranu = 8;

GridColumn kolumna(const char* tytul, const char* pole, int szerokosc)
{
    GridColumn k;
    k.tytul = S(tytul);
    k.pole = S(pole);
    k.szerokosc = szerokosc;
    return k;
}

QList<GridColumn> kolumnyCertyfikatow()
{
    GridColumn lp = kolumna("Lp.", "ce_idx", 40);
    lp.rodzaj = GridColumn::AutoNumer;
    return {lp,
            kolumna("Nazwa własna certyfikacji", "ce_nazwa", kSzerokosciCzytane[0]),
            kolumna("Środowisko", "ce_ksefmod", 158),
            kolumna("Przeznaczenie", "ce_rodzaj", 171),
            kolumna("Numer seryjny certyfikatu", "ce_nrsercrt", kSzerokosciCzytane[1]),
            kolumna("Ważny od", "ce_od", 90),
            kolumna("Ważny do", "ce_do", 88),
            kolumna("Pozostało dni", "dni_waznosci", 120)};
}

const QString kPoleDni = QStringLiteral("dni_waznosci");

// The stored number of an environment or a purpose as its word; other numbers as they are.
QString slowo(const QString& pole, const QString& tekst)
{
    // The position in the list is the stored number, so the order must stay that of the radio
    // items in CertificateEditDialog. In "ce_ksefmod" a "2" reads "produkcyjne", while a "3" has
    // no word and stays "3".
    static const QStringList srodowiska{S("testowe"), S("demo"), S("produkcyjne")};
    static const QStringList przeznaczenia{S("uwierzytelnienie"), S("weryfikacja")};
    const QStringList* slowa = pole == QLatin1String("ce_ksefmod")  ? &srodowiska
                               : pole == QLatin1String("ce_rodzaj") ? &przeznaczenia
                                                                    : nullptr;
    // toInt gives 0 for text that is not a number, so without this flag such text would be shown
    // as the first word.
    bool liczba = false;
    const int n = tekst.toInt(&liczba);
    if (!slowa || tekst.isEmpty() || !liczba || n < 0 || n >= slowa->size())
        return tekst;
    return slowa->at(n);
}

QPushButton* przycisk(const QString& tekst, const char* nazwa, QWidget* rodzic)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(QLatin1String(nazwa));
    b->setAccessibleName(QString(tekst).remove(QLatin1Char('&')));
    b->setAutoDefault(false);
    return b;
}

} // namespace

CertificateListDialog::CertificateListDialog(bool trybWyboru, const QString& nip, HostRunner& host, QWidget* parent)
    : QDialog(parent), m_nip(nip), m_host(host)
{
    setObjectName(QStringLiteral("CertificateListDialog"));
    setWindowTitle(kTytul + QStringLiteral(" dla NIP ") + nip);
    setFont(czcionkaPikseli(12)); // the size the main window uses for the same family
    setFixedSize(1121, 663);

    pPrzyciski = new QFrame(this);
    pPrzyciski->setObjectName(QStringLiteral("pPrzyciski"));
    pPrzyciski->setFrameShape(QFrame::StyledPanel);
    bbWybor = przycisk(S("Wybór"), "bbWybor", pPrzyciski);
    bbEdycja = przycisk(S("Edycja"), "bbEdycja", pPrzyciski);
    bbEdycja->setDefault(true);
    bbWyjscie = przycisk(S("Wyjście"), "bbWyjscie", pPrzyciski);
    bbNowa = przycisk(S("Nowa"), "bbNowa", pPrzyciski);
    bbUsuwanie = przycisk(S("&Usuwanie"), "bbUsuwanie", pPrzyciski);
    bbPomoc = przycisk(S("&Pomoc"), "bbPomoc", pPrzyciski);
    bbWybor->setVisible(trybWyboru);
    bbPomoc->hide();

    dbgCertyfikaty = new DataGrid(this);
    dbgCertyfikaty->setObjectName(QStringLiteral("dbgCertyfikaty"));
    dbgCertyfikaty->setAccessibleName(kTytul);
    dbgCertyfikaty->ustawKolorTla(QColor(248, 248, 248));
    dbgCertyfikaty->tylkoZnacznikSortowania = true;
    dbgCertyfikaty->ustawKolumny(kolumnyCertyfikatow());
    dbgCertyfikaty->tekstKomorki = [this](const GridColumn& k, int wiersz, const QString& tekst) {
        if (k.pole != kPoleDni)
            return slowo(k.pole, tekst);
        // Where the title leaves room: a mark of its own would take the width a long serial number needs.
        const QString dni = waznosc(wiersz).tekstDni();
        if (!uzywany(wiersz))
            return dni;
        return dni.isEmpty() ? kWUzyciu : dni + QStringLiteral(", ") + kWUzyciu;
    };
    // A name or serial number longer than the window has room for is whole in its tooltip.
    dbgCertyfikaty->podpowiedzKomorki = [this](const GridColumn& k, int w) {
        if (k.pole == kPoleDni)
            return uzywany(w)
                       ? kPodpowiedzUzycia.arg(slowo(S("ce_rodzaj"), dbgCertyfikaty->wiersze().text(w, S("ce_rodzaj"))))
                       : QString();
        if (k.pole != QLatin1String("ce_nazwa") && k.pole != QLatin1String("ce_nrsercrt"))
            return QString();
        return dbgCertyfikaty->wiersze().text(w, k.pole);
    };
    // Expired records and those near their end stand out; the days column says which is which in words.
    dbgCertyfikaty->rysowanieKomorki = [this](QPainter*, QStyleOptionViewItem& o, const GridColumn&, int wiersz,
                                              const std::function<void()>& domyslne) {
        const auto stan = waznosc(wiersz).stan();
        if (stan == CertificateValidity::State::Wygasly)
            o.backgroundBrush = QColor(255, 205, 205);
        else if (stan == CertificateValidity::State::Wygasajacy)
            o.backgroundBrush = QColor(255, 236, 179);
        domyslne();
    };
    dbgCertyfikaty->usuwanieRekordow = [this] {
        usuwanie();
        return true;
    };

    connect(bbWybor, &QPushButton::clicked, this, &CertificateListDialog::wybor);
    connect(bbEdycja, &QPushButton::clicked, this, &CertificateListDialog::edycja);
    connect(bbWyjscie, &QPushButton::clicked, this, &CertificateListDialog::reject);
    connect(bbNowa, &QPushButton::clicked, this, &CertificateListDialog::nowa);
    connect(bbUsuwanie, &QPushButton::clicked, this, &CertificateListDialog::usuwanie);
    connect(dbgCertyfikaty, &DataGrid::podwojneKlikniecie, this, [this] { edycja(); });

    ulozPrzyciski();
    odswiez();
    if (QScreen* ekran = QGuiApplication::primaryScreen())
        move(ekran->availableGeometry().center() - rect().center());
}

void CertificateListDialog::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    ulozPrzyciski();
    dopasujNazweINumer();
}

void CertificateListDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Now the list is laid out and knows the room it really has.
    dopasujNazweINumer();
}

void CertificateListDialog::ulozPrzyciski()
{
    pPrzyciski->setGeometry(width() - kSzerokoscPanelu, 0, kSzerokoscPanelu, height());
    dbgCertyfikaty->setGeometry(0, 0, width() - kSzerokoscPanelu, height());
    const struct
    {
        QPushButton* przycisk;
        int odstep;
        int wysokosc;
    } kolejne[] = {{bbWybor, 10, 27}, {bbEdycja, 10, 27}, {bbWyjscie, 20, 27}, {bbNowa, 20, 27}, {bbUsuwanie, 12, 31}};
    int y = 0;
    for (const auto& k : kolejne) {
        // isHidden() is true only for a button that was itself hidden. isVisible() would be false
        // for all of them here, because the constructor lays them out before the window is shown.
        // Without bbWybor the tops are 10, 57, 104 and 143; with it they are 10, 47, 94, 141 and
        // 180.
        if (k.przycisk->isHidden())
            continue;
        y += k.odstep;
        k.przycisk->setGeometry((kSzerokoscPanelu - kSzerokoscPrzycisku) / 2, y, kSzerokoscPrzycisku, k.wysokosc);
        y += k.wysokosc;
    }
}

void CertificateListDialog::odswiez()
{
    auto wiersze = m_host.certyfikaty().lista(m_host.sesja().wlasciciel);
    if (!wiersze) {
        // An empty list would look like a company without certificates and invite entering them again.
        prompter().blad(kNieOdczytano.arg(wiersze.error()));
        return;
    }
    ustalUzywane();
    dbgCertyfikaty->ustawWiersze(std::move(wiersze).value());
    dopasujLp();
}

void CertificateListDialog::ustalUzywane()
{
    m_uzywane.clear();
    for (CertificatePurpose cel : {CertificatePurpose::Uwierzytelnienie, CertificatePurpose::Weryfikacja})
        if (const auto r = uzywanyRekord(m_host.certyfikaty(), cel, m_host.sesja().wlasciciel, zegar().today()))
            m_uzywane.insert(r->idx);
}

bool CertificateListDialog::uzywany(int wiersz) const
{
    const db::Rows& w = dbgCertyfikaty->wiersze();
    return wiersz >= 0 && wiersz < w.rowCount() && m_uzywane.contains(w.value(wiersz, S("ce_idx")).toInt());
}

void CertificateListDialog::odswiezBiezacy()
{
    const int wiersz = dbgCertyfikaty->biezacyWiersz();
    if (wiersz < 0)
        return;
    const auto nowy = m_host.certyfikaty().wiersz(biezacyRekord());
    if (!nowy || nowy->isEmpty())
        return;
    // Only this row is read again; the others show what they showed. Its new dates may make another record the one
    // in use.
    ustalUzywane();
    db::Rows wiersze = dbgCertyfikaty->wiersze();
    for (int k = 0; k < nowy->columnCount(); ++k) {
        const int kolumna = wiersze.column(nowy->columns().at(k));
        if (kolumna >= 0)
            wiersze.setValue(wiersz, kolumna, nowy->value(0, k));
    }
    dbgCertyfikaty->ustawWiersze(std::move(wiersze));
    dopasujNazweINumer();
}

void CertificateListDialog::dopasujLp()
{
    // The auto-number column is as wide as its widest number or its title.
    const QFontMetrics m(dbgCertyfikaty->font());
    const int n = dbgCertyfikaty->wiersze().rowCount();
    const int szerokosc =
        qMax(m.horizontalAdvance(QString::number(qMax(n, 1)) + QLatin1Char('.')), m.horizontalAdvance(S("Lp."))) + 10;
    dbgCertyfikaty->ustawSzerokosc(0, szerokosc);
    dopasujNazweINumer();
}

void CertificateListDialog::dopasujNazweINumer()
{
    DataGrid* g = dbgCertyfikaty;
    const QList<GridColumn> k = g->kolumny();
    const QFontMetrics tekst(g->widok()->font());
    const QFontMetrics tytul(qobject_cast<QTableView*>(g->widok())->horizontalHeader()->font());
    auto potrzebna = [&](int c) {
        int w = tytul.horizontalAdvance(k.at(c).tytul) + kMarginesTytulu;
        for (int r = 0; r < g->wiersze().rowCount(); ++r)
            w = qMax(w, tekst.horizontalAdvance(g->tekstWyswietlany(r, c)) + kMarginesTekstu);
        return w;
    };
    // What the list has beyond the other columns goes to the name and the serial number, each as far as its
    // longest text (and title) needs; when that is not enough, the other columns give up what they have beyond
    // their own texts. The list never grows past its width: a text that still does not fit is cut, and whole in
    // its tooltip.
    const int nazwa = g->indeksKolumny(S("ce_nazwa"));
    const int numer = g->indeksKolumny(S("ce_nrsercrt"));
    if (nazwa < 0 || numer < 0)
        return;
    std::vector<int> szerokosci(size_t(k.size()));
    for (int c = 0; c < k.size(); ++c)
        szerokosci[size_t(c)] = c == nazwa   ? kSzerokosciCzytane[0]
                                : c == numer ? kSzerokosciCzytane[1]
                                             : k.at(c).szerokosc;
    // Before the list is on the screen its view is not laid out: its frame, row indicator and a scroll bar are
    // assumed.
    const int miejsce = g->widok()->isVisible() ? g->widok()->viewport()->width()
                                                : g->width() - kObramowanieListy -
                                                      g->widok()->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int brak = potrzebna(nazwa) - szerokosci[size_t(nazwa)] + potrzebna(numer) - szerokosci[size_t(numer)];
    int wolne = miejsce - std::accumulate(szerokosci.begin(), szerokosci.end(), 0);
    for (int c = 1; c < k.size() && wolne < brak; ++c) {
        if (c == nazwa || c == numer)
            continue;
        const int oddane = qMin(brak - wolne, qMax(0, szerokosci[size_t(c)] - potrzebna(c)));
        szerokosci[size_t(c)] -= oddane;
        wolne += oddane;
    }
    // The window is as built unless the texts need more: then it grows by what they lack, within the screen.
    if (wolne < brak && isVisible() && g->widok()->isVisible()) {
        const QScreen* ekran = screen();
        const int najwiecej = ekran ? ekran->availableGeometry().width() - 2 * kMarginesEkranu : width();
        const int nowa = qMin(width() + brak - wolne, najwiecej);
        if (nowa > width()) {
            const QPoint srodek = geometry().center();
            setFixedSize(nowa, height());
            move(srodek.x() - nowa / 2, y());
            return; // fitted again by the resize
        }
    }
    wolne = qMax(0, wolne);
    for (int c : {nazwa, numer}) {
        const int dodatek = qMin(wolne, qMax(0, potrzebna(c) - szerokosci[size_t(c)]));
        szerokosci[size_t(c)] += dodatek;
        wolne -= dodatek;
    }
    for (int c = 1; c < k.size(); ++c)
        g->ustawSzerokosc(c, szerokosci[size_t(c)]);
}

CertificateValidity CertificateListDialog::waznosc(int wiersz) const
{
    const db::Rows& w = dbgCertyfikaty->wiersze();
    if (wiersz < 0 || wiersz >= w.rowCount())
        return CertificateValidity::z({}, {}, zegar().today());
    return CertificateValidity::z(w.text(wiersz, QStringLiteral("ce_od")), w.text(wiersz, QStringLiteral("ce_do")),
                                  zegar().today());
}

int CertificateListDialog::biezacyRekord() const
{
    const int wiersz = dbgCertyfikaty->biezacyWiersz();
    if (wiersz < 0 || wiersz >= dbgCertyfikaty->wiersze().rowCount())
        return 0;
    return dbgCertyfikaty->wiersze().value(wiersz, QStringLiteral("ce_idx")).toInt();
}

void CertificateListDialog::nowa()
{
    m_wybrany = 0;
    int id = 0;
    // True means that the user confirmed, even if the save failed, so the list is read again in
    // either case. The new id is not kept in m_wybrany.
    if (edytujCertyfikat(id, m_nip, m_host, this))
        odswiez();
}

void CertificateListDialog::edycja()
{
    m_wybrany = 0;
    const int id = biezacyRekord();
    if (id == 0)
        return;
    m_wybrany = id;
    // m_wybrany is passed by reference and may receive the saved id. The refresh does not use it
    // but takes the id from the grid's current row.
    if (edytujCertyfikat(m_wybrany, m_nip, m_host, this))
        odswiezBiezacy();
}

void CertificateListDialog::usuwanie()
{
    m_wybrany = 0;
    const int id = biezacyRekord();
    if (id == 0)
        return;
    const int wiersz = dbgCertyfikaty->biezacyWiersz();
    const db::Rows& w = dbgCertyfikaty->wiersze();
    const QString nazwa = w.text(wiersz, S("ce_nazwa"));
    const QString numer = w.text(wiersz, S("ce_nrsercrt"));
    const QString opis = kOpisUsuwanej.arg(nazwa, slowo(S("ce_rodzaj"), w.text(wiersz, S("ce_rodzaj"))),
                                           slowo(S("ce_ksefmod"), w.text(wiersz, S("ce_ksefmod"))),
                                           numer.isEmpty() ? kBezNumeru : numer);
    // The key may be nowhere else: Enter keeps it.
    if (pytanie(kPytanieUsun + opis, kTytulPytania, ButtonSet::TakNie, PrzyciskNie) != PrzyciskTak)
        return;
    if (const Status s = m_host.certyfikaty().usun(id); !s)
        ostrzezenie(kNieUsunieto.arg(nazwa, s.error()));
    odswiez();
}

void CertificateListDialog::wybor()
{
    // With no current row the window is still accepted, but with 0, which the caller of
    // pokazCertyfikaty cannot tell from leaving without a choice.
    m_wybrany = biezacyRekord();
    accept();
}

int pokazCertyfikaty(bool trybWyboru, const QString& nip, HostRunner& host, QWidget* parent)
{
    CertificateListDialog okno(trybWyboru, nip, host, parent);
    // The result of exec() has to be checked because edycja also writes m_wybrany: leaving with
    // "Wyjście" after an edit must still answer 0.
    return okno.exec() == QDialog::Accepted ? okno.wybranyRekord() : 0;
}

} // namespace kovrel
