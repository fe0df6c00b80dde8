// The list's filter, the ticks it keeps, and the footer's counts and totals, on the list widget alone.
#include "controls/AmountTotals.h"
#include "controls/DataGrid.h"
#include "controls/FilterBar.h"
#include "controls/ListFooter.h"
#include "controls/RowFilterModel.h"
#include "controls/TextFold.h"

#include "TestSupport.h"
#include "TextRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSplitter>
#include <QTest>

using namespace kovrel;
using kovrel::test::S;

namespace {

const QString kNbsp(QChar(0x00A0));

GridColumn pole(const char* tytul, const char* nazwa, const QString& format = {}, bool widoczna = true)
{
    GridColumn k;
    k.tytul = S(tytul);
    k.pole = S(nazwa);
    k.format = format;
    k.widoczna = widoczna;
    return k;
}

GridColumn rodzaj(GridColumn::Kind r, const char* tytul)
{
    GridColumn k;
    k.rodzaj = r;
    k.tytul = S(tytul);
    return k;
}

// Columns: 0 Lp., 1 Sel., 2 nazwa, 3 netto, 4 vat, 5 brutto (amounts), 6 data (dd-mm-yyyy), 7 status (through the
// hook), 8 waluta, 9 uwagi (hidden).
QList<GridColumn> kolumny()
{
    return {rodzaj(GridColumn::AutoNumer, "Lp."),
            rodzaj(GridColumn::Zaznaczenie, "Sel."),
            pole("Nazwa", "nazwa"),
            pole("Netto", "netto", kFormatKwoty),
            pole("VAT", "vat", kFormatKwoty),
            pole("Brutto", "brutto", kFormatKwoty),
            pole("Data", "data", kFormatDaty),
            pole("Status", "status"),
            pole("Waluta", "waluta"),
            pole("Uwagi", "uwagi", {}, false)};
}

db::Rows wierszeTestowe()
{
    const QStringList k{S("nazwa"), S("netto"), S("vat"), S("brutto"), S("data"), S("status"), S("waluta"), S("uwagi")};
    return test::wierszeTekstowe(
        k, {
               {S("Mazury"), 10.0, 2.3, 12.3, S("2023-08-05"), qint64(1), S("PLN"), S("ukryte")},
               {S("Łódź"), qint64(2), 0.46, 2.46, S("15-08-2023"), qint64(2), S("PLN"), QVariant()},
               {S("Lublin"), S("1234.5"), S("283.94"), S("1518.44"), S("5-08-2023"), qint64(0), S("EUR"), QVariant()},
               {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
               {S("ananas ZAŻÓŁĆ"), -1234567.891, -283950.61, -1518518.501, S("2024-01-31 10:00:00"), qint64(1),
                S("PLN"), QVariant()},
               {S("Ąbc gęślą jaźń"), 2.675, 0.615, 3.29, S("2023-08-05"), qint64(2), S("pln"), QVariant()},
           });
}

struct TestList
{
    DataGrid grid;
    TestList()
    {
        grid.resize(900, 400);
        grid.pokazFiltrIStopke(true);
        grid.ustawKolumny(kolumny());
        grid.tekstKomorki = [](const GridColumn& k, int, const QString& t) {
            if (k.pole != S("status"))
                return t;
            return t == u"1" ? S("Przekazano") : t == u"2" ? S("Odrzucono") : QString();
        };
        grid.ustawPolaTekstuKomorki({S("status")});
        grid.ustawWiersze(wierszeTestowe());
        grid.ustawPolaSum(S("netto"), S("vat"), S("brutto"), S("waluta"));
        grid.show();
    }
    QList<int> pokazane() const
    {
        QList<int> w;
        for (int r : grid.wierszePokazane())
            w << r;
        return w;
    }
    QList<int> poFiltrze(const QString& tekst)
    {
        grid.ustawFiltr(tekst);
        return pokazane();
    }
};

// The reference the filter is held to: every shown text made as the view makes it, folded the slow way.
QString zlozWolno(QString t)
{
    t = t.toLower().normalized(QString::NormalizationForm_D);
    QString w;
    for (QChar c : t) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        if (c == QChar(0x0142))
            c = u'l';
        if (c == QChar(0x00A0))
            continue;
        w += c;
    }
    return w;
}

bool pasujeWolno(const DataGrid& g, int wiersz, const QString& filtr)
{
    QStringList teksty;
    const QList<GridColumn> k = g.kolumny();
    for (int c = 0; c < k.size(); ++c)
        if (k.at(c).widoczna && k.at(c).rodzaj == GridColumn::Pole)
            teksty << zlozWolno(g.tekstWyswietlany(wiersz, c));
    for (const QString& slowo : filtr.simplified().split(u' ', Qt::SkipEmptyParts)) {
        const QString z = zlozWolno(slowo);
        if (!z.isEmpty() && std::none_of(teksty.begin(), teksty.end(), [&](const QString& t) { return t.contains(z); }))
            return false;
    }
    return true;
}

// Typing as the keyboard does it, Polish letters included (QTest's key clicks take only ASCII).
void wpisz(QWidget* w, const QString& tekst)
{
    for (QChar c : tekst) {
        QKeyEvent nacisniecie(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &nacisniecie);
        QKeyEvent puszczenie(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &puszczenie);
    }
}

} // namespace

