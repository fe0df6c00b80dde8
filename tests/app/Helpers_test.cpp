/*
 * Pins down the edge cases of the general helpers: numbers and texts, names of environments and
 * modules, packed dates, file moves and copies, and message boxes. Most tests walk a table of
 * inputs and expected results and print the input when a row fails. The clock and the file-size
 * limit belong to the whole process, so the tests that change them put them back before they end.
 */
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Clock.h"
#include "app/Helpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <climits>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace kovrel;
using kovrel::test::S;

namespace {

struct NumberCase
{
    const char* tekst;
    int wynik;
};

TEST(Liczby, NaLiczbeCzytaCalyTekstZeZnakiemIbezOdstepow)
{
    // Blanks at the ends are dropped, but a tab or a line end spoils the number: " 42 " gives 42
    // and "42\n" gives 0. A result of 0 therefore stands for a zero as well as for unreadable
    // text. One past the largest int gives 0 too, instead of wrapping to a negative number.
    const NumberCase przypadki[] = {
        {" 42 ", 42},      {"4 2", 0},
        {"", 0},           {"-7", -7},
        {"+5", 5},         {"12a", 0},
        {"\t5", 0},        {"2147483647", 2147483647},
        {"2147483648", 0}, {"-2147483648", INT32_MIN},
        {"0x10", 0},       {"42\n", 0},
        {"4\n2", 0},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(naLiczbe(S(p.tekst)), p.wynik) << p.tekst;
    // A null character at either end is dropped like a blank. The text is put together from QChar
    // because the table's const char* carries no length to reach past a null.
    EXPECT_EQ(naLiczbe(QString(QChar(0)) + QStringLiteral("8") + QChar(0)), 8);
}

TEST(Liczby, NaLiczbeRzeczywistaTylkoZKropka)
{
    // A decimal comma gives 0.0, not 1.0 from the part before it. "inf" and "nan", which common
    // parsers accept, give 0.0 as well, so neither gets into later sums.
    const struct
    {
        const char* tekst;
        double wynik;
    } przypadki[] = {{"100.50", 100.5}, {" 20 ", 20.0}, {"1e3", 1000.0}, {"-4.6", -4.6}, {"1,5", 0.0},     {"abc", 0.0},
                     {"", 0.0},         {".5", 0.5},    {"inf", 0.0},    {"nan", 0.0},   {"100.50\n", 0.0}};
    for (const auto& p : przypadki)
        EXPECT_DOUBLE_EQ(naLiczbeRzeczywista(S(p.tekst)), p.wynik) << p.tekst;
}

TEST(Liczby, TekstyLiczbIZerami)
{
    // The second argument neither pads nor cuts in these cases: with 20 the text stays "1230.00",
    // and with 3 "120.50" stays whole. The third is the number of decimals, filled up with zeros.
    EXPECT_EQ(liczbaNaTekst(1230, 20, 2), S("1230.00"));
    EXPECT_EQ(liczbaNaTekst(-4.6, 0, 2), S("-4.60"));
    EXPECT_EQ(liczbaNaTekst(120.5, 3, 2), S("120.50"));
    EXPECT_EQ(calkowitaNaTekst(41.6), S("42"));
    // The width comes first and the number second. The width is a minimum: 123 in two places stays
    // "123" rather than losing a digit.
    EXPECT_EQ(zerami(5, 123), S("00123"));
    EXPECT_EQ(zerami(2, 123), S("123"));
    EXPECT_EQ(zerami(2, 5), S("05"));
    EXPECT_EQ(powtorzZnak(QLatin1Char('x'), 3), S("xxx"));
    EXPECT_EQ(powtorzZnak(QLatin1Char('x'), -1), QString());
    // Only blanks are trimmed, and the tab stops the trimming at the right end, so it stays.
    EXPECT_EQ(obetnij(S("  a b\t ")), S("a b\t"));
}

TEST(Nazwy, SrodowiskaModulyLitery)
{
    EXPECT_EQ(nazwaSrodowiska(0), S("Środowisko testowe KSeF"));
    EXPECT_EQ(nazwaSrodowiska(1), S("Środowisko przedprodukcyjne (Demo) KSeF"));
    EXPECT_EQ(nazwaSrodowiska(2), S("Środowisko produkcyjne KSeF"));
    // A number outside 0 to 2 has no name here, although adresKodowQr gives it the test
    // environment's address.
    EXPECT_EQ(nazwaSrodowiska(3), QString());
    EXPECT_EQ(nazwaModulu(1), QString());
    for (int m : {5, 12, 13, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 28, 29, 30, 31, 33, 44})
        EXPECT_FALSE(nazwaModulu(m).isEmpty()) << m;
    // Several modules share a letter, 10, 23 and 34 all giving "M", so a letter cannot be turned
    // back into a module number. Modules 0 and 1 get "_", which keeps the letter's place filled.
    const struct
    {
        int modul;
        const char* litera;
    } litery[] = {{10, "M"}, {23, "M"}, {34, "M"}, {15, "I"}, {27, "I"}, {16, "C"}, {30, "C"}, {18, "F"}, {29, "F"},
                  {44, "F"}, {20, "K"}, {32, "K"}, {22, "S"}, {35, "S"}, {42, "P"}, {43, "P"}, {1, "_"},  {0, "_"}};
    for (const auto& l : litery)
        EXPECT_EQ(literaModulu(l.modul), S(l.litera)) << l.modul;
}

TEST(ArytmetykaDat, PakowanieIOdczyt)
{
    // The expected number fits day + 32 * month + 416 * (year - 1900): 13 + 384 + 126 * 416 =
    // 52813. Later dates thus give larger numbers until the 16 bits run out, but the difference of
    // two numbers is not a count of days.
    EXPECT_EQ(dataNaLiczbe(S("13/12/2026")), 52813);
    EXPECT_EQ(liczbaNaDate(52813), S("13/12/2026"));
    // An empty date, a null text and a date only partly filled in all become 0, and 0 turns back
    // into kPustaData, so a half-typed date does not survive the round trip.
    EXPECT_EQ(dataNaLiczbe(kPustaData), 0);
    EXPECT_EQ(dataNaLiczbe(QString()), 0);
    EXPECT_EQ(dataNaLiczbe(S("12/__/2024")), 0);
    EXPECT_EQ(liczbaNaDate(0), kPustaData);
    // The last day before the wrap: 30 + 192 + 157 * 416 = 65534. The next day would be 65537,
    // which leaves 1 in 16 bits, below the 449 of 01/01/1901.
    EXPECT_EQ(liczbaNaDate(dataNaLiczbe(S("30/06/2057"))), S("30/06/2057"));
    // Past June 2057 the 16-bit form wraps around.
    EXPECT_LT(dataNaLiczbe(S("01/07/2057")), dataNaLiczbe(S("01/01/1901")));
    // Only the first ten characters count; separators are not looked at.
    EXPECT_EQ(dataNaLiczbe(S("13-12-2026 12:00")), 52813);
}

TEST(ArytmetykaDat, DodajDniPrzezGraniceMiesiecyILat)
{
    // The first row crosses a leap February: 15 days back from 15/03/2024 reach 29/02, and 15 more
    // reach 14/02. The rows for 2023 show the same border in a common year.
    const struct
    {
        const char* od;
        int dni;
        const char* wynik;
    } przypadki[] = {
        {"15/03/2024", -30, "14/02/2024"},
        {"28/02/2056", 1, "29/02/2056"},
        {"31/12/2026", 1, "01/01/2027"},
        {"01/01/2027", -1, "31/12/2026"},
        {"28/02/2023", 1, "01/03/2023"},
        {"29/02/2024", 1, "01/03/2024"},
        {"01/03/2024", -1, "29/02/2024"},
        {"01/03/2023", -1, "28/02/2023"},
        {"30/04/2026", 1, "01/05/2026"},
        {"01/05/2026", -1, "30/04/2026"},
        {"14/12/2026", -30, "14/11/2026"},
        {"10/10/2026", 0, "10/10/2026"},
        // Counts past the 16-bit range wrap around as single steps would; the smallest int has no positive twin.
        {"15/03/2024", 100000, "28/10/1982"},
        {"15/03/2024", -200000, "18/02/1949"},
        {"15/03/2024", 3000000, "20/06/2043"},
        {"15/03/2024", INT_MAX, "03/03/1954"},
        {"15/03/2024", INT_MIN, "08/03/2022"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(liczbaNaDate(dodajDni(dataNaLiczbe(S(p.od)), p.dni)), S(p.wynik)) << p.od << " " << p.dni;
}

TEST(ArytmetykaDat, KrokDniaWedlugRegulyCzteroletniej)
{
    // Leap years by the four-year rule only: 2100 counts as leap (past 2057 only the text form can hold it).
    const struct
    {
        const char* od;
        const char* nastepny;
        const char* poprzedni;
    } przypadki[] = {{"28/02/2100", "29/02/2100", "27/02/2100"}, {"01/03/2100", "02/03/2100", "29/02/2100"},
                     {"28/02/2023", "01/03/2023", "27/02/2023"}, {"31/12/2026", "01/01/2027", "30/12/2026"},
                     {"01/01/2027", "02/01/2027", "31/12/2026"}, {"30/11/2026", "01/12/2026", "29/11/2026"},
                     {"01/12/2026", "02/12/2026", "30/11/2026"}, {"31/01/2026", "01/02/2026", "30/01/2026"}};
    for (const auto& p : przypadki) {
        // These two go from text to text. The first two rows meet in the middle: forward from
        // 28/02/2100 and back from 01/03/2100 both give 29/02/2100, so the functions agree on the
        // leap day.
        EXPECT_EQ(nastepnyDzien(S(p.od)), S(p.nastepny)) << p.od;
        EXPECT_EQ(poprzedniDzien(S(p.od)), S(p.poprzedni)) << p.od;
    }
}

TEST(ArytmetykaDat, DzisiajZZegara)
{
    FixedClock z(QDate(2026, 3, 5));
    // The clock is handed over as a pointer to a local object, so it has to be taken back before z
    // goes out of scope. EXPECT_EQ lets the test go on after a failure, so the reset is still
    // reached.
    ustawZegar(&z);
    EXPECT_EQ(dzisiaj(), S("05/03/2026"));
    ustawZegar(nullptr);
}

TEST(Pliki, PrzeniesieniaNigdyNieNadpisuja)
{
    QTemporaryDir d;
    const QString a = d.filePath(QStringLiteral("a.xml")), b = d.filePath(QStringLiteral("b.xml"));
    // ASSERT_TRUE returns from the lambda alone, which has to be void for it; the test itself goes
    // on.
    auto zapisz = [](const QString& p, const QByteArray& t) { ASSERT_TRUE(test::writeFile(p, t)); };
    const auto czytaj = test::readFile;
    zapisz(a, "A");
    zapisz(b, "B");
    // The last argument decides whether the source is removed. The target exists, so the move is
    // refused and both files keep their contents.
    EXPECT_FALSE(przeniesPlik(a, b, true));
    EXPECT_EQ(czytaj(a), "A");
    EXPECT_EQ(czytaj(b), "B");

    const QString c = d.filePath(QStringLiteral("c.xml"));
    // With false this is a plain copy, so a is still there for the move to e.
    EXPECT_TRUE(przeniesPlik(a, c, false));
    EXPECT_TRUE(QFile::exists(a));
    const QString e = d.filePath(QStringLiteral("e.xml"));
    EXPECT_TRUE(przeniesPlik(a, e, true));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(czytaj(e), "A");
    // A missing source fails, and so does a missing target folder: it is not created on the way,
    // and the source stays where it was.
    EXPECT_FALSE(przeniesPlik(d.filePath(QStringLiteral("brak")), d.filePath(QStringLiteral("x")), true));
    EXPECT_FALSE(przeniesPlik(e, d.filePath(QStringLiteral("nie/ma/folderu.xml")), true));
    EXPECT_TRUE(QFile::exists(e));

    // Deleting a file that is not there counts as success, since the wanted state is reached.
    EXPECT_TRUE(usunPlik(d.filePath(QStringLiteral("brak"))));
    EXPECT_TRUE(usunPlik(e));
    EXPECT_FALSE(QFile::exists(e));

    const QString gleboki = d.filePath(QStringLiteral("x/y z/ł"));
    // The missing parent folders are made as well, and the second call shows that an existing
    // folder is success too.
    EXPECT_TRUE(utworzFolder(gleboki));
    EXPECT_TRUE(QDir(gleboki).exists());
    EXPECT_TRUE(utworzFolder(gleboki));
}

// The copies' names, as a double click outside the program folder opens them: the extension at the end, the KSeF
// number kept, the names of distinct files distinct.
TEST(Pliki, NazwyKopiiDoArchiwum)
{
    const QString nr = QStringLiteral("5261040828-20261231-643FE6109771-48");
    // The ".xml" next to the KSeF number is taken out and the name gets its extension at the end.
    // In "a.xml.b.xml." only the second one goes, and ".xmlx" is not mistaken for it. A ".upo" or
    // ".rej" stays before the added ".xml", otherwise that copy would take the name of the
    // invoice's own.
    const std::pair<QString, QString> przypadki[] = {
        {QStringLiteral("FksefFA180000100100000001.xml.") + nr,
         QStringLiteral("FksefFA180000100100000001.") + nr + QStringLiteral(".xml")},
        {QStringLiteral("FksefFA1800001.xml.") + nr + QStringLiteral(".pdf"),
         QStringLiteral("FksefFA1800001.") + nr + QStringLiteral(".pdf")},
        {QStringLiteral("FksefFA1800001.xml.") + nr + QStringLiteral(".upo"),
         QStringLiteral("FksefFA1800001.") + nr + QStringLiteral(".upo.xml")},
        {QStringLiteral("FksefFA1800001.xml.") + nr + QStringLiteral(".upo.pdf"),
         QStringLiteral("FksefFA1800001.") + nr + QStringLiteral(".upo.pdf")},
        {QStringLiteral("FksefFA1800001.xml.") + nr + QStringLiteral(".rej"),
         QStringLiteral("FksefFA1800001.") + nr + QStringLiteral(".rej.xml")},
        // Waiting to be sent: already as it should be.
        {QStringLiteral("FksefFA1800001.xml"), QStringLiteral("FksefFA1800001.xml")},
        {QStringLiteral("FksefFA1800001.xml.pdf"), QStringLiteral("FksefFA1800001.pdf")},
        // The host's own file names: the case of the extension kept, a name without ".xml" given one.
        {QStringLiteral("Faktura 12.XML.") + nr, QStringLiteral("Faktura 12.") + nr + QStringLiteral(".XML")},
        {QStringLiteral("faktura.") + nr, QStringLiteral("faktura.") + nr + QStringLiteral(".xml")},
        {QStringLiteral("f.xmlx.") + nr, QStringLiteral("f.xmlx.") + nr + QStringLiteral(".xml")},
        {QStringLiteral("a.xml.b.xml.") + nr, QStringLiteral("a.xml.b.") + nr + QStringLiteral(".xml")},
    };
    QStringList kopie;
    for (const auto& [nazwa, kopia] : przypadki) {
        EXPECT_EQ(nazwaKopiiDoArchiwum(nazwa), kopia) << nazwa.toStdString();
        kopie << kopia;
    }
    // Two sources sharing a copy name would shorten the list; all 11 have to remain.
    kopie.removeDuplicates();
    EXPECT_EQ(kopie.size(), std::size(przypadki));
}

#ifdef Q_OS_UNIX
// A copy cut short by the file-size limit (a full disk fails the same way): no part of a file under the target's
// name or beside it, an existing target as it was, the source in its place.
TEST(Pliki, PrzerwanaKopiaNieZostawiaCzesciPliku)
{
    QTemporaryDir tmp;
    const QDir d(tmp.path());
    const QString zrodlo = d.filePath(QStringLiteral("faktura.xml"));
    // Four times the 64 KiB limit set below, so the copy breaks off after it has begun writing.
    const QByteArray tresc(256 * 1024, 'f');
    {
        // The block closes the file, which flushes its buffer before the copying starts.
        QFile f(zrodlo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(tresc) == tresc.size());
    }
    const QString stary = d.filePath(QStringLiteral("stary.pdf"));
    {
        QFile f(stary);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("stary") == 5);
    }
    rlimit przed{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &przed), 0);
    const auto sygnal = std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails with EFBIG
    rlimit limit = przed;
    // Only the soft limit is lowered. An unprivileged process can raise it again up to the
    // untouched hard limit, which the restoring below relies on.
    limit.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    // Both results are kept and checked only after the limit is lifted, because it applies to
    // whatever the process writes, a test report included.
    const bool przeniesiono = przeniesPlik(zrodlo, d.filePath(QStringLiteral("wyslane.xml")), true);
    const bool nadpisano = kopiujPlik(zrodlo, stary, true);
    setrlimit(RLIMIT_FSIZE, &przed);
    std::signal(SIGXFSZ, sygnal);

    EXPECT_FALSE(przeniesiono);
    EXPECT_FALSE(nadpisano);
    // A partial wyslane.xml or a visible temporary file would show up in this list.
    EXPECT_EQ(d.entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("faktura.xml"), QStringLiteral("stary.pdf")}));
    QFile z(zrodlo), s(stary);
    ASSERT_TRUE(z.open(QIODevice::ReadOnly) && s.open(QIODevice::ReadOnly));
    EXPECT_EQ(z.readAll(), tresc);
    EXPECT_EQ(s.readAll(), QByteArray("stary"));

