/*
 * Drives a DateEdit with simulated keys, mouse clicks and setter calls, and checks the text,
 * caret, stored date, focus and messages that result. Before each data row a fresh window is built
 * with the edit, its caption and a plain QLineEdit that gives focus somewhere to go. A scripted
 * prompter records messages instead of a person answering them, and a fixed clock makes "today" 6
 * April 2026. Most tests follow one path: configure the edit, give it focus, change the text, try
 * to leave, then look at who has the focus and what was reported. The calendar hook and the clock
 * are process-wide settings, so setup and teardown both put them back, in a fixed order.
 */
#include "controls/CalendarDays.h"
#include "controls/DateEdit.h"

#include "ScriptedPrompter.h"
#include "app/Clock.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace kovrel;

namespace {

// Title expected on the error messages checked here: bad dates, broken bounds and rejected
// characters.
const QString kBlad = QStringLiteral("BŁĄD");
// Compared exactly, so the carriage return and the trailing space are part of the expected text.
const QString kTylkoCyfry = QStringLiteral("UWAGA\rJest to pole wprowadzania daty można wprowadzać tylko cyfry ");

// Builds the complaint about a text that is no date. The text is quoted as it stands in the edit,
// placeholders included: 12/__/2024 gives "12/__/2024." with the full stop inside the quotes.
QString nieprawidlowa(const QString& tekst)
{
    return QStringLiteral("UWAGA!!!\rNieprawidłowa data \"") + tekst + QStringLiteral(".\"");
}

// Long form of a date, counted from year 0. A month takes 32 numbers and a year 416, which is 13 *
// 32, so a larger number is a later date. For 20/02/2017 it gives 2017 * 416 + 2 * 32 + 20 =
// 839156. The 16-bit form has the same layout with 1900 taken off the year: 839156 - 1900 * 416 =
// 48756.
qint32 dluga(int d, int m, int r)
{
    return r * 416 + m * 32 + d;
}

// Rows use it to say "no special colour". kolory() tests isValid() and puts the palette's text
// colour in its place, since that colour is not known when the rows are built.
const QColor kNormalny; // invalid: the font's colour

} // namespace

// QtTest runs each private slot as a test, once for each row of the slot with the same name plus
// _data. init() and cleanup() run around every row, so no row sees the text, stored date or
// messages of another.
class TstDateEdit : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void etykieta();
    void sprawdzanieTekstu_data();
    void sprawdzanieTekstu();
    void formyPakowane_data();
    void formyPakowane();
    void formyDlugieIDataCzas();
    void granice_data();
    void granice();
    void niezmienionyTekstOpuszczaBezGranic();
    void dwieBledneEdycjeNieZapetlajaFokusu();
    void czytanieOddajeFokus_data();
    void czytanieOddajeFokus();
    void klawisze_data();
    void klawisze();
    void klawiszDelete_data();
    void klawiszDelete();
    void kartkowanie_data();
    void kartkowanie();
    void odrzuconyZnak_data();
    void odrzuconyZnak();
    void enter_data();
    void enter();
    void maski_data();
    void maski();
    void zdjecieMaski_data();
    void zdjecieMaski();
    void mysz_data();
    void mysz();
    void kolory_data();
    void kolory();
    void dzienTygodniaZgodnyZKalendarzem();
    void onChange();
    void kalendarz_data();
    void kalendarz();
    void kalendarzBezWyboru();
    void malowanie();

private:
    // QVERIFY inside a helper returns only from the helper. The failure is recorded, but the
    // calling test carries on with its next line.
    void wejdz();
    void wyjdzTabem();
    // Messages recorded since init(), oldest first. The list grows through a test, so later checks
    // in the same test expect running totals, not the count since the last step.
    QList<ScriptedPrompter::Call> komunikaty() const { return m_prompter->wywolania(QStringLiteral("komunikat")); }
    void nacisnij(const QList<int>& klawisze);

    // The three owners are declared so that even default destruction, which goes in reverse order,
    // would drop the window before the clock and the prompter. cleanup() does it explicitly in
    // that same order.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<FixedClock> m_zegar;
    std::unique_ptr<QWidget> m_okno;
    // Owned by m_okno as a child widget, like m_inny below. Both pointers are stale once the
    // window is reset, until the next init() fills them again.
    DateEdit* m_edit = nullptr;
    QLineEdit* m_inny = nullptr;
};

// The clock is installed before the edit is built, so the edit never works with the real date. The
// window must be active before any test starts, because keyboard focus, which nearly all tests
// depend on, is only granted inside an active window.
void TstDateEdit::init()
{
    // The edit alone: the date dialog is tested with the edit in tst_DateDialog.
    DateEdit::ustawHakKalendarza({});
    // Created before the window, so that messages can be recorded for as long as the edit exists.
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_zegar = std::make_unique<FixedClock>(QDate(2026, 4, 6));
    ustawZegar(m_zegar.get());
    m_okno = std::make_unique<QWidget>();
    auto* uklad = new QHBoxLayout(m_okno.get());
    // The trailing space belongs to the caption; etykieta() compares it exactly.
    m_edit = new DateEdit(QStringLiteral("Pobranie od dnia "), m_okno.get());
    m_inny = new QLineEdit(m_okno.get());
    uklad->addWidget(m_edit->etykieta());
    uklad->addWidget(m_edit);
    uklad->addWidget(m_inny);
    m_okno->show();
    m_okno->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_okno.get()));
}

// Teardown runs against the order of init(), so that nothing still alive refers to something
// already freed.
void TstDateEdit::cleanup()
{
    // Events still queued, such as a delayed focus change, are delivered while the widgets, the
    // clock and the prompter still exist.
    QCoreApplication::processEvents();
    // Some hooks capture local variables of a test by reference. Those locals are gone by now, so
    // the hook must not stay installed for the next row.
    DateEdit::ustawHakKalendarza({});
    m_okno.reset();
    // The global clock pointer is cleared before the clock object is deleted; the other order
    // would leave it dangling for a moment.
    ustawZegar(nullptr);
    m_zegar.reset();
    m_prompter.reset();
}

// Gives the edit the focus for a reason other than Tab or a mouse click, so that neither kind of
// arrival can influence the result. Tests that set text or caret do so afterwards, which keeps
// anything done on focus-in from overwriting their setup.
void TstDateEdit::wejdz()
{
    m_edit->setFocus(Qt::OtherFocusReason);
    QVERIFY(m_edit->hasFocus());
}