class TstListFilter : public QObject
{
    Q_OBJECT

private slots:
    void skladanieTekstu();
    void tekstUtf8JakTekstPola();
    void slowaWTekstach_data();
    void slowaWTekstach();
    void zawezanieIRozszerzanieJakPelnePrzeszukanie();
    void kolumnyUkryteIHak();
    void kursorNumeracjaISortowanie();
    void zaznaczeniaPrzezSortIFiltr();
    void klawiszePolaFiltru();
    void stopkaLiczbyISumy();
    void stopkaNieRozpychaListy();
    void sumyDokladneIWaluty_data();
    void sumyDokladneIWaluty();
};

void TstListFilter::skladanieTekstu()
{
    QCOMPARE(TextFold::zloz(S("ZAŻÓŁĆ gęślą JAŹŃ")), std::string("zazolc gesla jazn"));
    QCOMPARE(TextFold::zloz(S("Müller Straße Čapek Øre")), std::string("muller strasse capek ore"));
    QCOMPARE(TextFold::zloz(S("1") + kNbsp + S("234,56")), std::string("1234,56"));
    QCOMPARE(TextFold::zloz(S("a\tb\r\nc")), std::string("a b  c"));
    // Beyond the two-byte range characters stay as they are, in the text and in the typed word alike.
    QCOMPARE(TextFold::zloz(S("€ 5")), std::string("\xE2\x82\xAC 5"));
    QCOMPARE(TextFold::slowa(S("  Łódź   łódź") + kNbsp + S("FV/1 ")), (QList<std::string>{"lodz", "fv/1"}));
    QVERIFY(TextFold::slowa(kNbsp + S(" ")).isEmpty());
}

void TstListFilter::tekstUtf8JakTekstPola()
{
    // Every kind of value in every kind of column: the bytes the filter and the export read are the texts shown.
    const QList<QVariant> wartosci{QVariant(),
                                   qint64(0),
                                   qint64(-1234567),
                                   10.0,
                                   2.675,
                                   -0.004,
                                   999.995,
                                   1e17,
                                   12.5,
                                   S("1234.5"),
                                   S("-0.125"),
                                   S("12,5 zł"),
                                   S("2023-08-05"),
                                   S("5-08-2023"),
                                   S("Łódź"),
                                   QByteArray("\x01\x02", 2),
                                   S("")};
    std::vector<std::vector<QVariant>> dane;
    for (const QVariant& v : wartosci)
        dane.push_back({v, v, v, v});
    RowsModel m;
    m.ustawKolumny({pole("a", "a"), pole("b", "b", kFormatKwoty), pole("c", "c", kFormatDaty), pole("d", "d")});
    const RowsModel::CellText hak = [](const GridColumn&, int w, const QString& t) -> QString {
        return t + S("#") + QString::number(w);
    };
    m.ustawTekstKomorki(&hak);
    m.ustawPolaTekstuKomorki({S("d")});
    m.ustawWiersze(test::wierszeTekstowe({S("a"), S("b"), S("c"), S("d")}, dane));
    QByteArray bufor;
    for (int r = 0; r < m.liczbaWierszy(); ++r)
        for (int c = 0; c < 4; ++c)
            QCOMPARE(QString::fromUtf8(m.tekstUtf8(r, c, bufor)), m.tekstPola(r, c));
}

