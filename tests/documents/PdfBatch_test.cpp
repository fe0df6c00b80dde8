// Many PDFs through one generator process: the real node and the real generator in a temporary program folder
// whose name holds a blank and Polish letters.
#include "ProgramFolder.h"
#include "RecordingWaitObserver.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"
#include "hostlink/ProcessWait.h"
#include "hostlink/WaitObserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#endif

using namespace kovrel;
using kovrel::test::S;

namespace {

const QString kNr = S("5265877635-20250626-010080DD2B5E-26");
const QString kLink = S("https://qr-test.ksef.mf.gov.pl/invoice/5265877635/26-06-2025/"
                        "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");

#ifdef Q_OS_UNIX
// Signal 0 delivers nothing and only asks whether the process can be signalled. EPERM also means
// that it exists, so ESRCH alone gives false. A child that has ended but was not yet waited for
// still counts as existing, so false for the generator also means that its exit was collected.
bool procesIstnieje(qint64 pid)
{
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}
#endif

void zabijProces(qint64 pid)
{
#ifdef Q_OS_UNIX
    ::kill(static_cast<pid_t>(pid), SIGKILL);
#else
    QProcess::execute(S("taskkill"), {S("/F"), S("/PID"), QString::number(pid)});
#endif
}

// Kills a process and waits until it has ended (a zombie left for its parent to collect counts as ended).
void zabijIZaczekaj(qint64 pid)
{
    zabijProces(pid);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return;
        const QByteArray tresc = stat.readAll();
        if (tresc.mid(tresc.lastIndexOf(')') + 2, 1) == "Z")
            return;
        QThread::msleep(20);
    }
}

class PdfBatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_folder.utworzFoldery();
        // A missing generator fails each test here rather than skipping it.
        ASSERT_TRUE(m_folder.zainstalujGenerator())
            << "the PDF generator or its packages are not installed (scripts/setup.sh installs them)";
    }

    // Copies an official example into the program folder under the name given; answers its full path.
    QString przyklad(const QString& zrodlo, const QString& cel)
    {
        const QString sciezka = m_folder.plik(cel);
        // QFile::copy neither creates folders nor replaces an existing file, so the target's
        // folder comes first and the target name must be free. The check is an EXPECT because
        // ASSERT cannot return from a function that has a result.
        QDir().mkpath(QFileInfo(sciezka).absolutePath());
        EXPECT_TRUE(QFile::copy(test::ksefDir() + S("/examples/") + zrodlo, sciezka)) << zrodlo.toStdString();
        return sciezka;
    }

    test::ProgramFolder m_folder{S("Program Kovrel źdźbło")};
    ScriptedPrompter m_prompter;
};

struct TestFile
{
    QString sciezka, nr, link;
};

} // namespace

