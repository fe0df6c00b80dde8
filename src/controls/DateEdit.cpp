/*
 * Implements a line edit for dd/mm/yyyy dates with its own keys, caret and painting, in which
 * typing overwrites one character at a time. The readers date, dateL and dateDT parse the text
 * itself. The setters meet in wpiszDate, which also records the date in m_zapamietanaL and the
 * text in m_tekstWejscia, which Escape restores and the leaving check compares with. A fixed mask
 * takes the tail of the text and leaves the first m_edytowalne characters to the user. On leaving,
 * bladOpuszczenia judges the text and a queued odzyskajFokus may bring the focus back. The
 * recovering edit and the calendar hook are shared by all edits.
 */
#include "DateEdit.h"

#include "CalendarDays.h"
#include "DateDialog.h"
#include "app/Clock.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimerEvent>

namespace kovrel {

namespace {

const QString kTytulBledu = QStringLiteral("BŁĄD");
const QString kNieprawidlowaData = QStringLiteral("UWAGA!!!\rNieprawidłowa data ");
const QString kWprowadzanaData = QStringLiteral("UWAGA!!!\rWprowadzana data ");
const QString kWPrzedziale = QStringLiteral("musi się mieścić w przedziale od ");
const QString kPrzedzialDo = QStringLiteral(" do ");
const QString kNieWczesniej = QStringLiteral("nie może być wcześniejsza niż ");
const QString kNiePozniej = QStringLiteral("nie może być późniejsza niż ");
const QString kTylkoCyfry = QStringLiteral("UWAGA\rJest to pole wprowadzania daty można wprowadzać tylko cyfry ");
// A second spelling of the empty date, with spaces in the digit places; czyPusty accepts it beside
// kPustaData.
const QString kPustaSpacjami = QStringLiteral("  /  /    ");

constexpr int kDlugoscDaty = 10;
// DateDialog.cpp has its own copy of these two years; they must agree, or the dialog could offer
// years that the edit refuses.
constexpr int kPierwszyRok = 1900;
constexpr int kOstatniRok = 2049;
constexpr qint32 kDniRoku = 416; // 13 month slots of 32 days
// 1900 * 416 = 790400, the distance between the long form, which counts years from 0, and the
// short form, which counts them from 1900.
constexpr qint32 kPrzesuniecieKrotkiej = kPierwszyRok * kDniRoku;

// Digit positions of dd/mm/yyyy.
constexpr int kCyfry[] = {0, 1, 3, 4, 6, 7, 8, 9};

QString dwieCyfry(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

QString tekstCzesci(int dzien, int miesiac, int rok)
{
    return dwieCyfry(dzien) + QLatin1Char('/') + dwieCyfry(miesiac) + QLatin1Char('/') +
           QStringLiteral("%1").arg(rok, 4, 10, QLatin1Char('0'));
}

// 15 March 2024 gives 2024 * 416 + 3 * 32 + 15 = 842095. Day and month together reach at most 415,
// so values keep calendar order and the bounds can be compared as numbers.
qint32 dlugaZCzesci(int dzien, int miesiac, int rok)
{
    return rok * kDniRoku + miesiac * 32 + dzien;
}

// The edit that is pulling the focus back to itself; while it does, the others skip their leaving checks, so two
// edits holding bad text cannot keep taking the focus from each other.
QPointer<DateEdit>& odzyskujacy()
{
    // The pointer turns null by itself when the edit is destroyed, so an edit deleted in the
    // middle of a recovery does not switch off the checks of the others for good.
    static QPointer<DateEdit> e;
    return e;
}

// "Wyjście" (Esc) chooses nothing: the edit keeps what it shows, typed or not, instead of taking the date the dialog
// opened with.
std::optional<PackedDate> oknoDaty(const CalendarParameters& p)
{
    DateDialog okno({p.pozycja.x(), p.pozycja.y(), p.data, p.min, p.max, p.canEarlier, p.canLater, p.trybZakresu});
    if (okno.exec() != QDialog::Accepted)
        return std::nullopt;
    return okno.wynik();
}

// Handed out by reference so that the hook can be replaced; there is one for the whole program,
// not one for each edit.
CalendarHook& hakKalendarza()
{
    static CalendarHook h = oknoDaty;
    return h;
}

// Marks an edit as recovering for the length of a block and then puts the previous one back, so a
// recovery nested in another does not end the outer one early.
class RecoveryScope
{
public:
    explicit RecoveryScope(DateEdit* e) : m_poprzedni(odzyskujacy()) { odzyskujacy() = e; }
    ~RecoveryScope() { odzyskujacy() = m_poprzedni; }
    RecoveryScope(const RecoveryScope&) = delete;
    RecoveryScope& operator=(const RecoveryScope&) = delete;

private:
    QPointer<DateEdit> m_poprzedni;
};

} // namespace

DateEdit::DateEdit(QWidget* parent) : DateEdit(QString(), parent) {}

DateEdit::DateEdit(const QString& etykieta, QWidget* parent)
    : QLineEdit(parent), m_etykieta(new QLabel(etykieta, parent)), m_pustyTekst(kPustaData)
{
    // The caption is a child of the parent, not of this edit, so the destructor deletes it by
    // hand. If there is no parent yet, event() hands the caption over once the edit gets one.
    m_etykieta->setBuddy(this);
    setAccessibleName(etykieta);
    setMaxLength(kDlugoscDaty);
    // Text arrives only digit by digit: no input method composition, no drops, no context menu paste.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    setAcceptDrops(false);
    setDragEnabled(false);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // textChanged also fires for setText, so typed and programmed changes alike update the colour
    // and emit OnChange.
    connect(this, &QLineEdit::textChanged, this, &DateEdit::poZmianieTekstu);
    setText(kPustaData);
    setCursorPosition(0);
}

DateEdit::~DateEdit()
{
    delete m_etykieta.data();
}

void DateEdit::ustawEtykiete(const QString& tekst)
{
    if (m_etykieta)
        m_etykieta->setText(tekst);
    setAccessibleName(tekst);
}

// ---- packed forms ----

qint32 DateEdit::naDluga(PackedDate krotka)
{
    return krotka == 0 ? 0 : kPrzesuniecieKrotkiej + krotka;
}

PackedDate DateEdit::naKrotka(qint32 dluga)
{
    // Dates before 1900 give a v of 0 or less, and v must fit in 16 bits; both failures answer 0,
    // the same as no date. The upper limit falls in 2057, so kOstatniRok is not enforced here: a
    // date in 2055 still converts.
    const qint32 v = dluga - kPrzesuniecieKrotkiej;
    if (dluga <= 0 || v <= 0 || v > 0xFFFF)
        return 0;
    return static_cast<PackedDate>(v);
}

QString DateEdit::tekstDatyL(qint32 wartosc)
{
    if (wartosc <= 0)
        return kPustaData;
    const int dzien = wartosc % 32;
    const int miesiac = (wartosc / 32) % 13;
    const int rok = wartosc / kDniRoku;
    // Day and month both 0 is the year-end pseudo-date: 2024 * 416 = 841984 is shown as
    // 32/12/2023. sprawdzTekst refuses day 32, so for this text dataPola falls back to
    // m_zapamietanaL, and krok has to cope with the 32.
    if (dzien == 0 && miesiac == 0)
        return tekstCzesci(32, 12, rok - 1);
    return tekstCzesci(dzien, miesiac, rok);
}

QString DateEdit::tekstDaty(PackedDate wartosc)
{
    return tekstDatyL(naDluga(wartosc));
}

// ---- reading ----

bool DateEdit::czyPusty(const QString& t) const
{
    return t == kPustaData || t == kPustaSpacjami || t == m_pustyTekst;
}

std::optional<DateEdit::Parts> DateEdit::sprawdzTekst(const QString& t) const
{
    if (t.size() < kDlugoscDaty)
        return std::nullopt;
    // Only the digit places are tested, not the separators. The explicit range 0 to 9 also turns
    // away digits of other scripts.
    for (int p : kCyfry) {
        const QChar z = t.at(p);
        if (z < QLatin1Char('0') || z > QLatin1Char('9'))
            return std::nullopt;
    }
    const int dzien = t.mid(0, 2).toInt();
    const int miesiac = t.mid(3, 2).toInt();
    const int rok = t.mid(6, 4).toInt();
    // With m_wordLong set any four-digit year passes, so a caller that needs the short form must
    // test the year again, as date() does.
    if (!m_wordLong && (rok < kPierwszyRok || rok > kOstatniRok))
        return std::nullopt;
    if (miesiac < 1 || miesiac > 12 || dzien < 1 || dzien > dniMiesiaca(miesiac, rok))
        return std::nullopt;
    return Parts{dzien, miesiac, rok};
}

void DateEdit::zwrocFokus() const
{
    auto* self = const_cast<DateEdit*>(this);
    if (!isVisible() || !isEnabled() || hasFocus())
        return;
    // setFocus makes the other edit lose the focus at once, inside this block, and its
    // focusOutEvent skips the leaving check while a recovery is marked. m_zachowajKursor stops
    // focusInEvent from sending the caret back to the start.
    RecoveryScope straz(self);
    self->m_zachowajKursor = true;
    self->setFocus(Qt::OtherFocusReason);
    self->m_zachowajKursor = false;
}

// Reading has a side effect: invalid text pulls the focus back to this edit, while empty text
// quietly gives no date. Code that only wants to look at the text calls sprawdzTekst directly, as
// dataPola and bladOpuszczenia do.
std::optional<DateEdit::Parts> DateEdit::odczytajDate() const
{
    const QString t = text();
    if (czyPusty(t))
        return std::nullopt;
    const auto c = sprawdzTekst(t);
    if (!c)
        zwrocFokus();
    return c;
}

PackedDate DateEdit::date() const
{
    const auto c = odczytajDate();
    if (!c)
        return 0;
    if (c->rok < kPierwszyRok || c->rok > kOstatniRok)
        return 0;
    return spakujDate(c->dzien, c->miesiac, c->rok);
}

qint32 DateEdit::dateL() const
{
    // Without the long type or m_wordLong the answer is 0 whatever the text holds, and invalid
    // text does not pull the focus either.
    if (m_dateMod != dtLong && !m_wordLong)
        return 0;
    const auto c = odczytajDate();
    if (!c)
        return 0;
    return dlugaZCzesci(c->dzien, c->miesiac, c->rok);
}

QDate DateEdit::dateDT() const
{
    const auto c = odczytajDate();
    if (!c)
        return {};
    return QDate(c->rok, c->miesiac, c->dzien);
}

// ---- writing ----

QString DateEdit::dopelnij(QString t) const
{
    // The filling is cut from the same position in kPustaData, so the separators stay in their
    // places.
    if (t.size() < kDlugoscDaty)
        t += kPustaData.mid(t.size());
    return t;
}

QString DateEdit::zMaska(const QString& pelny) const
{
    if (m_maska.isEmpty())
        return pelny;
    // The mask replaces the date's own tail. With "/03/2024" fixed, a step from 31/03/2024 to 1
    // April is therefore shown as 01/03/2024.
    return dopelnij(pelny).left(m_edytowalne) + m_maska;
}

void DateEdit::wpiszDate(qint32 dluga)
{
    const int kursor = cursorPosition();
    // Stored before setText, which leads to OnChange: a handler that calls setDate with the same
    // value then finds it equal and returns, instead of writing again.
    m_zapamietanaL = dluga;
    deselect();
    const QString t = zMaska(tekstDatyL(dluga));
    setText(t);
    // A date written here becomes the entry text, so Escape returns to it and the leaving check
    // does not hold it against the bounds.
    m_tekstWejscia = t.left(kDlugoscDaty);
    ustawKursor(kursor);
}

void DateEdit::setDate(PackedDate wartosc)
{
    // The comparison is with the last stored date, not the text: typing does not change
    // m_zapamietanaL, so setting that date again leaves typed text standing. setDateL and
    // setDateDT write in any case.
    if (naDluga(wartosc) == m_zapamietanaL)
        return;
    wpiszDate(naDluga(wartosc));
}

void DateEdit::setDateL(qint32 wartosc)
{
    wpiszDate(wartosc);
}

void DateEdit::setDateDT(const QDate& data)
{
    wpiszDate(data.isValid() ? dlugaZCzesci(data.day(), data.month(), data.year()) : 0);
}

// A mask like "/03/2024" leaves only the day to edit, one like "/2024" the day and month, and any
// other shape means no mask. An underscore in it stands for the current month and year, or the
// current year: from a full date, mid(2) or mid(5) cuts out the piece needed.
void DateEdit::setFixedMask(const QString& maska)
{
    QString m = maska;
    DateRange tryb = dmFull;
    const QDate dzis = zegar().today();
    if (m.size() == 8 && m.at(0) == QLatin1Char('/') && m.at(3) == QLatin1Char('/')) {
        tryb = dmOnlyMonth;
        if (m.contains(QLatin1Char('_')))
            m = tekstCzesci(1, dzis.month(), dzis.year()).mid(2);
    } else if (m.size() == 5 && m.at(0) == QLatin1Char('/')) {
        tryb = dmOnlyYear;
        if (m.contains(QLatin1Char('_')))
            m = tekstCzesci(1, 1, dzis.year()).mid(5);
    } else {
        m.clear();
    }
    m_maska = m;
    m_tryb = tryb;
    m_edytowalne = tryb == dmOnlyMonth ? 2 : tryb == dmOnlyYear ? 5 : kDlugoscDaty;

    // setText moves the caret to the end, so the position is saved first. m_edytowalne must
    // already have its new value here, because zMaska and ustawKursor both work from it.
    const int kursor = cursorPosition();
    if (m_maska.isEmpty()) {
        m_pustyTekst = kPustaData;
        if (text().contains(QLatin1Char('_')))
            setText(kPustaData);
    } else {
        m_pustyTekst = kPustaData.left(m_edytowalne) + m_maska;
        setText(zMaska(text()));
    }
    ustawKursor(kursor);
    update();
}

void DateEdit::setFixedColor(const QColor& kolor)
{
    m_kolorStaly = kolor;
    update();
}

void DateEdit::setFixedFontColor(const QColor& kolor)
{
    m_kolorCzcionkiStalej = kolor;
    update();
}

void DateEdit::poZmianieTekstu()
{
    const QString t = text();
    const int dzien = naLiczbe(t.mid(0, 2));
    const int miesiac = naLiczbe(t.mid(3, 2));
    const int rok = naLiczbe(t.mid(6, 4));
    // This runs on half-typed text too, and three positive parts are enough: 31/02/2024 also
    // reaches kolorDnia. An invalid colour makes kolorDaty fall back to the palette.
    m_kolor = (dzien > 0 && miesiac > 0 && rok > 0) ? kolorDnia(dzien, miesiac, rok) : QColor();
    update();
    emit OnChange();
}

QColor DateEdit::kolorDaty() const
{
    // A disabled edit still shows its date in full colour: the main window shows its range in disabled edits.
    return m_kolor.isValid() ? m_kolor : palette().color(QPalette::Active, QPalette::Text);
}

// ---- leaving ----

QString DateEdit::bladOpuszczenia() const
{
    // An empty result means the edit may be left. Malformed text is refused even if it was never
    // touched, whereas a well-formed or empty text equal to the entry text passes without a look
    // at the bounds.
    const QString t = text();
    const bool pusty = czyPusty(t);
    std::optional<Parts> c;
    if (!pusty) {
        c = sprawdzTekst(t);
        if (!c)
            return kNieprawidlowaData + QLatin1Char('"') + t + QStringLiteral(".\"");
    }
    if (t == m_tekstWejscia)
        return {};

    // Compared in the long form, where the bounds live and where every accepted year has a value.
    const qint32 v = c ? dlugaZCzesci(c->dzien, c->miesiac, c->rok) : 0;
    const bool dlugie = m_dateMod == dtLong;
    auto tekstGranicy = [&](qint32 g) { return dlugie ? tekstDatyL(g) : tekstDaty(naKrotka(g)); };
    const bool dolna = !m_canEarlier && m_minL != 0;
    const bool gorna = !m_canLater && m_maxL != 0;
    QString skarga;
    if (dolna && gorna && (v < m_minL || v > m_maxL)) {
        skarga = kWPrzedziale + tekstGranicy(m_minL) + kPrzedzialDo + tekstGranicy(m_maxL);
    } else if (dolna && v < m_minL) {
        skarga = kNieWczesniej + QLatin1Char('"') + tekstGranicy(m_minL) + QLatin1Char('"');
    } else if (gorna && v > m_maxL) {
        skarga = kNiePozniej + QLatin1Char('"') + tekstGranicy(m_maxL) + QLatin1Char('"');
    }
    if (skarga.isEmpty())
        return {};
    return kWprowadzanaData + skarga + QLatin1Char('.');
}

void DateEdit::pokazBlad(const QString& tresc)
{
    prompter().komunikat(tresc, kTytulBledu);
}

void DateEdit::odzyskajFokus(const QString& tresc)
{
    // This runs later from the event loop, when the edit may have been hidden or disabled; then
    // both the focus and the message are dropped, but the recovery mark is still cleared.
    if (isVisible() && isEnabled()) {
        m_zachowajKursor = true;
        setFocus(Qt::OtherFocusReason);
        m_zachowajKursor = false;
        pokazBlad(tresc);
    }
    // The message is on its way; from now on a new departure is checked afresh.
    odzyskujacy() = nullptr;
}

void DateEdit::focusInEvent(QFocusEvent* e)
{
    // The line edit's own handling would select everything on Tab; the caret rules here are different.
    QWidget::focusInEvent(e);
    // Filled only while empty, so a later entry does not renew it: the reference stays the text of
    // the first entry or of the last wpiszDate.
    if (m_tekstWejscia.isEmpty())
        m_tekstWejscia = text().left(kDlugoscDaty);
    if (!m_zachowajKursor) {
        deselect();
        setCursorPosition(0);
    }
    mrugaj(true);
}

void DateEdit::focusOutEvent(QFocusEvent* e)
{
    QWidget::focusOutEvent(e);
    mrugaj(false);
    // Another window or a popup taking over is not the user leaving the edit (our own message box is one of them).
    const Qt::FocusReason powod = e->reason();
    if (powod == Qt::ActiveWindowFocusReason || powod == Qt::PopupFocusReason || powod == Qt::MenuBarFocusReason)
        return;
    if (odzyskujacy() || !isVisible() || !isEnabled())
        return;
    const QString blad = bladOpuszczenia();
    if (blad.isEmpty())
        return;
    // Taking the focus back from inside the focus change would run into it; do it once the change is over.
    odzyskujacy() = this;
    // With this as the context object, the queued call is dropped if the edit is destroyed before
    // it runs.
    QMetaObject::invokeMethod(
        this, [this, blad] { odzyskajFokus(blad); }, Qt::QueuedConnection);
}

// ---- keys ----

bool DateEdit::separator(int pozycja) const
{
    // Separators count only in the editable part. With month and year fixed m_edytowalne is 2, so
    // position 2 belongs to the mask.
    return pozycja < m_edytowalne && (pozycja == 2 || pozycja == 5);
}

// Puts the caret on an editable digit: 2 becomes 3 and 5 becomes 6. The last position is 1, 4 or
// 9, never a separator, so the skip cannot run past it.
void DateEdit::ustawKursor(int pozycja)
{
    const int ostatni = m_edytowalne - 1;
    int p = qBound(0, pozycja, ostatni);
    if (separator(p))
        ++p;
    deselect();
    setCursorPosition(p);
    m_kursorWidoczny = true;
    update();
}

int DateEdit::wLewo(int pozycja) const
{
    if (pozycja <= 0)
        return 0;
    int p = pozycja - 1;
    if (separator(p))
        --p;
    return qMax(0, p);
}

int DateEdit::wPrawo(int pozycja) const
{
    int p = pozycja + 1;
    if (separator(p))
        ++p;
    return qMin(p, m_edytowalne - 1);
}

void DateEdit::wpiszCyfre(QChar cyfra)
{
    const int ostatni = m_edytowalne - 1;
    int p = qMin(cursorPosition(), ostatni);
    if (separator(p))
        ++p;
    // Filling up first guarantees that place p exists. Typing 7 at position 1 of 15/03/2024 gives
    // 17/03/2024 and moves the caret over the slash to 3; on the last place it stays, and the next
    // digit overwrites the same one. An impossible day such as 99 is not stopped until the text is
    // checked.
    QString t = dopelnij(text());
    t[p] = cyfra;
    deselect();
    setText(t);
    if (p < ostatni) {
        ++p;
        if (separator(p))
            ++p;
    }
    ustawKursor(p);
}

void DateEdit::odrzucZnak()
{
    QApplication::beep();
    pokazBlad(kTylkoCyfry);
}

// Only the last branch checks the text itself; when the focus goes to m_focusOnEnter,
// focusOutEvent does it.
void DateEdit::naEnter()
{
    if (m_linkButton) {
        m_linkButton->click();
    } else if (m_focusOnEnter) {
        m_focusOnEnter->setFocus(Qt::OtherFocusReason);
    } else {
        const QString blad = bladOpuszczenia();
        if (!blad.isEmpty())
            pokazBlad(blad);
    }
}

// m_tekstWejscia stays as it was, so Escape can still bring the old text back after clearing.
void DateEdit::wyczysc()
{
    // With a lower bound in force the cleared edit takes the bound, so that clearing is always a way out.
    const bool dolna = !m_canEarlier && m_minL != 0;
    const qint32 nowa = dolna ? m_minL : 0;
    m_zapamietanaL = nowa;
    deselect();
    setText(dolna ? zMaska(tekstDatyL(nowa)) : m_pustyTekst);
    ustawKursor(0);
}

// The typed date counts before the stored one, and invalid text causes no message or change of
// focus.
qint32 DateEdit::dataPola() const
{
    if (const auto c = sprawdzTekst(text()))
        return dlugaZCzesci(c->dzien, c->miesiac, c->rok);
    return m_zapamietanaL;
}

// Only the sign of dni matters: each call moves by one day.
void DateEdit::krok(int dni)
{
    int dzien = 0;
    int miesiac = 0;
    int rok = 0;
    const qint32 od = dataPola();
    if (od == 0) {
        // No date yet: the first step lands on today.
        const QDate dzis = zegar().today();
        wpiszDate(dlugaZCzesci(dzis.day(), dzis.month(), dzis.year()));
        return;
    }
    const QString t = tekstDatyL(od);
    dzien = t.mid(0, 2).toInt();
    miesiac = t.mid(3, 2).toInt();
    rok = t.mid(6).toInt();
    // A stored value can have 0 in its month slot; the month has to lie in 1 to 12 before
    // dniMiesiaca is asked.
    if (miesiac < 1 || miesiac > 12)
        miesiac = miesiac < 1 ? 1 : 12;
    if (dni > 0) {
        // The test is >= so that day 32 of the pseudo-date rolls over too: 32/12/2023 goes to
        // 01/01/2024, just as 31/12/2023 does. Stepping back, the first branch below turns the 32
        // into 31.
        if (dzien >= dniMiesiaca(miesiac, rok)) {
            dzien = 1;
            if (++miesiac > 12) {
                miesiac = 1;
                ++rok;
            }
        } else {
            ++dzien;
        }
    } else {
        if (dzien > dniMiesiaca(miesiac, rok)) {
            dzien = dniMiesiaca(miesiac, rok);
        } else if (dzien <= 1) {
            if (--miesiac < 1) {
                miesiac = 12;
                --rok;
            }
            dzien = dniMiesiaca(miesiac, rok);
        } else {
            --dzien;
        }
    }
    wpiszDate(dlugaZCzesci(dzien, miesiac, rok));
}

void DateEdit::otworzKalendarz()
{
    const CalendarHook hak = hakKalendarza(); // a copy: the dialog may replace the hook while it runs
    // An empty hook switches the calendar off.
    if (!hak)
        return;
    CalendarParameters p;
    const QPoint rog = mapToGlobal(QPoint(0, 0));
    p.pozycja = QPoint(rog.x() + width(), rog.y() - 10);
    p.data = naKrotka(dataPola());
    p.min = dateMin();
    p.max = dateMax();
    p.canEarlier = m_canEarlier;
    p.canLater = m_canLater;
    // Passed on as a number, so the DateRange values have to match the dialog's trybZakresu: 0
    // free, 1 fixed year, 2 fixed month and year.
    p.trybZakresu = m_tryb;
    const std::optional<PackedDate> wynik = hak(p);
    // The chosen day is written even when it equals the stored date: the text may have been typed over since.
    if (wynik)
        wpiszDate(naDluga(*wynik));
}

void DateEdit::ustawHakKalendarza(CalendarHook hak)
{
    hakKalendarza() = std::move(hak);
}

void DateEdit::przywrocKalendarz()
{
    hakKalendarza() = oknoDaty;
}

// The base class handler is not called, so its shortcuts for pasting, undoing or selecting do not
// act. Keys that belong to the window are ignored to let them travel on to the parent.
void DateEdit::keyPressEvent(QKeyEvent* e)
{
    const int ostatni = m_edytowalne - 1;
    const int p = cursorPosition();
    const bool naOstatnim = p >= ostatni;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        naEnter();
        break;
    case Qt::Key_Backspace:
    case Qt::Key_Left:
        ustawKursor(wLewo(qMin(p, ostatni)));
        break;
    case Qt::Key_Right:
        ustawKursor(naOstatnim ? ostatni : wPrawo(p));
        break;
    case Qt::Key_Home:
        ustawKursor(naOstatnim ? ostatni : 0);
        break;
    case Qt::Key_End:
        ustawKursor(ostatni);
        break;
    case Qt::Key_Delete:
        wyczysc();
        break;
    case Qt::Key_PageUp:
        krok(-1);
        break;
    case Qt::Key_PageDown:
        krok(1);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        otworzKalendarz();
        break;
    case Qt::Key_Escape:
        if (!m_tekstWejscia.isEmpty()) {
            deselect();
            setText(m_tekstWejscia);
        }
        // Restoring the text moved the caret to the end, so it is put back.
        ustawKursor(p);
        break;
    default: {
        const QString t = e->text();
        // Keys that type nothing (modifiers, function keys) and Alt combinations belong to the window.
        if (t.isEmpty() || (e->modifiers() & (Qt::AltModifier | Qt::MetaModifier))) {
            e->ignore();
            return;
        }
        if (t.size() == 1 && t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9'))
            wpiszCyfre(t.at(0));
        else
            odrzucZnak();
        break;
    }
    }
    e->accept();
    update();
}

void DateEdit::keyReleaseEvent(QKeyEvent* e)
{
    update();
    e->ignore();
}

// ---- mouse ----

QRect DateEdit::obszarTekstu() const
{
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    return style()->subElementRect(QStyle::SE_LineEditContents, &opt, this).marginsRemoved(textMargins());
}

// Adds up the widths of the single characters before i. Painting, the caret and mouse hits all use
// this, which keeps them in line with each other. For i equal to the text length the width is 0,
// the place of a caret after the last character.
QRect DateEdit::prostokatZnaku(int i) const
{
    const QRect obszar = obszarTekstu();
    const QFontMetrics fm = fontMetrics();
    const QString t = text();
    const int wysokosc = fm.height();
    int x = obszar.left() + 1;
    for (int k = 0; k < i && k < t.size(); ++k)
        x += fm.horizontalAdvance(t.at(k));
    const int w = i >= 0 && i < t.size() ? fm.horizontalAdvance(t.at(i)) : 0;
    return QRect(x, obszar.top() + qMax(0, (obszar.height() - wysokosc) / 2), w, wysokosc);
}

int DateEdit::pozycjaPodX(int x) const
{
    const QString t = text();
    for (int i = 0; i < t.size(); ++i) {
        const QRect r = prostokatZnaku(i);
        // The left half of a character means the place before it, the right half the next: with
        // left 20 and width 8, x = 23 gives i and x = 24 moves on. A hit past the end is limited
        // by ustawKursor.
        if (x < r.left() + r.width() / 2)
            return i;
    }
    return int(t.size());
}

void DateEdit::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        update();
        otworzKalendarz();
    } else if (e->button() == Qt::LeftButton) {
        ustawKursor(pozycjaPodX(qRound(e->position().x())));
    }
    e->accept();
}

