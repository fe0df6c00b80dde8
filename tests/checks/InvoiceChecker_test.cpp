/*
 * Runs the invoice checker over the example invoices and over damaged copies of them, and pins the
 * rule, message, line and element path it reports. Most damaged inputs are made in memory from one
 * FA(3) example through zamien, zeZnakiem and napompowany, so the expected line numbers hold only
 * while that example keeps its layout. Nearly all checker tests share the instance built on the
 * first call of sprawdzacz, and the current date is passed in through the context, so the clock
 * plays no part. The last two tests go beyond a single invoice: a batch must give the same results
 * in parallel as one by one, and duplicates are marked on a list against a register and a folder
 * of sent files.
 */
#include "TestSupport.h"
#include "checks/DuplicateCheck.h"
#include "checks/InvoiceCheckBatch.h"
#include "checks/InvoiceChecker.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace kovrel;
using kovrel::test::S;

namespace {

QString folderSchematow()
{
    return test::ksefDir() + QStringLiteral("/schemas/FA");
}

// The function-local static builds the checker on the first call, after test start-up, and hands
// out the same const object from then on. The batch test passes this object to a parallel run, so
// checking must not depend on state changed by another check.
const InvoiceChecker& sprawdzacz()
{
    static const InvoiceChecker c = InvoiceChecker::dlaFolderu(folderSchematow());
    return c;
}

// The name includes the subfolder, as in "FA3/FA_3_Przyklad_01.xml", and is relative to the
// examples folder.
QByteArray przyklad(const char* nazwa)
{
    return test::readFile(test::ksefDir() + QStringLiteral("/examples/") + QString::fromUtf8(nazwa));
}

// The default day, 2027-01-15, lies after the 2026-02-15 issue date of the basic example, so the
// future-date rule stays quiet unless a case brings its own date. The company NIP is left at its
// default, and only the seller test fills it in.
InvoiceChecker::Context kontekst(int srodowisko = 0, QDate dzisiaj = QDate(2027, 1, 15))
{
    return {srodowisko, dzisiaj};
}

// Warnings are left out, so the list is empty for an invoice that passes with remarks. Tests use
// it as failure text and, in the batch test, to compare two runs.
QStringList bledy(const InvoiceCheck& w)
{
    QStringList l;
    for (const CheckProblem& p : w.problemy)
        if (p.waga == CheckProblem::Blad)
            l << p.opis();
    return l;
}

// Changes the first occurrence only and works on its own copy of the bytes, so calls can be
// chained on one example. The searched text is measured with strlen and therefore cannot contain a
// zero byte.
QByteArray zamien(QByteArray b, const char* co, const QByteArray& na)
{
    const qsizetype i = b.indexOf(co);
    // A text that is no longer in the example fails the test here and names itself; otherwise a
    // damaged case would quietly run on an undamaged file. It has to be EXPECT, because the ASSERT
    // macros return without a value and do not compile in a function that returns one.
    EXPECT_GE(i, 0) << co;
    if (i >= 0)
        b.replace(i, qsizetype(strlen(co)), na);
    return b;
}

} // namespace

TEST(InvoiceChecker, KazdyOficjalnyPrzykladPrzechodzi)
{
    int sprawdzone = 0;
    for (const char* folder : {"FA3", "FA2", "CIRFMF"}) {
        const QDir d(test::ksefDir() + QStringLiteral("/examples/") + QString::fromUtf8(folder));
        for (const QString& n : d.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
            // Names containing "upo" are skipped before the counter, so they are not part of the
            // expected total.
            if (n.contains(QLatin1String("upo")))
                continue;
            // Each file must pass in both environments. Number 2 is the one where a wrong NIP
            // check digit is an error rather than a warning, so the examples are held to the
            // stricter rule too.
            for (int srodowisko : {0, 2}) {
                const InvoiceCheck w = sprawdzacz().sprawdzPlik(d.filePath(n), kontekst(srodowisko));
                EXPECT_TRUE(w.przechodzi()) << n.toStdString() << ": " << bledy(w).join(u'\n').toStdString();
                EXPECT_TRUE(w.klucz.pelny()) << n.toStdString();
            }
            ++sprawdzone;
        }
    }
    // Guards against a test that passes because it found nothing: a missing folder gives an empty
    // list and no failure. The counter grows once per file, not per environment, so 49 files mean
    // 98 checks.
    EXPECT_EQ(sprawdzone, 27 + 21 + 1);
}