TEST_F(PdfBatchTest, OneProcessMakesTheSamePdfsAsSingleRuns)
{
    const QList<TestFile> pliki{
        {przyklad(S("FA3/FA_3_Przyklad_01.xml"), S("FA_VAT/odebrane/FA_3_Przyklad_01.xml.") + kNr), kNr, kLink},
        {przyklad(S("UPO/v4-3/upo-faktura-internal-id.xml"), S("FA_VAT/upo/FA_VAT ą 1.xml.") + kNr + S(".UPO")), kNr,
         kLink},
        {przyklad(S("UPO/v4-2/upo-sesja-internal-id.xml"), S("FA_VAT/upo/sesja.") + kNr + S(".upo")), kNr, QString()},
        {przyklad(S("FA2/FA_2_Przyklad_04.xml"), S("FA_VAT/przekazane/faktura z odstępem.xml")), QString(), QString()},
    };
    QList<QByteArray> zPartii;
    qint64 pid = 0;
    {
        test::RecordingWaitObserver obserwator;
        PdfBatch partia;
        EXPECT_EQ(partia.idProcesu(), 0) << "the generator starts on the first file, not before";
        for (const TestFile& p : pliki) {
            SCOPED_TRACE(p.sciezka.toStdString());
            ASSERT_TRUE(partia.generujPdf(p.sciezka, p.nr, p.link)) << partia.ostatniBlad().toStdString();
            EXPECT_TRUE(partia.ostatniBlad().isEmpty());
            if (pid == 0)
                pid = partia.idProcesu();
            EXPECT_NE(pid, 0);
            EXPECT_EQ(partia.idProcesu(), pid) << "every file goes through the same process";
            zPartii << test::readFile(p.sciezka + S(".pdf"));
            EXPECT_FALSE(trwaOczekiwanie());
        }
        // Each file is one wait, told to the observer in steps while the generator works.
        EXPECT_EQ(obserwator.rozpoczete, pliki.size());
        EXPECT_EQ(obserwator.zakonczone, pliki.size());
        EXPECT_EQ(obserwator.ostatniOpis(), kGenerowaniePdf);
        EXPECT_GE(obserwator.kroki, pliki.size());
        EXPECT_TRUE(obserwator.trwaloPodczasKroku);
    }
#ifdef Q_OS_UNIX
    EXPECT_FALSE(procesIstnieje(pid)) << "the generator ends with the batch";
#endif
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());

    // Apart from the creation time, the single run writes the very same bytes.
    for (qsizetype i = 0; i < pliki.size(); ++i) {
        SCOPED_TRACE(pliki[i].sciezka.toStdString());
        ASSERT_TRUE(QFile::remove(pliki[i].sciezka + S(".pdf")));
        ASSERT_TRUE(generujPdf(pliki[i].sciezka, pliki[i].nr, pliki[i].link));
        const QByteArray pojedynczo = test::readFile(pliki[i].sciezka + S(".pdf"));
        ASSERT_TRUE(zPartii[i].startsWith("%PDF-"));
        EXPECT_EQ(test::pdfBezCzasu(zPartii[i]), test::pdfBezCzasu(pojedynczo));
    }
}

// A file the generator refuses gets no PDF, and an older one beside it (the PDF of the file as it was before the
// host changed it) goes: it is not this file's.
TEST_F(PdfBatchTest, AFileTheGeneratorRefusesLeavesNoPdfNotEvenAnOlderOneAndTheBatchGoesOn)
{
    m_folder.zapisz(S("FA_VAT/odebrane/zla.xml"), "<Faktura><Fa></Faktura>");
    m_folder.zapisz(S("FA_VAT/odebrane/stara.xml"), "to nie jest XML");
    m_folder.zapisz(S("FA_VAT/odebrane/stara.xml.pdf"), "poprzedni PDF");
    const QString dobra = przyklad(S("FA3/FA_3_Przyklad_02.xml"), S("FA_VAT/odebrane/dobra.xml"));

    PdfBatch partia;
    EXPECT_FALSE(partia.generujPdf(m_folder.plik(S("FA_VAT/odebrane/zla.xml")), kNr, QString()));
    // The generator's own reason, naming the file, for the caller to tell.
    EXPECT_TRUE(partia.ostatniBlad().contains(S("nie jest poprawnym XML"))) << partia.ostatniBlad().toStdString();
    EXPECT_TRUE(partia.ostatniBlad().contains(S("zla.xml"))) << partia.ostatniBlad().toStdString();
    EXPECT_FALSE(partia.bladZgloszony());
    const qint64 pid = partia.idProcesu();
    EXPECT_NE(pid, 0);
    EXPECT_FALSE(partia.generujPdf(m_folder.plik(S("FA_VAT/odebrane/stara.xml")), QString(), QString()));
    EXPECT_FALSE(partia.ostatniBlad().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(m_folder.plik(S("FA_VAT/odebrane/stara.xml.pdf"))));

    EXPECT_TRUE(partia.generujPdf(dobra, kNr, kLink));
    EXPECT_TRUE(partia.ostatniBlad().isEmpty());
    EXPECT_EQ(partia.idProcesu(), pid);
    EXPECT_EQ(QDir(m_folder.plik(S("FA_VAT/odebrane"))).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{S("dobra.xml"), S("dobra.xml.pdf"), S("stara.xml"), S("zla.xml")}));
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());
}

