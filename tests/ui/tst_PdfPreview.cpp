/*
 * Checks the PDF preview dialog and its page view against documents made on the spot. Before the
 * tests, two A4 files of two pages each are written into a temporary folder: one with equal page
 * widths, one whose second page is landscape. The tests load them into fresh dialogs and look at
 * the window's size and state, search hits, outline, saving, page images and printing. Expected
 * values come from how the files were drawn: the searched texts stand only on the last page, so a
 * hit has to lead there.
 */
#include "ScriptedPrompter.h"
#include "ui/documents/PdfPageView.h"
#include "ui/documents/PdfPreviewDialog.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovrel;

namespace {
QString S(const char* t)
{
    return QString::fromUtf8(t);
}
} // namespace

class TestPdfPreview : public QObject
{
    Q_OBJECT

private:
    // Files written by the tests land here and are deleted with the folder when the test object
    // goes, so tests sharing it need distinct file names.
    QTemporaryDir m_tmp;
    QString m_jednolity; // two A4 portrait pages
    QString m_mieszany;  // an A4 portrait page, then an A4 landscape page

    // Its digits occur nowhere else in the drawn pages, so a search for 4711 has one hit, with
    // index 0.
    static inline const QString kSzukany = QStringLiteral("Zamowienie 4711");
    static inline const QString kNaDole = QStringLiteral("Podsumowanie 0815"); // at the foot of the last page

    // Draws a numbered line of text on each page; the orientation of every page is given.
    // A one-page PDF with an outline of one entry, written by hand (QPdfWriter writes no outline).
    static bool zrobPdfZeSpisem(const QString& sciezka)
    {
        // The position in this list is the object number: entry i is written as object i + 1, and
        // references such as "4 0 R" rely on that. Reordering entries breaks the links between
        // them.
        const QList<QByteArray> obiekty = {
            "<< /Type /Catalog /Pages 2 0 R /Outlines 4 0 R /PageMode /UseOutlines >>",
            "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
            "<< /Type /Outlines /First 5 0 R /Last 5 0 R /Count 1 >>",
            "<< /Title (Pozycje faktury) /Parent 4 0 R /Dest [3 0 R /XYZ 0 842 0] >>",
        };
        QByteArray pdf = "%PDF-1.4\n";
        QList<qsizetype> polozenia;
        for (qsizetype i = 0; i < obiekty.size(); ++i) {
            // Taken before the object is appended, because the cross-reference table needs the
            // byte where "1 0 obj" begins. The header with its line break is 9 bytes, so the first
            // offset is 9.
            polozenia << pdf.size();
            pdf += QByteArray::number(i + 1) + " 0 obj\n" + obiekty[i] + "\nendobj\n";
        }
        const qsizetype xref = pdf.size();
        // The count is one more than the objects, 6 for these five, since the table starts with
        // the free entry for object 0.
        pdf += "xref\n0 " + QByteArray::number(obiekty.size() + 1) + "\n0000000000 65535 f \n";
        // Each entry has to be exactly 20 bytes: ten digits, a space, five digits, a space, the
        // letter, a space and the line break. Offset 9 becomes 0000000009.
        for (qsizetype p : polozenia)
            pdf += QByteArray::number(p).rightJustified(10, '0') + " 00000 n \n";
        pdf += "trailer\n<< /Size " + QByteArray::number(obiekty.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(xref) + "\n%%EOF\n";
        QFile f(sciezka);
        return f.open(QIODevice::WriteOnly) && f.write(pdf) == pdf.size();
    }

    // Writes one page per entry of the list, which must not be empty because the first entry sets
    // up the first page. The last page also gets the two texts the searches look for.
    static bool zrobPdf(const QString& sciezka, const QList<QPageLayout::Orientation>& strony)
    {
        QPdfWriter pisarz(sciezka);
        // Set before the painter starts, so that the first page already has this layout.
        pisarz.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), strony.front(), QMarginsF()));
        QPainter malarz(&pisarz);
        if (!malarz.isActive())
            return false;
        for (qsizetype i = 0; i < strony.size(); ++i) {
            if (i > 0) {
                // A new orientation applies from the next page on, so it has to come before
                // newPage().
                pisarz.setPageOrientation(strony[i]);
                pisarz.newPage();
            }
            QFont czcionka = malarz.font();
            czcionka.setPointSize(14);
            malarz.setFont(czcionka);
            // Coordinates are in the writer's units, 1200 to the inch by default: 200 is 12 points
            // from the edge, and the 400 high box is 24 points, enough for the 14 point font.
            malarz.drawText(QRect(200, 200, 4000, 400), Qt::AlignLeft, QStringLiteral("Strona %1").arg(i + 1));
            if (i == strony.size() - 1) {
                malarz.drawText(QRect(200, 800, 4000, 400), Qt::AlignLeft, kSzukany);
                // The height is that of the current page, so the text stays 900 units, or 54
                // points, above the bottom edge in either orientation.
                malarz.drawText(QRect(2000, pisarz.height() - 900, 4000, 400), Qt::AlignLeft, kNaDole);
            }
        }
        return malarz.end();
    }

