/*
 * Checks the text of the host's command line both ways, without starting a process: how it is
 * built from a session, an operation and two passwords, and how Windows rules split it into
 * arguments. The last test joins the two directions, quoting a key and splitting the line again to
 * get the same key back.
 */
#include "TestSupport.h"
#include "hostlink/HostRunner.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

TEST(LiniaPolecen, ZnakPoZnaku)
{
    HostSession sesjaHosta;
    sesjaHosta.folderProgramu = S("/folder z odstępami/");
    sesjaHosta.kodUruchomienia = S("pQr5310");
    sesjaHosta.wlasciciel = {.srodowisko = 1, .nip = S("5265877635-12"), .modul = 18, .uzytkownik = 3};
    const QString exe = QLatin1Char('"') + QDir::toNativeSeparators(sesjaHosta.folderProgramu) + S("holmo.exe\"");
    const struct
    {
        const char* uw;
        const char* wer;
        int op;
        const char* reszta;
    } przypadki[] = {
        {"", "", 1, " pQr5310 1 5265877635-12 18 3 1   "},
        {"tajne", "", 4, " pQr5310 1 5265877635-12 18 3 4 tajne  "},
        {"", "w", 6, " pQr5310 1 5265877635-12 18 3 6  w "},
        {"a b", "c", 5, " pQr5310 1 5265877635-12 18 3 5 a b c "},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(liniaPolecenHolmo(sesjaHosta, p.op, {S(p.uw), S(p.wer)}), exe + S(p.reszta));
}

TEST(LiniaPolecen, PodzialJakWWindows)
{
    const struct
    {
        const char* linia;
        QStringList argumenty;
    } przypadki[] = {
        {"\"C:\\a b\\holmo.exe\" k 1 n 18 3 1   ",
         {S("C:\\a b\\holmo.exe"), S("k"), S("1"), S("n"), S("18"), S("3"), S("1")}},
        {"x a b c ", {S("x"), S("a"), S("b"), S("c")}},
        {"x \"a b\" c", {S("x"), S("a b"), S("c")}},
        {"x a\\\"b", {S("x"), S("a\"b")}},
        {"x a\\\\\"b c\"", {S("x"), S("a\\b c")}},
        {"x a\\b", {S("x"), S("a\\b")}},
        {"x \"a\"\"b\"", {S("x"), S("a\"b")}},
        {"x \"\" y", {S("x"), S(""), S("y")}},
        {"  ", {}},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(podzielJakWindows(S(p.linia)), p.argumenty) << p.linia;
}

TEST(LiniaPolecen, KluczNipWracaJakoJedenArgument)
{
    // Items after the NIP key keep their places whatever the key holds; a plain key goes as it is.
    EXPECT_EQ(argumentWiersza(S("5265877635-12")), S("5265877635-12"));
    EXPECT_EQ(argumentWiersza(S("5265877635-O'Brien")), S("5265877635-O'Brien"));
    // The 18 after the key shows a key that spills over: inside quotes, a single backslash at the
    // end would escape the closing quote and swallow it.
    for (const char* klucz :
         {"5265877635-a b", "5265877635-\"x\"", "a\\\"b", "koniec\\", "\"", "ąćęłńóśźż 'a' \"b\"\t"}) {
        EXPECT_EQ(podzielJakWindows(S("x ") + argumentWiersza(S(klucz)) + S(" 18")),
                  (QStringList{S("x"), S(klucz), S("18")}))
            << klucz;
    }
}

} // namespace