// Every preview without a generator says so; a batch of files says it once.
TEST_F(PdfBatchTest, AMissingGeneratorIsWarnedAboutOncePerBatch)
{
    ASSERT_TRUE(QFile::remove(skryptGeneratora()));
    const QString plik = przyklad(S("FA3/FA_3_Przyklad_01.xml"), S("FA_VAT/odebrane/a.xml"));
    test::RecordingWaitObserver obserwator;
    PdfBatch generator;
    generator.uruchomWTle();
    EXPECT_EQ(generator.idProcesu(), 0);
    EXPECT_TRUE(m_prompter.wywolania().isEmpty()) << "starting in the background is silent";
    EXPECT_FALSE(generator.generujPdf(plik, kNr, kLink));
    EXPECT_FALSE(generator.generujPdf(plik, kNr, QString()));
    EXPECT_EQ(m_prompter.wywolania().size(), 2);
    generator.zacznijPartie();
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(generator.generujPdf(plik, kNr, kLink));
    generator.zakonczPartie();
    EXPECT_FALSE(generator.generujPdf(plik, kNr, kLink));
    ASSERT_EQ(m_prompter.wywolania().size(), 4);
    for (const auto& w : m_prompter.wywolania())
        EXPECT_EQ(w.tresc, kBrakGeneratora);
    EXPECT_EQ(generator.ostatniBlad(), kBrakGeneratora);
    EXPECT_TRUE(generator.bladZgloszony());
    EXPECT_EQ(obserwator.rozpoczete, 0);
    EXPECT_EQ(generator.idProcesu(), 0);
    EXPECT_FALSE(QFileInfo::exists(plik + S(".pdf")));
}

// Started in the background, the generator serves the first file and every one after it; killed while it waits
// for the next file, it is replaced: the next file is made all the same, and the one after it by a fresh process.
TEST_F(PdfBatchTest, AGeneratorStartedInTheBackgroundServesTheSessionAndIsReplacedWhenItDies)
{
    const QString a = przyklad(S("FA3/FA_3_Przyklad_01.xml"), S("FA_VAT/odebrane/a.xml"));
    const QString b = przyklad(S("UPO/v4-3/upo-faktura-internal-id.xml"), S("FA_VAT/upo/b.upo"));
    PdfBatch generator;
    generator.uruchomWTle();
    const qint64 pid = generator.idProcesu();
    EXPECT_NE(pid, 0);
    generator.uruchomWTle();
    EXPECT_EQ(generator.idProcesu(), pid) << "one generator at a time";
    EXPECT_TRUE(generator.generujPdf(a, kNr, kLink));
    EXPECT_TRUE(generator.generujPdf(b, kNr, kLink));
    EXPECT_EQ(generator.idProcesu(), pid);

    zabijIZaczekaj(pid);
    ASSERT_TRUE(QFile::remove(a + S(".pdf")) && QFile::remove(b + S(".pdf")));
    EXPECT_TRUE(generator.generujPdf(a, kNr, kLink));
    EXPECT_TRUE(generator.generujPdf(b, kNr, kLink));
    EXPECT_NE(generator.idProcesu(), 0);
    EXPECT_NE(generator.idProcesu(), pid);
    EXPECT_TRUE(test::readFile(a + S(".pdf")).startsWith("%PDF-"));
    EXPECT_TRUE(test::readFile(b + S(".pdf")).startsWith("%PDF-"));
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());
}