private Q_SLOTS:
    // Runs before the data functions, which copy these paths into their rows. The Polish letters
    // and spaces in the names take non-ASCII paths through loading, saving and printing as well.
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_jednolity = m_tmp.filePath(QStringLiteral("jednolity ą.pdf"));
        m_mieszany = m_tmp.filePath(QStringLiteral("mieszany ę.pdf"));
        QVERIFY(zrobPdf(m_jednolity, {QPageLayout::Portrait, QPageLayout::Portrait}));
        QVERIFY(zrobPdf(m_mieszany, {QPageLayout::Portrait, QPageLayout::Landscape}));
    }

    void windowModeFollowsPageWidths_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<bool>("jednolity");
        QTest::newRow("same widths") << m_jednolity << true;
        QTest::newRow("portrait then landscape") << m_mieszany << false;
    }

    void windowModeFollowsPageWidths()
    {
        QFETCH(QString, plik);
        QFETCH(bool, jednolity);
        QPdfDocument dokument;
        QCOMPARE(dokument.load(plik), QPdfDocument::Error::None);
        QCOMPARE(dokument.pageCount(), 2);
        QCOMPARE(PdfPreviewDialog::trybOkna(dokument), jednolity ? PdfPreviewDialog::WindowMode::Zmaksymalizowane
                                                                 : PdfPreviewDialog::WindowMode::SzerokoscStrony);

        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(plik, QStringLiteral("faktura: X")));
        QCOMPARE(okno.dokument()->pageCount(), 2);
        QCOMPARE(okno.przyciskSkaliWidoczny(), jednolity);
        QCOMPARE(bool(okno.windowState() & Qt::WindowMaximized), jednolity);
        if (!jednolity)
            QCOMPARE(okno.widok()->zoomMode(), QPdfView::ZoomMode::FitToWidth);
        // Sized by itself, whether or not a window manager honours the maximised state: a whole page wide (or the
        // screen, if narrower) and most of the screen's height.
        const QRect ekran = okno.screen()->availableGeometry();
        // Converts points to pixels: an A4 page of 595 points at 96 dpi is about 793 pixels wide.
        // The first page is portrait in both files, so both rows expect the same width.
        const int strona = qRound(dokument.pagePointSize(0).width() * okno.logicalDpiX() / 72.0);
        // On a screen 800 pixels wide the bound is min(793, 760) = 760; on a wide one it is the
        // whole 793.
        QVERIFY2(okno.width() >= std::min(strona, ekran.width() - 40), qPrintable(QString::number(okno.width())));
        QVERIFY(okno.width() <= ekran.width());
        QVERIFY2(okno.height() >= ekran.height() * 8 / 10, qPrintable(QString::number(okno.height())));
        QVERIFY(ekran.contains(okno.frameGeometry()));

        // shown non-modally, the maximised state holds and the pages can be walked through
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.isMaximized(), jednolity);
        // Page numbers count from zero, so this is the second page.
        okno.idzDoStrony(1);
        QCOMPARE(okno.widok()->pageNavigator()->currentPage(), 1);
        okno.close();
    }

    void captionQuotesTheTitle()
    {
        QCOMPARE(PdfPreviewDialog::tytulOkna(QStringLiteral("faktura: X")), QStringLiteral("Podgląd \"faktura: X\""));
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(m_jednolity, QStringLiteral("UPO faktury K-1")));
        QCOMPARE(okno.windowTitle(), QStringLiteral("Podgląd \"UPO faktury K-1\""));
    }

    void unreadableFileIsRefused()
    {
        const QString zepsuty = m_tmp.filePath(QStringLiteral("zepsuty.pdf"));
        QFile f(zepsuty);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!DOCTYPE html><html>nie PDF</html>");
        // Closed before loading, so that the bytes are on the disk and not still in the file's
        // buffer.
        f.close();
        PdfPreviewDialog okno;
        QVERIFY(!okno.wczytaj(zepsuty, QStringLiteral("x")));
        QVERIFY(!okno.wczytaj(m_tmp.filePath(QStringLiteral("brak.pdf")), QStringLiteral("x")));
    }

    void searchFindsDrawnText()
    {
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(m_mieszany, QStringLiteral("x")));
        okno.szukaj(QStringLiteral("4711"));
        // Results come in after szukaj() returns, so the count is polled.
        QTRY_VERIFY(okno.liczbaWynikow() > 0);
        QCOMPARE(okno.biezacyWynik(), 0);
        // the only occurrence is on the second page, where the view goes
        QCOMPARE(okno.widok()->pageNavigator()->currentPage(), 1);
        okno.szukaj(QStringLiteral("nie ma takiego tekstu"));
        // The count may be zero before the search has done anything, so polling for zero would
        // prove nothing. The wait gives a wrong late hit time to appear.
        QTest::qWait(50);
        QCOMPARE(okno.liczbaWynikow(), 0);
    }

    // "Znajdź" marks the hit where the page shows its text, and brings it into sight: at the top of the second page
    // in the window's own zoom, at the foot of the last page when zoomed in, and in page-width mode.
    void searchMarksTheHitOnThePage_data()
    {
        QTest::addColumn<QString>("plik");
        QTest::addColumn<QString>("tekst");
        QTest::addColumn<double>("skala"); // 0: page width
        QTest::newRow("second page") << m_jednolity << S("4711") << 1.0;
        // At this zoom and 96 dpi the page is about 1587 by 2245 pixels in a 900 by 700 window, so
        // going to the page is not enough: the view has to scroll down to the hit.
        QTest::newRow("foot of the page, zoomed in") << m_jednolity << S("0815") << 2.0;
        QTest::newRow("page width, landscape page") << m_mieszany << S("4711") << 0.0;
    }

    void searchMarksTheHitOnThePage()
    {
        QFETCH(QString, plik);
        QFETCH(QString, tekst);
        QFETCH(double, skala);
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(plik, QStringLiteral("x")));
        okno.resize(900, 700);
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        PdfPageView* widok = okno.widok();
        if (skala > 0) {
            // The zoom factor has an effect only in Custom mode.
            widok->setZoomMode(QPdfView::ZoomMode::Custom);
            widok->setZoomFactor(skala);
        } else {
            widok->setZoomMode(QPdfView::ZoomMode::FitToWidth);
        }
        okno.szukaj(tekst);
        QTRY_VERIFY(okno.liczbaWynikow() > 0);
        QCOMPARE(widok->biezacyWynik(), 0);
        QCOMPARE(widok->pageNavigator()->currentPage(), okno.dokument()->pageCount() - 1);
        // These rectangles are in viewport coordinates, which lets them be compared with the
        // viewport's rectangle and with the grabbed image.
        const QList<QRectF> obszary = widok->obszaryBiezacegoWyniku();
        QVERIFY(!obszary.isEmpty());
        QRectF razem;
        for (const QRectF& r : obszary)
            razem = razem.united(r);
        // Rounds outwards to whole pixels, so no edge of the mark is cut off.
        const QRect hit = razem.toAlignedRect();
        QVERIFY2(
            widok->viewport()->rect().contains(hit),
            qPrintable(QStringLiteral("%1,%2 %3x%4").arg(hit.x()).arg(hit.y()).arg(hit.width()).arg(hit.height())));

        // The text is drawn inside the mark (the page's own rendering, so the mark is where the text is), the mark's
        // colour is there and nowhere far from it.
        auto policz = [](const QImage& obraz, const QRect& r, auto&& warunek) {
            int n = 0;
            // Clipping keeps pixelColor() inside the image; a rectangle wholly outside counts as
            // 0.
            const QRect w = r.intersected(obraz.rect());
            for (int y = w.top(); y <= w.bottom(); ++y)
                for (int x = w.left(); x <= w.right(); ++x)
                    n += warunek(obraz.pixelColor(x, y)) ? 1 : 0;
            return n;
        };
        // Tells text from its mark: black gives 0, while an orange such as 255, 165, 0 gives 170
        // and does not count as dark.
        auto ciemny = [](const QColor& c) { return qGray(c.rgb()) < 150; };
        // White fails on blue, pure yellow on green and black on red.
        auto pomaranczowy = [](const QColor& c) {
            return c.red() > 200 && c.green() > 100 && c.green() < 230 && c.blue() < 120;
        };
        QImage obraz;
        // The page is rendered in the background, so every try grabs the viewport anew. Scaling to
        // the viewport's size undoes a high-DPI screen's larger image, so its pixels match the
        // coordinates of the hit.
        QTRY_VERIFY((obraz = widok->viewport()->grab().toImage().scaled(widok->viewport()->size()),
                     policz(obraz, hit, ciemny) > 20));
        // The letters cover part of the mark, so a quarter is enough: over 500 pixels for a hit of
        // 100 by 20.
        QVERIFY(policz(obraz, hit, pomaranczowy) > hit.width() * hit.height() / 4);
        QCOMPARE(policz(obraz, hit.translated(0, 3 * hit.height()), pomaranczowy), 0);

        // Another search leaves nothing marked.
        okno.szukaj(QStringLiteral("nie ma takiego tekstu"));
        QTest::qWait(50);
        QVERIFY(widok->obszaryBiezacegoWyniku().isEmpty());
        obraz = widok->viewport()->grab().toImage().scaled(widok->viewport()->size());
        QCOMPARE(policz(obraz, obraz.rect(), pomaranczowy), 0);
    }

    // "Spis treści" only for a document that has an outline; the generated invoices have none.
    void outlineOnlyWhenTheDocumentHasOne()
    {
        const QString zeSpisem = m_tmp.filePath(QStringLiteral("ze spisem.pdf"));
        QVERIFY(zrobPdfZeSpisem(zeSpisem));
        PdfPreviewDialog okno;
        auto* spis = okno.findChild<QAction*>(QStringLiteral("akcjaSpis"));
        QVERIFY(spis);
        QVERIFY(okno.wczytaj(zeSpisem, QStringLiteral("x")));
        QVERIFY(spis->isEnabled());
        // Switched on so that the next load, into the same dialog, has a state to reset.
        spis->setChecked(true);
        QVERIFY(okno.wczytaj(m_jednolity, QStringLiteral("x")));
        QVERIFY(!spis->isEnabled());
        QVERIFY(!spis->isChecked());
        QCOMPARE(spis->toolTip(), QStringLiteral("Dokument nie ma spisu treści"));
        auto* panel = okno.findChild<QWidget*>(QStringLiteral("spisTresci"));
        QVERIFY(panel);
        // The dialog is not shown here, so isVisible() would be false whatever the panel's state.
        QVERIFY(panel->isHidden());
    }

    void saveAndExportGoThroughTheSeam()
    {
        ScriptedPrompter prompter;
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(m_jednolity, QStringLiteral("x")));

        const QString kopia = m_tmp.filePath(QStringLiteral("kopia ś.pdf"));
        // No file name has been set, which the prompter answers as a cancelled choice.
        QVERIFY(!okno.zapiszJako()); // cancelled: nothing written
        prompter.setNextFile(kopia);
        QVERIFY(okno.zapiszJako());
        QFile a(m_jednolity), b(kopia);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());

        prompter.setNextFile(m_tmp.filePath(QStringLiteral("strona.png")));
        QVERIFY(okno.eksportuj());
        // The one chosen name, strona.png, turns into a numbered file for each page.
        for (const char* nazwa : {"strona_1.png", "strona_2.png"}) {
            QImage obraz(m_tmp.filePath(QString::fromLatin1(nazwa)));
            QVERIFY2(!obraz.isNull(), nazwa);
            QVERIFY(obraz.height() > obraz.width());
        }
        const auto zapisy = prompter.wywolania(QStringLiteral("wybierzPlikDoZapisu"));
        // The cancelled save, the completed save and the export each asked once.
        QCOMPARE(zapisy.size(), 3);
        QCOMPARE(zapisy[0].tresc, m_jednolity);
        QVERIFY(prompter.wywolania(QStringLiteral("komunikat")).isEmpty());
    }

    void printsEveryPage()
    {
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(m_mieszany, QStringLiteral("x")));
        QPrinter drukarka(QPrinter::HighResolution);
        // Printing to a PDF needs no real printer, and the result can be loaded and counted.
        drukarka.setOutputFormat(QPrinter::PdfFormat);
        const QString wydruk = m_tmp.filePath(QStringLiteral("wydruk.pdf"));
        drukarka.setOutputFileName(wydruk);
        QVERIFY(okno.drukuj(drukarka));
        QPdfDocument wynik;
        QCOMPARE(wynik.load(wydruk), QPdfDocument::Error::None);
        QCOMPARE(wynik.pageCount(), 2);
    }
};

QTEST_MAIN(TestPdfPreview)
#include "tst_PdfPreview.moc"
