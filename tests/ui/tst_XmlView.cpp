/*
 * Drives a real XmlView against an official example invoice and small files written to a temporary
 * folder, and checks what the user would see. Nearly every test builds its own view, navigates it
 * to an address and then reads the result back through the model, the tree or the view's state
 * queries. A load ends in one of three outcomes, each checked here: a filled tree, a syntax error
 * with the raw text, or the not-found page. The static helpers find rows by name, so the tests do
 * not depend on row numbers inside the example.
 */
#include "TestSupport.h"

#include "ui/documents/XmlTreeModel.h"
#include "ui/documents/XmlView.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

using namespace kovrel;

// Qt Test runs the slots in the order they are declared, and they share the files under m_folder,
// so a later test can reuse what an earlier one wrote.
class TestXmlView : public QObject
{
    Q_OBJECT

private:
    // Deletes the folder and everything the tests wrote there when the test object is destroyed.
    QTemporaryDir m_tmp;
    // Ends with a slash, so file names are appended to it directly; empty until initTestCase has
    // run.
    QString m_folder; // with blanks and Polish letters

    static QString przyklad() { return test::ksefDir() + QStringLiteral("/examples/FA3/FA_3_Przyklad_01.xml"); }

    // QVERIFY returns only from this helper: a failed write marks the running test as failed, but
    // its remaining lines still execute.
    static void zapisz(const QString& sciezka, const QByteArray& tresc) { QVERIFY(test::writeFile(sciezka, tresc)); }

    // The first row, in document order, whose name column is the given text.
    static QModelIndex wiersz(const XmlView& widok, const QString& nazwa, const QModelIndex& rodzic = {})
    {
        // Depth-first: each row is compared before its children, and its children before its next
        // sibling. The match is exact and case-sensitive, and an invalid index means no such row.
        const QAbstractItemModel* m = widok.model();
        for (int i = 0; i < m->rowCount(rodzic); ++i) {
            const QModelIndex w = m->index(i, 0, rodzic);
            if (w.data().toString() == nazwa)
                return w;
            if (const QModelIndex glebiej = wiersz(widok, nazwa, w); glebiej.isValid())
                return glebiej;
        }
        return {};
    }
    // The value is in column 1, the name in column 0. An invalid index gives an empty string, so a
    // row that was not found fails the comparison instead of crashing.
    static QString wartosc(const QModelIndex& w) { return w.siblingAtColumn(1).data().toString(); }
    // A cell without a foreground brush reads as black, the colour of a default QBrush, so two
    // such cells count as the same colour.
    static QRgb kolor(const QModelIndex& w, int kolumna)
    {
        return w.siblingAtColumn(kolumna).data(Qt::ForegroundRole).value<QBrush>().color().rgb();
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
        const QModelIndex korzen = widok.korzen();
        QVERIFY(korzen.isValid());
        QCOMPARE(korzen.data().toString(), QStringLiteral("Faktura"));
        QVERIFY(widok.drzewo()->isExpanded(korzen));
        QVERIFY(widok.liczbaElementow() > 50);

        const QModelIndex p2 = wiersz(widok, QStringLiteral("P_2"));
        QVERIFY(p2.isValid());
        QCOMPARE(wartosc(p2), QStringLiteral("FV2026/02/150"));
        QVERIFY(widok.drzewo()->isExpanded(p2.parent()));
        // attributes, namespace declarations included, are rows of their element, in their own colours
        const QModelIndex kod = wiersz(widok, QStringLiteral("KodFormularza"));
        QVERIFY(kod.isValid());
        QCOMPARE(wartosc(kod), QStringLiteral("FA"));
        const QModelIndex atrybut = wiersz(widok, QStringLiteral("kodSystemowy"));
        QVERIFY(atrybut.isValid());
        QCOMPARE(atrybut.parent(), kod);
        QCOMPARE(wartosc(atrybut), QStringLiteral("FA (3)"));
        QVERIFY(wiersz(widok, QStringLiteral("xmlns:etd")).isValid());
        // A set drops duplicates, so a size of four proves that element name, element value,
        // attribute name and attribute value all differ in colour.
        const QSet<QRgb> kolory{kolor(kod, 0), kolor(atrybut, 0), kolor(atrybut, 1), kolor(kod, 1)};
        QCOMPARE(kolory.size(), 4);
    }