TEST(InvoiceChecker, ZalacznikToTylkoUwaga)
{
    const InvoiceCheck w = sprawdzacz().sprawdzBajty(przyklad("FA3/FA_3_Przyklad_24.xml"), kontekst());
    ASSERT_TRUE(w.przechodzi());
    // Exactly one finding is required before the lines below index problemy[0]; ASSERT stops the
    // test here if the list is empty.
    ASSERT_EQ(w.problemy.size(), 1);
    EXPECT_EQ(w.problemy[0].regula, CheckProblem::Zalacznik);
    EXPECT_EQ(w.problemy[0].waga, CheckProblem::Ostrzezenie);
    EXPECT_TRUE(w.problemy[0].tresc.contains(S("sesji wsadowej")));
    EXPECT_EQ(w.problemy[0].sciezka, S("/Faktura/Zalacznik"));
}

// One broken file per rule: the rule that catches it, a piece of its message and its place.
struct BrokenFile
{
    const char* nazwa;
    // A function rather than ready bytes: the example is read and altered while the case runs.
    // Building the bytes in the static table would run zamien's EXPECT before any test has
    // started.
    std::function<QByteArray()> plik;
    CheckProblem::Rule regula;
    const char* fragment;
    int wiersz; // -1: not checked
    const char* sciezka;
    // Used when an entry leaves out its last initializer. Only the cases that depend on the date
    // or the environment override it.
    InvoiceChecker::Context kontekst = {0, QDate(2027, 1, 15)};
};

class BrokenFiles : public ::testing::TestWithParam<BrokenFile>
{
};

TEST_P(BrokenFiles, KazdyMaSwojKomunikat)
{
    // Only the problem returned by pierwszyProblem is compared, so a case may cause further
    // findings without failing. The name and the full description are streamed into the messages
    // because the generated test name holds just an index.
    const BrokenFile& z = GetParam();
    const InvoiceCheck w = sprawdzacz().sprawdzBajty(z.plik(), z.kontekst);
    ASSERT_FALSE(w.przechodzi()) << z.nazwa;
    const CheckProblem* p = w.pierwszyProblem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->regula, z.regula) << z.nazwa << ": " << p->opis().toStdString();
    EXPECT_TRUE(p->tresc.contains(S(z.fragment))) << z.nazwa << ": " << p->opis().toStdString();
    if (z.wiersz >= 0) {
        EXPECT_EQ(p->wiersz, z.wiersz) << z.nazwa << ": " << p->opis().toStdString();
    }
    EXPECT_EQ(p->sciezka, S(z.sciezka)) << z.nazwa << ": " << p->opis().toStdString();
}

