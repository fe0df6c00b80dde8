// What the host hands over, at its worst: a broken configuration file, files that are no invoices or are huge or
// missing, names with blanks, quotes and Polish letters. The window comes up, registers exactly the files it
// should, and the own database stays whole and keeps its secrets.
#include "MainWindowFixture.h"
#include "OwnDatabaseCheck.h"
#include "TestSupport.h"
#include "app/Platform.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QtTest>

using namespace kovrel;
using test::S;

namespace {

const QString kNip = S("5265877635");
const QString kPlikA = S("FksefFA050000100100000001.xml");
const QString kPlikP = S("FksefFA050000100100000002 ąćęłńóśźż 'a' \"b\".xml");
const QByteArray kHasloKlucza = "tajne-haslo-klucza-7Qx";

QByteArray losowe(int ile, quint32 ziarno)
{
    QByteArray b(ile, '\0');
    QRandomGenerator g(ziarno);
    for (char& c : b)
        c = static_cast<char>(g.bounded(256));
    return b;
}

QByteArray faktura()
{
    return test::readFile(test::ksefExample(S("examples/FA3/FA_3_Przyklad_01.xml")));
}

// The window of the sales side on a program folder whose name holds blanks, quotes and Polish letters, with the
// own database encrypted as deployed.
struct HostileFixture : test::MainWindowFixture
{
    const QByteArray klucz = losowe(64, 7);

    HostileFixture() : MainWindowFixture(5, 0, {}, {}, S("wrogie 'ą' \"ł\" x"))
    {
        ustawienia().szyfrowanie = true;
        dm = std::make_unique<DataModule>(); // the module takes the switch when it is made
    }

    void zapiszIni(const QByteArray& tresc) { folder.zapisz(S("Kovrel.ini"), tresc); }
    void przekaz(const QString& nazwa, const QByteArray& tresc)
    {
        folder.zapisz(S("FA_VAT/przekazane/") + nazwa, tresc);
    }

    // The register's file names, sorted.
    QStringList rejestr() const
    {
        db::Database b;
        if (!b.open(folder.plik(S("holmodb")), {.create = false}))
            return {S("(no holmodb)")};
        auto r = b.query(S("select InvoiceFN from fakturywysyl order by InvoiceFN"));
        QStringList w;
        for (int i = 0; r && i < r->rowCount(); ++i)
            w << r->value(i, 0).toString();
        return w;
    }
    QString pole(const QString& plik, const char* kolumna) const
    {
        db::Database b;
        if (!b.open(folder.plik(S("holmodb")), {.create = false}))
            return {};
        auto r = b.query(S("select ") + S(kolumna) + S(" from fakturywysyl where InvoiceFN=:f"), {{S(":f"), plik}});
        return r && r->rowCount() == 1 ? r->value(0, 0).toString() : S("(no row)");
    }
    // A certificate record with its key and password, saved as the certificate window saves it; then the own
    // database must open, be whole and hold neither secret in the clear.
    void sprawdzBazeWlasna()
    {
        CertificateEntry wpis;
        wpis.nip = sesja().nip;
        wpis.nazwa = S("firmowy 'O\"Brien'");
        wpis.haslo = QString::fromLatin1(kHasloKlucza);
        auto id = dm->certyfikaty().zapisz(wpis, QByteArray("-----BEGIN CERTIFICATE-----"), klucz);
        QVERIFY2(id, qPrintable(id.error()));
        QCOMPARE(dm->certyfikaty().rekord(id.value())->haslo, wpis.haslo);
        QCOMPARE(dm->certyfikaty().wczytaj(id.value())->nazwa, wpis.nazwa);
        QCOMPARE(test::bladBazyWlasnej(folder.plik(S("dane/norvankf.sdb")), ustawienia().hasloBazy.toUtf8(),
                                       {kHasloKlucza, klucz}),
                 QString());
    }
};

} // namespace

class TestHostileInput : public QObject
{
    Q_OBJECT

private slots:
    void plikKonfiguracji_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("rejestr");
        QTest::addColumn<QString>("kluczNip");
        QTest::addColumn<int>("ostrzezenia");

