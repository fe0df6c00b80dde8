#include "ProgramFolder.h"
#include "TestSupport.h"
#include "app/Configuration.h"
#include "app/Session.h"
#include "hostlink/PurchaseInvoiceXml.h"

#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

TEST(NazwaPlikuZakupu, LiteraModuluIZeraWiodace)
{
    const QString nr = QStringLiteral("5265877635-20260105-0100001AF629-AF");
    // The module takes two digits and ksiega at least five, so 5 and 0 give 0500000 after the
    // prefix.
    const struct
    {
        int modul;
        int ksiega;
        const char* poczatek;
    } przypadki[] = {
        {18, 1, "FksefFA1800001.xml."},
        {44, 12, "FksefFA4400012.xml."},
        {29, 123456, "FksefFA29123456.xml."}, // a longer number keeps all its digits
        {5, 0, "_ksefFA0500000.xml."},        // a module without a letter
    };
    for (const auto& p : przypadki)
        EXPECT_EQ(nazwaPlikuZakupu(nr, p.modul, p.ksiega), QString::fromLatin1(p.poczatek) + nr) << p.poczatek;
}

// The KSeF number comes from the host's table: one that would lead the name into another folder (or a device) gives
// no paths at all, the same check as the names of receipts and sent files.
TEST(NazwaPlikuZakupu, NumerNieWyprowadzaZFolderu)
{
    test::ProgramFolder folder;
    konfiguracja().ksefModul = 18;
    konfiguracja().ksefKsieg = 1;
    const QString nr = S("5265877635-20260105-0100001AF629-AF");
    const std::optional<PurchaseFiles> pliki = plikiZakupu(nr);
    ASSERT_TRUE(pliki);
    EXPECT_EQ(pliki->odebrany, sesja().folderOdebrane + S("FksefFA1800001.xml.") + nr);
    EXPECT_EQ(pliki->podpisany, sesja().folderPodpisane + S("FksefFA1800001.xml.") + nr);
    for (const char* zly : {"x/../../../dane/norvankf.sdb", "..\\..\\holmo.exe", "/etc/passwd", "C:\\Windows\\x", "a:b",
                            "nowy\nwiersz", "x\tab"})
        EXPECT_FALSE(plikiZakupu(S(zly))) << zly;
}

} // namespace
