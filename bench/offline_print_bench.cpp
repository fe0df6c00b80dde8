// "Wydruk offline" through the real window, offscreen: from the click on "Do wysłania" to the invoice's first page
// painted in the PDF preview, with the KOD I computed, the verification record's key decrypted, KOD II signed and
// the PDF made by the real generator. Once with an RSA 2048 key, once with an EC P-256 key, each several times.
// Usage: offline_print_bench [runs per key]   (default 7; goal: the median under 1 s)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "TestCertificate.h"
#include "TestSupport.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "data/DataModule.h"
#include "documents/OfflineCodes.h"
#include "hostlink/WaitObserver.h"
#include "ui/documents/PdfPreviewDialog.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPdfView>
#include <QProcess>
#include <QPushButton>

#include <cstdio>

using namespace kovrel;

namespace {

const QString kNip = QStringLiteral("5265877635");
const char* const kHaslo = "hasło klucza";

// The preview as the user gets it, but not modal: shown, and done once its first page is painted.
class ScreenPrompter : public Prompter
{
public:
    QElapsedTimer* zegar = nullptr;
    double msPokazania = 0;
    bool pokazano = false;

    void komunikat(const QString& tresc, const QString& tytul) override
    {
        std::fprintf(stderr, "%s: %s\n", qPrintable(tytul), qPrintable(tresc));
    }
    int pytanie(const QString&, const QString&, ButtonSet, int) override { return PrzyciskBrak; }
    void blad(const QString& tresc) override { std::fprintf(stderr, "błąd: %s\n", qPrintable(tresc)); }
    QString wybierzPlik(const QString&, const QString&, const QString&) override { return {}; }
    bool pokazPdf(const QString& sciezka, const QString& tytul) override
    {
        PdfPreviewDialog okno;
        if (!okno.wczytaj(sciezka, tytul))
            return false;
        okno.show();
        // Painted when the page area holds the dark pixels of the document's text.
        QElapsedTimer limit;
        limit.start();
        while (limit.elapsed() < 10000) {
            QCoreApplication::processEvents();
            if (ciemne(okno.widok()->viewport()->grab().toImage())) {
                msPokazania = zegar->nsecsElapsed() / 1e6;
                pokazano = true;
                break;
            }
        }
        return pokazano;
    }

private:
    static bool ciemne(const QImage& obraz)
    {
        for (int y = 0; y < obraz.height(); y += 3)
            for (int x = 0; x < obraz.width(); x += 3)
                if (qGray(obraz.pixel(x, y)) < 60)
                    return true;
        return false;
    }
};

// Adds up the time spent waiting for the generator.
class GeneratorTime : public WaitObserver
{
public:
    double ms = 0;
    void rozpoczeto(const QString&) override { m_zegar.start(); }
    void czekam() override {}
    void zakonczono() override { ms += m_zegar.nsecsElapsed() / 1e6; }

private:
    QElapsedTimer m_zegar;
};

int fail(const char* why)
{
    std::fprintf(stderr, "%s\n", why);
    return 1;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int przebiegi = argc > 1 ? qMax(1, QString::fromLocal8Bit(argv[1]).toInt()) : 7;
    test::ProgramFolder folder(QStringLiteral("Program Kovrel"));
    folder.utworzFoldery();
    if (!folder.zainstalujSymulator() || !folder.zainstalujGenerator())
        return fail("the host simulator or the PDF generator is not there (scripts/setup.sh, cmake --build build)");
    ScreenPrompter prompter;
    ustawPrompter(&prompter);
    ustawienia().szyfrowanie = true; // as deployed: the key comes out of the encrypted own database
    sesja().nip = sesja().nipPolecenia = kNip;
    sesja().trybWidoku = 0;

    QProcess przekazanie;
    przekazanie.start(folder.plik(QStringLiteral("holmo.exe")),
                      {QStringLiteral("--hand-over"), QStringLiteral("--nip"), kNip, QStringLiteral("--count"),
                       QStringLiteral("1"), QStringLiteral("--ksef-dir"), test::ksefDir()});
    if (!przekazanie.waitForFinished(120000) || przekazanie.exitCode() != 0)
        return fail("the simulator did not hand the invoice over");
    const QByteArray nazwa = przekazanie.readAllStandardOutput().trimmed();
    folder.zapisz(QStringLiteral("Kovrel.ini"), "<ksefModul>5</ksefModul><prksef>18</prksef><ksefUs>2</ksefUs>"
                                                "<ksefUN>jan</ksefUN><kseffv><fv>" +
                                                    nazwa + "</fv></kseffv>");
    DataModule dm;
    MainWindow okno(dm);
    okno.show();
    QPushButton* wydruk = okno.findChild<QPushButton*>(QStringLiteral("bbWydrukOffline"));
    if (!wydruk)
        return fail("no \"Wydruk offline\" button");
    const QString xml = sesja().folderPrzekazane + QString::fromUtf8(nazwa);
    QFile plik(xml);
    if (!plik.open(QIODevice::ReadOnly))
        return fail("no handed-over file");
    const QByteArray bajty = plik.readAll();

    const struct
    {
        const char* nazwa;
        test::TestCertificate::KeyType typ;
    } klucze[] = {{"RSA 2048", test::TestCertificate::Rsa2048}, {"EC P-256", test::TestCertificate::EcP256}};
    // The same road without the codes: "Podgląd " of the same invoice, the floor the generator and the preview set.
    QPushButton* podglad = okno.findChild<QPushButton*>(QStringLiteral("bbPodgDolWysylu"));
    if (!podglad)
        return fail("no \"Podgląd \" button");
    auto zmierz = [&](QPushButton* przycisk) -> double {
        QElapsedTimer zegar;
        prompter.zegar = &zegar;
        prompter.pokazano = false;
        zegar.start();
        przycisk->click();
        return prompter.pokazano ? prompter.msPokazania : -1;
    };
    std::vector<double> wszystkie, podgladu;
    for (const auto& k : klucze) {
        const test::TestCertificate c(0x01F20A5D352AE590L, -10, 300, k.typ, "nonRepudiation");
        CertificateRecord rekord;
        rekord.haslo = QString::fromUtf8(kHaslo);
        rekord.certyfikat = c.certPem();
        rekord.klucz = c.keyBytes(test::TestCertificate::Pkcs8Pem, kHaslo);
        {
            db::Database wlasna;
            if (!wlasna.open(folder.plik(QStringLiteral("dane/norvankf.sdb")),
                             {.create = false, .key = ustawienia().hasloBazy.toUtf8()}) ||
                !wlasna.exec(QStringLiteral("delete from cer")) ||
                !wlasna.exec(QStringLiteral("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, "
                                            "ce_haslo, ce_modul, ce_usmodul, ce_crt, ce_pkey) values (:nip, 0, 1, 0, "
                                            "'offline', :h, 18, 2, :c, :k)"),
                             {{QStringLiteral(":nip"), kNip},
                              {QStringLiteral(":h"), rekord.haslo},
                              {QStringLiteral(":c"), rekord.certyfikat},
                              {QStringLiteral(":k"), rekord.klucz}}))
                return fail("no verification record");
        }
        std::vector<double> razem, kody, generator;
        for (int i = 0; i < przebiegi; ++i) {
            // The codes alone, as the click computes them.
            kody.push_back(
                bench::czas([&] { (void)OfflineCodes::przygotuj(bajty, rekord, 0, kNip, QDate::currentDate()); }));
            GeneratorTime node;
            ustawObserwatoraOczekiwania(&node);
            const double ms = zmierz(wydruk);
            ustawObserwatoraOczekiwania(nullptr);
            if (ms < 0)
                return fail("the print was not shown");
            razem.push_back(ms);
            generator.push_back(node.ms);
            // Interleaved, so that a busy machine weighs on both alike.
            const double msPodgladu = zmierz(podglad);
            if (msPodgladu < 0)
                return fail("the plain preview was not shown");
            podgladu.push_back(msPodgladu);
        }
        wszystkie.insert(wszystkie.end(), razem.begin(), razem.end());
        std::printf("\"Wydruk offline\" with an %s key, %d runs (medians):\n", k.nazwa, przebiegi);
        bench::wynik("  click to the first page on screen", bench::mediana(razem), 1000);
        bench::wynik("  of it the two codes (key decrypted, KOD II signed)", bench::mediana(kody));
        bench::wynik("  of it the wait for the session's generator", bench::mediana(generator));
    }
    bench::wynik("\"Podgląd \" of the same invoice, no codes (median)", bench::mediana(podgladu));
    bench::cel("\"Wydruk offline\": click to the page on screen", bench::mediana(wszystkie), "ms", 1000);
    ustawPrompter(nullptr);
    return 0;
}