    void keepsMixedContentInOrder()
    {
        const QString plik = m_folder + QStringLiteral("mieszany.xml");
        zapisz(plik, "<?xml version=\"1.0\"?><!-- przed --><a x=\"1\">przed<b>w środku</b>\n  po <!-- uwaga --></a>");
        XmlView widok;
        widok.nawiguj(XmlView::kPrefiksAdresu + plik);
        const QModelIndex a = widok.korzen();
        QVERIFY(a.isValid());
        // Only a and b count as elements; the attribute, the text runs and the comments have rows
        // but are not counted.
        QCOMPARE(widok.liczbaElementow(), 2);
        QStringList dzieci;
        for (int i = 0; i < widok.model()->rowCount(a); ++i) {
            const QModelIndex d = widok.model()->index(i, 0, a);
            dzieci << d.data().toString() + QLatin1Char('=') + wartosc(d);
        }
        // Attributes come first, then the content in document order. Text rows have an empty name,
        // and surrounding white space is trimmed: "\n  po " becomes "po".
        QCOMPARE(dzieci, QStringList({QStringLiteral("x=1"), QStringLiteral("=przed"), QStringLiteral("b=w środku"),
                                      QStringLiteral("=po"), QStringLiteral("<!--=uwaga")}));
        // the comment before the root is a row of its own
        QCOMPARE(widok.model()->rowCount(), 2);
        QCOMPARE(widok.model()->index(0, 1).data().toString(), QStringLiteral("przed"));
    }