#ifdef Q_OS_UNIX
// A generator that stops answering is ended: its file gets no PDF (the older one goes), the user is told, once in
// a batch, and the next file gets a fresh generator.
TEST_F(PdfBatchTest, AGeneratorThatStopsAnsweringIsEndedAndTheUserIsTold)
{
    // A named pipe without a writer holds the generator in the middle of reading the file.
    const QString wstrzymany = m_folder.plik(S("FA_VAT/odebrane/wstrzymany.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(wstrzymany).constData(), 0600), 0);
    m_folder.zapisz(S("FA_VAT/odebrane/wstrzymany.xml.pdf"), "poprzedni PDF");
    const QString dobra = przyklad(S("FA3/FA_3_Przyklad_02.xml"), S("FA_VAT/odebrane/dobra.xml"));

    test::RecordingWaitObserver obserwator;
    PdfBatch generator;
    generator.ustawCzasOdpowiedzi(3000);
    ASSERT_TRUE(generator.generujPdf(dobra, kNr, kLink));
    const qint64 pid = generator.idProcesu();
    EXPECT_FALSE(generator.generujPdf(wstrzymany, kNr, kLink));
    EXPECT_FALSE(procesIstnieje(pid));
    EXPECT_EQ(generator.idProcesu(), 0);
    EXPECT_FALSE(QFileInfo::exists(wstrzymany + S(".pdf")));
    ASSERT_EQ(m_prompter.wywolania().size(), 1);
    EXPECT_EQ(m_prompter.wywolania().front().tresc, PdfBatch::kGeneratorNieOdpowiada);
    EXPECT_TRUE(generator.bladZgloszony());
    EXPECT_TRUE(obserwator.trwaloPodczasKroku);

    generator.zacznijPartie();
    EXPECT_FALSE(generator.generujPdf(wstrzymany, kNr, kLink));
    EXPECT_FALSE(generator.generujPdf(wstrzymany, kNr, QString()));
    generator.zakonczPartie();
    EXPECT_EQ(m_prompter.wywolania().size(), 2);

    ASSERT_TRUE(QFile::remove(dobra + S(".pdf")));
    EXPECT_TRUE(generator.generujPdf(dobra, kNr, kLink));
    EXPECT_NE(generator.idProcesu(), 0);
    EXPECT_TRUE(test::readFile(dobra + S(".pdf")).startsWith("%PDF-"));
}
#endif

TEST_F(PdfBatchTest, ANodeThatCannotStartMakesNoPdfAndNoMessage)
{
    ustawienia().node = m_folder.plik(S("brak/node"));
    const QString plik = przyklad(S("FA3/FA_3_Przyklad_01.xml"), S("FA_VAT/odebrane/a.xml"));
    PdfBatch partia;
    EXPECT_FALSE(partia.generujPdf(plik, kNr, kLink));
    EXPECT_FALSE(partia.generujPdf(plik, kNr, QString()));
    EXPECT_EQ(partia.idProcesu(), 0);
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(plik + S(".pdf")));
    // Why, for the caller to tell.
    EXPECT_EQ(partia.ostatniBlad(), S("nie można uruchomić programu Node.js (%1)").arg(ustawienia().node));
    EXPECT_FALSE(partia.bladZgloszony());
}

// The process dies while it works on the second file: that file is made by a single run, the third by a fresh
// process. A call made from inside the wait gets a run of its own.
TEST_F(PdfBatchTest, AGeneratorThatDiesIsReplacedAndTheBatchGoesOn)
{
    const QString upo = test::ksefDir() + S("/examples/UPO/v4-3/upo-faktura-internal-id.xml");
    QList<QString> pliki;
    for (int i = 1; i <= 3; ++i)
        pliki << m_folder.plik(S("FA_VAT/upo/%1.upo").arg(i));
    ASSERT_TRUE(QFile::copy(upo, pliki[0]) && QFile::copy(upo, pliki[2]));
#ifdef Q_OS_UNIX
    // A named pipe without a writer holds the generator in the middle of the second file until it is killed.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pliki[1]).constData(), 0600), 0);
#else
    ASSERT_TRUE(QFile::copy(test::ksefDir() + S("/examples/CIRFMF/ksef-pdf-generator_assets_upo_v4-3.xml"), pliki[1]));
#endif
    const QString zagniezdzony = przyklad(S("FA3/FA_3_Przyklad_01.xml"), S("FA_VAT/odebrane/w trakcie.xml"));

    test::RecordingWaitObserver obserwator;
    PdfBatch partia;
    ASSERT_TRUE(partia.generujPdf(pliki[0], kNr, kLink));
    const qint64 pierwszy = partia.idProcesu();
    bool zagniezdzonyZrobiony = false;
    obserwator.hak = [&] {
        zabijProces(pierwszy);
        QFile::remove(pliki[1]);
        QFile::copy(upo, pliki[1]);
        zagniezdzonyZrobiony = partia.generujPdf(zagniezdzony, kNr, QString());
    };
    EXPECT_TRUE(partia.generujPdf(pliki[1], kNr, kLink));
    EXPECT_TRUE(zagniezdzonyZrobiony);
    EXPECT_TRUE(QFileInfo::exists(zagniezdzony + S(".pdf")));
    EXPECT_EQ(partia.idProcesu(), 0);

    EXPECT_TRUE(partia.generujPdf(pliki[2], kNr, kLink));
    EXPECT_NE(partia.idProcesu(), 0);
    EXPECT_NE(partia.idProcesu(), pierwszy);
    for (const QString& p : pliki)
        EXPECT_TRUE(test::readFile(p + S(".pdf")).startsWith("%PDF-")) << p.toStdString();
}

TEST_F(PdfBatchTest, AGeneratorThatCannotKeepRunningLeavesTheRestToSingleRuns)
{
    // A stand-in that knows single runs only and logs each start.
    m_folder.zapisz(S("wiz_pdf/generate-pdf-wrapper.mjs"),
                    "import { appendFileSync, writeFileSync } from 'node:fs';\n"
                    "appendFileSync(new URL('runs.log', import.meta.url), process.argv[2] + '\\n');\n"
                    "if (process.argv.length < 5) process.exit(1);\n"
                    "writeFileSync(process.argv[4], '%PDF-1.4 atrapa');\n");
    PdfBatch partia;
    for (int i = 1; i <= 3; ++i) {
        const QString plik = m_folder.plik(S("FA_VAT/odebrane/%1.xml").arg(i));
        m_folder.zapisz(S("FA_VAT/odebrane/%1.xml").arg(i), "<Faktura/>");
        EXPECT_TRUE(partia.generujPdf(plik, kNr, QString()));
        EXPECT_EQ(partia.idProcesu(), 0);
    }
    // One --batch line for three files: after the first failed start the batch does not try again
    // and gives each file its own run, the first one included.
    EXPECT_EQ(m_folder.czytaj(S("wiz_pdf/runs.log")), QByteArray("--batch\ninvoice\ninvoice\ninvoice\n"));
}

// A generator that runs file by file gives its reason for a refusal on its standard error: that is the reason too.
TEST_F(PdfBatchTest, ARefusalInASingleRunGivesTheGeneratorsReason)
{
    m_folder.zapisz(S("wiz_pdf/generate-pdf-wrapper.mjs"),
                    "if (process.argv.length < 5) process.exit(1);\n"
                    "process.stdout.write('wczytywanie\\n');\n"
                    "process.stderr.write('generate-pdf-wrapper: plik \"' + process.argv[3] + '\" nie jest "
                    "poprawnym XML (wiersz 3, kolumna 1): brak znacznika zamykającego\\n');\n"
                    "process.exit(1);\n");
    const QString plik = m_folder.plik(S("FA_VAT/odebrane/zła ą.xml"));
    m_folder.zapisz(S("FA_VAT/odebrane/zła ą.xml"), "<Faktura>");
    PdfBatch partia;
    EXPECT_FALSE(partia.generujPdf(plik, kNr, QString()));
    EXPECT_EQ(partia.ostatniBlad(),
              S("plik \"%1\" nie jest poprawnym XML (wiersz 3, kolumna 1): brak znacznika zamykającego").arg(plik));
    EXPECT_FALSE(partia.bladZgloszony());
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());
}

