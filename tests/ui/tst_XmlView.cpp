#include "TestSupport.h"

#include "ui/documents/XmlView.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QtTest>

using namespace kovrel;

class TestXmlView : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    QString m_folder; // with blanks and Polish letters

    static QString przyklad() { return test::ksefDir() + QStringLiteral("/examples/FA3/FA_3_Przyklad_01.xml"); }

    static void zapisz(const QString& sciezka, const QByteArray& tresc)
    {
        QFile f(sciezka);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(tresc);
    }

    // The first row whose name column is the given text.
    static QTreeWidgetItem* wiersz(const XmlView& widok, const QString& nazwa)
    {
        for (QTreeWidgetItemIterator it(widok.drzewo()); *it; ++it)
            if ((*it)->text(0) == nazwa)
                return *it;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_folder = m_tmp.path() + QStringLiteral("/Faktury źródłowe ąę/");
        QVERIFY(QDir().mkpath(m_folder));
    }

    void showsAnOfficialExampleAsATree()
    {
        XmlView widok;
        const QString adres = XmlView::kPrefiksAdresu + przyklad();
        widok.nawiguj(adres);
        QCOMPARE(widok.biezacyAdres(), adres);
        QVERIFY(!widok.pokazujeBrakPliku());
        QVERIFY(!widok.pokazujeBladSkladni());
        QVERIFY(widok.korzen());
        QCOMPARE(widok.korzen()->text(0), QStringLiteral("Faktura"));
        QVERIFY(widok.korzen()->isExpanded());
        QVERIFY(widok.liczbaElementow() > 50);

        QTreeWidgetItem* p2 = wiersz(widok, QStringLiteral("P_2"));
        QVERIFY(p2);
        QCOMPARE(p2->text(1), QStringLiteral("FV2026/02/150"));
        // attributes, namespace declarations included, are rows of their element, in their own colours
        QTreeWidgetItem* kod = wiersz(widok, QStringLiteral("KodFormularza"));
        QVERIFY(kod);
        QCOMPARE(kod->text(1), QStringLiteral("FA"));
        QTreeWidgetItem* atrybut = wiersz(widok, QStringLiteral("kodSystemowy"));
        QVERIFY(atrybut);
        QCOMPARE(atrybut->parent(), kod);
        QCOMPARE(atrybut->text(1), QStringLiteral("FA (3)"));
        QVERIFY(wiersz(widok, QStringLiteral("xmlns:etd")));
        const QSet<QRgb> kolory{kod->foreground(0).color().rgb(), atrybut->foreground(0).color().rgb(),
                                atrybut->foreground(1).color().rgb(), kod->foreground(1).color().rgb()};
        QCOMPARE(kolory.size(), 4);
    }

    void keepsMixedContentInOrder()
    {
        const QString plik = m_folder + QStringLiteral("mieszany.xml");
        zapisz(plik, "<?xml version=\"1.0\"?><!-- przed --><a x=\"1\">przed<b>w środku</b>\n  po <!-- uwaga --></a>");
        XmlView widok;
        widok.nawiguj(XmlView::kPrefiksAdresu + plik);
        QTreeWidgetItem* a = widok.korzen();
        QVERIFY(a);
        QCOMPARE(widok.liczbaElementow(), 2);
        QStringList dzieci;
        for (int i = 0; i < a->childCount(); ++i)
            dzieci << a->child(i)->text(0) + QLatin1Char('=') + a->child(i)->text(1);
        QCOMPARE(dzieci, QStringList({QStringLiteral("x=1"), QStringLiteral("=przed"), QStringLiteral("b=w środku"),
                                      QStringLiteral("=po"), QStringLiteral("<!--=uwaga")}));
    }

    void missingFileShowsTheNotFoundPage()
    {
        XmlView widok;
        widok.nawiguj(XmlView::kPrefiksAdresu + przyklad());
        const QString brak = m_folder + QStringLiteral("nie ma mnie.xml");
        widok.nawiguj(XmlView::kPrefiksAdresu + brak);
        QVERIFY(widok.pokazujeBrakPliku());
        QCOMPARE(widok.liczbaElementow(), 0);
        QCOMPARE(widok.drzewo()->topLevelItemCount(), 0);
        const auto etykiety = widok.findChildren<QLabel*>();
        QStringList teksty;
        for (const QLabel* e : etykiety)
            if (e->isVisibleTo(&widok))
                teksty << e->text();
        QVERIFY2(teksty.contains(QStringLiteral("Nie można odnaleźć pliku")), qPrintable(teksty.join(u'|')));
        QVERIFY(teksty.contains(brak));
    }

    void addressesKeepThePathAsGiven_data()
    {
        QTest::addColumn<QString>("adres");
        QTest::addColumn<QString>("sciezka");
        QTest::newRow("windows path") << QStringLiteral("file://C:\\Holmo\\FA_VAT\\a b ą.xml")
                                      << QStringLiteral("C:\\Holmo\\FA_VAT\\a b ą.xml");
        QTest::newRow("three slashes, drive") << QStringLiteral("file:///C:/Holmo/x.xml")
                                              << QStringLiteral("C:/Holmo/x.xml");
        QTest::newRow("unix path, not decoded") << QStringLiteral("file:///tmp/a%20b.xml")
                                                << QStringLiteral("/tmp/a%20b.xml");
        QTest::newRow("upper case scheme") << QStringLiteral("FILE:///tmp/x.xml") << QStringLiteral("/tmp/x.xml");
        QTest::newRow("plain path") << QStringLiteral("/tmp/x.xml") << QStringLiteral("/tmp/x.xml");
    }

    void addressesKeepThePathAsGiven()
    {
        QFETCH(QString, adres);
        QFETCH(QString, sciezka);
        QCOMPARE(XmlView::sciezkaZAdresu(adres), sciezka);
    }

    void reloadsTheFileOnEveryNavigation()
    {
        const QString plik = m_folder + QStringLiteral("faktura źż 1.xml");
        QVERIFY(QFile::copy(przyklad(), plik));
        QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
        XmlView widok;
        const QString adres = XmlView::kPrefiksAdresu + plik;
        widok.nawiguj(adres);
        QCOMPARE(wiersz(widok, QStringLiteral("P_2"))->text(1), QStringLiteral("FV2026/02/150"));

        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray tresc = f.readAll();
        f.close();
        tresc.replace("FV2026/02/150", "FV-ZMIENIONA/7");
        zapisz(plik, tresc);
        widok.nawiguj(adres);
        QCOMPARE(wiersz(widok, QStringLiteral("P_2"))->text(1), QStringLiteral("FV-ZMIENIONA/7"));

        QVERIFY(QFile::remove(plik));
        widok.nawiguj(adres);
        QVERIFY(widok.pokazujeBrakPliku());
    }

    void malformedFileShowsTheErrorAndTheText()
    {
        struct Przypadek
        {
            const char* nazwa;
            QByteArray tresc;
        };
        const QList<Przypadek> przypadki{
            {"niedomkniety.xml", "<Faktura><P_2>FV1</Faktura>"},
            {"pusty.xml", ""},
            {"smieci.xml", QByteArray("\x00\xff\xfe<<<", 6)},
        };
        XmlView widok;
        for (const auto& p : przypadki) {
            const QString plik = m_folder + QString::fromLatin1(p.nazwa);
            zapisz(plik, p.tresc);
            widok.nawiguj(XmlView::kPrefiksAdresu + plik);
            QVERIFY2(widok.pokazujeBladSkladni(), p.nazwa);
            QVERIFY2(!widok.bladSkladni().isEmpty(), p.nazwa);
            QCOMPARE(widok.liczbaElementow(), 0);
        }
        widok.nawiguj(XmlView::kPrefiksAdresu + m_folder + QStringLiteral("niedomkniety.xml"));
        QCOMPARE(widok.surowyTekst(), QStringLiteral("<Faktura><P_2>FV1</Faktura>"));
        // a folder is no file
        widok.nawiguj(XmlView::kPrefiksAdresu + m_folder);
        QVERIFY(widok.pokazujeBrakPliku());
    }

    void ctrlFSearchSelectsMatchingItems()
    {
        XmlView widok;
        widok.resize(600, 400);
        widok.nawiguj(XmlView::kPrefiksAdresu + przyklad());
        widok.show();
        widok.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&widok));
        widok.drzewo()->setFocus();

        QTest::keyClick(widok.drzewo(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(widok.szukanieWidoczne());
        QTRY_VERIFY(widok.poleSzukania()->hasFocus());
        QTest::keyClicks(widok.poleSzukania(), QStringLiteral("fv2026"));
        QTreeWidgetItem* biezacy = widok.drzewo()->currentItem();
        QVERIFY(biezacy);
        QCOMPARE(biezacy->text(0), QStringLiteral("P_2"));
        QVERIFY(biezacy->isSelected());

        // an attribute value, then the next match of the same text, wrapping round
        widok.poleSzukania()->setText(QStringLiteral("FA (3)"));
        QVERIFY(widok.szukajNastepny());
        QCOMPARE(widok.drzewo()->currentItem()->text(0), QStringLiteral("kodSystemowy"));
        widok.poleSzukania()->setText(QStringLiteral("Adres"));
        QVERIFY(widok.szukajNastepny());
        QTreeWidgetItem* pierwszy = widok.drzewo()->currentItem();
        QTest::keyClick(widok.poleSzukania(), Qt::Key_Return);
        QVERIFY(widok.drzewo()->currentItem() != pierwszy);
        QVERIFY(widok.drzewo()->currentItem()->text(0).contains(QStringLiteral("Adres"), Qt::CaseInsensitive));
        QVERIFY(widok.szukajPoprzedni());
        QCOMPARE(widok.drzewo()->currentItem(), pierwszy);

        widok.poleSzukania()->setText(QStringLiteral("nie ma tego"));
        QVERIFY(!widok.szukajNastepny());
        QTest::keyClick(widok.poleSzukania(), Qt::Key_Escape);
        QVERIFY(!widok.szukanieWidoczne());
    }
};

QTEST_MAIN(TestXmlView)
#include "tst_XmlView.moc"
