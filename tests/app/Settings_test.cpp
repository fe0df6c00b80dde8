/*
 * Checks how Settings::wczytaj reads its file: defaults when the file is missing, values kept to
 * the letter, and defaults again for values that are empty or not understood. The local wczytaj
 * puts the given bytes in a temporary file and reads them back through it.
 */
#include "TestSupport.h"
#include "app/Settings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovrel;

namespace {

Settings wczytaj(const QByteArray& tresc)
{
    QTemporaryDir d;
    const QString p = d.filePath(QStringLiteral("kovrel-ustawienia.ini"));
    QFile f(p);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(tresc);
    // Closing flushes the bytes to disk before they are read.
    f.close();
    auto u = Settings::wczytaj(p);
    EXPECT_TRUE(u.ok());
    // EXPECT_TRUE does not stop the function, so a failed reading yields default settings instead
    // of calling value() on an error.
    return u ? u.value() : Settings();
}

TEST(Settings, DomyslneIZPliku)
{
    auto brak = Settings::wczytaj(QStringLiteral("/nie/ma/takiego/pliku.ini"));
    // A missing file is a success with defaults, not an error.
    ASSERT_TRUE(brak);
    EXPECT_EQ(brak->kodUruchomienia, QStringLiteral("pQr5310"));
    EXPECT_EQ(brak->hasloBazy, QStringLiteral("rc4x512_907Kmop]+LtDbx"));
    EXPECT_TRUE(brak->szyfrowanie);
    EXPECT_EQ(brak->stronaKodowa, QStringLiteral("windows-1250"));
    EXPECT_TRUE(brak->numeryPoWysylce);

    // Values are taken verbatim: a password may hold '=', ';', ',', '#', blanks and Polish letters.
    const Settings u = wczytaj("\xEF\xBB\xBF# komentarz\r\n[kovrel]\r\nhasloBazy= a=b;c,d #ż \r\nszyfrowanie=nie\r\n"
                               "kodUruchomienia=Kod1\nnode=/opt/node/bin/node\nnieznany=x\nnumeryPoWysylce=0\n");
    // The blanks at both ends belong to the value, the CRLF does not.
    EXPECT_EQ(u.hasloBazy, QStringLiteral(" a=b;c,d #ż "));
    EXPECT_FALSE(u.szyfrowanie);
    EXPECT_EQ(u.kodUruchomienia, QStringLiteral("Kod1"));
    EXPECT_EQ(u.nodeWykonywalny(), QStringLiteral("/opt/node/bin/node"));
    EXPECT_FALSE(u.numeryPoWysylce);
}

TEST(Settings, PustyKodLubHasloToWartoscDomyslna)
{
    // An empty password would leave the database unencrypted without anyone noticing.
    const Settings u = wczytaj("hasloBazy=\nkodUruchomienia=\nszyfrowanie=???\n");
    EXPECT_EQ(u.hasloBazy, QStringLiteral("rc4x512_907Kmop]+LtDbx"));
    EXPECT_EQ(u.kodUruchomienia, QStringLiteral("pQr5310"));
    EXPECT_TRUE(u.szyfrowanie);
}

} // namespace
