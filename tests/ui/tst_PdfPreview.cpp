/*
 * Checks the PDF preview dialog end to end against small PDFs drawn on the spot, so no sample
 * files are needed. The two documents are written once before the test slots run, and the slots
 * afterwards only read them through their shared paths. Each slot builds its own dialog, loads a
 * file and then looks at window state, search results, saved files or printed output, so no dialog
 * state carries over from one slot to another.
 */
#include "ScriptedPrompter.h"
#include "ui/documents/PdfPreviewDialog.h"

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfPageNavigator>
#include <QPdfView>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QtTest>

using namespace kovrel;

class TestPdfPreview : public QObject
{
    Q_OBJECT

private:
    // Holds the generated inputs as well as the saved, exported and printed files; its destructor
    // removes them all.
    QTemporaryDir m_tmp;
    QString m_jednolity; // two A4 portrait pages
    QString m_mieszany;  // an A4 portrait page, then an A4 landscape page

    // Drawn on the last page only, which lets the search test tell a real jump from a view that
    // stayed on the first page.
    static inline const QString kSzukany = QStringLiteral("Zamowienie 4711");

    // Draws a numbered line of text on each page; the orientation of every page is given.
    static bool zrobPdf(const QString& sciezka, const QList<QPageLayout::Orientation>& strony)
    {
        QPdfWriter pisarz(sciezka);
        // Page one takes its orientation from here, because the painter opens that page as it
        // starts. The list must not be empty, since front() is read unchecked.
        pisarz.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), strony.front(), QMarginsF()));
        QPainter malarz(&pisarz);
        if (!malarz.isActive())
            return false;
        for (qsizetype i = 0; i < strony.size(); ++i) {
            if (i > 0) {
                // The orientation applies to the next page started, so it has to be set before
                // newPage(). For {Portrait, Landscape} the second pass sets Landscape and then
                // opens page two.
                pisarz.setPageOrientation(strony[i]);
                pisarz.newPage();
            }
            QFont czcionka = malarz.font();
            czcionka.setPointSize(14);
            malarz.setFont(czcionka);
            // Coordinates are device units: at QPdfWriter's default 1200 dpi, 200 is a sixth of an
            // inch and 4000 about 3.3 inches, which fits both orientations.
            malarz.drawText(QRect(200, 200, 4000, 400), Qt::AlignLeft, QStringLiteral("Strona %1").arg(i + 1));
            if (i == strony.size() - 1)
                malarz.drawText(QRect(200, 800, 4000, 400), Qt::AlignLeft, kSzukany);
        }
        // Ending the painter completes the file, so its result decides whether the PDF can be
        // used.
        return malarz.end();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        // The Polish letters in both names make every load go through a non-ASCII path.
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
        // A4 is about 595 points wide in portrait and 842 in landscape, so these two pages differ
        // in width.
        QTest::newRow("portrait then landscape") << m_mieszany << false;
    }

    void windowModeFollowsPageWidths()
    {
        QFETCH(QString, plik);
        QFETCH(bool, jednolity);
        QPdfDocument dokument;
        QCOMPARE(dokument.load(plik), QPdfDocument::Error::None);
        QCOMPARE(dokument.pageCount(), 2);
        // The mode is first computed from the bare document, then the dialog below must act on the
        // same choice.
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
        // PDF sizes are in points, 72 to the inch: a 595-point page at 96 dpi gives 793 pixels.
        const int strona = qRound(dokument.pagePointSize(0).width() * okno.logicalDpiX() / 72.0);
        // The 40 pixels leave room for window borders on a narrow screen: with 800 available, the
        // bound is min(793, 760) = 760.
        QVERIFY2(okno.width() >= std::min(strona, ekran.width() - 40), qPrintable(QString::number(okno.width())));
        QVERIFY(okno.width() <= ekran.width());
        QVERIFY2(okno.height() >= ekran.height() * 8 / 10, qPrintable(QString::number(okno.height())));
        QVERIFY(ekran.contains(okno.frameGeometry()));

        // shown non-modally, the maximised state holds and the pages can be walked through
        okno.show();
        QVERIFY(QTest::qWaitForWindowExposed(&okno));
        QCOMPARE(okno.isMaximized(), jednolity);
        // Pages count from zero, so 1 is the second and last page.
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
        // The name ends in .pdf but the content is HTML, so refusal has to come from the content;
        // the last check covers a path with no file.
        f.write("<!DOCTYPE html><html>nie PDF</html>");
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
        // Results arrive through the event loop, so the count is polled instead of read once.
        QTRY_VERIFY(okno.liczbaWynikow() > 0);
        QCOMPARE(okno.biezacyWynik(), 0);
        // the only occurrence is on the second page, where the view goes
        QCOMPARE(okno.widok()->pageNavigator()->currentPage(), 1);
        okno.szukaj(QStringLiteral("nie ma takiego tekstu"));
        // Zero hits give no event to wait for; the pause lets late results arrive, and the hits of
        // the previous search must be gone too.
        QTest::qWait(50);
        QCOMPARE(okno.liczbaWynikow(), 0);
    }

    void saveAndExportGoThroughTheSeam()
    {
        // Declared before the dialog, so it is destroyed after it.
        ScriptedPrompter prompter;
        PdfPreviewDialog okno;
        QVERIFY(okno.wczytaj(m_jednolity, QStringLiteral("x")));

        const QString kopia = m_tmp.filePath(QStringLiteral("kopia ś.pdf"));
        QVERIFY(!okno.zapiszJako()); // cancelled: nothing written
        prompter.setNextFile(kopia);
        QVERIFY(okno.zapiszJako());
        QFile a(m_jednolity), b(kopia);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(b.readAll(), a.readAll());

        prompter.setNextFile(m_tmp.filePath(QStringLiteral("strona.png")));
        QVERIFY(okno.eksportuj());
        // Export turns the one chosen name into a file per page, putting the page number before
        // the extension: strona.png gives strona_1.png and strona_2.png.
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
        // Printing into a PDF needs no real printer and lets the result be loaded again to count
        // its pages.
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