void TstListFilter::slowaWTekstach_data()
{
    QTest::addColumn<QString>("filtr");
    QTest::addColumn<QList<int>>("wiersze");
    QTest::newRow("pusty") << QString() << QList<int>{0, 1, 2, 3, 4, 5};
    QTest::newRow("bez znaków") << S("lodz") << QList<int>{1};
    QTest::newRow("wielkie ze znakami") << S("ŁÓDŹ") << QList<int>{1};
    QTest::newRow("część słowa") << S("ódź") << QList<int>{1};
    QTest::newRow("zazolc") << S("zazolc") << QList<int>{4};
    QTest::newRow("gesla jazn") << S("JAZN gęśla") << QList<int>{5};
    QTest::newRow("kwota bez odstępu") << S("1234,5") << QList<int>{2};
    QTest::newRow("kwota z odstępem") << S("1 234,50") << QList<int>{2};
    QTest::newRow("ujemna") << S("-1 234 567") << QList<int>{4};
    QTest::newRow("data jak pokazana") << S("05-08") << QList<int>{0, 2, 5};
    QTest::newRow("słowa z dwóch kolumn") << S("08-2023 lu") << QList<int>{2};
    QTest::newRow("tekst haka") << S("przek") << QList<int>{0, 4};
    QTest::newRow("waluta") << S("eur") << QList<int>{2};
    QTest::newRow("żadne") << S("xyz") << QList<int>{};
    QTest::newRow("jedno z dwóch nie") << S("lublin xyz") << QList<int>{};
    QTest::newRow("ukryta kolumna nie") << S("ukryte") << QList<int>{};
    QTest::newRow("numer wiersza nie") << S("4.") << QList<int>{};
}

void TstListFilter::slowaWTekstach()
{
    QFETCH(QString, filtr);
    QFETCH(QList<int>, wiersze);
    TestList l;
    QCOMPARE(l.poFiltrze(filtr), wiersze);
    for (int r = 0; r < l.grid.wiersze().rowCount(); ++r)
        QCOMPARE(l.grid.czyPokazany(r), pasujeWolno(l.grid, r, filtr));
    QCOMPARE(l.grid.pasekFiltru()->opisLiczby(), S("Pokazano: %1 z 6").arg(wiersze.size()));
    QCOMPARE(l.grid.widok()->model()->rowCount(), wiersze.size());
}

void TstListFilter::zawezanieIRozszerzanieJakPelnePrzeszukanie()
{
    // Random rows and a long run of edits as a user types them: every answer, however it was reached (narrowed
    // from, widened from or repeating one known), is the answer of searching every row afresh.
    QRandomGenerator los(20261231);
    const QStringList slownik{S("Łódź"),    S("łąka"),      S("Zażółć"), S("gęś"), S("Kowalski"), S("kowal"),
                              S("FV/2026"), S("Hurtownia"), S("ąę"),     S("abc"), S("ab"),       S("Ćma")};
    std::vector<std::vector<QVariant>> dane;
    for (int r = 0; r < 400; ++r) {
        auto tekst = [&] {
            QStringList t;
            for (int i = 0, n = los.bounded(3); i <= n; ++i)
                t << slownik.at(los.bounded(slownik.size()));
            return t.join(u' ');
        };
        dane.push_back({tekst(), los.bounded(200000) / 100.0, S("1"), QVariant(),
                        S("2023-08-0%1").arg(los.bounded(1, 10)), qint64(los.bounded(3)), tekst(), tekst()});
    }
    TestList l;
    l.grid.ustawWiersze(test::wierszeTekstowe(
        {S("nazwa"), S("netto"), S("vat"), S("brutto"), S("data"), S("status"), S("waluta"), S("uwagi")}, dane));
    QString filtr;
    const QString znaki = S("łlodzkowaąeabc ,1/2-08ŁKZĆ");
    for (int krok = 0; krok < 300; ++krok) {
        const int ruch = los.bounded(10);
        if (ruch < 6)
            filtr += znaki.at(los.bounded(znaki.size()));
        else if (ruch < 9)
            filtr.chop(1);
        else
            filtr = slownik.at(los.bounded(slownik.size())).left(los.bounded(1, 5));
        l.grid.ustawFiltr(filtr);
        for (int r = 0; r < l.grid.wiersze().rowCount(); ++r)
            if (l.grid.czyPokazany(r) != pasujeWolno(l.grid, r, filtr))
                QFAIL(qPrintable(S("filter \"%1\", row %2").arg(filtr).arg(r)));
        if (krok == 150) // another order keeps the answer
            l.grid.sortuj({{2, Qt::DescendingOrder}});
    }
}