void DateEdit::mouseMoveEvent(QMouseEvent* e)
{
    // No selecting by dragging: typing always overwrites the one character under the caret.
    e->accept();
}

void DateEdit::mouseReleaseEvent(QMouseEvent* e)
{
    update();
    e->accept();
}

void DateEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    // The base class would select text on a double click; here it counts as one more press.
    mousePressEvent(e);
}

void DateEdit::contextMenuEvent(QContextMenuEvent* e)
{
    e->accept();
}

// ---- painting ----

void DateEdit::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    // The style draws only the frame and background. Text, fixed part and caret follow by hand,
    // because the two parts of one text need different colours.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);

    p.setClipRect(obszarTekstu());
    const QFontMetrics fm = fontMetrics();
    const QString t = text();
    const QColor kolor = kolorDaty();
    for (int i = 0; i < t.size(); ++i) {
        const QRect r = prostokatZnaku(i);
        const bool staly = !m_maska.isEmpty() && i >= m_edytowalne;
        if (staly)
            p.fillRect(r, m_kolorStaly);
        p.setPen(staly ? m_kolorCzcionkiStalej : kolor);
        p.drawText(r.left(), r.top() + fm.ascent(), QString(t.at(i)));
    }
    if (hasFocus() && m_kursorWidoczny) {
        const QRect r = prostokatZnaku(cursorPosition());
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), palette().color(QPalette::Text));
    }
}

void DateEdit::mrugaj(bool wlacz)
{
    m_kursorWidoczny = true;
    // cursorFlashTime covers a full cycle of on and off, so 1000 ms means a change every 500. At 0
    // no timer starts and the caret stays visible.
    const int okres = QApplication::cursorFlashTime() / 2;
    if (wlacz && okres > 0)
        m_mruganie.start(okres, this);
    else
        m_mruganie.stop();
    update();
}

void DateEdit::timerEvent(QTimerEvent* e)
{
    if (e->timerId() == m_mruganie.timerId()) {
        m_kursorWidoczny = !m_kursorWidoczny;
        update();
        return;
    }
    QLineEdit::timerEvent(e);
}

void DateEdit::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    switch (e->type()) {
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::PaletteChange:
        update();
        break;
    default:
        break;
    }
}

// The events noted here still go on to the base class.
bool DateEdit::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::Leave:
        update();
        break;
    case QEvent::ParentChange:
        // The caption goes along with the edit unless the owner has already put it somewhere.
        if (m_etykieta && !m_etykieta->parent() && parentWidget())
            m_etykieta->setParent(parentWidget());
        break;
    default:
        break;
    }
    return QLineEdit::event(e);
}

} // namespace kovrel