// Tries to leave the edit towards the next control. Work that the key press only queued is
// delivered before returning, so callers can check focus and messages at once.
void TstDateEdit::wyjdzTabem()
{
    QTest::keyClick(m_edit, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// Sends the keys one at a time, each pressed and released, to the edit itself and not to whichever
// widget has the focus.
void TstDateEdit::nacisnij(const QList<int>& klawisze)
{
    for (int k : klawisze)
        QTest::keyClick(m_edit, static_cast<Qt::Key>(k));
}

// The edit supplies its own caption label: the label's buddy is the edit, and the accessible name
// follows the caption text when it changes.
void TstDateEdit::etykieta()
{
    QLabel* l = m_edit->etykieta();
    QVERIFY(l);
    QCOMPARE(l->text(), QStringLiteral("Pobranie od dnia "));
    QCOMPARE(l->buddy(), m_edit);
    QCOMPARE(m_edit->accessibleName(), QStringLiteral("Pobranie od dnia "));
    m_edit->ustawEtykiete(QStringLiteral("- do dnia"));
    QCOMPARE(l->text(), QStringLiteral("- do dnia"));
    QCOMPARE(m_edit->accessibleName(), QStringLiteral("- do dnia"));
    QCOMPARE(m_edit->text(), QStringLiteral("__/__/____"));
    QCOMPARE(m_edit->maxLength(), 10);

    // The caption goes away with its edit.
    QPointer<QLabel> straz(l);
    // The window deletes only the children it still has, so removing the edit early does not lead
    // to a second deletion in cleanup(). m_edit is stale from here on and must not be used again
    // in this test.
    delete m_edit;
    QVERIFY(straz.isNull());
}

// For each text the rows give the 16-bit date, the long date and whether the edit may be left. The
// last column is needed because zero is ambiguous: both an empty edit and a bad date read as 0,
// but only the bad date keeps the focus.
void TstDateEdit::sprawdzanieTekstu_data()
{
    // Values must have exactly the type of their column or QtTest rejects the row at run time.
    // This is why zeros for the 16-bit column are written quint16(0), while a plain 0 suits the
    // qint32 column.
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("wordLong");
    QTest::addColumn<quint16>("data");
    QTest::addColumn<qint32>("dataL");
    QTest::addColumn<bool>("poprawny");

    QTest::newRow("29 Feb of a leap year")
        << "29/02/2024" << false << spakujDate(29, 2, 2024) << dluga(29, 2, 2024) << true;
    QTest::newRow("29 Feb of a common year") << "29/02/2023" << false << quint16(0) << 0 << false;
    QTest::newRow("31 April") << "31/04/2024" << false << quint16(0) << 0 << false;
    QTest::newRow("last day accepted") << "31/12/2049" << false << spakujDate(31, 12, 2049) << dluga(31, 12, 2049)
                                       << true;
    // The limit is a rule, not an overflow: 01/01/2050 would pack to 150 * 416 + 33 = 62433, which
    // still fits in 16 bits, and yet it is refused.
    QTest::newRow("first day after the range") << "01/01/2050" << false << quint16(0) << 0 << false;
    // With wordLong on, dates outside 1900 to 2049 are accepted, but only the long form carries
    // them: 2050 * 416 + 33 = 852833. The 16-bit date remains 0.
    QTest::newRow("after the range, long") << "01/01/2050" << true << quint16(0) << dluga(1, 1, 2050) << true;
    QTest::newRow("before the range") << "31/12/1899" << false << quint16(0) << 0 << false;
    QTest::newRow("before the range, long") << "31/12/1899" << true << quint16(0) << dluga(31, 12, 1899) << true;
    QTest::newRow("first day accepted") << "01/01/1900" << false << spakujDate(1, 1, 1900) << dluga(1, 1, 1900) << true;
    // 2100 is no leap year in the Gregorian calendar, but the edit counts every fourth year as
    // one, so the 29th is accepted here.
    QTest::newRow("four-year rule, long") << "29/02/2100" << true << quint16(0) << dluga(29, 2, 2100) << true;
    QTest::newRow("missing month") << "12/__/2024" << false << quint16(0) << 0 << false;
    QTest::newRow("day 0") << "00/01/2024" << false << quint16(0) << 0 << false;
    QTest::newRow("month 13") << "15/13/2024" << false << quint16(0) << 0 << false;
    QTest::newRow("letter in the day") << "1a/01/2024" << false << quint16(0) << 0 << false;
    QTest::newRow("blank in the year") << "01/01/20 4" << false << quint16(0) << 0 << false;
    QTest::newRow("empty") << "__/__/____" << false << quint16(0) << 0 << true;
    // Spaces count as unfilled positions only when the whole date is blank; a single blank inside
    // the year, as in the row above, makes the text invalid.
    QTest::newRow("empty of spaces") << "  /  /    " << false << quint16(0) << 0 << true;
}

// Reads the text in both forms first, then tries to leave. Reading must stay silent even for a bad
// date; only the attempt to leave may produce the message.
void TstDateEdit::sprawdzanieTekstu()
{
    QFETCH(QString, tekst);
    QFETCH(bool, wordLong);
    QFETCH(quint16, data);
    QFETCH(qint32, dataL);
    QFETCH(bool, poprawny);

    m_edit->setWordLong(wordLong);
    // Without dtLong, dateL() answers 0 whatever the text says, and the long column could not be
    // checked.
    m_edit->setDateMod(DateEdit::dtLong);
    wejdz();
    m_edit->setText(tekst);
    QCOMPARE(m_edit->date(), data);
    QCOMPARE(m_edit->dateL(), dataL);
    QVERIFY(komunikaty().isEmpty());

    // A place in the middle of the text, so that a caret left alone can be told from one reset to
    // the start or the end.
    m_edit->setCursorPosition(4);
    wyjdzTabem();
    if (poprawny) {
        QVERIFY(m_inny->hasFocus());
        QVERIFY(komunikaty().isEmpty());
    } else {
        QVERIFY(m_edit->hasFocus());
        QCOMPARE(m_edit->cursorPosition(), 4); // the caret stays where it was
        QCOMPARE(komunikaty().size(), 1);
        QCOMPARE(komunikaty().at(0).tytul, kBlad);
        QCOMPARE(komunikaty().at(0).tresc, nieprawidlowa(tekst));
    }
}

// Fixed numbers, not calls to spakujDate, pin the packed layout itself: 13/12/2026 is 126 * 416 +
// 12 * 32 + 13 = 52813. Such numbers may be stored elsewhere as plain integers, so a changed
// layout has to fail here.
void TstDateEdit::formyPakowane_data()
{
    QTest::addColumn<quint16>("wartosc");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<bool>("czytelna");

    QTest::newRow("20 Feb 2017") << quint16(48756) << "20/02/2017" << true;
    QTest::newRow("13 Dec 2026") << quint16(52813) << "13/12/2026" << true;
    QTest::newRow("1 Jan 1900") << quint16(33) << "01/01/1900" << true;
    // 120 * 416 has month 0 and day 0 of 2020, and is the same number as 119 * 416 + 12 * 32 + 32,
    // day 32 of December 2019. It is displayed that way but does not read back as a date.
    QTest::newRow("year-end pseudo-date") << quint16(120 * 416) << "32/12/2019" << false;
    QTest::newRow("no date") << quint16(0) << "__/__/____" << true;
}

// Checks that the static conversion, the displayed text, the entry text and the stored number all
// agree after setDate().
void TstDateEdit::formyPakowane()
{
    QFETCH(quint16, wartosc);
    QFETCH(QString, tekst);
    QFETCH(bool, czytelna);

    QCOMPARE(DateEdit::tekstDaty(wartosc), tekst);
    m_edit->setDate(1); // something else first, so that setting the value is never a no-op
    m_edit->setDate(wartosc);
    QCOMPARE(m_edit->text(), tekst);
    QCOMPARE(m_edit->tekstWejscia(), tekst);
    QCOMPARE(m_edit->zapamietanaData(), wartosc);
    // The pseudo-date keeps its stored number, but its text 32/12/2019 is no valid date, so only
    // the other rows are read back.
    if (czytelna)
        QCOMPARE(m_edit->date(), wartosc);
}

// Goes through the other ways to set and read the date and checks that they meet in the same text.
// dateL() depends on the date mode, while setDateL() works in either mode.
void TstDateEdit::formyDlugieIDataCzas()
{
    m_edit->setDateL(dluga(20, 2, 2017));
    QCOMPARE(m_edit->text(), QStringLiteral("20/02/2017"));
    QCOMPARE(m_edit->zapamietanaData(), quint16(48756));
    QCOMPARE(m_edit->dateL(), 0); // the control serves the 16-bit form
    m_edit->setDateMod(DateEdit::dtLong);
    QCOMPARE(m_edit->dateL(), dluga(20, 2, 2017));
    // The long counterpart of the year-end pseudo-date: 2020 * 416 equals 2019 * 416 + 12 * 32 +
    // 32, so it too is displayed as day 32 of December.
    m_edit->setDateL(2020 * 416);
    QCOMPARE(m_edit->text(), QStringLiteral("32/12/2019"));
    m_edit->setDateL(0);
    QCOMPARE(m_edit->text(), QStringLiteral("__/__/____"));

    m_edit->setDateDT(QDate(2024, 2, 29));
    QCOMPARE(m_edit->text(), QStringLiteral("29/02/2024"));
    QCOMPARE(m_edit->dateDT(), QDate(2024, 2, 29));
    QCOMPARE(m_edit->date(), spakujDate(29, 2, 2024));
    // An invalid QDate stands for "no date" in both directions: it empties the edit, and an empty
    // edit gives it back.
    m_edit->setDateDT(QDate());
    QCOMPARE(m_edit->text(), QStringLiteral("__/__/____"));
    QVERIFY(!m_edit->dateDT().isValid());

    // Setting the stored date again changes nothing, even over typed text.
    m_edit->setDate(48756);
    // setText() changes only what is displayed. The stored date stays 48756, so the setDate()
    // below finds nothing to change and leaves the typed text alone.
    m_edit->setText(QStringLiteral("01/01/2020"));
    m_edit->setDate(48756);
    QCOMPARE(m_edit->text(), QStringLiteral("01/01/2020"));
    QCOMPARE(m_edit->tekstWejscia(), QStringLiteral("20/02/2017"));
}

// A bound counts only when the matching permission is off: canEarlier false puts min in force,
// canLater false puts max in force. An empty skarga means the text is accepted and the focus may
// move on.
void TstDateEdit::granice_data()
{
    QTest::addColumn<bool>("canEarlier");
    QTest::addColumn<bool>("canLater");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("max");
    QTest::addColumn<bool>("dlugie");
    QTest::addColumn<QString>("wpis");
    QTest::addColumn<QString>("skarga");

    // The wording depends on which bounds are in force, not on which one was broken. With both in
    // force, 05/01/2024 and 21/01/2024 give this same message.
    const QString przedzial =
        QStringLiteral("UWAGA!!!\rWprowadzana data musi się mieścić w przedziale od 10/01/2024 do 20/01/2024.");
    const QString zaWczesnie =
        QStringLiteral("UWAGA!!!\rWprowadzana data nie może być wcześniejsza niż \"10/01/2024\".");
    const QString zaPozno = QStringLiteral("UWAGA!!!\rWprowadzana data nie może być późniejsza niż \"20/01/2024\".");

    QTest::newRow("below the lower bound") << false << true << "10/01/2024"
                                           << "" << false << "05/01/2024" << zaWczesnie;
    QTest::newRow("on the lower bound") << false << true << "10/01/2024"
                                        << "" << false << "10/01/2024"
                                        << "";
    QTest::newRow("lower bound not in force") << true << true << "10/01/2024"
                                              << "" << false << "05/01/2024"
                                              << "";
    // An empty edit counts as earlier than the lower bound and is refused, whereas under an upper
    // bound alone it passes.
    QTest::newRow("empty below the lower bound") << false << true << "10/01/2024"
                                                 << "" << false << "__/__/____" << zaWczesnie;
    QTest::newRow("lower bound, long form") << false << true << "10/01/2024"
                                            << "" << true << "05/01/2024" << zaWczesnie;
    QTest::newRow("above the upper bound") << true << false << ""
                                           << "20/01/2024" << false << "21/01/2024" << zaPozno;
    // 01/01/2025 comes before 20/01/2024 when compared as text or by day first. This row fails if
    // the comparison stops putting the year first.
    QTest::newRow("upper bound of another year") << true << false << ""
                                                 << "20/01/2024" << false << "01/01/2025" << zaPozno;
    QTest::newRow("empty under an upper bound") << true << false << ""
                                                << "20/01/2024" << false << "__/__/____"
                                                << "";
    QTest::newRow("above both") << false << false << "10/01/2024"
                                << "20/01/2024" << false << "21/01/2024" << przedzial;
    QTest::newRow("below both") << false << false << "10/01/2024"
                                << "20/01/2024" << false << "05/01/2024" << przedzial;
    QTest::newRow("between both") << false << false << "10/01/2024"
                                  << "20/01/2024" << false << "15/01/2024"
                                  << "";
    QTest::newRow("both, long form") << false << false << "10/01/2024"
                                     << "20/01/2024" << true << "21/01/2024" << przedzial;
}

// Sets the bounds in the 16-bit or the long form, then types a date over a valid one and tries to
// leave. The expected outcome is the same in both forms.
void TstDateEdit::granice()
{
    QFETCH(bool, canEarlier);
    QFETCH(bool, canLater);
    QFETCH(QString, min);
    QFETCH(QString, max);
    QFETCH(bool, dlugie);
    QFETCH(QString, wpis);
    QFETCH(QString, skarga);

    // Turns dd/mm/yyyy into the long form by reading the digits at positions 0, 3 and 6. An empty
    // text gives 0, the value used for "no bound".
    auto naDluga = [](const QString& t) {
        return t.isEmpty() ? 0 : dluga(t.mid(0, 2).toInt(), t.mid(3, 2).toInt(), t.mid(6, 4).toInt());
    };
    m_edit->setCanEarlier(canEarlier);
    m_edit->setCanLater(canLater);
    if (dlugie) {
        m_edit->setDateMod(DateEdit::dtLong);
        m_edit->setDateMinL(naDluga(min));
        m_edit->setDateMaxL(naDluga(max));
    } else {
        m_edit->setDateMin(dataNaLiczbe(min));
        m_edit->setDateMax(dataNaLiczbe(max));
    }
    // A date inside both bounds to start from. Every text that should be refused differs from it,
    // which matters because a date left unchanged is not held to the bounds.
    m_edit->setDate(spakujDate(15, 1, 2024));
    wejdz();
    m_edit->setText(wpis);
    wyjdzTabem();
    if (skarga.isEmpty()) {
        QVERIFY(komunikaty().isEmpty());
        QVERIFY(m_inny->hasFocus());
    } else {
        QCOMPARE(komunikaty().size(), 1);
        QCOMPARE(komunikaty().at(0).tytul, kBlad);
        QCOMPARE(komunikaty().at(0).tresc, skarga);
        QVERIFY(m_edit->hasFocus());
    }
}

// 05/01/2024 lies before the bound in force, and granice() shows that the same date is refused
// when entered over another one. Here nothing is changed after the edit gets the focus, so leaving
// succeeds.
void TstDateEdit::niezmienionyTekstOpuszczaBezGranic()
{
    // A date the program put there is not the user's doing: leaving it unchanged is never refused.
    m_edit->setCanEarlier(false);
    m_edit->setDateMin(spakujDate(10, 1, 2024));
    m_edit->setDate(spakujDate(5, 1, 2024));
    wejdz();
    wyjdzTabem();
    QVERIFY(komunikaty().isEmpty());
    QVERIFY(m_inny->hasFocus());
}

// Leaving the first edit moves the focus to a second one that is also invalid. If handing the
// focus back made the second edit complain as well, the two would pass it to and fro without end.
// The message counts prove that each attempt is answered by one edit, once.
void TstDateEdit::dwieBledneEdycjeNieZapetlajaFokusu()
{
    auto* drugi = new DateEdit(QStringLiteral("- do dnia"), m_okno.get());
    m_okno->layout()->addWidget(drugi);
    // Set explicitly because drugi was created after m_inny and would otherwise come last, so that
    // Tab would not go from one bad edit straight to the other.
    QWidget::setTabOrder(m_edit, drugi);
    QWidget::setTabOrder(drugi, m_inny);
    drugi->setText(QStringLiteral("31/02/2024"));
    QCoreApplication::processEvents();

    wejdz();
    m_edit->setText(QStringLiteral("12/__/2024"));
    wyjdzTabem();
    // A second round of event handling, so that a focus change queued by the first round would
    // also show up before the checks.
    QCoreApplication::processEvents();
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(komunikaty().size(), 1);
    QCOMPARE(komunikaty().at(0).tresc, nieprawidlowa(QStringLiteral("12/__/2024")));

    // Each new attempt to leave is refused once more, never more than once.
    wyjdzTabem();
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(komunikaty().size(), 2);

    // Once corrected, the edit lets go, and the next one refuses in turn.
    m_edit->setText(QStringLiteral("12/01/2024"));
    wyjdzTabem();
    QVERIFY(drugi->hasFocus());
    QTest::keyClick(drugi, Qt::Key_Tab);
    QCoreApplication::processEvents();
    // Nothing was entered in drugi after it got the focus, and it still refuses. The exception for
    // unchanged text covers the bounds only, not a text that is no date.
    QVERIFY(drugi->hasFocus());
    QCOMPARE(komunikaty().size(), 3);
    QCOMPARE(komunikaty().at(2).tresc, nieprawidlowa(QStringLiteral("31/02/2024")));
}

// Reading an incomplete date from code brings the user back to the edit, provided the edit can
// take the focus at all.
void TstDateEdit::czytanieOddajeFokus_data()
{
    QTest::addColumn<int>("stan"); // 0 shown, 1 hidden, 2 disabled
    QTest::addColumn<bool>("zabieraFokus");

    QTest::newRow("shown") << 0 << true;
    QTest::newRow("hidden") << 1 << false;
    QTest::newRow("disabled") << 2 << false;
}

// The focus starts on the other control, so it can only reach the edit as a result of the read. No
// message may appear: only the move back to the edit marks the error.
void TstDateEdit::czytanieOddajeFokus()
{
    QFETCH(int, stan);
    QFETCH(bool, zabieraFokus);

    m_inny->setFocus();
    QVERIFY(m_inny->hasFocus());
    m_edit->setText(QStringLiteral("12/__/2024"));
    if (stan == 1)
        m_edit->hide();
    if (stan == 2)
        m_edit->setEnabled(false);

    // This read is what triggers the focus change. Events are processed before the check because
    // the change may come through the queue.
    QCOMPARE(m_edit->date(), quint16(0));
    QCoreApplication::processEvents();
    QCOMPARE(m_edit->hasFocus(), zabieraFokus);
    QVERIFY(komunikaty().isEmpty());
}

// Caret positions run from 0 to 9, with separators at 2 and 5 that the caret steps over. Digits
// overwrite and never insert, so the length stays 10. A fixed mask shortens the range to its
// editable part: last position 1 for a fixed month, 4 for a fixed year.
void TstDateEdit::klawisze_data()
{
    QTest::addColumn<QString>("maska");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("kursor");
    QTest::addColumn<QList<int>>("klawisze");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("kursorPo");

    const QString pusty = QStringLiteral("__/__/____");
    const QString data = QStringLiteral("15/03/2024");
    using K = QList<int>;

    QTest::newRow("typing a whole date") << "" << pusty << 0 << K{Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_3,
                                                                  Qt::Key_2, Qt::Key_0, Qt::Key_2, Qt::Key_4}
                                         << data << 9;
    // The caret cannot pass the last position, so 7 gives 2027 and the following 8 overwrites it
    // to give 2028.
    QTest::newRow("last digit overwritten in place") << "" << data << 9 << K{Qt::Key_7, Qt::Key_8} << "15/03/2028" << 9;
    QTest::newRow("digit jumps the separator") << "" << pusty << 1 << K{Qt::Key_4} << "_4/__/____" << 3;
    // With the caret on the separator at 2, the digit goes to position 3 and the caret ends on 4.
    QTest::newRow("digit in front of a separator") << "" << pusty << 2 << K{Qt::Key_7} << "__/7_/____" << 4;
    QTest::newRow("digit in the year") << "" << data << 6 << K{Qt::Key_1, Qt::Key_9} << "15/03/1924" << 8;
    QTest::newRow("left over a separator") << "" << data << 3 << K{Qt::Key_Left} << data << 1;
    QTest::newRow("left at the start") << "" << data << 0 << K{Qt::Key_Left} << data << 0;
    QTest::newRow("left from the last") << "" << data << 9 << K{Qt::Key_Left} << data << 8;
    // Backspace only moves: from 6 over the separator to 4, then to 3, with the text intact.
    QTest::newRow("backspace is left") << "" << data << 6 << K{Qt::Key_Backspace, Qt::Key_Backspace} << data << 3;
    QTest::newRow("right over a separator") << "" << data << 1 << K{Qt::Key_Right} << data << 3;
    QTest::newRow("right over the second separator") << "" << data << 4 << K{Qt::Key_Right} << data << 6;
    QTest::newRow("right at the last") << "" << data << 9 << K{Qt::Key_Right} << data << 9;
    QTest::newRow("home") << "" << data << 4 << K{Qt::Key_Home} << data << 0;
    QTest::newRow("home at the last does nothing") << "" << data << 9 << K{Qt::Key_Home} << data << 9;
    QTest::newRow("end") << "" << data << 0 << K{Qt::Key_End} << data << 9;
    // The text goes back to what it was, but the caret does not: two digits and the step over the
    // separator left it on 3, and there it stays.
    QTest::newRow("escape restores the entry text")
        << "" << pusty << 0 << K{Qt::Key_1, Qt::Key_5, Qt::Key_Escape} << pusty << 3;
    // With no hook installed, Up and Down do nothing. They must not fall back to moving the caret
    // either.
    QTest::newRow("up without a dialog") << "" << data << 0 << K{Qt::Key_Up, Qt::Key_Down} << data << 0;
    QTest::newRow("fixed month: day only") << "/03/2024"
                                           << "__/03/2024" << 0 << K{Qt::Key_1, Qt::Key_5} << data << 1;
    QTest::newRow("fixed month: last digit stays")
        << "/03/2024"
        << "__/03/2024" << 0 << K{Qt::Key_1, Qt::Key_5, Qt::Key_8} << "18/03/2024" << 1;
    QTest::newRow("fixed month: right and end")
        << "/03/2024" << data << 0 << K{Qt::Key_Right, Qt::Key_Right} << data << 1;
    QTest::newRow("fixed month: end then left") << "/03/2024" << data << 0 << K{Qt::Key_End, Qt::Key_Left} << data << 0;
    // Five digits for four places: 1, 5, 0 and 3 fill day and month, then the 9 overwrites the 3
    // at position 4 and gives month 09.
    QTest::newRow("fixed year: day and month")
        << "/2024"
        << "__/__/2024" << 0 << K{Qt::Key_1, Qt::Key_5, Qt::Key_0, Qt::Key_3, Qt::Key_9} << "15/09/2024" << 4;
    QTest::newRow("fixed year: right stops at the month")
        << "/2024" << data << 0 << K{Qt::Key_Right, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right} << data << 4;
}

// The mask is set first because it rewrites the text and limits the caret. Text and caret are set
// after the focus arrives, since getting the focus puts the caret at 0, as the check below
// confirms.
void TstDateEdit::klawisze()
{
    QFETCH(QString, maska);
    QFETCH(QString, start);
    QFETCH(int, kursor);
    QFETCH(QList<int>, klawisze);
    QFETCH(QString, tekst);
    QFETCH(int, kursorPo);

    m_edit->setFixedMask(maska);
    wejdz();
    QCOMPARE(m_edit->cursorPosition(), 0);
    m_edit->setText(start);
    m_edit->setCursorPosition(kursor);
    nacisnij(klawisze);
    QCOMPARE(m_edit->text(), tekst);
    QCOMPARE(m_edit->cursorPosition(), kursorPo);
    QVERIFY(komunikaty().isEmpty());
}

// Delete clears the whole date, not one character. With a lower bound in force the edit falls back
// to that bound; otherwise the editable part becomes placeholders and the fixed part stays.
void TstDateEdit::klawiszDelete_data()
{
    QTest::addColumn<bool>("canEarlier");
    QTest::addColumn<QString>("min");
    QTest::addColumn<QString>("maska");
    QTest::addColumn<QString>("tekst");

    QTest::newRow("no lower bound") << true << ""
                                    << ""
                                    << "__/__/____";
    QTest::newRow("lower bound not in force") << true << "10/01/2024"
                                              << ""
                                              << "__/__/____";
    QTest::newRow("lower bound") << false << "10/01/2024"
                                 << ""
                                 << "10/01/2024";
    QTest::newRow("fixed month") << true << ""
                                 << "/03/2024"
                                 << "__/03/2024";
}

void TstDateEdit::klawiszDelete()
{
    QFETCH(bool, canEarlier);
    QFETCH(QString, min);
    QFETCH(QString, maska);
    QFETCH(QString, tekst);

    m_edit->setCanEarlier(canEarlier);
    m_edit->setDateMin(dataNaLiczbe(min));
    m_edit->setFixedMask(maska);
    m_edit->setDate(spakujDate(15, 3, 2024));
    wejdz();
    // The two steps right take the caret away from 0, so the caret check below proves that Delete
    // moved it back.
    nacisnij({Qt::Key_Right, Qt::Key_Right, Qt::Key_Delete});
    QCOMPARE(m_edit->text(), tekst);
    QCOMPARE(m_edit->cursorPosition(), 0);
    // The stored date is reset together with the text. With a fixed month the text still reads
    // __/03/2024, but what is stored is 0.
    QCOMPARE(m_edit->zapamietanaData(), canEarlier ? quint16(0) : dataNaLiczbe(min));
    QCOMPARE(m_edit->date(), dataNaLiczbe(tekst));

    // Clearing is a way out of the edit.
    wyjdzTabem();
    QVERIFY(komunikaty().isEmpty());
    QVERIFY(m_inny->hasFocus());
}

// Page Down goes to the next day and Page Up to the previous one. The keys in najpierw are typed
// before the step and overwrite the day from position 0.
void TstDateEdit::kartkowanie_data()
{
    QTest::addColumn<quint16>("start");
    QTest::addColumn<QList<int>>("najpierw");
    QTest::addColumn<int>("klawisz");
    QTest::addColumn<QString>("tekst");

    const QList<int> nic;
    auto d = [](int dz, int m, int r) { return spakujDate(dz, m, r); };
    QTest::newRow("end of January") << d(31, 1, 2024) << nic << int(Qt::Key_PageDown) << "01/02/2024";
    QTest::newRow("back into a leap February") << d(1, 3, 2024) << nic << int(Qt::Key_PageUp) << "29/02/2024";
    QTest::newRow("back into a common February") << d(1, 3, 2023) << nic << int(Qt::Key_PageUp) << "28/02/2023";
    QTest::newRow("onto 29 February") << d(28, 2, 2024) << nic << int(Qt::Key_PageDown) << "29/02/2024";
    QTest::newRow("off 29 February") << d(29, 2, 2024) << nic << int(Qt::Key_PageDown) << "01/03/2024";
    QTest::newRow("past 28 February of a common year")
        << d(28, 2, 2023) << nic << int(Qt::Key_PageDown) << "01/03/2023";
    QTest::newRow("end of April") << d(30, 4, 2024) << nic << int(Qt::Key_PageDown) << "01/05/2024";
    QTest::newRow("end of the year") << d(31, 12, 2024) << nic << int(Qt::Key_PageDown) << "01/01/2025";
    QTest::newRow("start of the year") << d(1, 1, 2025) << nic << int(Qt::Key_PageUp) << "31/12/2024";
    QTest::newRow("inside a month") << d(15, 6, 2024) << nic << int(Qt::Key_PageUp) << "14/06/2024";
    // 49920 displays as 32/12/2019 and stands between two real days: one step forward gives
    // 01/01/2020, one step back 31/12/2019.
    QTest::newRow("year-end pseudo-date forward") << quint16(120 * 416) << nic << int(Qt::Key_PageDown) << "01/01/2020";
    QTest::newRow("year-end pseudo-date back") << quint16(120 * 416) << nic << int(Qt::Key_PageUp) << "31/12/2019";
    // With no date to start from, the key gives the fixed clock's own day, not the day after it.
    QTest::newRow("no date lands on today") << quint16(0) << nic << int(Qt::Key_PageDown) << "06/04/2026";
    // What the user sees is where a step starts; only a text that holds no date leaves it to the stored one.
    QTest::newRow("from the typed date") << d(31, 1, 2024) << QList<int>{Qt::Key_1, Qt::Key_5} << int(Qt::Key_PageDown)
                                         << "16/01/2024";
    QTest::newRow("back from the typed date")
        << d(31, 1, 2024) << QList<int>{Qt::Key_0, Qt::Key_1} << int(Qt::Key_PageUp) << "31/12/2023";
    // Typing 99 makes 99/01/2024, which is no date, so the step starts at the stored 31/01/2024
    // and reaches 01/02/2024.
    QTest::newRow("typed text no date: from the stored one")
        << d(31, 1, 2024) << QList<int>{Qt::Key_9, Qt::Key_9} << int(Qt::Key_PageDown) << "01/02/2024";
}

// A step does more than change the text: the stored date and the entry text move along with it.
void TstDateEdit::kartkowanie()
{
    QFETCH(quint16, start);
    QFETCH(QList<int>, najpierw);
    QFETCH(int, klawisz);
    QFETCH(QString, tekst);

    m_edit->setDate(start);
    wejdz();
    nacisnij(najpierw);
    nacisnij({klawisz});
    QCOMPARE(m_edit->text(), tekst);
    QCOMPARE(m_edit->zapamietanaData(), dataNaLiczbe(tekst));
    QCOMPARE(m_edit->tekstWejscia(), tekst);
    // The stepped date is the one Escape goes back to.
    nacisnij({Qt::Key_1, Qt::Key_Escape});
    QCOMPARE(m_edit->text(), tekst);
}

// The separator itself is among the refused characters, because the caret steps over the
// separators without help.
void TstDateEdit::odrzuconyZnak_data()
{
    QTest::addColumn<QString>("znak");
    QTest::newRow("letter") << "a";
    QTest::newRow("space") << " ";
    QTest::newRow("minus") << "-";
    QTest::newRow("slash") << "/";
}

// A refused character leaves no trace apart from the message: text, caret and change signal stay
// as they were.
void TstDateEdit::odrzuconyZnak()
{
    QFETCH(QString, znak);

    m_edit->setDate(spakujDate(15, 3, 2024));
    wejdz();
    m_edit->setCursorPosition(3);
    // Attached after setDate(), whose own change signal would otherwise be counted.
    QSignalSpy zmiany(m_edit, &DateEdit::OnChange);
    QTest::keyClick(m_edit, znak.at(0).toLatin1());
    QCOMPARE(m_edit->text(), QStringLiteral("15/03/2024"));
    QCOMPARE(m_edit->cursorPosition(), 3);
    QCOMPARE(zmiany.size(), 0);
    QCOMPARE(komunikaty().size(), 1);
    QCOMPARE(komunikaty().at(0).tytul, kBlad);
    QCOMPARE(komunikaty().at(0).tresc, kTylkoCyfry);
}

// Enter has three outcomes in order of precedence: click the linked button, else go to the given
// control, else check the date on the spot. The first row sets both a button and a control, and
// the button wins while the focus stays.
void TstDateEdit::enter_data()
{
    QTest::addColumn<bool>("zPrzyciskiem");
    QTest::addColumn<bool>("zNowymFokusem");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<int>("klikniecia");
    QTest::addColumn<bool>("fokusWEdycji");
    QTest::addColumn<int>("komunikatow");

    QTest::newRow("clicks the linked button") << true << true << "15/03/2024" << 1 << true << 0;
    QTest::newRow("moves to the next control") << false << true << "15/03/2024" << 0 << false << 0;
    // Moving on by Enter goes through the same check as Tab, so a bad date keeps the focus and
    // gives one message.
    QTest::newRow("next control refused by a bad date") << false << true << "15/13/2024" << 0 << true << 1;
    QTest::newRow("checks in place") << false << false << "15/13/2024" << 0 << true << 1;
    QTest::newRow("checks in place, valid") << false << false << "15/03/2024" << 0 << true << 0;
}

// The button is created in every row, linked or not, so that the rows without a link can prove
// that it was not clicked.
void TstDateEdit::enter()
{
    QFETCH(bool, zPrzyciskiem);
    QFETCH(bool, zNowymFokusem);
    QFETCH(QString, tekst);
    QFETCH(int, klikniecia);
    QFETCH(bool, fokusWEdycji);
    QFETCH(int, komunikatow);

    auto* przycisk = new QPushButton(QStringLiteral("Pobierz"), m_okno.get());
    m_okno->layout()->addWidget(przycisk);
    QSignalSpy klik(przycisk, &QPushButton::clicked);
    if (zPrzyciskiem)
        m_edit->setLinkButton(przycisk);
    if (zNowymFokusem)
        m_edit->setFocusOnEnter(m_inny);
    wejdz();
    m_edit->setText(tekst);
    QTest::keyClick(m_edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(klik.size(), klikniecia);
    QCOMPARE(m_edit->hasFocus(), fokusWEdycji);
    QCOMPARE(komunikaty().size(), komunikatow);
    if (komunikatow > 0)
        QCOMPARE(komunikaty().at(0).tresc, nieprawidlowa(tekst));
}

// A mask is the fixed tail of the date, so the editable length is 10 minus the mask's length: 2
// for /03/2024, 5 for /2024, 10 for none. The digits in front of the tail are kept when the mask
// is set.
void TstDateEdit::maski_data()
{
    QTest::addColumn<QString>("maska");
    QTest::addColumn<QString>("przed");
    QTest::addColumn<QString>("maskaPo");
    QTest::addColumn<int>("tryb");
    QTest::addColumn<int>("edytowalne");
    QTest::addColumn<QString>("pusty");
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QString>("poUstawieniuDaty");

    QTest::newRow("fixed month") << "/03/2024"
                                 << "15/07/2023"
                                 << "/03/2024" << int(DateEdit::dmOnlyMonth) << 2 << "__/03/2024"
                                 << "15/03/2024"
                                 << "21/03/2024";
    QTest::newRow("fixed year") << "/2024"
                                << "15/07/2023"
                                << "/2024" << int(DateEdit::dmOnlyYear) << 5 << "__/__/2024"
                                << "15/07/2024"
                                << "21/11/2024";
    // A mask made of placeholders is filled from the clock, here with April 2026. The text keeps
    // its empty day and takes on the filled tail.
    QTest::newRow("this month") << "/__/____"
                                << "__/__/____"
                                << "/04/2026" << int(DateEdit::dmOnlyMonth) << 2 << "__/04/2026"
                                << "__/04/2026"
                                << "21/04/2026";
    QTest::newRow("this year") << "/____"
                               << "15/07/2023"
                               << "/2026" << int(DateEdit::dmOnlyYear) << 5 << "__/__/2026"
                               << "15/07/2026"
                               << "21/11/2026";
    QTest::newRow("not a mask") << "abc"
                                << "15/07/2023"
                                << "" << int(DateEdit::dmFull) << 10 << "__/__/____"
                                << "15/07/2023"
                                << "21/11/2025";
    // The right length is not enough. A text that does not have the form of a mask counts as no
    // mask and leaves the edit's text alone.
    QTest::newRow("eight characters, wrong form") << "2024/03/"
                                                  << "15/07/2023"
                                                  << "" << int(DateEdit::dmFull) << 10 << "__/__/____"
                                                  << "15/07/2023"
                                                  << "21/11/2025";
}

// Checks what the mask does to the text already there, then what it does to a date set later.
void TstDateEdit::maski()
{
    QFETCH(QString, maska);
    QFETCH(QString, przed);
    QFETCH(QString, maskaPo);
    QFETCH(int, tryb);
    QFETCH(int, edytowalne);
    QFETCH(QString, pusty);
    QFETCH(QString, tekst);
    QFETCH(QString, poUstawieniuDaty);

    m_edit->setText(przed);
    m_edit->setFixedMask(maska);
    QCOMPARE(m_edit->fixedMask(), maskaPo);
    QCOMPARE(int(m_edit->trybZakresu()), tryb);
    QCOMPARE(m_edit->edytowalneZnaki(), edytowalne);
    QCOMPARE(m_edit->pustyTekst(), pusty);
    QCOMPARE(m_edit->text(), tekst);

    // Only the editable part of the date is taken over. Under /03/2024 the 21st of November 2025
    // becomes 21/03/2024, and date() reports that visible date.
    m_edit->setDate(spakujDate(21, 11, 2025));
    QCOMPARE(m_edit->text(), poUstawieniuDaty);
    QCOMPARE(m_edit->date(), dataNaLiczbe(poUstawieniuDaty));
}

// Taking the mask off leaves no half-filled text behind: __/03/2024 is emptied entirely, while a
// complete date survives.
void TstDateEdit::zdjecieMaski_data()
{
    QTest::addColumn<QString>("przed");
    QTest::addColumn<QString>("po");
    QTest::newRow("incomplete text is emptied") << "__/03/2024"
                                                << "__/__/____";
    QTest::newRow("a date stays") << "15/03/2024"
                                  << "15/03/2024";
}

void TstDateEdit::zdjecieMaski()
{
    QFETCH(QString, przed);
    QFETCH(QString, po);

    m_edit->setFixedMask(QStringLiteral("/03/2024"));
    m_edit->setText(przed);
    m_edit->setFixedMask(QString());
    QCOMPARE(int(m_edit->trybZakresu()), int(DateEdit::dmFull));
    QCOMPARE(m_edit->edytowalneZnaki(), 10);
    QCOMPARE(m_edit->pustyTekst(), QStringLiteral("__/__/____"));
    QCOMPARE(m_edit->text(), po);
}

// A click goes to the nearest gap between characters and is then moved to an allowed position. The
// right half of character 1 points at gap 2, a separator, so the caret lands on 3. The right half
// of character 9 points past the end and comes back to 9.
void TstDateEdit::mysz_data()
{
    QTest::addColumn<QString>("maska");
    QTest::addColumn<int>("znak");
    QTest::addColumn<bool>("prawaPolowa");
    QTest::addColumn<int>("kursor");

    QTest::newRow("first digit") << "" << 0 << false << 0;
    QTest::newRow("second digit") << "" << 1 << false << 1;
    QTest::newRow("in front of a separator") << "" << 1 << true << 3;
    QTest::newRow("on a separator's right half") << "" << 5 << true << 6;
    QTest::newRow("year") << "" << 7 << false << 7;
    QTest::newRow("past the end") << "" << 9 << true << 9;
    QTest::newRow("fixed month: on the mask") << "/03/2024" << 7 << false << 1;
    QTest::newRow("fixed year: on the mask") << "/2024" << 6 << false << 4;
}

// Clicks at the far left or far right pixel of a character, so that the nearest gap is never in
// doubt. The width is checked first, since in a very narrow rectangle the two halves could not be
// told apart.
void TstDateEdit::mysz()
{
    QFETCH(QString, maska);
    QFETCH(int, znak);
    QFETCH(bool, prawaPolowa);
    QFETCH(int, kursor);

    m_edit->setFixedMask(maska);
    m_edit->setDate(spakujDate(15, 3, 2024));
    const QRect r = m_edit->prostokatZnaku(znak);
    QVERIFY(r.width() > 2);
    const QPoint punkt(prawaPolowa ? r.right() : r.left(), r.center().y());
    QTest::mouseClick(m_edit, Qt::LeftButton, Qt::NoModifier, punkt);
    QVERIFY(m_edit->hasFocus());
    QCOMPARE(m_edit->cursorPosition(), kursor);
    // Overwriting works from a caret, so a click must not leave text selected.
    QCOMPARE(m_edit->selectedText(), QString());
}

// Weekends take precedence over holidays: All Saints on a Sunday is red and Christmas on a
// Saturday is green. Holidays falling on working days are orange, and other days use the ordinary
// text colour.
void TstDateEdit::kolory_data()
{
    QTest::addColumn<QString>("tekst");
    QTest::addColumn<QColor>("kolor");

    const QColor pomaranczowy(255, 192, 108);
    const QColor zielony(0, 128, 0);
    const QColor czerwony(255, 0, 0);
    QTest::newRow("Easter Monday 2026") << "06/04/2026" << pomaranczowy;
    QTest::newRow("Saturday") << "04/04/2026" << zielony;
    QTest::newRow("All Saints on a Sunday") << "01/11/2026" << czerwony;
    QTest::newRow("Tuesday") << "07/04/2026" << kNormalny;
    QTest::newRow("Independence Day on a Wednesday") << "11/11/2026" << pomaranczowy;
    QTest::newRow("Corpus Christi 2026") << "04/06/2026" << pomaranczowy;
    QTest::newRow("Easter Monday 2015") << "06/04/2015" << pomaranczowy;
    QTest::newRow("Corpus Christi 2031") << "12/06/2031" << pomaranczowy;
    // Movable feasts are coloured for a limited span of years. 2031 is still covered by the row
    // above; 2032 is not, so this Monday looks like any working day.
    QTest::newRow("Easter Monday 2032 is not known") << "29/03/2032" << kNormalny;
    QTest::newRow("Christmas on a Saturday") << "25/12/2027" << zielony;
    QTest::newRow("New Year on a Wednesday") << "01/01/2025" << pomaranczowy;
    QTest::newRow("Epiphany on a Monday") << "06/01/2025" << pomaranczowy;
    QTest::newRow("Sunday in 1900") << "07/01/1900" << czerwony;
    QTest::newRow("incomplete") << "12/__/2024" << kNormalny;
    QTest::newRow("empty") << "__/__/____" << kNormalny;
}

// A plain Tuesday is set first, so that every row is a real change of text, even the empty one,
// which would otherwise equal the initial text.
void TstDateEdit::kolory()
{
    QFETCH(QString, tekst);
    QFETCH(QColor, kolor);

    m_edit->setText(QStringLiteral("02/01/2024"));
    m_edit->setText(tekst);
    const QColor oczekiwany = kolor.isValid() ? kolor : m_edit->palette().color(QPalette::Active, QPalette::Text);
    QCOMPARE(m_edit->kolorDaty(), oczekiwany);
}

// Compares the weekday with QDate for every day of the range. QDate numbers Monday 1 to Sunday 7,
// and the remainder by 7 turns Sunday into 0. The loop starts in March 1900 because QDate has no
// 29 February in that year.
void TstDateEdit::dzienTygodniaZgodnyZKalendarzem()
{
    for (QDate d(1900, 3, 1); d <= QDate(2049, 12, 31); d = d.addDays(1)) {
        if (dzienTygodnia(d.day(), d.month(), d.year()) != d.dayOfWeek() % 7)
            QFAIL(qPrintable(d.toString(Qt::ISODate)));
    }
    // 29 February 1900 exists by the four-year rule and falls on the Thursday after Wednesday the 28th.
    QCOMPARE(dzienTygodnia(28, 2, 1900), 3);
    // 1 March 1900, the first day of the loop, is a Thursday too, so two neighbouring days share a
    // weekday here. Code that counts weekdays across this point has to allow for it.
    QCOMPARE(dzienTygodnia(29, 2, 1900), 4);
}

// The signal follows changes of the text, not key presses. The counts are running totals, so each
// line depends on those before it.
void TstDateEdit::onChange()
{
    QSignalSpy zmiany(m_edit, &DateEdit::OnChange);
    m_edit->setDate(spakujDate(15, 3, 2024));
    QCOMPARE(zmiany.size(), 1);
    m_edit->setDate(spakujDate(15, 3, 2024));
    QCOMPARE(zmiany.size(), 1);

    wejdz();
    // Overwrites the first digit: 15/03/2024 becomes 25/03/2024. Escape below turns it back, which
    // is one more change, while a second Escape has nothing to restore and stays silent.
    QTest::keyClick(m_edit, Qt::Key_2);
    QCOMPARE(zmiany.size(), 2);
    QTest::keyClick(m_edit, Qt::Key_Right);
    QCOMPARE(zmiany.size(), 2);
    QTest::keyClick(m_edit, Qt::Key_Escape);
    QCOMPARE(zmiany.size(), 3);
    QTest::keyClick(m_edit, Qt::Key_Escape);
    QCOMPARE(zmiany.size(), 3);
    QTest::keyClick(m_edit, Qt::Key_PageDown);
    QCOMPARE(zmiany.size(), 4);
    QTest::keyClick(m_edit, Qt::Key_Delete);
    QCOMPARE(zmiany.size(), 5);
}

// Three ways to open the date dialog, all expected to pass the same parameters.
void TstDateEdit::kalendarz_data()
{
    QTest::addColumn<int>("sposob"); // 0 Up, 1 Down, 2 right mouse button
    QTest::newRow("up") << 0;
    QTest::newRow("down") << 1;
    QTest::newRow("right mouse button") << 2;
}

// Replaces the dialog with a hook that records its parameters and picks 20/05/2024 at once. The
// whole state of the edit has to arrive: position, date, bounds, permissions and mask mode.
void TstDateEdit::kalendarz()
{
    QFETCH(int, sposob);

    QList<CalendarParameters> wywolania;
    // Records into a local list by reference, so the hook must be gone before another test can
    // open the calendar; cleanup() removes it.
    DateEdit::ustawHakKalendarza([&wywolania](const CalendarParameters& p) -> std::optional<PackedDate> {
        wywolania.append(p);
        return spakujDate(20, 5, 2024);
    });
    m_edit->setFixedMask(QStringLiteral("/2024"));
    m_edit->setCanEarlier(false);
    m_edit->setDateMin(spakujDate(10, 1, 2024));
    m_edit->setDateMax(spakujDate(20, 12, 2024));
    m_edit->setDate(spakujDate(15, 3, 2024));
    wejdz();
    QTest::keyClick(m_edit, Qt::Key_5); // 55/03/2024 holds no date: the dialog gets the stored one

    if (sposob == 2)
        QTest::mouseClick(m_edit, Qt::RightButton, Qt::NoModifier, QPoint(5, 5));
    else
        QTest::keyClick(m_edit, sposob == 0 ? Qt::Key_Up : Qt::Key_Down);

    QCOMPARE(wywolania.size(), 1);
    const CalendarParameters& p = wywolania.at(0);
    const QPoint rog = m_edit->mapToGlobal(QPoint(0, 0));
    // The dialog is placed at the edit's top right corner, 10 pixels higher, in screen
    // coordinates.
    QCOMPARE(p.pozycja, QPoint(rog.x() + m_edit->width(), rog.y() - 10));
    QCOMPARE(p.data, spakujDate(15, 3, 2024));
    QCOMPARE(p.min, spakujDate(10, 1, 2024));
    QCOMPARE(p.max, spakujDate(20, 12, 2024));
    QCOMPARE(p.canEarlier, false);
    // Never set in this test, so this also pins the default: later dates are allowed unless the
    // program forbids them.
    QCOMPARE(p.canLater, true);
    QCOMPARE(p.trybZakresu, int(DateEdit::dmOnlyYear));
    // The pick replaces the invalid 55/03/2024 and is stored as well. Opening the dialog over that
    // text gives no message.
    QCOMPARE(m_edit->text(), QStringLiteral("20/05/2024"));
    QCOMPARE(m_edit->zapamietanaData(), spakujDate(20, 5, 2024));
    QVERIFY(komunikaty().isEmpty());
}

// Covers three cases in a row on the same edit: nothing chosen, the stored day chosen again, and a
// typed date handed to the dialog.
void TstDateEdit::kalendarzBezWyboru()
{
    int ile = 0;
    DateEdit::ustawHakKalendarza([&ile](const CalendarParameters&) -> std::optional<PackedDate> {
        ++ile;
        return std::nullopt;
    });
    m_edit->setDate(spakujDate(15, 3, 2024));
    wejdz();
    QTest::keyClick(m_edit, Qt::Key_Down);
    QCOMPARE(ile, 1);
    QCOMPARE(m_edit->text(), QStringLiteral("15/03/2024"));

    // The chosen day is written even when it is the stored one, over whatever was typed since.
    DateEdit::ustawHakKalendarza([](const CalendarParameters& p) -> std::optional<PackedDate> { return p.data; });
    QTest::keyClick(m_edit, Qt::Key_9);
    QTest::keyClick(m_edit, Qt::Key_Up);
    QCOMPARE(m_edit->text(), QStringLiteral("15/03/2024"));

    // A date typed in is the one the dialog opens on; nothing chosen leaves the typed text as it is.
    QList<PackedDate> otwarte;
    DateEdit::ustawHakKalendarza([&otwarte](const CalendarParameters& p) -> std::optional<PackedDate> {
        otwarte.append(p.data);
        return std::nullopt;
    });
    // The earlier keys moved the caret, and the four digits have to start at the day to give
    // 28/02/2024.
    m_edit->setCursorPosition(0);
    for (int k : {Qt::Key_2, Qt::Key_8, Qt::Key_0, Qt::Key_2})
        QTest::keyClick(m_edit, Qt::Key(k));
    QTest::keyClick(m_edit, Qt::Key_Down);
    QCOMPARE(otwarte, QList<PackedDate>{spakujDate(28, 2, 2024)});
    QCOMPARE(m_edit->text(), QStringLiteral("28/02/2024"));
    // Opening the dialog on a typed date does not store it; without a choice the stored date is
    // still the old one.
    QCOMPARE(m_edit->zapamietanaData(), spakujDate(15, 3, 2024));
}

// Renders the edit to an image and counts pixels by colour, since the colours of the parts cannot
// be read from the text. Thresholds are loose, so that fonts and smoothing may differ between
// machines.
void TstDateEdit::malowanie()
{
    // Counts the pixels of an area that meet a condition. QRect's bottom and right belong to the
    // rectangle, hence the <= in both loops.
    auto ile = [](const QImage& obraz, const QRect& obszar, auto&& warunek) {
        int n = 0;
        for (int y = obszar.top(); y <= obszar.bottom(); ++y)
            for (int x = obszar.left(); x <= obszar.right(); ++x)
                n += warunek(obraz.pixelColor(x, y)) ? 1 : 0;
        return n;
    };
    // Gives a condition for an exact colour, used for flat backgrounds. The colour is captured by
    // value because the returned condition outlives the parameter.
    auto ten = [](const QColor& wzor) { return [wzor](const QColor& c) { return c.rgb() == wzor.rgb(); }; };
    // Glyph edges are smoothed: count the pixels where the text colour clearly dominates.
    auto czerwonawy = [](const QColor& c) { return c.red() > 150 && c.green() < 100 && c.blue() < 100; };
    auto zielonawy = [](const QColor& c) { return c.green() > c.red() + 40 && c.green() > c.blue() + 40; };
    auto zoltawy = [](const QColor& c) { return c.red() > 150 && c.green() > 150 && c.blue() < 100; };

    // The fixed part sits on its own colour, the editable part on the edit's background.
    const QColor niebieski(0, 0, 255);
    const QColor zolty(255, 255, 0);
    m_edit->setFixedMask(QStringLiteral("/03/2024"));
    m_edit->setFixedColor(niebieski);
    m_edit->setFixedFontColor(zolty);
    m_edit->setText(QStringLiteral("16/03/2024")); // a Saturday: green text
    QImage obraz = m_edit->grab().toImage();
    const qreal dpr = obraz.devicePixelRatio();
    // Character rectangles are in logical pixels but the image is in physical ones. At a ratio of
    // 2, a rectangle at 10 with width 8 covers the image from 20 with width 16; without the
    // scaling the counts would look at the wrong place on dense screens.
    auto fizyczny = [dpr](const QRect& r) {
        return QRect(qRound(r.left() * dpr), qRound(r.top() * dpr), qRound(r.width() * dpr), qRound(r.height() * dpr));
    };
    // Characters 2 to 9 are the fixed part under this mask, 0 and 1 the editable day.
    const QRect stala = fizyczny(m_edit->prostokatZnaku(2).united(m_edit->prostokatZnaku(9)));
    const QRect edytowalna = fizyczny(m_edit->prostokatZnaku(0).united(m_edit->prostokatZnaku(1)));
    // More than half, not all, because the yellow glyphs and their smoothed edges cover some of
    // the blue.
    QVERIFY(ile(obraz, stala, ten(niebieski)) > stala.width() * stala.height() / 2);
    QVERIFY(ile(obraz, stala, zoltawy) > 0);
    QCOMPARE(ile(obraz, edytowalna, ten(niebieski)), 0);
    QVERIFY(ile(obraz, edytowalna, zielonawy) > 0);

    // Disabled, the date is still painted in its colour.
    m_edit->setFixedMask(QString());
    m_edit->setText(QStringLiteral("01/11/2026"));
    m_edit->setEnabled(false);
    obraz = m_edit->grab().toImage();
    const QRect calosc = fizyczny(m_edit->prostokatZnaku(0).united(m_edit->prostokatZnaku(9)));
    QVERIFY(ile(obraz, calosc, czerwonawy) > 0);
}

// The class is declared in a source file, so its generated meta-object code has to be included
// below; without it the test slots would not link.
QTEST_MAIN(TstDateEdit)
#include "tst_DateEdit.moc"
