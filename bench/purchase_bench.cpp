// The purchase tab through the real window, with the host simulator and the real PDF generator:
//   - taking over 50 ticked invoices (XML fetched, PDF drawn, marked), goal < 5 s;
//   - fetching and showing the company's purchase invoices ("Pobierz z KSeF": operation 1, the list read again
//     and fitted), 100,000 by default: the whole click, the host's part and the window's part.
// Usage: purchase_bench [count]   (build hostsim first; run offscreen: QT_QPA_PLATFORM=offscreen)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "controls/DataGrid.h"
#include "data/DataModule.h"
#include "hostlink/WaitObserver.h"
#include "ui/main/MainWindow.h"
#include "ui/main/PurchaseTab.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <cstdio>

using namespace kovrel;

namespace {

const QString kNip = QStringLiteral("5265877635");

// Sums the time spent waiting for child processes (the host, the generator): the outermost waits, and each
// kind of wait by what it says it waits for.
class WaitClock : public WaitObserver
{
public:
    WaitClock() { ustawObserwatoraOczekiwania(this); }
    ~WaitClock() override { ustawObserwatoraOczekiwania(nullptr); }
    void rozpoczeto(const QString& opis) override
    {
        m_stos.append({opis, QElapsedTimer()});
        m_stos.last().second.start();
    }
    void czekam() override {}
    void zakonczono() override
    {
        const auto [opis, t] = m_stos.takeLast();
        const double trwalo = t.nsecsElapsed() / 1e6;
        if (m_stos.isEmpty())
            ms += trwalo;
        else
            wgOpisu[opis] += trwalo;
    }
    double ms = 0;
    QMap<QString, double> wgOpisu; // waits inside another one (a batch's notice)

private:
    QList<QPair<QString, QElapsedTimer>> m_stos;
};

struct Folder
{
    test::ProgramFolder folder{QStringLiteral("bench zakupy")};

    bool przygotuj(int ile)
    {
        folder.utworzFoldery();
        if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator()) {
            std::fprintf(stderr, "the host simulator or the PDF generator is missing: run scripts/setup.sh\n");
            return false;
        }
        ustawienia().szyfrowanie = false;
        sesja().nip = sesja().nipPolecenia = kNip;
        sesja().trybWidoku = 1;
        folder.zapisz(QStringLiteral("Kovrel.ini"),
                      "<ksefModul>18</ksefModul><prksef>18</prksef><ksefKsieg>1</ksefKsieg><ksefUN>jan</ksefUN>");
        QProcess seed;
        seed.start(folder.plik(QStringLiteral("holmo.exe")),
                   {QStringLiteral("--seed"), QStringLiteral("--nip"), kNip, QStringLiteral("--count"),
                    QString::number(ile), QStringLiteral("--ksef-dir"), test::ksefDir()});
        return seed.waitForFinished(-1) && seed.exitCode() == 0;
    }

    bool dodajCertyfikat()
    {
        db::Database wlasna;
        return wlasna.open(folder.plik(QStringLiteral("dane/norvankf.sdb")), {.create = false}) &&
               wlasna.exec(QStringLiteral("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, "
                                          "ce_haslo, ce_modul, ce_usmodul, ce_crt, ce_pkey) values (:nip, 0, 0, 0, "
                                          "'firmowy', 'x', 18, 0, 'C', 'K')"),
                           {{QStringLiteral(":nip"), kNip}});
    }
};

// One click of a button of the window, timed, with the part spent waiting for child processes.
struct Click
{
    double ms;
    double czekanie;
    QMap<QString, double> wgOpisu;
};
Click kliknij(QWidget& okno, const char* przycisk)
{
    WaitClock zegar;
    QElapsedTimer t;
    t.start();
    okno.findChild<QPushButton*>(QString::fromLatin1(przycisk))->click();
    QCoreApplication::processEvents();
    return {t.nsecsElapsed() / 1e6, zegar.ms, zegar.wgOpisu};
}

// The window shows before its purchase list is in; the list's buttons wait for it.
void zaczekajNaListe(const MainWindow& okno)
{
    const auto* zakupy = okno.findChild<PurchaseTab*>(QStringLiteral("kartaZakupowe"));
    while (zakupy && zakupy->listaWczytywana()) {
        QCoreApplication::processEvents();
        QThread::msleep(5);
    }
}

// The window on the prepared folder, its purchase list in and the company's certificate stored.
bool otworzOkno(Folder& f, MainWindow& okno)
{
    okno.show();
    okno.findChild<QTimer*>(QStringLiteral("zegarOdczytu"))->stop();
    zaczekajNaListe(okno);
    QCoreApplication::processEvents();
    return f.dodajCertyfikat();
}

int przejecie50()
{
    constexpr int ile = 50;
    Folder f;
    if (!f.przygotuj(ile))
        return 1;
    DataModule dm;
    MainWindow okno(dm);
    if (!otworzOkno(f, okno))
        return 1;
    kliknij(okno, "pPobierzKsef");
    auto* lista = okno.findChild<DataGrid*>(QStringLiteral("dbgZakup"));
    lista->zaznaczWszystkie();
    const int zaznaczone = lista->liczbaZaznaczonych();
    const Click c = kliknij(okno, "bbAkceptujPrzekaz");
    int pdf = 0;
    int oznaczone = 0;
    for (int i = 0; i < lista->wiersze().rowCount(); ++i) {
        oznaczone += lista->wiersze().value(i, QStringLiteral("pobor")).toInt() == 1;
        pdf += QFile::exists(sesja().folderOdebrane + QStringLiteral("FksefFA1800001.xml.") +
                             lista->wiersze().text(i, QStringLiteral("KsefNumber")) + QStringLiteral(".pdf"));
    }
    bench::wynik("take over 50 ticked invoices (XML, PDF, mark)", c.ms, 5000);
    std::printf("  of which waiting for the host and the generator %.0f ms; ticked %d, marked %d, PDFs %d\n",
                c.czekanie, zaznaczone, oznaczone, pdf);
    for (auto i = c.wgOpisu.cbegin(); i != c.wgOpisu.cend(); ++i)
        std::printf("  waiting for \"%s\": %.0f ms\n", i.key().toUtf8().constData(), i.value());
    return oznaczone == ile && pdf == ile ? 0 : 1;
}

int pobranieListy(int ile)
{
    Folder f;
    QElapsedTimer t;
    t.start();
    if (!f.przygotuj(ile))
        return 1;
    std::printf("  (store seeded with %d invoices in %.0f ms)\n", ile, t.nsecsElapsed() / 1e6);
    DataModule dm;
    MainWindow okno(dm);
    okno.resize(1400, 800);
    if (!otworzOkno(f, okno))
        return 1;
    const QString opis = QStringLiteral("fetch and show %1 purchase invoices").arg(ile);
    const Click nowe = kliknij(okno, "pPobierzKsef");
    bench::wynik(opis.toUtf8().constData(), nowe.ms);
    std::printf("  host (operation 1 inserting them) %.0f ms, window (list read, shown, fitted) %.0f ms\n",
                nowe.czekanie, nowe.ms - nowe.czekanie);
    const Click znowu = kliknij(okno, "pPobierzKsef");
    bench::wynik("the same again, nothing new", znowu.ms);
    std::printf("  host %.0f ms, window %.0f ms; rows shown %d; memory %.0f MB\n", znowu.czekanie,
                znowu.ms - znowu.czekanie, okno.findChild<DataGrid*>(QStringLiteral("dbgZakup"))->wiersze().rowCount(),
                bench::rssMB());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const int ile = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int a = przejecie50();
    const int b = pobranieListy(ile);
    return a | b;
}