void TstListFilter::kolumnyUkryteIHak()
{
    TestList l;
    QCOMPARE(l.poFiltrze(S("odrzucono")), (QList<int>{1, 5}));
    // A column hidden is not searched; shown again, it is.
    l.grid.ustawWidocznosc(7, false);
    QCOMPARE(l.pokazane(), QList<int>{});
    QCOMPARE(l.grid.biezacyWiersz(), -1);
    l.grid.ustawWidocznosc(7, true);
    QCOMPARE(l.pokazane(), (QList<int>{1, 5}));
    QCOMPARE(l.grid.biezacyWiersz(), 1);
    // The cursor stays on its row while it is shown.
    l.grid.ustawBiezacyWiersz(5);
    l.grid.ustawWidocznosc(2, false);
    QCOMPARE(l.grid.biezacyWiersz(), 5);
    // The hook says something else now: the filter looks again once told.
    QSignalSpy zmiany(&l.grid, &DataGrid::pokazaneZmienione);
    l.grid.tekstKomorki = [](const GridColumn& k, int w, const QString& t) {
        return k.pole == S("status") && w == 0 ? S("Odrzucono") : QString(t.isEmpty() ? QString() : S("?"));
    };
    l.grid.model()->odswiezTeksty();
    QCOMPARE(l.pokazane(), QList<int>{0});
    QVERIFY(zmiany.count() >= 1);
    // New rows of the list are filtered by the text in the field.
    l.grid.ustawWiersze(wierszeTestowe());
    QCOMPARE(l.grid.filtr(), S("odrzucono"));
    QCOMPARE(l.pokazane(), QList<int>{0});
}

void TstListFilter::kursorNumeracjaISortowanie()
{
    TestList l;
    DataGrid& g = l.grid;
    g.ustawBiezacyWiersz(5);
    QSignalSpy przewiniecia(&g, &DataGrid::poPrzewinieciu);
    // The cursor stays on its row while it is shown…
    QCOMPARE(l.poFiltrze(S("08-2023")), (QList<int>{0, 1, 2, 5}));
    QCOMPARE(g.biezacyWiersz(), 5);
    QCOMPARE(przewiniecia.count(), 0);
    // …and the auto-number column numbers what is shown.
    QCOMPARE(g.tekstWyswietlany(5, 0), S("4."));
    QCOMPARE(g.widok()->model()->index(3, 0).data().toString(), S("4."));
    // Hidden, it goes to the first row shown.
    QCOMPARE(l.poFiltrze(S("08-2023 łó")), (QList<int>{1}));
    QCOMPARE(g.biezacyWiersz(), 1);
    QCOMPARE(przewiniecia.count(), 1);
    // Nothing shown: no current row; the keys and the wheel have nothing to move.
    QCOMPARE(l.poFiltrze(S("xyz")), QList<int>{});
    QCOMPARE(g.biezacyWiersz(), -1);
    QTest::keyClick(g.widok(), Qt::Key_Down);
    QCOMPARE(g.biezacyWiersz(), -1);
    // Sorting sorts what is shown and keeps the filter.
    QCOMPARE(l.poFiltrze(S("08-2023")), (QList<int>{0, 1, 2, 5}));
    g.kliknijTytul(2);
    QCOMPARE(l.pokazane(), (QList<int>{5, 2, 1, 0})); // Ąbc, Lublin, Łódź, Mazury
    QCOMPARE(g.wierszPokazany(0), 5);
    QCOMPARE(g.pozycjaPokazana(4), -1);
    // Ctrl+F searches the rows shown only.
    QVERIFY(!g.szukaj(S("ananas")));
    QVERIFY(g.szukaj(S("mazury")));
    QCOMPARE(g.biezacyWiersz(), 0);
    // The titles stay when nothing is shown.
    g.ustawFiltr(S("xyz"));
    QCOMPARE(g.widok()->model()->headerData(2, Qt::Horizontal).toString(), S("Nazwa"));
}

