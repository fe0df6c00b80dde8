/*
 * Writes a Kovrel.ini with chosen bytes, has czytajKonfiguracje read it, and checks the values in
 * konfiguracja() and the number kept in sesja(). The session is state shared between tests, so the
 * fixture sets it anew before each one. The bytes matter as much as the tags, because the encoding
 * of the texts is checked too.
 */
#include "ProgramFolder.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "app/Settings.h"

#include "TestSupport.h"
#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
#include <windows.h>
#endif

using namespace kovrel;
using kovrel::test::S;

namespace {

class ConfigurationTest : public ::testing::Test
{
protected:
    test::ProgramFolder folder;
    // Reading may add a suffix to nip but leaves nipPolecenia bare, so both start from the same
    // number.
    void SetUp() override { sesja().nipPolecenia = sesja().nip = S("5265877635"); }
    void plik(const QByteArray& tresc) { folder.zapisz(QStringLiteral("Kovrel.ini"), tresc); }
};

TEST_F(ConfigurationTest, BrakPlikuDajeWartosciDomyslne)
{
    ASSERT_TRUE(czytajKonfiguracje());
    EXPECT_EQ(konfiguracja().prksef, 0);
    EXPECT_EQ(konfiguracja().ksefUs, 0);
    EXPECT_TRUE(konfiguracja().kseffv.isEmpty());
    EXPECT_EQ(sesja().nip, S("5265877635"));
}

TEST_F(ConfigurationTest, LiczbyTekstyIKluczNip)
{
    // Text outside the tags and blanks round a number do no harm: " 18 " gives 18. The ksefNIP of
    // the file does not replace the session's number, while ksefIDwew is added to it after a
    // hyphen.
    plik("junk <prksef> 18 </prksef><ksefUs>7x</ksefUs><ksefModul>29</ksefModul>\r\n"
         "<ksefKsieg>12</ksefKsieg><ksefUN>jan.kowalski</ksefUN><ksefIDwew>12345</ksefIDwew>"
         "<ksefNIP>1111111111</ksefNIP><ksefMod>2</ksefMod><ksefNazwa>Firma \xB3\xF3\x9C\xE6</ksefNazwa>");
    ASSERT_TRUE(czytajKonfiguracje());
    const auto& k = konfiguracja();
    EXPECT_EQ(k.prksef, 18);
    EXPECT_EQ(k.ksefUs, 0); // digits followed by a letter
    EXPECT_EQ(k.ksefModul, 29);
    EXPECT_EQ(k.ksefKsieg, 12);
    EXPECT_EQ(k.ksefMod, 2);
    EXPECT_EQ(k.ksefUN, S("jan.kowalski"));
    EXPECT_EQ(k.ksefIDwew, S("12345"));
    EXPECT_EQ(k.ksefNazwa, S("Firma łóść")); // no byte-order mark: the ANSI code page (windows-1250)
    EXPECT_EQ(sesja().nip, S("5265877635-12345"));
    EXPECT_EQ(sesja().nipPolecenia, S("5265877635"));
}

TEST_F(ConfigurationTest, ListaPlikowNieZaslaniaInnychKluczy)
{
    // A file name in the list itself holds a prksef element; the key has to come from outside the
    // list, so 5 and not 99.
    plik("\xEF\xBB\xBF<kseffv><fv>a<prksef>99</prksef>.xml</fv><fv>b.xml</fv></kseffv><prksef>5</prksef>");
    ASSERT_TRUE(czytajKonfiguracje());
    EXPECT_EQ(konfiguracja().prksef, 5);
    EXPECT_EQ(konfiguracja().kseffv, S("<fv>a<prksef>99</prksef>.xml</fv><fv>b.xml</fv>"));
}

TEST_F(ConfigurationTest, DrugieCzytanieNieDoklejaIdentyfikatoraPonownie)
{
    plik("<ksefIDwew>7</ksefIDwew>");
    ASSERT_TRUE(czytajKonfiguracje());
    // Adding to the current nip instead of the bare number would give 5265877635-7-7 here.
    ASSERT_TRUE(czytajKonfiguracje());
    EXPECT_EQ(sesja().nip, S("5265877635-7"));
}

// The host writes the file in the system's ANSI code page. On Windows that is the system's own (a Polish Windows:
// 1250), whatever the setting says that stands for it elsewhere.
TEST_F(ConfigurationTest, PlikBezZnacznikaWStronieKodowejSystemu)
{
#ifdef Q_OS_WIN
    ASSERT_EQ(GetACP(), 1250u) << "this test needs a Windows whose ANSI code page is 1250";
    // In windows-1252 the byte B3 is "³", so "Zakład" comes out right only if this setting is
    // passed over.
    ustawienia().stronaKodowa = S("windows-1252");
#endif
    // The literals are split where a hexadecimal digit follows an escape: "\xB3ad" would be read
    // as one escape.
    plik("<ksefNazwa>Zak\xB3"
         "ad Us\xB3ug \xA3\xF3"
         "d\x9F S.A.</ksefNazwa><ksefUN>\x8C"
         "ciborski</ksefUN>");
    ASSERT_TRUE(czytajKonfiguracje());
    EXPECT_EQ(konfiguracja().ksefNazwa, S("Zakład Usług Łódź S.A."));
    EXPECT_EQ(konfiguracja().ksefUN, S("Ściborski"));
}

} // namespace
