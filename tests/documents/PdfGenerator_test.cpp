/*
 * Checks how an invoice or UPO file becomes a PDF: the argument list and JSON options built for
 * the node script, the run itself and its outcome, and the showing of the result. Some tests only
 * compare strings. Others write a small script where the session expects the generator and let
 * node run it, so the arguments, exit codes and files are observed from a real process. The
 * session's program folder and the node setting are shared by the whole process: SetUp points the
 * folder at the test's own directory, and TearDown puts the node setting back.
 */
#include "TestSupport.h"

#include "RecordingWaitObserver.h"
#include "ScriptedPrompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "documents/PdfGenerator.h"
#include "hostlink/WaitObserver.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// The program folder of every test lies in a temporary folder whose path holds blanks and Polish letters.
class PdfGeneratorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_tmp.isValid());
        // The trailing slash matters: paths are made by plain concatenation, here and in the
        // tests.
        m_program = m_tmp.path() + S("/Program Kovrel źdźbło/");
        ASSERT_TRUE(QDir().mkpath(m_program + nazwy::kFolderWizualizacji));
        sesja().ustawFolderProgramu(m_program);
        // Kept because one test replaces the node path, and the settings outlive the fixture.
        m_node = ustawienia().node;
    }
    void TearDown() override { ustawienia().node = m_node; }

    static bool jestNode() { return !QStandardPaths::findExecutable(QStringLiteral("node")).isEmpty(); }

    static void zapisz(const QString& sciezka, const QByteArray& tresc)
    {
        // A failed ASSERT leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(test::writeFile(sciezka, tresc));
    }

    QString skrypt() const { return sesja().folderWizualizacji + nazwy::kSkryptGeneratora; }

    // A stand-in generator: records the arguments it received and writes the output file.
    void zalozAtrapeGeneratora()
    {
        // In node, argv[0] is the node program, argv[1] the script, then come kind, input and
        // output, so argv[4] is the PDF path. slice(1) drops only node, which leaves a list that
        // starts with the script path, just as argumentyGeneratora builds it.
        zapisz(skrypt(), "import { writeFileSync } from 'node:fs';\n"
                         "import { dirname, join } from 'node:path';\n"
                         "const args = process.argv.slice(1);\n"
                         "writeFileSync(join(dirname(process.argv[1]), 'argv.json'), JSON.stringify(args));\n"
                         "writeFileSync(process.argv[4], '%PDF-1.4 atrapa');\n");
    }

    // Gives an empty list when argv.json is absent, so a generator that never ran cannot match the
    // expected arguments.
    QStringList odebraneArgumenty() const
    {
        QFile f(sesja().folderWizualizacji + QStringLiteral("argv.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList wynik;
        for (const auto& v : QJsonDocument::fromJson(f.readAll()).array())
            wynik << v.toString();
        return wynik;
    }

    QTemporaryDir m_tmp;
    QString m_program;
    QString m_node;
};

} // namespace

