// Figures of the list grid with a purchase list of 100,000 invoices in 26 columns: re-reading (model reset),
// column fitting (cold and warm), sorting, and resident memory. Run offscreen:
//   QT_QPA_PLATFORM=offscreen build/bench/datagrid_bench [rows] [--verify]
// --verify also measures every text of every column the slow way and compares the widths.

#include "controls/DataGrid.h"
#include "controls/DataGridWidths.h"

#include "PurchaseRows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QRandomGenerator>

#include <QThreadPool>

#include <cstdio>
#ifdef __GLIBC__
#include <malloc.h>
#endif

using namespace kovrel;
using namespace kovrel::bench;

namespace {

QString S(const char* t)
{
    return QString::fromUtf8(t);
}

// Returns kB as the kernel prints them: "VmRSS:  123456 kB" loses the key, is trimmed and cut at
// the space, leaving 123456. The key includes its colon; "VmHWM:" gives the peak. -1 means that
// the file or the key was not found.
long rssKb(const char* klucz = "VmRSS:")
{
    QFile f(S("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray k(klucz);
    for (const QByteArray& linia : f.readAll().split('\n'))
        if (linia.startsWith(k))
            return linia.mid(k.size()).trimmed().split(' ').first().toLong();
    return -1;
}

// Hands freed heap pages back, so that the figures show what is in use rather than what the allocator keeps.
void zwolnijNieuzywane()
{
#ifdef __GLIBC__
    // Only glibc has this call; elsewhere the function does nothing and the figure after the
    // re-read may include freed pages.
    malloc_trim(0);
#endif
}

// Two columns of the grid's own and the first 24 fields make the 26 columns. Three of the fields
// are hidden, which leaves 23 visible. Both grids below are set up from this list, so that their
// widths can be compared.
QList<GridColumn> kolumny()
{
    QList<GridColumn> k;
    GridColumn lp;
    lp.rodzaj = GridColumn::AutoNumer;
    lp.tytul = S("Lp.");
    lp.pole = S("fa_idx");
    k.append(lp);
    GridColumn sel;
    sel.rodzaj = GridColumn::Zaznaczenie;
    sel.tytul = S("Sel.");
    k.append(sel);
    for (int i = 0; i < 24; ++i) {
        GridColumn c;
        c.pole = S(kPola[i]);
        c.tytul = c.pole;
        c.widoczna = c.pole != S("pobor") && c.pole != S("odrzut") && c.pole != S("NrRefSesji");
        k.append(c);
    }
    return k;
}

// Knows the two module numbers that listaZakupow puts into modulpob; another number gives an empty
// text.
QString nazwaModuluTestowa(int m)
{
    return m == 18 ? S("Księga przychodów i rozchodów") : (m == 29 ? S("Ryczałt") : QString());
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

} // namespace

// Measures the grid step by step with one timer restarted before each step, then checks the fitted
// widths against plain measurement on a second grid. The order matters: cold fitting has to be the
// first fitting, and the last re-read needs the sort left by the clicks.
int main(int argc, char** argv)
{
    // Has to come before QApplication, which picks its platform when constructed. A value set by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int n = 100000;
    bool sprawdz = false;
    for (int i = 1; i < argc; ++i) {
        // Arguments that are neither --verify nor a positive number are ignored, and of several
        // numbers the last one counts.
        if (QByteArray(argv[i]) == "--verify")
            sprawdz = true;
        else if (QByteArray(argv[i]).toInt() > 0)
            n = QByteArray(argv[i]).toInt();
    }
    // A pixel size keeps text widths independent of the screen's resolution. The family may be
    // substituted, which is why the line printed next asks QFontInfo for the one really used.
    QFont czcionka(S("DejaVu Sans"));
    czcionka.setPixelSize(12);
    QApplication::setFont(czcionka);

    std::printf("rows: %d, grid columns: 26, row fields: %d, font: %s\n", n, kLiczbaPol,
                qPrintable(QFontInfo(czcionka).family()));
    const long rssStart = rssKb();

    DataGrid grid;
    grid.resize(1400, 700);
    grid.ustawKolumny(kolumny());
    grid.ustawFormat(S("NetAmount"), kFormatKwoty);
    grid.ustawFormat(S("VatAmount"), kFormatKwoty);
    grid.ustawFormat(S("GrossAmount"), kFormatKwoty);
    grid.ustawFormat(S("IssueDate"), kFormatDaty);
    grid.ustawFormat(S("InvoicingDate"), kFormatDaty);
    // Empty texts go back first, so a null status or module stays blank. A status of 0 becomes an
    // empty text as well. Fields changed here must also be named in ustawPolaTekstuKomorki below.
    grid.tekstKomorki = [](const GridColumn& k, int, const QString& t) {
        if (t.isEmpty())
            return t;
        if (k.pole == QLatin1String("status"))
            return t == QLatin1String("1") ? S("Przekazano") : (t == QLatin1String("2") ? S("Odrzucono") : QString());
        if (k.pole == QLatin1String("odrzut") || k.pole == QLatin1String("pobor"))
            return S("TAK");
        if (k.pole == QLatin1String("modulpob"))
            return nazwaModuluTestowa(t.toInt());
        return t;
    };
    // As the purchase tab has it: the hook changes these fields only.
    grid.ustawPolaTekstuKomorki({S("status"), S("odrzut"), S("pobor"), S("modulpob")});
    // The first show and paint are done with here, while the grid is empty, so they do not fall
    // into the timings.
    grid.show();
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    db::Rows rows = listaZakupow(n, 1);
    const double budowa = ms(t);
    const long rssRows = rssKb();

    t.restart();
    // The rows are moved in, so the benchmark keeps no second copy that would count in the memory
    // figures. The time is taken before events are processed: it covers the reset, not the
    // painting after it.
    grid.ustawWiersze(std::move(rows));
    const double reset1 = ms(t);
    QApplication::processEvents();
    const long rssGrid = rssKb();

    t.restart();
    const int suma = grid.dopasujKolumny();
    const double fitCold = ms(t);
    const long rssFit = rssKb();
    t.restart();
    // Same rows, same columns: the difference from the first call is what the caches filled there
    // save.
    grid.dopasujKolumny();
    const double fitWarm = ms(t);

    // Re-reading: the grid lets go of the old rows (a worker frees them) and takes the new ones.
    db::Rows drugie = listaZakupow(n, 2);
    // Restarted only now, so that building the second list is not counted. Its seed differs, so
    // its texts are new to the grid.
    t.restart();
    grid.ustawWiersze(std::move(drugie));
    const double reset2 = ms(t);
    QApplication::processEvents();
    // The order is needed: first the worker finishes freeing the old rows, then the freed pages
    // are handed back, and only then is memory read. Otherwise the old list could still show in
    // the figure.
    QThreadPool::globalInstance()->waitForDone();
    zwolnijNieuzywane();
    const long rssReread = rssKb();

    // How many texts the estimate left for exact measurement.
    int pomiary = 0;
    {
        const auto k = grid.kolumny();
        for (int c = 0; c < k.size(); ++c) {
            // Hidden columns and those without a row field have no texts to measure here.
            if (!k.at(c).widoczna || grid.model()->indeksPola(c) < 0)
                continue;
            TextMeter m(grid.widok()->font());
            WidestText naj(m);
            for (int r = 0; r < n; ++r)
                naj.dodaj(grid.model()->tekstPola(r, c));
            // The width is dropped; what counts is how many texts had to be measured exactly to
            // find it, read on the next line.
            naj.wynik();
            pomiary += naj.liczbaPomiarow();
        }
    }

    t.restart();
    grid.kliknijTytul(grid.indeksKolumny(S("SellerName")));
    const double sortText = ms(t);
    t.restart();
    // The plain click sorts by amount and the Ctrl click adds the date as a second key, so
    // sortMulti covers both clicks.
    grid.kliknijTytul(grid.indeksKolumny(S("GrossAmount")));
    grid.kliknijTytul(grid.indeksKolumny(S("datawydania")), Qt::ControlModifier);
    const double sortMulti = ms(t);
    db::Rows trzecie = listaZakupow(n, 3);
    t.restart();
    // The two-key sort is still in force, so this time includes sorting the new rows, unlike the
    // re-read above.
    grid.ustawWiersze(std::move(trzecie));
    const double resetSorted = ms(t);

    std::printf("build rows (not grid work):       %8.1f ms\n", budowa);
    std::printf("ustawWiersze, first (reset):      %8.1f ms\n", reset1);
    std::printf("ustawWiersze, re-read (reset):    %8.1f ms\n", reset2);
    std::printf("ustawWiersze, re-read, 2-key sort:%8.1f ms\n", resetSorted);
    std::printf("dopasujKolumny, cold caches:      %8.1f ms   (sum of widths + 2: %d)\n", fitCold, suma);
    std::printf("dopasujKolumny, warm caches:      %8.1f ms\n", fitWarm);
    std::printf("texts measured exactly:           %8d of %d\n", pomiary, n * 23);
    std::printf("sort by SellerName (collation):   %8.1f ms\n", sortText);
    std::printf("sort by GrossAmount + Ctrl date:  %8.1f ms\n", sortMulti);
    // VmHWM is read while printing, before the second grid exists, so the peak leaves out the
    // comparison below.
    std::printf("VmRSS: start %ld kB; rows built %ld kB; in grid %ld kB; after fitting %ld kB; "
                "after a re-read (old rows freed) %ld kB; peak %ld kB\n",
                rssStart, rssRows, rssGrid, rssFit, rssReread, rssKb("VmHWM:"));

    // The slow way on a part of the rows (or all with --verify), for the per-text cost and for equality.
    const int m = sprawdz ? n : std::min(n, 10000);
    {
        DataGrid maly;
        maly.ustawKolumny(kolumny());
        // Hook, formats and columns must match those of the large grid, as they decide the texts
        // and thus the widths.
        maly.tekstKomorki = grid.tekstKomorki;
        maly.ustawPolaTekstuKomorki({S("status"), S("odrzut"), S("pobor"), S("modulpob")});
        for (const char* p : {"NetAmount", "VatAmount", "GrossAmount"})
            maly.ustawFormat(S(p), kFormatKwoty);
        for (const char* p : {"IssueDate", "InvoicingDate"})
            maly.ustawFormat(S(p), kFormatDaty);
        maly.ustawWiersze(listaZakupow(m, 4));
        // Taken before fitting: columns that fitting leaves alone are expected to keep these
        // widths.
        const QList<GridColumn> przed = maly.kolumny();
        t.restart();
        QList<int> wolno;
        for (int c = 0; c < przed.size(); ++c) {
            const GridColumn& k = przed.at(c);
            const int pole = maly.model()->indeksPola(c);
            // The selection column has no field but is fitted, by its title; other columns without
            // a field, and the hidden ones, keep their width.
            if (!k.widoczna || (pole < 0 && k.rodzaj != GridColumn::Zaznaczenie)) {
                wolno.append(k.szerokosc);
                continue;
            }
            // A column's own font goes before the font of the view.
            const QFontMetrics fm(k.czcionka.value_or(maly.widok()->font()));
            int maks = 0;
            // Each text gets 10 pixels of margin, the same as dopasujKolumny must add for the
            // widths to agree. A widest text of 140 gives 150; with a title of 162 the column gets
            // 162.
            for (int r = 0; r < m; ++r)
                maks =
                    std::max(maks, fm.horizontalAdvance(
                                       k.rodzaj == GridColumn::Zaznaczenie ? k.tytul : maly.model()->tekstPola(r, c)) +
                                       10);
            // A fitted column is never narrower than its title.
            wolno.append(std::max(maks, maly.szerokoscTytulu(c)));
        }
        const double brute = ms(t);
        t.restart();
        maly.dopasujKolumny();
        const double szybko = ms(t);
        QList<int> wynik;
        for (const GridColumn& k : maly.kolumny())
            wynik.append(k.szerokosc);
        std::printf("check on %d rows: measuring every text %.1f ms, dopasujKolumny %.1f ms, widths %s\n", m, brute,
                    szybko, wynik == wolno ? "EQUAL" : "DIFFERENT");
        // A width that differs ends the program with code 1, so a calling script can tell without
        // reading the output.
        if (wynik != wolno)
            return 1;
    }
    return 0;
}