    // Without the limit the replacing copy takes the target's name whole.
    EXPECT_TRUE(kopiujPlik(zrodlo, stary, true));
    // Opened anew by name: the earlier handle could still stand for the old file if the copy
    // replaced it.
    s.close();
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), tresc);
    EXPECT_FALSE(kopiujPlik(zrodlo, stary, false)); // never over an existing target
}
#endif

TEST(Dialogi, OstrzezenieIPytaniePrzezSzew)
{
    ScriptedPrompter p;
    ostrzezenie(S("UWAGA!\rTekst"));
    // The answer has to be set before the question is asked. The prompter is not passed to either
    // function, yet it records both calls in order.
    p.setNextAnswer(PrzyciskTak);
    EXPECT_EQ(pytanie(S("Czy?"), kTytulPytania, ButtonSet::TakNie), PrzyciskTak);
    // An ASSERT, because the indexing below needs both entries.
    ASSERT_EQ(p.wywolania().size(), 2);
    EXPECT_EQ(p.wywolania()[0].tytul, S("OSTRZEŻENIE"));
    EXPECT_EQ(p.wywolania()[0].tresc, S("UWAGA!\rTekst"));
    EXPECT_EQ(p.wywolania()[1].tytul, S("PYTANIE"));
}

} // namespace