namespace {

// A stand-in generator that logs every file it gets ("<pid> <file>", or "single <file>" for a single run) and
// answers by the file's name: "zla…" refused, "padnij…" the process ends, "zawies…" no answer; any other gets a
// PDF that names the process that made it.
const char* const kGeneratorWgNazwy = R"(
import { appendFileSync, writeFileSync } from 'node:fs';
import { basename } from 'node:path';
import { createInterface } from 'node:readline';
const log = (s) => appendFileSync(new URL('runs.log', import.meta.url), s + '\n');
if (process.argv[2] !== '--batch') {
    log(`single ${basename(process.argv[3])}`);
    writeFileSync(process.argv[4], '%PDF-1.4 single');
    process.exit(0);
}
createInterface({ input: process.stdin }).on('line', (line) => {
    const r = JSON.parse(line);
    const name = basename(r.input);
    log(`${process.pid} ${name}`);
    if (name.startsWith('padnij')) process.exit(3);
    if (name.startsWith('zawies')) return;
    if (name.startsWith('zla')) {
        process.stdout.write(JSON.stringify({ ok: false, error: `odmowa ${name}` }) + '\n');
        return;
    }
    writeFileSync(r.output, `%PDF-1.4 ${process.pid}`);
    process.stdout.write('{"ok":true}\n');
});
)";

} // namespace