TEST_F(PdfGeneratorTest, ArgumentsFollowTheCallTable)
{
    // Used purely as text; nothing is opened or run in this test, so the path need not exist.
    const QString dir = S("C:\\Holmo Ą\\FA_VAT\\");
    struct Case
    {
        QString wejscie, nr, link, rodzaj, opcje;
    };
    // The kind is "upo" only when the last extension is upo in any letter case; "X.xml.K1" ends in
    // K1 and stays an invoice. An empty number or link drops its key: "X.K1.Upo" with no number
    // and link L gives {"qrCode":"L"}.
    const QList<Case> przypadki{
        {dir + S("X.xml.K1"), S("K1"), S("https://l/1"), S("invoice"), S(R"({"nrKSeF":"K1","qrCode":"https://l/1"})")},
        {dir + S("X.K1.upo"), S("K1"), S("L"), S("upo"), S(R"({"nrKSeF":"K1","qrCode":"L"})")},
        {dir + S("X.K1.UPO"), S("K1"), QString(), S("upo"), S(R"({"nrKSeF":"K1"})")},
        {dir + S("X.K1.Upo"), QString(), S("L"), S("upo"), S(R"({"qrCode":"L"})")},
        {dir + S("X.xml"), QString(), QString(), S("invoice"), QString()},
        // only the file name's extension counts, not a dot in a folder name
        {S("/a.upo/plik"), QString(), QString(), S("invoice"), QString()},
        {S("/a/plik.upox"), QString(), QString(), S("invoice"), QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.wejscie.toStdString());
        // The output name is the whole input name plus ".pdf", so X.xml.K1 yields X.xml.K1.pdf and
        // keeps the number.
        QStringList oczekiwane{skrypt(), p.rodzaj, p.wejscie, p.wejscie + S(".pdf")};
        // With neither number nor link the options argument is absent, not passed as an empty
        // string.
        if (!p.opcje.isEmpty())
            oczekiwane << p.opcje;
        EXPECT_EQ(argumentyGeneratora(p.wejscie, p.nr, p.link), oczekiwane);
    }
}

TEST_F(PdfGeneratorTest, OptionValuesAreEscapedAsJsonStrings)
{
    const QString nr = S("5265877635-20250626-010080DD2B5E-26");
    const QString link = S("https://x/\"cudzysłów\"\\ścieżka\tz\x01 😀");
    const QString opcje = opcjeGeneratora(nr, link);
    // plain ASCII text, whatever the values hold
    for (const QChar c : opcje)
        EXPECT_TRUE(c.unicode() >= 0x20 && c.unicode() < 0x7f) << opcje.toStdString();
    EXPECT_TRUE(opcje.startsWith(S("{\"nrKSeF\":\"5265877635-20250626-010080DD2B5E-26\",\"qrCode\":\"")));
    EXPECT_TRUE(opcje.contains(S(R"(\"cudzys\u0142\u00f3w\"\\\u015bcie)"))) << opcje.toStdString();

    QJsonParseError blad;
    // Parsing the text back proves that the escaping loses nothing.
    const QJsonObject obiekt = QJsonDocument::fromJson(opcje.toUtf8(), &blad).object();
    ASSERT_EQ(blad.error, QJsonParseError::NoError);
    EXPECT_EQ(obiekt.value(S("nrKSeF")).toString(), nr);
    EXPECT_EQ(obiekt.value(S("qrCode")).toString(), link);
    EXPECT_EQ(obiekt.size(), 2);

    // An offline invoice's second code follows, its link and the certificate's serial number; alone it is enough for
    // the object.
    const QString kodII = S("https://qr-test.ksef.mf.gov.pl/certificate/Nip/1/1/01F2/h/p_-");
    const QJsonObject offline =
        QJsonDocument::fromJson(opcjeGeneratora(QString(), link, {kodII, S("01F2")}).toUtf8()).object();
    // QJsonObject returns its keys sorted, so this order says nothing about their order in the
    // text.
    EXPECT_EQ(offline.keys(), (QStringList{S("certSerial"), S("qrCode"), S("qrCodeCert")}));
    EXPECT_EQ(offline.value(S("qrCodeCert")).toString(), kodII);
    EXPECT_EQ(offline.value(S("certSerial")).toString(), S("01F2"));
    // With number and link empty, the certificate's key must open the object, with no empty
    // entries before it.
    EXPECT_TRUE(opcjeGeneratora(QString(), QString(), {kodII, {}}).startsWith(S("{\"qrCodeCert\":")));
    EXPECT_TRUE(opcjeGeneratora(QString(), QString(), {}).isEmpty());
}

TEST_F(PdfGeneratorTest, EveryArgumentReachesTheGeneratorExactly)
{
    // A machine without node fails the test instead of skipping it.
    ASSERT_TRUE(jestNode()) << "node is not installed";
    zalozAtrapeGeneratora();
    // Quotes and blanks in the folder name show that each argument arrives in one piece, with its
    // quotes intact.
    const QString folder = m_program + S("FA_VAT/odebrane z \"cudzysłowem\"/");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case
    {
        QString plik, nr, link;
    };
    const QList<Case> przypadki{
        {S("faktura 'nr' 1.xml.K-1"), S("K-1"), S("https://ksef.mf.gov.pl/a b/\"q\"\\ż?x=1&y=2")},
        {S("X.K-2.Upo"), S("K-2"), QString()},
        {S("bez numeru.xml"), QString(), QString()},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.plik.toStdString());
        const QString wejscie = folder + p.plik;
        zapisz(wejscie, "<Faktura/>");
        // Removes the previous case's record, so the list read below can only come from this run.
        QFile::remove(sesja().folderWizualizacji + S("argv.json"));
        EXPECT_TRUE(generujPdf(wejscie, p.nr, p.link));
        EXPECT_EQ(odebraneArgumenty(), argumentyGeneratora(wejscie, p.nr, p.link));
        EXPECT_TRUE(QFileInfo::exists(wejscie + S(".pdf")));
    }
}

// Success is the generator's: a PDF it did not make for the file now is not shown as the file's, and an older one
// beside the file goes, unless the generator could not even be started.
TEST_F(PdfGeneratorTest, TheGeneratorsAnswerIsTheSuccess)
{
    ASSERT_TRUE(jestNode()) << "node is not installed";
    // Relies on the require that the loop defines in a line put before each script.
    const QByteArray pisze = "require('node:fs').writeFileSync(process.argv[4], '%PDF-1.4 nowy');\n";
    struct Case
    {
        const char* nazwa;
        QByteArray skrypt;
        bool node; // node can be started
        GeneratorRun przebieg;
        QByteArray pdfPotem; // empty: no PDF beside the file afterwards
    };
    // Exit code and PDF are judged together: the script that writes "nowy" and then exits with 2
    // counts as Odmowil, and neither the new nor the old PDF remains.
    const QList<Case> przypadki{
        {"makes the PDF", pisze, true, GeneratorRun::Zrobiony, "%PDF-1.4 nowy"},
        {"refuses the file", "process.exit(1);\n", true, GeneratorRun::Odmowil, {}},
        {"fails inside", "throw new Error('x');\n", true, GeneratorRun::Odmowil, {}},
        {"writes a PDF but says it failed", pisze + "process.exit(2);\n", true, GeneratorRun::Odmowil, {}},
        {"does not end", "setTimeout(() => {}, 60000);\n", true, GeneratorRun::Przerwany, {}},
        {"node cannot be started", pisze, false, GeneratorRun::NieUruchomiono, "%PDF-1.4 stary"},
    };
    ScriptedPrompter prompter;
    const QString wejscie = m_program + S("X.xml");
    zapisz(wejscie, "<Faktura/>");
    for (const Case& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        // An ES module has no require of its own, so one is made here for the case's script.
        zapisz(skrypt(), "const require = (await import('node:module')).createRequire(import.meta.url);\n" + p.skrypt);
        zapisz(wejscie + S(".pdf"), "%PDF-1.4 stary");
        // The path under "brak" does not exist, so the start itself fails; the other cases get the
        // saved node back.
        ustawienia().node = p.node ? m_node : m_program + S("brak/node");
        // The limit of 2000 must stay well below the endless script's 60000 ms timer, yet leave
        // node time to start and finish in the other cases.
        EXPECT_EQ(uruchomGenerator(wejscie, S("K"), QString(), 2000), p.przebieg);
        EXPECT_EQ(test::readFile(wejscie + S(".pdf")), p.pdfPotem);

        // The run above may have replaced or removed the old PDF, so it is laid down again for
        // generujPdf.
        zapisz(wejscie + S(".pdf"), "%PDF-1.4 stary");
        // generujPdf reduces the outcome to true for Zrobiony alone. The endless script is left
        // out because no short limit is passed here.
        if (p.przebieg != GeneratorRun::Przerwany)
            EXPECT_EQ(generujPdf(wejscie, S("K"), QString()), p.przebieg == GeneratorRun::Zrobiony);
    }
    // None of these failures is announced through the prompter, unlike a missing script.
    EXPECT_TRUE(prompter.wywolania().isEmpty());
}

TEST_F(PdfGeneratorTest, MissingScriptWarnsAndRunsNothing)
{
    ScriptedPrompter prompter;
    test::RecordingWaitObserver licznik;
    const QString wejscie = m_program + S("X.xml");
    zapisz(wejscie, "<Faktura/>");
    // SetUp creates the generator's folder but no script in it.
    EXPECT_FALSE(generujPdf(wejscie, S("K"), S("L")));
    ASSERT_EQ(prompter.wywolania().size(), 1);
    const auto& w = prompter.wywolania().front();
    EXPECT_EQ(w.rodzaj, S("komunikat"));
    EXPECT_EQ(w.tytul, S("OSTRZEŻENIE"));
    EXPECT_EQ(w.tresc, S("UWAGA!\rBrak generatora faktur pdf. Należy uzupełnić braki."));
    EXPECT_EQ(licznik.rozpoczete, 0);
    EXPECT_FALSE(QFileInfo::exists(wejscie + S(".pdf")));
}

TEST_F(PdfGeneratorTest, CapturedOutputIsMergedAndDecodedInTheAnsiCodePage)
{
    ASSERT_TRUE(jestNode()) << "node is not installed";
    // Text and code start with values the run cannot produce, so the checks show that both were
    // overwritten.
    QString wyjscie = S("stare");
    int kod = -5;
    // 0xB9 and 0x9C are "ą" and "ś" in windows-1250, the code page the settings name off Windows
    ASSERT_TRUE(uruchomZPrzechwyceniem(S("node"),
                                       {S("-e"), S("process.stdout.write(Buffer.from([0x61,0xb9]));"
                                                   "process.stderr.write(Buffer.from([0x9c]));process.exit(3)")},
                                       wyjscie, kod));
    EXPECT_EQ(kod, 3);
    // The two streams are looked for separately, since their order in the merged text is not
    // fixed.
    EXPECT_TRUE(wyjscie.contains(S("aą"))) << wyjscie.toStdString();
    EXPECT_TRUE(wyjscie.contains(S("ś"))) << wyjscie.toStdString();

    // The variables still hold the previous run's text and code 3; a failed start must reset them
    // to empty and 0.
    EXPECT_FALSE(uruchomZPrzechwyceniem(m_program + S("nie ma/programu"), {}, wyjscie, kod));
    EXPECT_TRUE(wyjscie.isEmpty());
    EXPECT_EQ(kod, 0);
}

TEST_F(PdfGeneratorTest, ShowingGoesThroughTheSeamOnlyForAnExistingFile)
{
    ScriptedPrompter prompter;
    const QString pdf = m_program + S("faktura ą.xml.pdf");
    EXPECT_FALSE(pokazPdf(pdf, S("faktura: K")));
    // An existing path is not enough: a folder is refused as well.
    EXPECT_FALSE(pokazPdf(m_program, S("folder")));
    EXPECT_TRUE(prompter.wywolania().isEmpty());

    zapisz(pdf, "%PDF-1.4");
    EXPECT_TRUE(pokazPdf(pdf, S("faktura: K")));
    // The file still exists, so false here can only be the prompter's own answer passed on.
    prompter.setPdfResult(false);
    EXPECT_FALSE(pokazPdf(pdf, S("UPO faktury K")));
    const auto wywolania = prompter.wywolania(S("pokazPdf"));
    // Only the two calls with an existing file are recorded, including the one answered with
    // false.
    ASSERT_EQ(wywolania.size(), 2);
    EXPECT_EQ(wywolania[0].tresc, pdf);
    EXPECT_EQ(wywolania[0].tytul, S("faktura: K"));
    EXPECT_EQ(wywolania[1].tytul, S("UPO faktury K"));
    EXPECT_TRUE(zapewnijBibliotekePdf());
    // The call above reports success without putting this library in the program folder.
    EXPECT_FALSE(QFileInfo::exists(m_program + S("frx_pdfium.dll")));
}

// The real generator on an official example, from a folder whose path holds blanks and Polish letters.
TEST_F(PdfGeneratorTest, RealGeneratorRendersAnOfficialExample)
{
    const QString zrodlo = test::sourceDir() + S("/wiz_pdf/");
    ASSERT_TRUE(jestNode()) << "node is not installed";
    ASSERT_TRUE(QFileInfo::exists(zrodlo + nazwy::kSkryptGeneratora) && QFileInfo::exists(zrodlo + S("node_modules")))
        << "the PDF generator or its packages are not installed (scripts/setup.sh installs them)";
#ifdef Q_OS_WIN
    sesja().ustawFolderProgramu(test::sourceDir());
#else
    // the generator and its packages stay where they are; the program folder only links to them
    ASSERT_TRUE(QDir(m_program).rmdir(S("wiz_pdf")));
    // SetUp already made a wiz_pdf folder, which has to go first because a link cannot replace it;
    // rmdir works only while it is empty.
    ASSERT_TRUE(QFile::link(zrodlo, m_program + S("wiz_pdf")));
#endif
    ScriptedPrompter prompter;
    const QString folder = m_program + S("FA_VAT/odebrane ąę/");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString nr = S("5265877635-20250626-010080DD2B5E-26");
    // The name ends in the number, not in upo, so the real generator is asked for an invoice.
    const QString wejscie = folder + S("FA_3_Przyklad_01.xml.") + nr;
    ASSERT_TRUE(QFile::copy(test::ksefDir() + S("/examples/FA3/FA_3_Przyklad_01.xml"), wejscie));

    EXPECT_TRUE(generujPdf(wejscie, nr, S("https://ksef-test.mf.gov.pl/client-app/invoice/5265877635/26-06-2025/x")));
    QFile pdf(wejscie + S(".pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // Only the PDF signature is compared; the rendered content is not examined.
    EXPECT_TRUE(pdf.read(5) == "%PDF-");
    EXPECT_TRUE(prompter.wywolania().isEmpty());
}