void TstListFilter::zaznaczeniaPrzezSortIFiltr()
{
    TestList l;
    DataGrid& g = l.grid;
    g.zaznacz(0);
    g.zaznacz(4);
    // Sorting keeps the ticks (the old grid dropped them).
    g.kliknijTytul(3);
    g.kliknijTytul(3);
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 4}));
    // Filtering keeps them too, shown or not.
    g.ustawFiltr(S("08-2023"));
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 4}));
    QCOMPARE(g.zaznaczonePokazane(), QList<int>{0});
    QCOMPARE(g.liczbaZaznaczonychUkrytych(), 1);
    QCOMPARE(g.widok()->model()->index(g.pozycjaPokazana(0), 1).data(Qt::CheckStateRole).value<Qt::CheckState>(),
             Qt::Checked);
    // Ticking all, inverting and clearing act on the rows shown; the hidden tick stays.
    g.zaznaczWszystkie();
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 1, 2, 4, 5}));
    g.odwrocZaznaczenie();
    QCOMPARE(g.zaznaczone(), QList<int>{4});
    g.przelaczZaznaczenie(2);
    g.wyczyscZaznaczenie();
    QCOMPARE(g.zaznaczone(), QList<int>{4});
    // A click in the box ticks the row under it, whatever the filter leaves above it.
    auto* w = static_cast<QAbstractItemView*>(g.widok());
    QTest::mouseClick(w->viewport(), Qt::LeftButton, {},
                      w->visualRect(w->model()->index(g.pozycjaPokazana(5), 1)).center());
    QCOMPARE(g.zaznaczone(), (QList<int>{4, 5}));
    g.ustawFiltr(QString());
    QCOMPARE(g.zaznaczone(), (QList<int>{4, 5}));
    QCOMPARE(g.liczbaZaznaczonychUkrytych(), 0);
    // Without a filter the same keys act on every row.
    g.odwrocZaznaczenie();
    QCOMPARE(g.zaznaczone(), (QList<int>{0, 1, 2, 3}));
}

void TstListFilter::klawiszePolaFiltru()
{
    TestList l;
    DataGrid& g = l.grid;
    g.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&g));
    QLineEdit* pole = g.findChild<QLineEdit*>(S("poleFiltru"));
    QVERIFY(pole);
    QCOMPARE(pole->accessibleName(), S("Filtr"));
    QVERIFY(pole->isVisible());
    g.widok()->setFocus();
    // Ctrl+L from the list puts the focus into the field; typing filters at once.
    QTest::keyClick(g.widok(), Qt::Key_L, Qt::ControlModifier);
    QVERIFY(pole->hasFocus());
    wpisz(pole, S("łódź"));
    QCOMPARE(l.pokazane(), QList<int>{1});
    // Esc empties it; Esc in an empty field goes back to the list, as Return does.
    QTest::keyClick(pole, Qt::Key_Escape);
    QCOMPARE(pole->text(), QString());
    QCOMPARE(l.pokazane().size(), 6);
    QVERIFY(pole->hasFocus());
    QTest::keyClick(pole, Qt::Key_Escape);
    QVERIFY(g.widok()->hasFocus());
    QTest::keyClick(g.widok(), Qt::Key_L, Qt::ControlModifier);
    QTest::keyClicks(pole, S("lu"));
    QTest::keyClick(pole, Qt::Key_Return);
    QVERIFY(g.widok()->hasFocus());
    QCOMPARE(g.biezacyWiersz(), 2);
    // The grid's own search stays on Ctrl+F.
    QTest::keyClick(g.widok(), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(g.panelSzukania()->isVisible());
    // A list that does not show the bar filters nothing.
    g.pokazFiltrIStopke(false);
    QVERIFY(!pole->isVisible());
    QCOMPARE(l.pokazane().size(), 6);
}