// A batch with a second generator: the files go to the two in turn, each answered as generujPdf answers it (a
// refused one gets no PDF, not even the older one beside it), and the second ends with the batch while the
// session's goes on.
TEST_F(PdfBatchTest, ABatchsFilesAreMadeTwoAtATimeInTurn)
{
    m_folder.zapisz(S("wiz_pdf/generate-pdf-wrapper.mjs"), kGeneratorWgNazwy);
    const QStringList nazwy{S("a.xml"), S("b.xml"), S("zla c.xml"), S("d.xml"), S("e.xml")};
    QList<PdfRequest> pliki;
    for (const QString& n : nazwy) {
        m_folder.zapisz(S("FA_VAT/odebrane/") + n, "<Faktura/>");
        pliki.append({m_folder.plik(S("FA_VAT/odebrane/") + n), kNr, kLink, {}});
    }
    m_folder.zapisz(S("FA_VAT/odebrane/zla c.xml.pdf"), "poprzedni PDF");

    test::RecordingWaitObserver obserwator;
    PdfBatch generator;
    generator.uruchomWTle();
    const qint64 sesji = generator.idProcesu();
    generator.uruchomDrugiWTle();
    EXPECT_EQ(generator.idDrugiegoProcesu(), 0) << "a second generator only for a batch";
    generator.zacznijPartie();
    generator.uruchomDrugiWTle();
    const qint64 drugi = generator.idDrugiegoProcesu();
    ASSERT_NE(drugi, 0);
    EXPECT_NE(drugi, sesji);
    EXPECT_EQ(generator.generujPdfy(pliki), (QList<bool>{true, true, false, true, true}));
    EXPECT_EQ(generator.idDrugiegoProcesu(), drugi) << "the second stays for the rest of the batch";
    generator.zakonczPartie();
    EXPECT_EQ(generator.idDrugiegoProcesu(), 0);
#ifdef Q_OS_UNIX
    EXPECT_FALSE(procesIstnieje(drugi));
#endif
    EXPECT_EQ(generator.idProcesu(), sesji);

    const QByteArray s = QByteArray::number(sesji);
    const QByteArray d = QByteArray::number(drugi);
    // Both work at once, so their lines of the log may come in either order.
    QList<QByteArray> log = m_folder.czytaj(S("wiz_pdf/runs.log")).split('\n');
    std::sort(log.begin(), log.end());
    QList<QByteArray> oczekiwany{QByteArray(), s + " a.xml", s + " zla c.xml",
                                 s + " e.xml", d + " b.xml", d + " d.xml"};
    std::sort(oczekiwany.begin(), oczekiwany.end());
    EXPECT_EQ(log, oczekiwany);
    const QByteArray zSesji = "%PDF-1.4 " + s;
    const QByteArray zDrugiego = "%PDF-1.4 " + d;
    for (qsizetype i : {0, 4})
        EXPECT_EQ(test::readFile(pliki[i].wejscie + S(".pdf")), zSesji);
    for (qsizetype i : {1, 3})
        EXPECT_EQ(test::readFile(pliki[i].wejscie + S(".pdf")), zDrugiego);
    EXPECT_FALSE(QFileInfo::exists(pliki[2].wejscie + S(".pdf")));
    // One wait per file, as for files one by one.
    EXPECT_EQ(obserwator.rozpoczete, pliki.size());
    EXPECT_EQ(obserwator.ostatniOpis(), kGenerowaniePdf);
    EXPECT_TRUE(m_prompter.wywolania().isEmpty());

    // Without a second generator the same call makes the files one by one.
    generator.zacznijPartie();
    for (const PdfRequest& p : pliki)
        QFile::remove(p.wejscie + S(".pdf"));
    EXPECT_EQ(generator.generujPdfy(pliki), (QList<bool>{true, true, false, true, true}));
    generator.zakonczPartie();
    for (qsizetype i : {0, 1, 3, 4})
        EXPECT_EQ(test::readFile(pliki[i].wejscie + S(".pdf")), zSesji);
}