        const QByteArray a = kPlikA.toLatin1();
        const QByteArray lista = "<kseffv><fv>" + a + "</fv></kseffv>";
        QTest::newRow("empty file") << QByteArray() << QStringList() << kNip << 0;
        QTest::newRow("binary garbage") << losowe(64 * 1024, 1) << QStringList() << kNip << 0;
        QTest::newRow("UTF-16 mark, odd length")
            << QByteArray("\xFF\xFE") + losowe(4097, 2) << QStringList() << kNip << 0;
        QTest::newRow("cut inside the list")
            << "<ksefModul>5</ksefModul><kseffv><fv>" + a + "</fv><fv>FksefFA05" << QStringList() << kNip << 0;
        QTest::newRow("cut after the list") << lista + "<ksefIDwew>12" << QStringList{kPlikA} << kNip << 0;
        QTest::newRow("only the list") << lista << QStringList{kPlikA} << kNip << 0;
        QTest::newRow("huge values") << "<ksefIDwew>" + QByteArray(1 << 20, '7') + "</ksefIDwew><ksefNazwa>" +
                                            QByteArray(8 << 20, 'N') + "</ksefNazwa><kseffv>" +
                                            QByteArray("<fv>FksefFA050000100199999999.xml</fv>").repeated(20000) +
                                            "<fv>" + a + "</fv></kseffv>"
                                     << QStringList{kPlikA} << QString(kNip + S("-") + QString(1 << 20, u'7')).left(255)
                                     << 0;
        // Bytes the ANSI code page has no letter for, beside a name in it.
        QTest::newRow("code page") << "<ksefUN>\x81\x83\x88\x90\x98</ksefUN><kseffv><fv>" + platform::naAnsi(kPlikP) +
                                          "</fv></kseffv>"
                                   << QStringList{kPlikP} << kNip << 0;
        QTest::newRow("UTF-8 with its mark")
            << "\xEF\xBB\xBF<kseffv><fv>" + kPlikP.toUtf8() + "</fv></kseffv>" << QStringList{kPlikP} << kNip << 0;
        QTest::newRow("quotes in the identifier")
            << "<ksefIDwew>O'Brien \"x\"</ksefIDwew>" + lista << QStringList{kPlikA} << kNip + S("-O'Brien \"x\"") << 0;
        // A name that leads out of the handed-over folder names no handed-over file.
        QTest::newRow("name with a folder")
            << "<kseffv><fv>../FksefFA050000100100000003.xml</fv><fv>" + a + "</fv></kseffv>" << QStringList{kPlikA}
            << kNip << 1;
    }

    void plikKonfiguracji()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, rejestr);
        QFETCH(QString, kluczNip);
        QFETCH(int, ostrzezenia);
        HostileFixture f;
        f.przekaz(kPlikA, faktura());
        f.przekaz(kPlikP, faktura());
        f.folder.zapisz(S("FA_VAT/FksefFA050000100100000003.xml"), faktura());
        f.zapiszIni(ini);
        QElapsedTimer zegar;
        zegar.start();
        MainWindow& w = f.pokaz();
        qInfo("window up in %lld ms", zegar.elapsed());
        QVERIFY(w.isVisible());
        QCOMPARE(f.prompter.wywolania(S("blad")).size(), 0);
        QCOMPARE(f.prompter.wywolania(S("komunikat")).size(), ostrzezenia);
        QCOMPARE(f.rejestr(), rejestr);
        QCOMPARE(sesja().nip, kluczNip);
        QVERIFY(kovrel::konfiguracja().ksefNazwa.size() <= 255 && kovrel::konfiguracja().ksefUN.size() <= 255);
        f.sprawdzBazeWlasna();
    }

    // A file that is no invoice, a huge one and a missing one among good ones: the others go in all the same.
    void plikiFaktur()
    {
        HostileFixture f;
        const QString binarny = S("FksefFA050000100100000011.xml");
        const QString duzy = S("FksefFA050000100100000012.xml");
        const QString brak = S("FksefFA050000100100000013.xml");
        f.przekaz(kPlikA, faktura());
        f.przekaz(binarny, losowe(256 * 1024, 3));
        f.przekaz(duzy, faktura() + "<!-- " + QByteArray(50 << 20, 'x') + " -->\n");
        f.przekaz(kPlikP, faktura());
        QByteArray lista;
        for (const QString& n : {kPlikA, binarny, duzy, brak, kPlikP})
            lista += "<fv>" + platform::naAnsi(n) + "</fv>";
        f.zapiszIni("<ksefModul>5</ksefModul><kseffv>" + lista + "</kseffv>");
        QElapsedTimer zegar;
        zegar.start();
        f.pokaz();
        qInfo("window up in %lld ms", zegar.elapsed());
        QCOMPARE(f.prompter.wywolania(S("blad")).size(), 0);
        QCOMPARE(f.rejestr(), (QStringList{kPlikA, kPlikP, binarny, duzy}));
        QCOMPARE(f.pole(duzy, "nrfakt"), S("FV2026/02/150"));
        QCOMPARE(f.pole(kPlikP, "nrfakt"), S("FV2026/02/150"));
        QCOMPARE(f.pole(binarny, "nrfakt"), QString());
        f.sprawdzBazeWlasna();
    }
};

QTEST_MAIN(TestHostileInput)
#include "tst_HostileInput.moc"
