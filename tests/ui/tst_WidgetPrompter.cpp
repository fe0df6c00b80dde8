#include "controls/DateDialog.h"
#include "controls/DateEdit.h"
#include "controls/MonthGrid.h"
#include "hostlink/BatchProgress.h"
#include "hostlink/WaitObserver.h"
#include "ui/BusyWaitObserver.h"
#include "ui/WidgetPrompter.h"
#include "ui/documents/PdfPreviewDialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

using namespace kovrel;

namespace {

// Waits for the next modal window to appear and hands it over (the box under test is then closed by the handler,
// so nothing ever blocks). The timer lives as long as the returned object.
class WindowHandler
{
public:
    // Polling starts here, so the object must exist before the call that opens the window, and
    // must stay alive until that call returns. The timer is a member, so no tick can reach a
    // destroyed handler.
    explicit WindowHandler(std::function<void(QWidget*)> obsluga) : m_obsluga(std::move(obsluga))
    {
        m_zegar.setInterval(10);
        QObject::connect(&m_zegar, &QTimer::timeout, [this] {
            QWidget* okno = QApplication::activeModalWidget();
            // There is no modal window between the start of the test and the opening of the box,
            // and one not yet visible is left for a later tick.
            if (!okno || !okno->isVisible())
                return;
            if (!m_obsluzono) {
                // The flag is set before the handler runs, because a handler may itself process
                // events; a tick arriving then must not handle the same window twice.
                m_obsluzono = true;
                m_obsluzone = okno;
                m_odObsluzenia.start();
                ++wywolania;
                m_obsluga(okno);
                return;
            }
            // The handler did not close its window: close it, so that the test fails instead of hanging.
            if (okno == m_obsluzone && m_odObsluzenia.elapsed() > 10000) {
                // reject() ends the exec() of a dialog with the rejected result. Only the window
                // that was handled is closed this way, 10 seconds after it was handed over.
                if (auto* dialog = qobject_cast<QDialog*>(okno))
                    dialog->reject();
                else
                    okno->close();
            }
        });
        m_zegar.start();
    }
    // Either 0 or 1, as a handler serves one window in its life: 1 proves that a box appeared, 0
    // that none was seen.
    int wywolania = 0;

private:
    std::function<void(QWidget*)> m_obsluga;
    QTimer m_zegar;
    bool m_obsluzono = false;
    // Becomes null when the window is deleted, so a later window is not mistaken for the one
    // already handled.
    QPointer<QWidget> m_obsluzone;
    QElapsedTimer m_odObsluzenia;
};

// Runs the step once the condition holds (looked at every 10 ms, for at most ten seconds), from a timer of its own,
// so that a step that opens a modal window of its own does not keep the next step from running.
void gdy(QObject* kontekst, std::function<bool()> warunek, std::function<void()> krok, int proby = 1000)
{
    QTimer::singleShot(10, kontekst, [=] {
        if (warunek())
            krok();
        else if (proby > 0)
            gdy(kontekst, warunek, krok, proby - 1);
    });
}

} // namespace

class TestWidgetPrompter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;