    void modelKeepsTheItemModelRules()
    {
        XmlView widok;
        // Attached before the first load, so that it watches each change of content: a large tree,
        // then the small file left by keepsMixedContentInOrder, then no file at all.
        QAbstractItemModelTester tester(widok.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        widok.nawiguj(XmlView::kPrefiksAdresu + przyklad());
        widok.nawiguj(XmlView::kPrefiksAdresu + m_folder + QStringLiteral("mieszany.xml"));
        widok.nawiguj(XmlView::kPrefiksAdresu + m_folder + QStringLiteral("nie ma.xml"));
    }

    void missingFileShowsTheNotFoundPage()
    {
        XmlView widok;
        // A good file is loaded first, so that rows left over from it would show up in the counts
        // below.
        widok.nawiguj(XmlView::kPrefiksAdresu + przyklad());
        const QString brak = m_folder + QStringLiteral("nie ma mnie.xml");
        widok.nawiguj(XmlView::kPrefiksAdresu + brak);
        QVERIFY(widok.pokazujeBrakPliku());
        QCOMPARE(widok.liczbaElementow(), 0);
        QCOMPARE(widok.model()->rowCount(), 0);
        const auto etykiety = widok.findChildren<QLabel*>();
        QStringList teksty;
        // The view is never shown, so isVisible() would be false for every label; isVisibleTo()
        // tells which ones would appear if it were.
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
        // Only the scheme and its two slashes go; backslashes, blanks and Polish letters stay as
        // they are.
        QTest::newRow("windows path") << QStringLiteral("file://C:\\Holmo\\FA_VAT\\a b ą.xml")
                                      << QStringLiteral("C:\\Holmo\\FA_VAT\\a b ą.xml");
        // The third slash is dropped before a drive letter but kept in the next row, where it is
        // the root of a Unix path.
        QTest::newRow("three slashes, drive")
            << QStringLiteral("file:///C:/Holmo/x.xml") << QStringLiteral("C:/Holmo/x.xml");
        QTest::newRow("unix path, not decoded")
            << QStringLiteral("file:///tmp/a%20b.xml") << QStringLiteral("/tmp/a%20b.xml");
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
        // QFile::copy carries the permissions over, so a read-only example would give a copy that
        // cannot be rewritten below.
        QFile::setPermissions(plik, QFile::ReadOwner | QFile::WriteOwner);
        XmlView widok;
        const QString adres = XmlView::kPrefiksAdresu + plik;
        widok.nawiguj(adres);
        QCOMPARE(wartosc(wiersz(widok, QStringLiteral("P_2"))), QStringLiteral("FV2026/02/150"));

        QFile f(plik);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QByteArray tresc = f.readAll();
        f.close();
        tresc.replace("FV2026/02/150", "FV-ZMIENIONA/7");
        zapisz(plik, tresc);
        // The address is the same as before, so a view that skipped a repeated address or kept the
        // old content would still show FV2026/02/150.
        widok.nawiguj(adres);
        QCOMPARE(wartosc(wiersz(widok, QStringLiteral("P_2"))), QStringLiteral("FV-ZMIENIONA/7"));

        QVERIFY(QFile::remove(plik));
        widok.nawiguj(adres);
        QVERIFY(widok.pokazujeBrakPliku());
    }

    void malformedFileShowsTheErrorAndTheText()
    {
        struct Case
        {
            const char* nazwa;
            QByteArray tresc;
        };
        // An empty file exists, so it counts as a syntax error and not as a missing file. The
        // explicit length of 6 is needed because the last sample starts with a zero byte, at which
        // a plain C string would end.
        const QList<Case> przypadki{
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
        // The loop ended on another file, so the unclosed one is loaded again before its raw text
        // is compared.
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
        // Keyboard focus is only given inside an active window, so the focus check below depends
        // on this wait.
        QVERIFY(QTest::qWaitForWindowActive(&widok));
        widok.drzewo()->setFocus();

        QTest::keyClick(widok.drzewo(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(widok.szukanieWidoczne());
        QTRY_VERIFY(widok.poleSzukania()->hasFocus());
        // Typing alone moves the selection, without Return, and case is ignored: "fv2026" finds
        // the value FV2026/02/150 in the row P_2.
        QTest::keyClicks(widok.poleSzukania(), QStringLiteral("fv2026"));
        const QModelIndex biezacy = widok.drzewo()->currentIndex();
        QVERIFY(biezacy.isValid());
        QCOMPARE(biezacy.data().toString(), QStringLiteral("P_2"));
        QVERIFY(widok.drzewo()->selectionModel()->isSelected(biezacy));

        // an attribute value, then the next match of the same text, wrapping round
        widok.poleSzukania()->setText(QStringLiteral("FA (3)"));
        QVERIFY(widok.szukajNastepny());
        QCOMPARE(widok.drzewo()->currentIndex().data().toString(), QStringLiteral("kodSystemowy"));
        widok.poleSzukania()->setText(QStringLiteral("Adres"));
        QVERIFY(widok.szukajNastepny());
        // Which row matches first is left open; what counts is that Return moves on to another
        // match and szukajPoprzedni() comes back to this one.
        const QModelIndex pierwszy = widok.drzewo()->currentIndex();
        QTest::keyClick(widok.poleSzukania(), Qt::Key_Return);
        QVERIFY(widok.drzewo()->currentIndex() != pierwszy);
        QVERIFY(
            widok.drzewo()->currentIndex().data().toString().contains(QStringLiteral("Adres"), Qt::CaseInsensitive));
        QVERIFY(widok.szukajPoprzedni());
        QCOMPARE(widok.drzewo()->currentIndex(), pierwszy);
        // a row hidden in a closed branch is opened to be shown
        widok.drzewo()->collapseAll();
        widok.poleSzukania()->setText(QStringLiteral("FV2026"));
        QVERIFY(widok.szukajNastepny());
        QVERIFY(widok.drzewo()->isExpanded(widok.drzewo()->currentIndex().parent()));

        // Without a match the search returns false.
        widok.poleSzukania()->setText(QStringLiteral("nie ma tego"));
        QVERIFY(!widok.szukajNastepny());
        QTest::keyClick(widok.poleSzukania(), Qt::Key_Escape);
        QVERIFY(!widok.szukanieWidoczne());
    }
};

// Creates the QApplication that widgets need before running the slots. The moc file is included
// below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestXmlView)
#include "tst_XmlView.moc"
