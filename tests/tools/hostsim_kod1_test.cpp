// Kovrel's KOD I and the host simulator's, two separate pieces of code, agree over every official example invoice
// in every environment: the link an offline invoice carries before it is sent is the one the invoice has once it
// is in KSeF.
#include "HostsimTestSupport.h"
#include "Kod1Link.h"
#include "verification/InvoiceFacts.h"
#include "verification/VerificationLinks.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace kovrel;

TEST(HostsimKod1, TenSamLinkCoSymulator)
{
    int porownane = 0;
    for (const char* folder : {"FA3", "FA2"}) {
        const QDir dir(test::ksefExample(QString::fromLatin1("examples/") + QLatin1String(folder)));
        for (const QString& nazwa : dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
            const QByteArray bajty = test::readFile(dir.filePath(nazwa));
            const auto f = InvoiceFacts::zPliku(bajty);
            ASSERT_TRUE(f) << nazwa.toStdString() << ": " << f.error().toStdString();
            for (int srodowisko : {0, 1, 2}) {
                EXPECT_EQ(linkFaktury(srodowisko, f->nipSprzedawcy, f->dataWystawienia, f->skrot),
                          hostsim::kod1Link(srodowisko, f->nipSprzedawcy, f->dataWystawienia, bajty))
                    << nazwa.toStdString();
                ++porownane;
            }
        }
    }
    EXPECT_GE(porownane, 3 * 40);
}
