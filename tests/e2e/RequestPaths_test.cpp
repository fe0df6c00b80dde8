// The paths that requests hand the host, on the road of a sales invoice and its purchase-side fetch: written the way
// the system writes paths (on Windows with backslashes), and good for the host to read and write there.
#include "HostRoadFixture.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "data/OutgoingRegister.h"
#include "documents/PurchaseTakeOver.h"
#include "documents/UpoFetch.h"
#include "hostlink/OutgoingSend.h"
#include "hostlink/PurchaseInvoiceXml.h"
#include "protocol/HostProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

class RequestPaths : public test::HostRoadFixture
{
protected:
    RequestPaths() : HostRoadFixture(0, false) {}

    void SetUp() override
    {
        HostRoadFixture::SetUp();
        ASSERT_TRUE(wlasna.exec(S("insert into cer (ce_nip, ce_ksefmod, ce_rodzaj, ce_sposuw, ce_nazwa, ce_haslo, "
                                  "ce_modul, ce_usmodul, ce_crt, ce_pkey) values ('5265877635', 0, 0, 0, 'c', 'h', 18, "
                                  "2, x'43', x'4B')")));
    }

    // A request as the host found it in its option table.
    QString zadanie(const QString& klucz) { return dm->opcjeHolmo().czytajOpcje(klucz); }

    // The path as the request must carry it: the folders with the system's separators, each ending in one.
    static void sprawdzSciezke(const QString& wZadaniu, const QString& folder, const QString& nazwa)
    {
        EXPECT_EQ(wZadaniu, QDir::toNativeSeparators(folder) + nazwa);
#ifdef Q_OS_WIN
        EXPECT_FALSE(wZadaniu.contains(QLatin1Char('/'))) << wZadaniu.toStdString();
        EXPECT_TRUE(QDir::toNativeSeparators(folder).endsWith(QLatin1Char('\\')));
#endif
    }
};

TEST_F(RequestPaths, WysylkaUpoIPobranieFakturyPodSciezkamiSystemu)
{
    // The host hands over one sales invoice of the company, as it does before starting Kovrel.
    QProcess przekazanie;
    przekazanie.start(folder.plik(S("holmo.exe")), {S("--hand-over"), S("--nip"), sesja().nip, S("--count"), S("1"),
                                                    S("--ksef-dir"), test::ksefDir()});
    ASSERT_TRUE(przekazanie.waitForFinished(60000));
    ASSERT_EQ(przekazanie.exitCode(), 0) << przekazanie.readAllStandardError().toStdString();
    const QString plik = QString::fromLocal8Bit(przekazanie.readAllStandardOutput()).trimmed();
    ASSERT_TRUE(QFile::exists(sesja().folderPrzekazane + plik)) << plik.toStdString();
    ASSERT_TRUE(holmo.exec(S("insert into fakturywysyl (ReferenceNumber, SessionReferenceNumber, KsefNumber, "
                             "InvoiceFN, ksefmode) values ('', '', '', :fn, 0)"),
                           {{S(":fn"), plik}}));

    OutgoingSend wysylka(*host, dm->opcjeHolmo(), dm->rejestr());
    ASSERT_TRUE(wysylka.wyslijPlik(sesja().folderPrzekazane + plik));
    sprawdzSciezke(zadanie(protocol::klucz::fnwyslijfvxml), sesja().folderPrzekazane, plik);
    auto wiersz = holmo.query(S("select ReferenceNumber from fakturywysyl where InvoiceFN=:fn"), {{S(":fn"), plik}});
    ASSERT_TRUE(wiersz);
    ASSERT_FALSE(wiersz->text(0, S("ReferenceNumber")).isEmpty()) << "the host did not read the invoice it was sent";

    ASSERT_TRUE(host->wykonajAkcje({{protocol::klucz::zrob, protocol::zrob::pobierznryksefwysl}}));
    wiersz = holmo.query(S("select KsefNumber, SessionReferenceNumber, InvoiceLinkWer from fakturywysyl where "
                           "InvoiceFN=:fn"),
                         {{S(":fn"), plik}});
    ASSERT_TRUE(wiersz);
    const QString nr = wiersz->text(0, S("KsefNumber"));
    ASSERT_FALSE(nr.isEmpty());

    PdfBatch pdf;
    UpoFetch upo(*host, dm->opcjeWlasne(), pdf);
    ASSERT_TRUE(upo.pobierzUPO({plik, nr, wiersz->text(0, S("SessionReferenceNumber")), QString()}));
    const QString nazwaUpo = OutgoingRegister::nazwaPlikuUpo(plik, nr);
    sprawdzSciezke(zadanie(protocol::klucz::fnpobierzupofvxml), sesja().folderUpo, nazwaUpo);
    EXPECT_TRUE(QFile::exists(sesja().folderUpo + nazwaUpo)) << "the host wrote no receipt where it was asked to";

    const std::optional<PurchaseFiles> pliki = plikiZakupu(nr);
    ASSERT_TRUE(pliki);
    // Should this ever fail, the message says whether the host ran at all and what it answered.
    ASSERT_TRUE(pobierzXmlZakupu(*host, dm->opcjeWlasne(), nr, pliki->odebrany))
        << "the host wrote no invoice where it was asked to; not run because: \""
        << host->powodNiewykonania().toStdString() << "\", crashed: " << host->awaria() << ", answer: \""
        << host->odpowiedz(protocol::klucz::pobranafvxml).toStdString() << "\", calls: "
        << folder.wywolaniaGospodarza().size();
    sprawdzSciezke(zadanie(protocol::klucz::fnpobierzfvxml), sesja().folderOdebrane,
                   QFileInfo(pliki->odebrany).fileName());
}

// A KSeF number from the host's table that would lead the file's name out of the received folder: the invoice is
// not taken over, and the host is not asked to write anywhere.
TEST_F(RequestPaths, NumerWyprowadzajacyZFolderuNieJestPobierany)
{
    const QString nr = S("../../dane/norvankf.sdb");
    PdfBatch pdf;
    PurchaseTakeOver przejecie(*host, dm->opcjeWlasne(), dm->zakupy(), pdf);
    const PurchaseTakeOver::Summary w = przejecie.przejmij({{S("5265877635"), nr, QString()}});
    EXPECT_EQ(w.przejete, 0);
    EXPECT_EQ(w.nieprzejete, QStringList{nr});
    EXPECT_FALSE(w.przerwano);
    EXPECT_TRUE(folder.wywolaniaGospodarza().isEmpty());
    EXPECT_EQ(zadanie(protocol::klucz::fnpobierzfvxml), QString());
}

} // namespace
