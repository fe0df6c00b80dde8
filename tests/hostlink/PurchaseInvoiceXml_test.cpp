/*
 * Checks the name built for a purchase invoice's file from the module, ksiega and the invoice
 * number, which follows ".xml." as the last part.
 */
#include "TestSupport.h"
#include "hostlink/PurchaseInvoiceXml.h"

#include <gtest/gtest.h>

using namespace kovrel;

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

} // namespace