// Trouble with one generator during a batch stays with its file: a generator that dies has its file made by a
// single run, one that does not answer is ended and its file gets no PDF (the user is told once for the whole
// batch, whichever generator it was). The second one is not replaced: the session's generator does the rest.
TEST_F(PdfBatchTest, TroubleWithOneOfTwoGeneratorsStaysWithItsFile)
{
    struct Case
    {
        QStringList nazwy;
        QList<bool> zrobione;
        QStringList przebieg; // per file: "s" session's generator, "d" the second, "single", "s2" a fresh one
        int ostrzezenia;
    };
    const QList<Case> przypadki{
        {{S("a"), S("padnij b"), S("c"), S("d")}, {true, true, true, true}, {S("s"), S("d single"), S("s"), S("s")}, 0},
        {{S("a"), S("b"), S("padnij c"), S("d")}, {true, true, true, true}, {S("s"), S("d"), S("s single"), S("d")}, 0},
        {{S("a"), S("zawies b"), S("c"), S("zawies d"), S("e")},
         {true, false, true, false, true},
         {S("s"), S("d"), S("s"), S("s"), S("s2")},
         1},
    };
    m_folder.zapisz(S("wiz_pdf/generate-pdf-wrapper.mjs"), kGeneratorWgNazwy);
    for (const Case& c : przypadki) {
        SCOPED_TRACE(c.nazwy.join(S(", ")).toStdString());
        QFile::remove(m_folder.plik(S("wiz_pdf/runs.log")));
        QList<PdfRequest> pliki;
        for (const QString& n : c.nazwy) {
            m_folder.zapisz(S("FA_VAT/odebrane/") + n + S(".xml"), "<Faktura/>");
            m_folder.zapisz(S("FA_VAT/odebrane/") + n + S(".xml.pdf"), "poprzedni PDF");
            pliki.append({m_folder.plik(S("FA_VAT/odebrane/") + n + S(".xml")), kNr, QString(), {}});
        }
        m_prompter.wyczysc();
        PdfBatch generator;
        generator.ustawCzasOdpowiedzi(2000);
        generator.zacznijPartie();
        generator.uruchomWTle();
        generator.uruchomDrugiWTle();
        const QByteArray s = QByteArray::number(generator.idProcesu());
        const QByteArray d = QByteArray::number(generator.idDrugiegoProcesu());
        EXPECT_EQ(generator.generujPdfy(pliki), c.zrobione);
        const qint64 nowy = generator.idProcesu();
        generator.zakonczPartie();

        // Who got which file, in the order the log has them: a fresh session's generator is the one running now.
        QByteArray oczekiwany;
        for (qsizetype i = 0; i < pliki.size(); ++i) {
            const QByteArray nazwa = QFileInfo(pliki[i].wejscie).fileName().toUtf8();
            for (const QString& kto : c.przebieg[i].split(QLatin1Char(' ')))
                oczekiwany += (kto == S("s")    ? s
                               : kto == S("d")  ? d
                               : kto == S("s2") ? QByteArray::number(nowy)
                                                : QByteArray("single")) +
                              ' ' + nazwa + '\n';
        }
        QList<QByteArray> log = m_folder.czytaj(S("wiz_pdf/runs.log")).split('\n');
        QList<QByteArray> oczekiwane = oczekiwany.split('\n');
        // Both generators work at once: their lines may come in either order within a turn.
        std::sort(log.begin(), log.end());
        std::sort(oczekiwane.begin(), oczekiwane.end());
        EXPECT_EQ(log, oczekiwane) << m_folder.czytaj(S("wiz_pdf/runs.log")).toStdString();

        for (qsizetype i = 0; i < pliki.size(); ++i) {
            const QByteArray pdf = test::readFile(pliki[i].wejscie + S(".pdf"));
            if (c.zrobione[i])
                EXPECT_TRUE(pdf.startsWith("%PDF-1.4 ") && pdf != "poprzedni PDF") << i;
            else
                EXPECT_FALSE(QFileInfo::exists(pliki[i].wejscie + S(".pdf"))) << i;
        }
        ASSERT_EQ(m_prompter.wywolania().size(), c.ostrzezenia);
        for (const auto& w : m_prompter.wywolania())
            EXPECT_EQ(w.tresc, PdfBatch::kGeneratorNieOdpowiada);
    }
}
