// Figures of the lists' filter, export and new-invoice marks with a purchase list of 100,000 invoices:
//   - each keystroke of the filter (the list shown, its footer's totals and its painting included), typing words
//     that narrow, one that matches nothing, and going back with Backspace, and a whole word pasted at once;
//   - the CSV export of every row;
//   - what the marks of new invoices add to re-reading the list after a fetch of 100,000: every invoice new (the
//     first fetch), none new (the memory read from the encrypted own database first, as after a restart).
// Run offscreen: QT_QPA_PLATFORM=offscreen build/bench/lists_bench [rows] [--filter-only]

#include "BenchData.h"
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "PurchaseRows.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "controls/ListExport.h"
#include "controls/RowFilterModel.h"
#include "data/DataModule.h"
#include "data/PurchaseList.h"
#include "data/SeenPurchases.h"
#include "ui/main/ListColumns.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>

#include <cstdio>

using namespace kovrel;
using namespace kovrel::bench;

namespace {

QString T(const char* t)
{
    return QString::fromUtf8(t);
}

struct Keystrokes
{
    std::vector<double> czasy;
    double najdluzszy() const { return czasy.empty() ? 0 : *std::max_element(czasy.begin(), czasy.end()); }
};

// Types the text into the filter one character at a time, each keystroke timed until the list has painted.
void wpisz(DataGrid& g, QString& filtr, const QString& tekst, Keystrokes& k)
{
    for (QChar c : tekst) {
        filtr += c;
        k.czasy.push_back(czas([&] {
            g.ustawFiltr(filtr);
            QApplication::processEvents();
        }));
    }
}

void cofnij(DataGrid& g, QString& filtr, int ile, Keystrokes& k)
{
    for (int i = 0; i < ile && !filtr.isEmpty(); ++i) {
        filtr.chop(1);
        k.czasy.push_back(czas([&] {
            g.ustawFiltr(filtr);
            QApplication::processEvents();
        }));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int n = 100000;
    bool tylkoFiltr = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--filter-only")
            tylkoFiltr = true;
        else if (QByteArray(argv[i]).toInt() > 0)
            n = QByteArray(argv[i]).toInt();
    }
    QFont czcionka(T("DejaVu Sans"));
    czcionka.setPixelSize(12);
    QApplication::setFont(czcionka);
    std::printf("rows: %d, purchase list columns as the tab has them, font: %s\n", n,
                qPrintable(QFontInfo(czcionka).family()));

    // --- the filter, over the list as the purchase tab shows it
    DataGrid grid;
    grid.resize(1400, 700);
    grid.pokazFiltrIStopke(true);
    grid.ustawKolumny(kolumnyZakupow());
    for (const char* pole : {"NetAmount", "VatAmount", "GrossAmount"})
        grid.ustawFormat(T(pole), kFormatKwoty);
    std::vector<bool> nowe(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        nowe[static_cast<size_t>(i)] = i % 97 == 0;
    grid.tekstKomorki = [&nowe](const GridColumn& k, int w, const QString& t) {
        if (t.isEmpty())
            return t;
        if (k.pole == QLatin1String("status"))
            return t == u"1" ? T("Przekazano") : t == u"2" ? T("Odrzucono") : (nowe[size_t(w)] ? T("Nowa") : QString());
        if (k.pole == QLatin1String("odrzut") || k.pole == QLatin1String("pobor"))
            return T("TAK");
        if (k.pole == QLatin1String("modulpob"))
            return tekstModulu(t);
        return t;
    };
    grid.ustawPolaTekstuKomorki({T("status"), T("odrzut"), T("pobor"), T("modulpob")});
    grid.ustawPolaSum(T("NetAmount"), T("VatAmount"), T("GrossAmount"), T("Currency"));
    grid.show();
    grid.ustawWiersze(listaZakupow(n, 1));
    grid.dopasujKolumny();
    QApplication::processEvents();

    std::vector<double> pierwsze, najdluzsze, mediany, indeks, bezIndeksu;
    const int powtorzenia = 5;
    for (int p = 0; p < powtorzenia; ++p) {
        // The first keystroke before the window has had an idle moment: the index is made then.
        grid.ustawFiltr(QString());
        grid.ustawWiersze(listaZakupow(n, 1));
        bezIndeksu.push_back(czas([&] {
            grid.ustawFiltr(T("h"));
            QApplication::processEvents();
        }));
        // A fresh list each time: nothing known of the filters typed before. The user starts typing once the
        // window has been idle long enough to make the index.
        grid.ustawFiltr(QString());
        grid.ustawWiersze(listaZakupow(n, 1));
        indeks.push_back(czas([&] {
            while (!grid.filtrWierszy()->indeksGotowy())
                QApplication::processEvents();
        }));
        Keystrokes k;
        QString filtr;
        wpisz(grid, filtr, T("hurtownia łąka"), k);
        const int znalezione = grid.liczbaPokazanych();
        cofnij(grid, filtr, 5, k);
        wpisz(grid, filtr, T(" xqzv"), k);
        cofnij(grid, filtr, 5, k);
        cofnij(grid, filtr, static_cast<int>(filtr.size()), k);
        // A word pasted at once, then another.
        k.czasy.push_back(czas([&] {
            grid.ustawFiltr(T("spółka"));
            QApplication::processEvents();
        }));
        k.czasy.push_back(czas([&] {
            grid.ustawFiltr(T("2025.03 przybysz-wójcik"));
            QApplication::processEvents();
        }));
        pierwsze.push_back(k.czasy.front());
        najdluzsze.push_back(k.najdluzszy());
        mediany.push_back(mediana(k.czasy));
        if (p == 0) {
            std::printf("keystrokes per run: %zu (\"hurtownia łąka\" leaves %d rows)\n", k.czasy.size(), znalezione);
            if (qEnvironmentVariableIsSet("KOVREL_BENCH_VERBOSE"))
                for (size_t i = 0; i < k.czasy.size(); ++i)
                    std::printf("  keystroke %zu: %.1f ms\n", i, k.czasy[i]);
        }
    }
    wynik("filter index made while the window is idle (in pieces)", mediana(indeks));
    std::printf("filter index of %d rows: %.1f MB\n", n, grid.filtrWierszy()->rozmiarIndeksu() / 1e6);
    wynik("first keystroke before any idle moment (the index made then)", mediana(bezIndeksu));
    wynik("filter keystroke, median over a run (median of runs)", mediana(mediany));
    wynik("filter keystroke, first of a fresh list (median of runs)", mediana(pierwsze));
    wynik("filter keystroke, slowest of a run (median of runs)", mediana(najdluzsze), 100);
    cel("filter keystroke over 100,000 rows, slowest of a run", mediana(najdluzsze), "ms", 100);
    if (tylkoFiltr)
        return 0;

    // --- the export of every row
    grid.ustawFiltr(QString());
    QApplication::processEvents();
    test::ProgramFolder folder(T("lists bench"));
    folder.utworzFoldery();
    std::vector<double> eksport;
    qsizetype bajty = 0;
    for (int p = 0; p < powtorzenia; ++p)
        eksport.push_back(czas([&] {
            if (!ListExport::zapiszCsv(grid, folder.plik(T("lista.csv"))))
                std::printf("export failed\n");
        }));
    bajty = QFile(folder.plik(T("lista.csv"))).size();
    std::printf("CSV of %d rows: %.1f MB\n", grid.liczbaPokazanych(), bajty / 1e6);
    wynik("CSV export of every row, written to the file", mediana(eksport), 1000);
    cel("CSV export of 100,000 rows", mediana(eksport), "ms", 1000);

    // --- the marks after a fetch, against re-reading the list
    ustawienia().szyfrowanie = true;
    sesja().nip = kNipFirmy;
    DataModule dm;
    if (!dm.otworzBaze() || !dm.otworzBazeHolmo(kNipFirmy)) {
        std::printf("the databases could not be opened\n");
        return 1;
    }
    {
        db::Database holmo;
        if (!holmo.open(folder.plik(T("holmodb")), {.create = false}))
            return 1;
        wstawZakupy(holmo, n);
    }
    std::vector<double> odczyt, wszystkieNowe, zadnaNowa, poUruchomieniu;
    for (int p = 0; p < powtorzenia; ++p) {
        odczyt.push_back(czas([&] { (void)dm.zakupy().odswiez(); }));
        const std::shared_ptr<const db::Rows> lista = dm.zakupy().lista().wspoldzieloneWiersze();
        const db::Rows pusta;
        db::Database wlasna;
        (void)wlasna.open(dm.sciezkaBazy(), {.create = false, .key = ustawienia().hasloBazy.toUtf8()});
        (void)wlasna.exec(T("delete from zakupywidziane"));
        // The company's first fetch: every invoice is new, and all are written down as seen.
        SeenPurchases pierwszy(wlasna);
        wszystkieNowe.push_back(czas([&] { (void)pierwszy.poPobraniu(kNipFirmy, pusta, *lista); }));
        // The next start: the memory is read, and the fetch brings nothing new.
        SeenPurchases drugi(wlasna);
        poUruchomieniu.push_back(czas([&] { (void)drugi.oznacz(kNipFirmy, *lista); }));
        zadnaNowa.push_back(czas([&] { (void)drugi.poPobraniu(kNipFirmy, *lista, *lista); }));
        if (p == 0)
            std::printf("new after the first fetch: %d, after the next: %d\n", pierwszy.liczbaNowych(),
                        drugi.liczbaNowych());
    }
    wynik("purchase list re-read, 100,000 rows (for comparison)", mediana(odczyt));
    wynik("new marks after a fetch: all 100,000 new (written down)", mediana(wszystkieNowe), 100);
    wynik("new marks after a fetch: none new (memory read first)", mediana(zadnaNowa), 100);
    wynik("marks at start (the last fetch's 100,000 new read)", mediana(poUruchomieniu));
    cel("new marks after a fetch of 100,000, all new", mediana(wszystkieNowe), "ms", 100);
    cel("new marks after a fetch of 100,000, none new", mediana(zadnaNowa), "ms", 100);
    std::printf("resident memory at the end: %.0f MB\n", rssMB());
    return 0;
}