void TstListFilter::stopkaLiczbyISumy()
{
    TestList l;
    DataGrid& g = l.grid;
    ListFooter* s = g.stopka();
    QVERIFY(s->isVisible());
    // Nothing ticked: every row shown is added up, each currency apart ("pln" is złoty too). How many rows are shown
    // is said once, beside the filter.
    QCOMPARE(g.pasekFiltru()->opisLiczby(), S("Pokazano: 6 z 6"));
    QVERIFY(!s->etykieta()->text().contains(S("Pokazano")));
    QCOMPARE(s->tekstZaznaczonych(), S("Zaznaczono: 0 z 6"));
    QCOMPARE(s->tekstSum(),
             S("Suma pokazanych — Netto: -1_234_553,21 PLN; 1_234,50 EUR    VAT: -283_947,23 PLN; 283,94 EUR    "
               "Brutto: -1_518_500,45 PLN; 1_518,44 EUR")
                 .replace(u'_', kNbsp));
    // Ticked rows only.
    g.zaznacz(0);
    g.zaznacz(1);
    QCOMPARE(s->tekstZaznaczonych(), S("Zaznaczono: 2 z 6"));
    QCOMPARE(s->tekstSum(), S("Suma zaznaczonych — Netto: 12,00 PLN    VAT: 2,76 PLN    Brutto: 14,76 PLN"));
    // The filter hides a ticked row: it is counted apart and not added.
    g.ustawFiltr(S("lodz"));
    QCOMPARE(g.pasekFiltru()->opisLiczby(), S("Pokazano: 1 z 6"));
    QCOMPARE(s->tekstZaznaczonych(), S("Zaznaczono: 1 z 1 (i 1 ukryty przez filtr)"));
    QCOMPARE(s->tekstSum(), S("Suma zaznaczonych — Netto: 2,00 PLN    VAT: 0,46 PLN    Brutto: 2,46 PLN"));
    g.przelaczZaznaczenie(1);
    QCOMPARE(s->tekstSum(), S("Suma pokazanych — Netto: 2,00 PLN    VAT: 0,46 PLN    Brutto: 2,46 PLN"));
    g.ustawFiltr(S("xyz"));
    QCOMPARE(s->tekstSum(), S("Suma pokazanych — Netto: 0,00    VAT: 0,00    Brutto: 0,00"));
    // A list without amounts only counts.
    DataGrid bezKwot;
    bezKwot.pokazFiltrIStopke(true);
    bezKwot.ustawKolumny({pole("Nazwa", "nazwa")});
    bezKwot.ustawWiersze(test::wierszeTekstowe({S("nazwa")}, {{S("a")}, {S("b")}}));
    bezKwot.zaznaczWszystkie();
    QCOMPARE(bezKwot.stopka()->tekstZaznaczonych(), S("Zaznaczono: 2 z 2"));
    QCOMPARE(bezKwot.stopka()->tekstSum(), QString());
}

// Long sums in several currencies beside a 500-pixel view: the footer wraps between its figures and never widens the
// list, so the view keeps its width; however narrow the list, every figure is there to read, the gross sum too,
// and the whole text is the footer's tooltip.
void TstListFilter::stopkaNieRozpychaListy()
{
    QSplitter rozdzielacz(Qt::Horizontal);
    rozdzielacz.setChildrenCollapsible(false);
    auto* g = new DataGrid(&rozdzielacz);
    g->pokazFiltrIStopke(true);
    g->ustawKolumny(kolumny());
    std::vector<std::vector<QVariant>> dane;
    for (const char* waluta : {"PLN", "EUR", "USD", "CHF"})
        dane.push_back(
            {S("Firma"), 1190571.38, 89558.87, 1280130.25, S("2023-08-05"), qint64(0), S(waluta), QVariant()});
    g->ustawWiersze(test::wierszeTekstowe({S("nazwa"), S("netto"), S("vat"), S("brutto"), S("data"), S("status"), S("waluta"), S("uwagi")},
                       dane));
    g->ustawPolaSum(S("netto"), S("vat"), S("brutto"), S("waluta"));
    auto* podglad = new QWidget(&rozdzielacz);
    rozdzielacz.addWidget(g);
    rozdzielacz.addWidget(podglad);
    QLabel* etykieta = g->stopka()->etykieta();
    const QString brutto =
        S("Brutto: 1_280_130,25 PLN; 1_280_130,25 CHF; 1_280_130,25 EUR; 1_280_130,25 USD").replace(u'_', kNbsp);
    QVERIFY2(g->stopka()->tekstSum().contains(brutto), qPrintable(g->stopka()->tekstSum()));
    // On one line the text is far wider than what the list gets below.
    QVERIFY(QFontMetrics(etykieta->font()).horizontalAdvance(g->stopka()->tekstSum()) > 700);

    for (int szerokosc : {1300, 1100, 950}) {
        rozdzielacz.resize(szerokosc, 500);
        rozdzielacz.show();
        QVERIFY(QTest::qWaitForWindowExposed(&rozdzielacz));
        const int razem = rozdzielacz.width() - rozdzielacz.handleWidth();
        rozdzielacz.setSizes({razem - 500, 500});
        QCoreApplication::processEvents();
        QVERIFY2(qAbs(podglad->width() - 500) <= 2, qPrintable(QString::number(podglad->width())));
        QVERIFY2(g->stopka()->minimumSizeHint().width() < 50,
                 qPrintable(QString::number(g->stopka()->minimumSizeHint().width())));
        // The label has the height its wrapped text needs at its width: nothing is cut off.
        QVERIFY2(etykieta->width() <= g->width(), qPrintable(QString::number(etykieta->width())));
        QVERIFY2(etykieta->height() >= etykieta->heightForWidth(etykieta->width()),
                 qPrintable(QStringLiteral("%1 < %2 at %3")
                                .arg(etykieta->height())
                                .arg(etykieta->heightForWidth(etykieta->width()))
                                .arg(etykieta->width())));
        // A figure is never split: each currency's amount stays with its name.
        QVERIFY(etykieta->text().contains(S("Brutto:") + kNbsp + S("1") + kNbsp + S("280") + kNbsp + S("130,25") +
                                          kNbsp + S("PLN; 1") + kNbsp + S("280") + kNbsp + S("130,25") + kNbsp +
                                          S("CHF")));
        if (szerokosc == 950)
            QVERIFY(rozdzielacz.grab().save(test::artifactsDir() + S("/stopka-waska.png")));
    }
    QVERIFY(etykieta->toolTip().contains(brutto));
    QVERIFY(etykieta->toolTip().contains(S("Zaznaczono: 0 z 4")));
}