namespace {

QByteArray fa3()
{
    return przyklad("FA3/FA_3_Przyklad_01.xml");
}

// A text of the FA(3) example with a character put into the buyer's name.
QByteArray zeZnakiem(const char* utf8)
{
    return zamien(fa3(), "<P_2>FV2026/02/150</P_2>", QByteArray("<P_2>FV2026/02/150") + utf8 + "</P_2>");
}

// Grows a file with an XML comment, which adds bytes but no element, so the size is the only thing
// that changes for the rules. The markers add 7 bytes on top of the filling: a target of 1000100
// gives 1000107 bytes. The target must not be smaller than the file.
QByteArray napompowany(QByteArray b, qsizetype doRozmiaru)
{
    const QByteArray komentarz = "<!--" + QByteArray(doRozmiaru - b.size(), 'x') + "-->";
    const qsizetype i = b.indexOf("<Naglowek>");
    b.insert(i, komentarz);
    return b;
}

const BrokenFile kZepsute[] = {
    {"nie XML", []() -> QByteArray { return QByteArray("To nie jest faktura.\r\n"); }, CheckProblem::Xml,
     "nie jest poprawnym", 1, ""},
    {"pusty", []() -> QByteArray { return QByteArray(); }, CheckProblem::Xml, "pusty", 0, ""},
    {"obcięty", []() -> QByteArray { return fa3().left(fa3().indexOf("<P_2>")); }, CheckProblem::Xml,
     "nie został zamknięty", -1, "/Faktura/Fa"},
    {"zły znacznik zamykający", []() -> QByteArray { return zamien(fa3(), "</P_2>", "</P_3>"); }, CheckProblem::Xml,
     "znacznik zamykający", 47, "/Faktura/Fa/P_2"},
    {"BOM", []() -> QByteArray { return "\xEF\xBB\xBF" + fa3(); }, CheckProblem::Kodowanie, "BOM", 1, ""},
    {"UTF-16", []() -> QByteArray { return QByteArray("\xFF\xFE<\0?\0", 6); }, CheckProblem::Kodowanie, "UTF-16", 1,
     ""},
    {"windows-1250 zamiast UTF-8", []() -> QByteArray { return zeZnakiem("\xB3\xF3"); }, CheckProblem::Kodowanie,
     "bajt 0xB3", 47, ""},
    {"prolog z innym kodowaniem",
     []() -> QByteArray { return zamien(fa3(), "encoding=\"UTF-8\"", "encoding=\"windows-1250\""); },
     CheckProblem::Prolog, "windows-1250", 1, ""},
    {"XML 1.1", []() -> QByteArray { return zamien(fa3(), "version=\"1.0\"", "version=\"1.1\""); }, CheckProblem::Xml,
     "wersję XML „1.1”", 1, ""},
    {"instrukcja przetwarzania",
     []() -> QByteArray { return zamien(fa3(), "<P_2>", "<?xml-stylesheet href=\"a.xsl\"?><P_2>"); },
     CheckProblem::InstrukcjaPrzetwarzania, "xml-stylesheet", 47, "/Faktura/Fa"},
    {"niezalecany znak U+007F", []() -> QByteArray { return zeZnakiem("\x7F"); }, CheckProblem::NiezalecanyZnak,
     "U+007F", 47, "/Faktura/Fa/P_2"},
    {"znak spoza URI w przestrzeni nazw",
     []() -> QByteArray {
         return zamien(fa3(), "xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\"",
                       "xmlns=\"http://crd.gov.pl/wzor/2025/06/25/13775/\xC2\x80\"");
     },
     CheckProblem::Xml, "nazwa przestrzeni nazw nie jest poprawnym adresem URI", 3, ""},
    {"niezalecany znak U+0080", []() -> QByteArray { return zeZnakiem("\xC2\x80"); }, CheckProblem::NiezalecanyZnak,
     "U+0080", 47, "/Faktura/Fa/P_2"},
    {"niezalecany znak U+FDD0", []() -> QByteArray { return zeZnakiem("\xEF\xB7\x90"); }, CheckProblem::NiezalecanyZnak,
     "U+FDD0", 47, "/Faktura/Fa/P_2"},
    {"niezalecany znak U+1FFFE", []() -> QByteArray { return zeZnakiem("\xF0\x9F\xBF\xBE"); },
     CheckProblem::NiezalecanyZnak, "U+1FFFE", 47, "/Faktura/Fa/P_2"},
    {"brak wymaganego elementu", []() -> QByteArray { return zamien(fa3(), "<P_2>FV2026/02/150</P_2>", ""); },
     CheckProblem::Schemat, "oczekiwano: P_2", 48, "/Faktura/Fa/P_6"},
    {"wartość spoza słownika",
     []() -> QByteArray { return zamien(fa3(), "<RodzajFaktury>VAT<", "<RodzajFaktury>XYZ<"); }, CheckProblem::Schemat,
     "„XYZ” elementu RodzajFaktury nie należy do dozwolonych", 70, "/Faktura/Fa/RodzajFaktury"},
    {"zły formularz w KodFormularza",
     []() -> QByteArray { return zamien(fa3(), "kodSystemowy=\"FA (3)\"", "kodSystemowy=\"FA (2)\""); },
     CheckProblem::Schemat, "różni się od wymaganej „FA (3)”", 5, "/Faktura/Naglowek/KodFormularza"},
    {"obca przestrzeń nazw",
     []() -> QByteArray {
         // With a namespace the checker does not know there is no schema to choose, so the finding
         // is expected at the root element and not at some element inside it.
         return zamien(fa3(), "http://crd.gov.pl/wzor/2025/06/25/13775/", "http://example.com/faktura/");
     },
     CheckProblem::Schemat, "nie jest fakturą FA(3) ani FA(2)", 3, "/Faktura"},
    {"ponad 1 MB bez załączników", []() -> QByteArray { return napompowany(fa3(), 1'000'100); }, CheckProblem::Rozmiar,
     "bez załączników KSeF przyjmuje najwyżej 1000000", 0, ""},
    {"ponad 3 MB", []() -> QByteArray { return napompowany(fa3(), 3'000'001); }, CheckProblem::Rozmiar,
     "najwyżej 3000000", 0, ""},
    {"data wystawienia z przyszłości",
     []() -> QByteArray { return fa3(); },
     CheckProblem::DataWystawienia,
     "2026-02-15",
     45,
     "/Faktura/Fa/P_1",
     {0, QDate(2026, 2, 14)}},
    {"zła cyfra kontrolna NIP (produkcja)",
     []() -> QByteArray { return zamien(fa3(), "<NIP>1111111111</NIP>", "<NIP>1111111112</NIP>"); },
     CheckProblem::Nip,
     "NIP 1111111112 (Podmiot2) ma błędną cyfrę kontrolną",
     27,
     "/Faktura/Podmiot2/DaneIdentyfikacyjne/NIP",
     {2, QDate(2027, 1, 15)}},
    {"DOCTYPE", []() -> QByteArray { return zamien(fa3(), "<Faktura ", "<!DOCTYPE Faktura>\r\n<Faktura "); },
     CheckProblem::Xml, "DOCTYPE", 2, ""},
    {"bomba encji",
     []() -> QByteArray {
         // Ten characters in entity a, and each of b to k repeats the one before it ten times, so
         // &k; would grow to 10 to the power of 11 characters. The expected message names the
         // DOCTYPE, which means refusal before any expansion.
         QByteArray b("<?xml version=\"1.0\"?>\n<!DOCTYPE lol [\n<!ENTITY a \"aaaaaaaaaa\">\n");
         for (char c = 'b'; c <= 'k'; ++c) {
             QByteArray odwolanie("&");
             // The entity one letter back: b becomes ten times "&a;", c ten times "&b;", up to k.
             odwolanie.append(char(c - 1)).append(';');
             b.append("<!ENTITY ").append(c).append(" \"").append(odwolanie.repeated(10)).append("\">\n");
         }
         return b + "]>\n<Faktura>&k;</Faktura>\n";
     },
     CheckProblem::Xml, "DOCTYPE", -1, ""},
    {"encja zewnętrzna",
     []() -> QByteArray {
         // The entity points at a local file. As with the previous case, the finding must be about
         // the DOCTYPE itself, not about what the entity would bring in.
         return QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Faktura [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n"
                           "<Faktura>&x;</Faktura>\n");
     },
     CheckProblem::Xml, "DOCTYPE", -1, ""},
};

} // namespace

