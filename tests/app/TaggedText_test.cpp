/*
 * Fixes the expected results of the tag functions and of the text file reader. Tags are matched as
 * raw text, not parsed as XML: attributes stay in the value, entities are not decoded and an
 * unclosed tag yields an empty string. The reader tests write bytes through a fixture and compare
 * the decoded text.
 */
#include "app/Settings.h"
#include "app/TaggedText.h"

#include "TestSupport.h"
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

TEST(Znaczniki, WartoscWedlugRegulOtwarcia)
{
    const struct
    {
        const char* nazwa;
        const char* tekst;
        const char* wynik;
    } przypadki[] = {
        {"a", "<a>1</a><a>2</a>", "1"},
        {"a", "<a x=\"y\">tresc</a>", "x=\"y\">tresc"},                     // attribute text is part of the value
        {"P_1", "<P_13_1>100</P_13_1><P_1>2026-01-02</P_1>", "2026-01-02"}, // exact tag preferred
        {"a", "<a></a>", ""},
        {"a", "<a/>", ""},
        {"a", "<a />", ""},
        {"a", "<a />x</a>", "/>x"}, // a self-closing tag followed later by a closing tag
        {"a", "</a><a>1</a>", ""},  // closing tag before the first opening tag
        {"A", "<a>1</a>", ""},      // names are case-sensitive
        {"a", "<a>1\r\n2</a>", "1\r\n2"},
        {"a", "<a>&amp;</a>", "&amp;"}, // nothing is unescaped
        {"a", "<a>1", ""},
        {"a", "", ""},
        {"ab", "<ab</ab>", ""},
        {"Nazwa", "<Nazwa>Zażółć</Nazwa>", "Zażółć"},
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(wartoscZnacznika(S(p.nazwa), S(p.tekst)), S(p.wynik)) << p.nazwa << " in " << p.tekst;
}

TEST(Znaczniki, WycinanieIPobieranieKonsumujaListe)
{
    QString t = S("<fv>1</fv><fv>2</fv>");
    // Each call removes the first matching element from t and returns its content, so repeated
    // calls walk through a list: 1, then 2, then an empty string once t is used up.
    EXPECT_EQ(pobierzZnacznik(S("fv"), t), S("1"));
    EXPECT_EQ(pobierzZnacznik(S("fv"), t), S("2"));
    EXPECT_TRUE(t.isEmpty());
    EXPECT_EQ(pobierzZnacznik(S("fv"), t), QString());

    QString u = S("przed<b>x</b>po");
    EXPECT_EQ(wytnijZnacznik(S("b"), u), S("<b>x</b>"));
    EXPECT_EQ(u, S("przedpo"));

    // With the closing tag ahead of the opening one nothing matches, and v must stay untouched.
    QString v = S("</b><b>x");
    EXPECT_EQ(wytnijZnacznik(S("b"), v), QString());
    EXPECT_EQ(v, S("</b><b>x"));
}

class FileReaderTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString zapisz(const QByteArray& b)
    {
        const QString p = dir.filePath(QStringLiteral("p.txt"));
        QFile f(p);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(b);
        // f is closed and flushed by its destructor on return, so the caller can read the whole
        // file at once.
        return p;
    }
};

TEST_F(FileReaderTest, KodowanieWedlugZnacznikaKolejnosciBajtow)
{
    // Back to the defaults, whose code page is windows-1250; the cases without a byte order mark
    // depend on it.
    ustawienia() = Settings();
    const struct
    {
        // Lengths are given because the UTF-16 cases hold zero bytes, at which a plain C string
        // would end. FF FE 41 01 is little-endian 0x0141, Ł.
        QByteArray bajty;
        const char* tekst;
    } przypadki[] = {
        {QByteArray("\xEF\xBB\xBF\xC5\x81\xC3\xB3\x64\x7A\r\n", 11), "Łódz\r\n"},
        {QByteArray("\xFF\xFE\x41\x01\x0A\x00", 6), "Ł\n"},
        {QByteArray("\xFE\xFF\x01\x41\x00\x0A", 6), "Ł\n"},
        {QByteArray("\xA3\xF3\x64\x9F", 4), "Łódź"}, // windows-1250
        {QByteArray("\xC5\x82\xC3\xB3", 4), "Ĺ‚Ăł"}, // UTF-8 without a mark: two characters each
        {QByteArray("a\nb\n", 4), "a\nb\n"},
    };
    for (const auto& p : przypadki) {
        auto r = wczytajPlikTekstowy(zapisz(p.bajty));
        ASSERT_TRUE(r);
        EXPECT_EQ(r.value(), S(p.tekst)) << p.bajty.toHex().constData();
    }
}

TEST_F(FileReaderTest, BrakPlikuToPustyTekstANieczytelnyToBlad)
{
    auto r = wczytajPlikTekstowy(dir.filePath(QStringLiteral("brak.txt")));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r.value().isEmpty());
    // A folder exists but cannot be read as a file.
    auto f = wczytajPlikTekstowy(dir.path());
    EXPECT_FALSE(f);
    EXPECT_FALSE(f.error().isEmpty());
}

} // namespace