void TstListFilter::sumyDokladneIWaluty_data()
{
    QTest::addColumn<QVariant>("kwota");
    QTest::addColumn<qint64>("setne");
    QTest::newRow("całkowita") << QVariant(qint64(12)) << qint64(1200);
    QTest::newRow("real") << QVariant(0.1) << qint64(10);
    QTest::newRow("pół w górę jak na liście") << QVariant(2.675) << qint64(268);
    QTest::newRow("ujemne pół") << QVariant(-0.125) << qint64(-13);
    QTest::newRow("tekst z kropką") << QVariant(S("1234.5")) << qint64(123450);
    QTest::newRow("tekst z przecinkiem i odstępami") << QVariant(S(" 1 234,567 ")) << qint64(123457);
    QTest::newRow("tekst z twardą spacją") << QVariant(S("1") + kNbsp + S("000,01")) << qint64(100001);
    QTest::newRow("tekst ujemny") << QVariant(S("-0,005")) << qint64(-1);
    QTest::newRow("nie kwota") << QVariant(S("12 zł")) << qint64(-999);
    QTest::newRow("pusty") << QVariant(S("")) << qint64(-999);
    QTest::newRow("null") << QVariant() << qint64(-999);
}

void TstListFilter::sumyDokladneIWaluty()
{
    QFETCH(QVariant, kwota);
    QFETCH(qint64, setne);
    const db::Rows r = test::wierszeTekstowe({S("k")}, {{kwota}});
    qint64 wynik = -999;
    QCOMPARE(AmountTotals::setne(r, r.cell(0, 0), wynik), setne != -999);
    QCOMPARE(wynik, setne);
    // What the sum shows is what the list shows for the amount.
    if (setne != -999 && kwota.metaType().id() != QMetaType::QString)
        QCOMPARE(AmountTotals::tekstKwoty(setne), sformatujWartosc(kwota, kFormatKwoty));

    // A hundred thousand amounts of 0.1 add up to 10 000,00 exactly.
    std::vector<std::vector<QVariant>> dane(100000, std::vector<QVariant>{0.1, S("PLN")});
    const db::Rows duzo = test::wierszeTekstowe({S("k"), S("w")}, dane);
    AmountTotals t;
    for (int i = 0; i < duzo.rowCount(); ++i)
        t.dodaj(duzo, i, {0, 0, 0, 1});
    QCOMPARE(t.sumy().size(), 1);
    QCOMPARE(t.sumy().first().netto, qint64(1000000));
    QCOMPARE(AmountTotals::tekstKwoty(t.sumy().first().netto), S("10") + kNbsp + S("000,00"));
}

QTEST_MAIN(TstListFilter)
#include "tst_ListFilter.moc"