INSTANTIATE_TEST_SUITE_P(Reguly, BrokenFiles, ::testing::ValuesIn(kZepsute),
                         [](const ::testing::TestParamInfo<BrokenFile>& i) {
                             // Test names may hold only letters, digits and underscores, while the
                             // case names have spaces and Polish letters. The index is used
                             // instead: plik0 is the "nie XML" entry.
                             return "plik" + std::to_string(i.index);
                         });

TEST(InvoiceChecker, NipBezProdukcjiToUwaga)
{
    // The check digit is the weighted sum of the first nine digits modulo 11. For nine ones the
    // weights add up to 45, and 45 mod 11 = 1, so the final 2 is wrong. The production case in the
    // table uses the same edit and gets an error.
    const QByteArray b = zamien(fa3(), "<NIP>1111111111</NIP>", "<NIP>1111111112</NIP>");
    const InvoiceCheck w = sprawdzacz().sprawdzBajty(b, kontekst(0));
    ASSERT_TRUE(w.przechodzi());
    ASSERT_EQ(w.problemy.size(), 1);
    EXPECT_EQ(w.problemy[0].regula, CheckProblem::Nip);
    EXPECT_EQ(w.problemy[0].waga, CheckProblem::Ostrzezenie);
    // With weights 6, 5, 7, 2, 3, 4, 5, 6, 7 the first nine digits give 162, and 162 mod 11 = 8,
    // the last digit. A final 9 fails, and so does a number of eight digits.
    EXPECT_TRUE(InvoiceChecker::poprawnyNip(S("5261040828")));
    EXPECT_FALSE(InvoiceChecker::poprawnyNip(S("5261040829")));
    EXPECT_FALSE(InvoiceChecker::poprawnyNip(S("52610408")));
}