private Q_SLOTS:
    // Qt Test runs this before the other tests and skips them all if it fails, so they can rely on
    // the folder.
    void initTestCase() { QVERIFY(m_tmp.isValid()); }

    void messageHasOneOkButtonNoIconAndNewLines()
    {
        WidgetPrompter prompter;
        QString tytul, tekst;
        int przyciski = -1;
        QMessageBox::Icon ikona = QMessageBox::Warning;
        WindowHandler obsluga([&](QWidget* okno) {
            auto* box = qobject_cast<QMessageBox*>(okno);
            QVERIFY(box);
            tytul = box->windowTitle();
            tekst = box->text();
            przyciski = int(box->buttons().size());
            ikona = box->icon();
            box->button(QMessageBox::Ok)->click();
        });
        prompter.komunikat(QStringLiteral("UWAGA!\rBrak generatora faktur pdf.\r\nNależy uzupełnić braki."),
                           QStringLiteral("OSTRZEŻENIE"));
        QCOMPARE(obsluga.wywolania, 1);
        QCOMPARE(tytul, QStringLiteral("OSTRZEŻENIE"));
        QCOMPARE(tekst, QStringLiteral("UWAGA!\nBrak generatora faktur pdf.\nNależy uzupełnić braki."));
        QCOMPARE(przyciski, 1);
        QCOMPARE(ikona, QMessageBox::NoIcon);
    }

    // A question answers the pressed button; closed without one (Esc, the window's close button) it answers "no
    // button", whatever buttons it has, so that no caller takes a dismissal for "No" (or "Cancel") and goes on.
    void questionAnswersTheButtonIdentifier_data()
    {
        QTest::addColumn<int>("zestaw");
        QTest::addColumn<int>("klikniety"); // a QMessageBox::StandardButton, 0 for the Escape key, -1 for closing
        QTest::addColumn<int>("domyslny");
        QTest::addColumn<int>("odpowiedz");
        QTest::addColumn<int>("liczbaPrzyciskow");
        QTest::newRow("yes") << int(ButtonSet::TakNie) << int(QMessageBox::Yes) << 0 << 6 << 2;
        QTest::newRow("no") << int(ButtonSet::TakNie) << int(QMessageBox::No) << 0 << 7 << 2;
        QTest::newRow("escape is no answer") << int(ButtonSet::TakNie) << 0 << 0 << 0 << 2;
        QTest::newRow("close button is no answer") << int(ButtonSet::TakNie) << -1 << 0 << 0 << 2;
        QTest::newRow("escape with yes as default") << int(ButtonSet::TakNie) << 0 << 6 << 0 << 2;
        QTest::newRow("enter presses the default yes") << int(ButtonSet::TakNie) << -2 << 6 << 6 << 2;
        QTest::newRow("enter presses the default no") << int(ButtonSet::TakNie) << -2 << 7 << 7 << 2;
        QTest::newRow("ok") << int(ButtonSet::OkAnuluj) << int(QMessageBox::Ok) << 0 << 1 << 2;
        QTest::newRow("cancel") << int(ButtonSet::OkAnuluj) << int(QMessageBox::Cancel) << 0 << 2 << 2;
        QTest::newRow("ok/cancel escape") << int(ButtonSet::OkAnuluj) << 0 << 0 << 0 << 2;
        QTest::newRow("yes/no/cancel escape") << int(ButtonSet::TakNieAnuluj) << 0 << 0 << 0 << 3;
        QTest::newRow("yes/no/cancel closed") << int(ButtonSet::TakNieAnuluj) << -1 << 0 << 0 << 3;
    }

    void questionAnswersTheButtonIdentifier()
    {
        QFETCH(int, zestaw);
        QFETCH(int, klikniety);
        QFETCH(int, domyslny);
        QFETCH(int, odpowiedz);
        QFETCH(int, liczbaPrzyciskow);
        WidgetPrompter prompter;
        QString tytul, tekst;
        int przyciski = 0;
        WindowHandler obsluga([&](QWidget* okno) {
            auto* box = qobject_cast<QMessageBox*>(okno);
            QVERIFY(box);
            tytul = box->windowTitle();
            tekst = box->text();
            // The unseen button that stands for "no answer" is not one the user meets.
            for (QAbstractButton* b : box->buttons())
                przyciski += b->isVisibleTo(box) ? 1 : 0;
            if (klikniety > 0)
                box->button(QMessageBox::StandardButton(klikniety))->click();
            else if (klikniety == 0)
                QTest::keyClick(box, Qt::Key_Escape);
            else if (klikniety == -1)
                box->close();
            else
                QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(prompter.pytanie(QStringLiteral("Czy odrzucić fakturę?\rTej operacji nie można cofnąć."),
                                  QStringLiteral("PYTANIE"), ButtonSet(zestaw), domyslny),
                 odpowiedz);
        QCOMPARE(tytul, QStringLiteral("PYTANIE"));
        QCOMPARE(tekst, QStringLiteral("Czy odrzucić fakturę?\nTej operacji nie można cofnąć."));
        QCOMPARE(przyciski, liczbaPrzyciskow);
    }

    // The error box speaks for the program: it carries the main window's title, also over a dialog of that window;
    // without a window, the application's name.
    void errorBoxCarriesTheMainWindowsTitle()
    {
        QGuiApplication::setApplicationDisplayName(QStringLiteral("kovrel"));
        WidgetPrompter prompter;
        QStringList tytuly;
        QString tekst;
        QMessageBox::Icon ikona = QMessageBox::NoIcon;
        auto zapisz = [&](QWidget* okno) {
            auto* box = qobject_cast<QMessageBox*>(okno);
            QVERIFY(box);
            tytuly << box->windowTitle();
            tekst = box->text();
            ikona = box->icon();
            box->button(QMessageBox::Ok)->click();
        };
        {
            WindowHandler obsluga(zapisz);
            prompter.blad(QStringLiteral("Nie można otworzyć bazy."));
        }
        QWidget glowne;
        glowne.setWindowTitle(QStringLiteral("Kovrel - komunikator KSeF"));
        glowne.show();
        glowne.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&glowne));
        {
            WindowHandler obsluga(zapisz);
            prompter.blad(QStringLiteral("Nie można otworzyć bazy."));
        }
        QDialog dialog(&glowne);
        dialog.setWindowTitle(QStringLiteral("Certyfikaty"));
        QTimer::singleShot(0, &dialog, [&] {
            WindowHandler obsluga(zapisz);
            prompter.blad(QStringLiteral("Nie można otworzyć bazy."));
            dialog.reject();
        });
        dialog.exec();
        QCOMPARE(tytuly, (QStringList{QStringLiteral("kovrel"), QStringLiteral("Kovrel - komunikator KSeF"),
                                      QStringLiteral("Kovrel - komunikator KSeF")}));
        QCOMPARE(tekst, QStringLiteral("Nie można otworzyć bazy."));
        QCOMPARE(ikona, QMessageBox::Critical);
    }

    void topMostWindowsAreLoweredWhileABoxIsShown()
    {
        QWidget naWierzchu(nullptr, Qt::WindowStaysOnTopHint);
        naWierzchu.setGeometry(50, 60, 300, 200);
        naWierzchu.show();
        QVERIFY(QTest::qWaitForWindowExposed(&naWierzchu));
        const QRect polozenie = naWierzchu.geometry();
        bool flagaPodczas = true;
        WindowHandler obsluga([&](QWidget* okno) {
            flagaPodczas = naWierzchu.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            qobject_cast<QMessageBox*>(okno)->button(QMessageBox::Ok)->click();
        });
        WidgetPrompter().komunikat(QStringLiteral("x"), QStringLiteral("OSTRZEŻENIE"));
        QVERIFY(!flagaPodczas);
        QVERIFY(naWierzchu.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(naWierzchu.isVisible());
        QCOMPARE(naWierzchu.geometry(), polozenie);
    }

    // A box over a modal dialog that stays on top (the date dialog's "Pomoc") leaves that dialog running: the user
    // picks a day after reading the help, and afterwards the window behind takes input again.
    void boxOverAModalDialogLeavesItRunning()
    {
        QWidget okno;
        auto* uklad = new QHBoxLayout(&okno);
        auto* edycja = new DateEdit(QStringLiteral("Data "), &okno);
        auto* przycisk = new QPushButton(QStringLiteral("Pobierz"), &okno);
        uklad->addWidget(edycja);
        uklad->addWidget(przycisk);
        int klikniecia = 0;
        connect(przycisk, &QPushButton::clicked, &okno, [&] { ++klikniecia; });
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        edycja->setDate(spakujDate(15, 3, 2024));

        WidgetPrompter widgetowy;
        Prompter* poprzedni = ustawPrompter(&widgetowy);
        DateEdit::przywrocKalendarz();
        QPointer<DateDialog> dialog;
        bool pomocNadDialogiem = false;
        bool dialogPoPomocy = false;
        auto jestDialog = [] { return qobject_cast<DateDialog*>(QApplication::activeModalWidget()) != nullptr; };
        auto jestPomoc = [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            return box && box->isVisible();
        };
        gdy(this, jestDialog, [&] {
            dialog = qobject_cast<DateDialog*>(QApplication::activeModalWidget());
            gdy(this, jestPomoc, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                // Over the dialog, which keeps its place on top, and on top with it.
                pomocNadDialogiem = box->windowTitle() == QStringLiteral("Pomoc") && dialog && dialog->isVisible() &&
                                    dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                                    box->windowFlags().testFlag(Qt::WindowStaysOnTopHint) &&
                                    box->parentWidget() == dialog;
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            });
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("pomoc")), Qt::LeftButton);
            // Back from the help: the same dialog, still waiting for a day.
            gdy(
                this, [] { return true; },
                [&] {
                    dialogPoPomocy = dialog && dialog->isVisible() && QApplication::activeModalWidget() == dialog;
                    if (!dialog)
                        return;
                    QTest::mouseClick(dialog->kalendarz(), Qt::LeftButton, {},
                                      dialog->kalendarz()->prostokatDnia(22).center());
                    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("wpis")), Qt::LeftButton);
                });
        });
        QTest::mouseClick(edycja, Qt::RightButton, {}, QPoint(5, 5));
        ustawPrompter(poprzedni);
        DateEdit::ustawHakKalendarza({});

        QVERIFY(pomocNadDialogiem);
        QVERIFY(dialogPoPomocy);
        QCOMPARE(edycja->text(), QStringLiteral("22/03/2024"));
        QVERIFY(!QApplication::activeModalWidget());
        QTest::mouseClick(przycisk, Qt::LeftButton);
        QCOMPARE(klikniecia, 1);
    }

    void filePickerAnswersTheChosenFile()
    {
        // Names and patterns alternate between the bars. Each pair becomes one Qt filter, the
        // semicolon between patterns becomes a blank, and the filters are joined with two
        // semicolons. Text without a bar stays as it is.
        QCOMPARE(WidgetPrompter::filtrQt(QStringLiteral("Pliki XML|*.xml|Wszystkie pliki|*.xml;*.upo")),
                 QStringLiteral("Pliki XML (*.xml);;Wszystkie pliki (*.xml *.upo)"));
        QCOMPARE(WidgetPrompter::filtrQt(QStringLiteral("Pliki PDF (*.pdf)")), QStringLiteral("Pliki PDF (*.pdf)"));

        const QString plik = m_tmp.filePath(QStringLiteral("wybrany ą.xml"));
        QFile f(plik);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        WidgetPrompter prompter;
        QString tytul;
        WindowHandler obsluga([&](QWidget* okno) {
            auto* dialog = qobject_cast<QFileDialog*>(okno);
            QVERIFY(dialog);
            tytul = dialog->windowTitle();
            // Type the name as a user would (the dialog's own list is filled in the background, so selecting in
            // it depends on timing), then OK, which checks that the file exists.
            auto* nazwa = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QVERIFY(nazwa);
            // Only the bare name is typed, so getting the full path back also proves that the
            // dialog was opened in the folder it was given.
            nazwa->setText(QFileInfo(plik).fileName());
            // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so
            // the file dialog's own version with its checks still runs.
            static_cast<QDialog*>(dialog)->accept();
        });
        QCOMPARE(prompter.wybierzPlik(QStringLiteral("Wybierz plik"), m_tmp.path(), QStringLiteral("Pliki XML|*.xml")),
                 plik);
        QCOMPARE(tytul, QStringLiteral("Wybierz plik"));

        // The first handler has already served its one window, so the second dialog needs a
        // handler of its own. Cancelling must give an empty path.
        WindowHandler anuluj([](QWidget* okno) { qobject_cast<QDialog*>(okno)->reject(); });
        QVERIFY(prompter.wybierzPlikDoZapisu(QStringLiteral("Zapisz"), plik, QString()).isEmpty());
    }

    void pdfPreviewIsModalAndRefusesBadFiles()
    {
        const QString pdf = m_tmp.filePath(QStringLiteral("faktura.pdf"));
        {
            // The inner block matters: the painter is destroyed first and the writer after it,
            // which completes the file before the prompter opens it.
            QPdfWriter pisarz(pdf);
            QPainter malarz(&pisarz);
            malarz.drawText(QPoint(300, 300), QStringLiteral("Faktura"));
        }
        WidgetPrompter prompter;
        QString tytul;
        WindowHandler obsluga([&](QWidget* okno) {
            auto* dialog = qobject_cast<PdfPreviewDialog*>(okno);
            QVERIFY(dialog);
            tytul = dialog->windowTitle();
            dialog->reject();
        });
        QVERIFY(prompter.pokazPdf(pdf, QStringLiteral("faktura: 123")));
        QCOMPARE(tytul, QStringLiteral("Podgląd \"faktura: 123\""));

        const QString zly = m_tmp.filePath(QStringLiteral("zly.pdf"));
        QFile f(zly);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<!DOCTYPE html>");
        f.close();
        // No window should open here. If one does, this handler closes it so that the call
        // returns, and the count of 0 below then fails.
        WindowHandler nieOczekiwana([](QWidget* okno) { qobject_cast<QDialog*>(okno)->reject(); });
        QVERIFY(!prompter.pokazPdf(zly, QStringLiteral("x")));
        QCOMPARE(nieOczekiwana.wywolania, 0);
    }

    // The wait observer belongs with the dialogs: both are the UI's side of the core's seams.
    void busyObserverNestsAndRestores()
    {
        QWidget okno;
        okno.resize(400, 300);
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        // The cursor must be free at the start, or the checks that it is restored would prove
        // nothing.
        QVERIFY(!QApplication::overrideCursor());

        BusyWaitObserver obserwator;
        // An empty text is allowed and gives the general notice compared below.
        obserwator.rozpoczeto(QString());
        QVERIFY(QApplication::overrideCursor());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        QVERIFY(obserwator.wskaznik());
        QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Trwa wykonywanie operacji…"));

        obserwator.rozpoczeto(QStringLiteral("Generowanie pliku PDF"));
        QCOMPARE(obserwator.glebokosc(), 2);
        // A zero timer fires only when events are processed, so this proves that czekam() lets the
        // event loop run.
        bool timerWykonany = false;
        QTimer::singleShot(0, &okno, [&] { timerWykonany = true; });
        obserwator.czekam();
        QVERIFY(timerWykonany);
        // Depth falls from 2 to 1, so cursor and notice stay; the second end brings it to 0 and
        // removes both.
        obserwator.zakonczono();
        QVERIFY(QApplication::overrideCursor());
        QVERIFY(obserwator.wskaznik());
        obserwator.zakonczono();
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!obserwator.wskaznik());
        obserwator.zakonczono(); // one end too many changes nothing
        QCOMPARE(obserwator.glebokosc(), 0);
        QVERIFY(!QApplication::overrideCursor());
    }

    // Within a batch the notice says which item the wait belongs to, and stops saying so after the batch.
    void busyObserverShowsTheBatchItem()
    {
        QWidget okno;
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));
        BusyWaitObserver obserwator;
        ustawObserwatoraOczekiwania(&obserwator);
        {
            // Without a text of its own the batch only supplies the numbers: the wait's text
            // "Wysyłanie faktury" becomes "Wysyłanie faktury 1 z 3…" after the first nastepny(),
            // and the next call changes the notice already shown.
            BatchProgress partia(3);
            partia.nastepny();
            obserwator.rozpoczeto(QStringLiteral("Wysyłanie faktury"));
            QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury 1 z 3…"));
            partia.nastepny();
            QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury 2 z 3…"));
        }
        QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury"));
        obserwator.zakonczono();
        // The observer is a local variable, so it has to be unregistered before it is destroyed.
        ustawObserwatoraOczekiwania(nullptr);
    }

    // A batch keeps one notice that says which item is in work; what the user clicks meanwhile is dropped, not
    // played back once the batch has ended.
    void busyObserverShowsBatchAndDropsInput()
    {
        QWidget okno;
        okno.resize(400, 300);
        auto* przycisk = new QPushButton(QStringLiteral("Akcja"), &okno);
        int klikniecia = 0;
        connect(przycisk, &QPushButton::clicked, &okno, [&] { ++klikniecia; });
        okno.show();
        okno.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&okno));

        BusyWaitObserver obserwator;
        ustawObserwatoraOczekiwania(&obserwator);
        {
            // A batch with a text shows its notice at once, without a number until the first
            // nastepny().
            BatchProgress partia(QStringLiteral("Wysyłanie faktury"), 3);
            QVERIFY(obserwator.wskaznik());
            QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury"));
            partia.nastepny();
            QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury 1 z 3…"));
            partia.nastepny();
            // The wait of one host run goes on under the batch's text.
            obserwator.rozpoczeto(QStringLiteral("Trwa wykonywanie operacji KSeF…"));
            QCOMPARE(obserwator.wskaznik()->text(), QStringLiteral("Wysyłanie faktury 2 z 3…"));
            // The click is put off with a timer so that it happens inside czekam(), while the
            // batch is still running.
            QTimer::singleShot(0, przycisk, [&] { QTest::mouseClick(przycisk, Qt::LeftButton); });
            obserwator.czekam();
            obserwator.zakonczono();
            QCOMPARE(klikniecia, 0);
            QVERIFY(obserwator.wskaznik());
        }
        QVERIFY(!obserwator.wskaznik());
        QVERIFY(!QApplication::overrideCursor());
        // A click that had only been held back would be delivered here, after the batch.
        QCoreApplication::processEvents();
        QCOMPARE(klikniecia, 0);
        // An ordinary click now counts, which shows that the earlier 0 was not due to a button
        // that does not work.
        QTest::mouseClick(przycisk, Qt::LeftButton);
        QCOMPARE(klikniecia, 1);
        {
            BatchProgress pusta(QStringLiteral("Pobieranie UPO"), 0); // nothing to do, nothing shown
            QVERIFY(!obserwator.wskaznik());
        }
        ustawObserwatoraOczekiwania(nullptr);
    }
};

QTEST_MAIN(TestWidgetPrompter)
#include "tst_WidgetPrompter.moc"