// KSeF takes an invoice only in its seller's context: another seller NIP than the session's company is held back,
// unless the invoice says it is issued on the seller's behalf, which only the user can know the company may do.
TEST(InvoiceChecker, SprzedawcaInnyNizFirmaSesji)
{
    const QByteArray zwykla = przyklad("FA3/FA_3_Przyklad_01.xml");    // seller 9999999999, P_17 2
    const QByteArray zFaktorem = przyklad("FA3/FA_3_Przyklad_04.xml"); // a Podmiot3 in role 1, a factor
    const struct
    {
        const char* nazwa;
        QByteArray plik;
        const char* nipFirmy;
        // An int rather than the severity enum, so that -1 can stand for the absence of a finding.
        int waga; // -1: no finding of the rule
        const char* fragment;
    } przypadki[] = {
        {"sprzedawcą jest firma sesji", zwykla, "9999999999", -1, ""},
        {"NIP firmy nieznany", zwykla, "", -1, ""},
        {"NIP firmy nie z dziesięciu cyfr", zwykla, "9999999999-00001", -1, ""},
        {"inny sprzedawca", zwykla, "5261040828", CheckProblem::Blad, "odrzuci ją (kod 410"},
        {"faktor to nie wystawca", zFaktorem, "5261040828", CheckProblem::Blad, "odrzuci ją (kod 410"},
        {"samofakturowanie", zamien(zwykla, "<P_17>2</P_17>", "<P_17>1</P_17>"), "5261040828",
         CheckProblem::Ostrzezenie, "w imieniu sprzedawcy (samofakturowanie, P_17)"},
        {"wystawca w imieniu podatnika", zamien(zFaktorem, "<Rola>1</Rola>", "<Rola>5</Rola>"), "5261040828",
         CheckProblem::Ostrzezenie, "w imieniu sprzedawcy (Podmiot3, Rola 5)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        InvoiceChecker::Context k = kontekst();
        k.nipFirmy = S(p.nipFirmy);
        const InvoiceCheck w = sprawdzacz().sprawdzBajty(p.plik, k);
        // Points into the problem list of w, which stays unchanged until the end of this pass of
        // the loop.
        const CheckProblem* znaleziony = nullptr;
        for (const CheckProblem& q : w.problemy)
            if (q.regula == CheckProblem::Sprzedawca)
                znaleziony = &q;
        if (p.waga < 0) {
            // The streamed text is evaluated only when the expectation fails, and then the pointer
            // is not null; on success nothing is dereferenced.
            EXPECT_EQ(znaleziony, nullptr) << znaleziony->opis().toStdString();
            EXPECT_TRUE(w.przechodzi()) << bledy(w).join(u'\n').toStdString();
            continue;
        }
        ASSERT_NE(znaleziony, nullptr);
        EXPECT_EQ(int(znaleziony->waga), p.waga);
        // The severity alone decides the outcome: the same mismatch blocks the invoice as an error
        // and lets it through as a warning when the invoice declares that it is issued on the
        // seller's behalf.
        EXPECT_EQ(w.przechodzi(), p.waga == CheckProblem::Ostrzezenie);
        EXPECT_TRUE(znaleziony->tresc.startsWith(
            S("NIP sprzedawcy 9999999999 (Podmiot1) nie jest NIP-em firmy tej sesji (5261040828). ")))
            << znaleziony->tresc.toStdString();
        EXPECT_TRUE(znaleziony->tresc.contains(S(p.fragment))) << znaleziony->tresc.toStdString();
        EXPECT_EQ(znaleziony->sciezka, S("/Faktura/Podmiot1/DaneIdentyfikacyjne/NIP"));
        EXPECT_GT(znaleziony->wiersz, 0);
    }
}

TEST(InvoiceChecker, ZalacznikDo3MBPrzechodzi)
{
    const InvoiceCheck w =
        sprawdzacz().sprawdzBajty(napompowany(przyklad("FA3/FA_3_Przyklad_24.xml"), 2'500'000), kontekst());
    EXPECT_TRUE(w.przechodzi()) << bledy(w).join(u'\n').toStdString();
}

TEST(InvoiceChecker, WieleNiezgodnosciWszystkieZMiejscem)
{
    QByteArray b = zamien(fa3(), "<RodzajFaktury>VAT<", "<RodzajFaktury>XYZ<");
    // A second, independent fault in the same file. Checking must go on after the first schema
    // error, or only one of them would be found.
    b = zamien(b, "<P_2>FV2026/02/150</P_2>", "<P_2></P_2>");
    const InvoiceCheck w = sprawdzacz().sprawdzBajty(b, kontekst());
    // A lower bound, because a single wrong value may give more than one finding.
    ASSERT_GE(w.liczbaBledow(), 2);
    for (const CheckProblem& p : w.problemy) {
        EXPECT_GT(p.wiersz, 0);
        EXPECT_TRUE(p.sciezka.startsWith(S("/Faktura/Fa/")));
    }
}

// The declared schema location is never fetched: it names a FIFO, whose opening would block for ever, and an
// address on the network.
TEST(InvoiceChecker, PolozenieSchematuPozaFolderemNieJestCzytane)
{
    QStringList miejsca{S("http://198.51.100.7/schemat.xsd")};
#ifndef _WIN32
    // Declared at function level so that the folder and its FIFO still exist while the loop below
    // runs; the destructor removes them at the end of the test.
    QTemporaryDir tmp;
    const QString fifo = tmp.filePath(QStringLiteral("obcy.xsd"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // Both spellings of the same place, as a URL and as a bare path, since the two could be
    // resolved in different ways.
    miejsca << S("file://") + fifo << fifo;
#endif
    for (const QString& miejsce : std::as_const(miejsca)) {
        const QByteArray b = zamien(fa3(), "<Faktura ",
                                    "<Faktura xsi:schemaLocation=\"http://crd.gov.pl/wzor/2025/06/25/13775/ " +
                                        miejsce.toUtf8() + "\" ");
        const InvoiceCheck w = sprawdzacz().sprawdzBajty(b, kontekst());
        EXPECT_TRUE(w.przechodzi()) << bledy(w).join(u'\n').toStdString();
        // The same location as an external DTD. Unlike the schema hint, which is ignored and lets
        // the invoice pass, a DOCTYPE is refused outright.
        const QByteArray d =
            zamien(fa3(), "<Faktura ", "<!DOCTYPE Faktura SYSTEM \"" + miejsce.toUtf8() + "\">\n<Faktura ");
        const InvoiceCheck z = sprawdzacz().sprawdzBajty(d, kontekst());
        ASSERT_FALSE(z.przechodzi());
        EXPECT_TRUE(z.problemy[0].tresc.contains(S("DOCTYPE")));
    }
}

TEST(InvoiceChecker, PlikPonadLimitNieJestCzytanyAPlikNieZmienia)
{
    QTemporaryDir tmp;
    const QString duzy = tmp.filePath(QStringLiteral("duzy.xml"));
    {
        QFile f(duzy);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Sets the length to 52428800 bytes without writing any content; the inner block closes
        // the file before it is checked.
        ASSERT_TRUE(f.resize(50LL * 1024 * 1024));
    }
    QElapsedTimer t;
    t.start();
    const InvoiceCheck w = sprawdzacz().sprawdzPlik(duzy, kontekst());
    EXPECT_LT(t.elapsed(), 1000);
    ASSERT_FALSE(w.przechodzi());
    // One finding and no more. The file is not XML, so parsing it would have to add another.
    EXPECT_EQ(w.problemy.size(), 1);
    EXPECT_EQ(w.problemy[0].regula, CheckProblem::Rozmiar);
    EXPECT_TRUE(w.problemy[0].tresc.contains(S("52428800")));

    const QString maly = tmp.filePath(QStringLiteral("maly.xml"));
    {
        QFile f(maly);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(zamien(fa3(), "</P_2>", "</P_3>"));
    }
    // Time and content are taken after the block above has closed the file, so its own write
    // cannot be mistaken for one made by the checker.
    const QDateTime przed = QFileInfo(maly).lastModified();
    const QByteArray tresc = test::readFile(maly);
    // Leaves the owner read access only, so the check has to manage without opening the file for
    // writing.
    QFile::setPermissions(maly, QFileDevice::ReadOwner);
    const InvoiceCheck m = sprawdzacz().sprawdzPlik(maly, kontekst());
    EXPECT_FALSE(m.przechodzi());
    EXPECT_EQ(test::readFile(maly), tresc);
    EXPECT_EQ(QFileInfo(maly).lastModified(), przed);
    // The two files made here and nothing else: checking leaves no temporary or backup file beside
    // them.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files).size(), 2);

    const InvoiceCheck brak = sprawdzacz().sprawdzPlik(tmp.filePath(QStringLiteral("nie-ma.xml")), kontekst());
    EXPECT_FALSE(brak.przechodzi());
}

TEST(InvoiceChecker, BezSchematowKazdaFakturaMaBlad)
{
    // Building a checker for a missing folder succeeds; the trouble shows up later, as an error on
    // each invoice it checks.
    const InvoiceChecker bez = InvoiceChecker::dlaFolderu(S("/nie/ma/takiego/folderu"));
    const InvoiceCheck w = bez.sprawdzBajty(fa3(), kontekst());
    ASSERT_FALSE(w.przechodzi());
    EXPECT_EQ(w.pierwszyProblem()->regula, CheckProblem::Schematy);
    EXPECT_TRUE(w.pierwszyProblem()->tresc.contains(S("Brak folderu schematów")));
}

TEST(InvoiceChecker, PartiaNaWieluWatkachDajeToSamoCoPoKolei)
{
    QTemporaryDir tmp;
    QStringList pliki;
    const QDir d(test::ksefDir() + QStringLiteral("/examples/FA3"));
    int i = 0;
    for (const QString& n : d.entryList({QStringLiteral("*.xml")}, QDir::Files)) {
        pliki << d.filePath(n);
        const QString zly = tmp.filePath(QStringLiteral("zly%1.xml").arg(++i));
        QFile f(zly);
        // U+0080 in P_2 makes the copy fail. Each example is followed by its damaged copy, so even
        // positions must pass and odd ones must fail, as the last loop verifies.
        if (f.open(QIODevice::WriteOnly))
            f.write(test::readFile(d.filePath(n)).replace("<P_2>", "<P_2>\xC2\x80"));
        pliki << zly;
    }
    // Atomic because the callback may be called from several worker threads at once. It must end
    // equal to the number of files, one call for each.
    std::atomic<int> wywolania{0};
    const auto rownolegle = InvoiceCheckBatch::sprawdz(
        sprawdzacz(), pliki, kontekst(), [&](int, const InvoiceCheck&) { ++wywolania; }, nullptr, 4);
    const auto poKolei = InvoiceCheckBatch::sprawdz(sprawdzacz(), pliki, kontekst(), {}, nullptr, 1);
    ASSERT_EQ(rownolegle.size(), pliki.size());
    EXPECT_EQ(wywolania.load(), pliki.size());
    for (qsizetype k = 0; k < pliki.size(); ++k) {
        // Results keep the order of the input list, whichever thread finishes first.
        EXPECT_EQ(rownolegle[k].plik, pliki[k]);
        EXPECT_EQ(bledy(rownolegle[k]), bledy(poKolei[k]));
        EXPECT_EQ(rownolegle[k].przechodzi(), k % 2 == 0) << pliki[k].toStdString();
    }
}

TEST(DuplicateCheck, ParaNaLiscieIWyslana)
{
    QTemporaryDir tmp;
    // The trailing slash matters, since file names are appended to this string directly.
    const QString wyslane = tmp.filePath(QStringLiteral("wyslane/"));
    const QString przekazane = tmp.filePath(QStringLiteral("przekazane/"));
    QDir().mkpath(wyslane);
    QDir().mkpath(przekazane);
    auto zapisz = [](const QString& p, const QByteArray& b) { ASSERT_TRUE(test::writeFile(p, b)); };
    const QByteArray a = fa3();
    const QByteArray inny = zamien(fa3(), "<P_2>FV2026/02/150<", "<P_2>FV2026/02/151<");
    // The number of the listed pair but another kind. The key has seller, kind and number, so this
    // sent file must not count as a duplicate of them.
    const QByteArray korekta = zamien(fa3(), "<RodzajFaktury>VAT<", "<RodzajFaktury>KOR<");
    const QString nrKsef = S("1111111111-20260215-0100001AF629-AF");
    // Sent: the same invoice under a KSeF number, and one with the same number but another kind.
    zapisz(wyslane + S("FksefFA1800001001000000099.xml.") + nrKsef, a);
    zapisz(wyslane + S("FksefFA1800001001000000098.xml"), korekta);
    // An earlier version of a listed document, sent, without its register row.
    zapisz(wyslane + S("FksefFA1800001001000000003.xml.1111111111-20260216-0100001AF629-11"), inny);
    const QList<SentInvoice> rejestr{
        {S("FksefFA1800001001000000099.xml"), nrKsef, S("20260215-EE-1"), S("FV2026/02/150")},
        {S("FksefFA1800001001000000098.xml"), QString(), S("20260215-EE-2"), S("FV2026/02/150")},
    };
    // These entries name files that are never written, so the keys the comparison needs are filled
    // in by hand below.
    QList<InvoiceCheck> lista(4);
    lista[0].plik = przekazane + S("FksefFA1800001001000000001.xml");
    lista[1].plik = przekazane + S("FksefFA1800001001000000002.xml");
    lista[2].plik = przekazane + S("FksefFA1800001001000000003.xml");
    lista[3].plik = przekazane + S("FksefFA1800001001000000004.xml");
    const InvoiceKey klucz{S("9999999999"), S("VAT"), S("FV2026/02/150")};
    lista[0].klucz = lista[1].klucz = klucz;
    lista[2].klucz = InvoiceKey{S("9999999999"), S("VAT"), S("FV2026/02/151")};
    lista[3].klucz = InvoiceKey{S("9999999999"), S("KOR"), S("FV2026/03/1")};
    // Marks the list in place. Entries 0 and 1 share a key, 2 matches the sent file that has no
    // register row, and 3 matches nothing.
    DuplicateCheck(rejestr, wyslane, przekazane, S("9999999999")).oznacz(lista);

    auto reguly = [](const InvoiceCheck& w) {
        QList<CheckProblem::Rule> r;
        for (const CheckProblem& p : w.problemy)
            r << p.regula;
        return r;
    };
    // Each of the pair: a duplicate of the other, and of the sent one (the same file bytes).
    for (int i : {0, 1}) {
        EXPECT_EQ(reguly(lista[i]), (QList<CheckProblem::Rule>{CheckProblem::Duplikat, CheckProblem::DuplikatWyslanej}))
            << i;
        EXPECT_EQ(lista[i].problemy[1].nrKsef, nrKsef);
        EXPECT_TRUE(lista[i].problemy[1].tresc.contains(nrKsef));
        // The finding about its twin on the list is an obstacle of its own, so this is no longer
        // just a duplicate of a sent invoice. Entry 2 has the sent duplicate alone and gives true.
        EXPECT_FALSE(lista[i].tylkoDuplikatWyslanej());
    }
    EXPECT_TRUE(lista[0].problemy[0].tresc.contains(S("FksefFA1800001001000000002.xml")));
    ASSERT_EQ(reguly(lista[2]), QList<CheckProblem::Rule>{CheckProblem::DuplikatWyslanej});
    // The register has no row for this file, so the number can come only from the end of the sent
    // file's name.
    EXPECT_EQ(lista[2].problemy[0].nrKsef, S("1111111111-20260216-0100001AF629-11"));
    EXPECT_TRUE(lista[2].tylkoDuplikatWyslanej());
    EXPECT_TRUE(lista[3].problemy.isEmpty());
}
