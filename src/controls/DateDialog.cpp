/*
 * Puts up a modal month calendar and hands back the picked day as a packed date. The constructor
 * builds the widgets, applies the range mode and shows the starting date; from then on MonthGrid
 * holds the current date. Arrow keys and spin buttons go through the four step methods, which stop
 * at the year limits before moving the grid. The grid's OnChange then runs odswiez, which rewrites
 * the fields and enables the accept button within the bounds only. After exec, wynik reads the
 * grid if the dialog was accepted, else the starting date.
 */
#include "DateDialog.h"

#include "CalendarDays.h"
#include "ControlsHelp.h"
#include "MonthGrid.h"
#include "SpinButton.h"
#include "app/Clock.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace kovrel {

namespace {

const QString kTytul = QStringLiteral("Podaj datę");
const QString kOd = QStringLiteral(" od ");
const QString kDo = QStringLiteral(" do ");
const QColor kKolorStalego(192, 220, 192);
const QColor kGranatowy(0, 0, 128);
// The child widgets are placed by absolute pixels for this size: the button column ends at 336 +
// 78 = 414, 8 short of the width.
constexpr int kSzerokosc = 422;
constexpr int kWysokosc = 223;
constexpr int kMargines = 8; // kept free at the screen's right edge
// The years a packed date holds and the date edit accepts.
constexpr int kPierwszyRok = 1900;
constexpr int kOstatniRok = 2049;

struct DayMonthYear
{
    int dzien;
    int miesiac;
    int rok;
};

// Undoes the packing (year - 1900) * 416 + month * 32 + day. For 51695 the day is 51695 % 32 = 15,
// the month 1615 % 13 = 3 and the year 124 + 1900 = 2024. The caller has to sort out 0, meaning no
// date, beforehand: here it would come out as 31 December 1899.
DayMonthYear rozpakuj(PackedDate v)
{
    DayMonthYear d{v % 32, (v / 32) % 13, v / 416 + kPierwszyRok};
    if (d.miesiac == 0) { // the year-end pseudo-date: the last day of the year before
        d = {31, 12, d.rok - 1};
    }
    // A packed value can hold day 0 or 31 April; such days are pulled to the nearest real one,
    // here 1 and 30.
    d.dzien = qBound(1, d.dzien, dniMiesiaca(d.miesiac, d.rok));
    return d;
}

// The parent owns the field. Read-only still lets it take the focus, which the arrow keys in
// eventFilter depend on.
QLineEdit* poleTylkoDoOdczytu(QWidget* rodzic, const QString& nazwa, const QString& opis, const QRect& miejsce)
{
    auto* pole = new QLineEdit(rodzic);
    pole->setObjectName(nazwa);
    pole->setAccessibleName(opis);
    pole->setReadOnly(true);
    pole->setGeometry(miejsce);
    return pole;
}

} // namespace

DateDialog::DateDialog(const Parameters& p, QWidget* parent) : QDialog(parent), m_p(p)
{
    setObjectName(QStringLiteral("DateDialog"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    QFont czcionka(QStringLiteral("MS Sans Serif"));
    czcionka.setPixelSize(13);
    setFont(czcionka);
    setFixedSize(kSzerokosc, kWysokosc);

    m_edMies = poleTylkoDoOdczytu(this, QStringLiteral("edMies"), QStringLiteral("Miesiąc"), QRect(10, 5, 167, 24));
    m_sbMies = new SpinButton(this);
    m_sbMies->setObjectName(QStringLiteral("sbMies"));
    m_sbMies->setGeometry(177, 5, 18, 24);
    m_edRok = poleTylkoDoOdczytu(this, QStringLiteral("edRok"), QStringLiteral("Rok"), QRect(202, 5, 95, 24));
    m_sbRok = new SpinButton(this);
    m_sbRok->setObjectName(QStringLiteral("sbRok"));
    m_sbRok->setGeometry(297, 5, 18, 24);

    m_kalendarz = new MonthGrid(this);
    m_kalendarz->setObjectName(QStringLiteral("Kalendarz"));
    m_kalendarz->setAccessibleName(kTytul);
    m_kalendarz->setGeometry(8, 35, 306, 180);
    m_kalendarz->setStartOfWeek(1);
    m_kalendarz->setDaySetEditable(false);
    m_kalendarz->setSelDayWidthPen(3);
    m_kalendarz->setSelDayPenColor(kGranatowy);
    QFont dni = m_kalendarz->fontCalendar();
    dni.setPixelSize(11);
    m_kalendarz->setFontCalendar(dni);

    auto* linia = new QFrame(this);
    linia->setFrameShape(QFrame::VLine);
    linia->setFrameShadow(QFrame::Sunken);
    linia->setGeometry(326, 5, 2, kWysokosc - 10);

    m_wpis = new QPushButton(QStringLiteral("&Wpis"), this);
    m_wpis->setObjectName(QStringLiteral("wpis"));
    m_wpis->setGeometry(336, 35, 78, 27);
    m_wpis->setDefault(true);
    auto* wyjscie = new QPushButton(QStringLiteral("Wyjście"), this);
    wyjscie->setObjectName(QStringLiteral("wyjscie"));
    wyjscie->setGeometry(336, 68, 78, 27);
    auto* pomoc = new QPushButton(QStringLiteral("&Pomoc"), this);
    pomoc->setObjectName(QStringLiteral("pomoc"));
    pomoc->setGeometry(336, 188, 78, 27);
    // With autoDefault on, a button becomes the default one as soon as it has the focus, and Enter
    // would then no longer mean m_wpis.
    for (QPushButton* b : {m_wpis, wyjscie, pomoc}) {
        b->setAccessibleName(b->text().remove(QLatin1Char('&')));
        b->setAutoDefault(false);
    }
    m_wpis->setDefault(true);
    connect(m_wpis, &QPushButton::clicked, this, &QDialog::accept);
    connect(wyjscie, &QPushButton::clicked, this, &QDialog::reject);
    connect(pomoc, &QPushButton::clicked, this, [] { pokazPomoc(HelpContext::WyborDaty); });

    connect(m_sbMies, &SpinButton::wstecz, this, &DateDialog::miesiacWstecz);
    connect(m_sbMies, &SpinButton::naprzod, this, &DateDialog::miesiacNaprzod);
    connect(m_sbRok, &SpinButton::wstecz, this, &DateDialog::rokWstecz);
    connect(m_sbRok, &SpinButton::naprzod, this, &DateDialog::rokNaprzod);
    connect(m_kalendarz, &MonthGrid::OnChange, this, &DateDialog::odswiez);
    // A double click accepts without going through the button, so it asks the button's state
    // first; otherwise a day outside the bounds could be chosen this way.
    connect(m_kalendarz, &MonthGrid::dzienPodwojnieKlikniety, this, [this] {
        if (m_wpis->isEnabled())
            accept();
    });
    for (QWidget* w :
         {static_cast<QWidget*>(m_edMies), static_cast<QWidget*>(m_edRok), static_cast<QWidget*>(m_kalendarz)})
        w->installEventFilter(this);

    // Range modes: the fixed parts cannot be stepped and their fields say so by their colour.
    auto zablokuj = [](QLineEdit* pole, SpinButton* spin) {
        spin->setEnabled(false);
        QPalette paleta = pole->palette();
        paleta.setColor(QPalette::Base, kKolorStalego);
        pole->setPalette(paleta);
    };
    if (m_p.trybZakresu >= 1)
        zablokuj(m_edRok, m_sbRok);
    if (m_p.trybZakresu >= 2)
        zablokuj(m_edMies, m_sbMies);

    QString tytul = kTytul;
    if (!m_p.canEarlier && m_p.min != 0)
        tytul += kOd + liczbaNaDate(m_p.min);
    if (!m_p.canLater && m_p.max != 0)
        tytul += kDo + liczbaNaDate(m_p.max);
    setWindowTitle(tytul);

    if (m_p.data != 0) {
        // Kept as passed, before rozpakuj adjusts it, so cancelling gives the caller back the very
        // value it supplied.
        m_poczatkowa = m_p.data;
        const DayMonthYear d = rozpakuj(m_p.data);
        m_kalendarz->ustawDate(d.dzien, d.miesiac, d.rok);
    } else {
        const QDate dzis = zegar().today();
        m_poczatkowa = spakujDate(dzis.day(), dzis.month(), dzis.year());
        m_kalendarz->ustawDate(dzis.day(), dzis.month(), dzis.year());
    }
    m_kalendarz->setDaySet(0);
    odswiez();

    // At the given place, but never past the screen's right edge less a margin.
    QScreen* ekran = QGuiApplication::screenAt(QPoint(m_p.left, m_p.top));
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    int lewa = m_p.left;
    if (ekran) {
        const QRect g = ekran->geometry();
        // On a screen 1920 wide that starts at 0 the limit is 1912, so a dialog asked for at 1600
        // moves to 1912 - 422 = 1490. Adding g.x() makes this hold on a second screen too.
        const int prawa = g.x() + g.width() - kMargines;
        if (lewa + width() > prawa)
            lewa = prawa - width();
    }
    move(lewa, m_p.top);
    m_kalendarz->setFocus(Qt::OtherFocusReason);
}

QString DateDialog::nazwaMiesiaca(int miesiac)
{
    static const QStringList kNazwy = {
        QStringLiteral("styczeń"),     QStringLiteral("luty"),     QStringLiteral("marzec"),
        QStringLiteral("kwiecień"),    QStringLiteral("maj"),      QStringLiteral("czerwiec"),
        QStringLiteral("lipiec"),      QStringLiteral("sierpień"), QStringLiteral("wrzesień"),
        QStringLiteral("październik"), QStringLiteral("listopad"), QStringLiteral("grudzień")};
    return miesiac >= 1 && miesiac <= 12 ? kNazwy.at(miesiac - 1) : QString();
}

void DateDialog::miesiacWstecz()
{
    const int m = m_kalendarz->month();
    const int r = m_kalendarz->year();
    // Only a step from January leaves the year, so the year limits are tested just there: May 1900
    // can still step back, January 1900 cannot.
    if (m == 1 && (rokStaly() || r <= kPierwszyRok))
        return;
    m_kalendarz->prevMonth();
}

void DateDialog::miesiacNaprzod()
{
    const int m = m_kalendarz->month();
    const int r = m_kalendarz->year();
    if (m == 12 && (rokStaly() || r >= kOstatniRok))
        return;
    m_kalendarz->nextMonth();
}

void DateDialog::rokWstecz()
{
    if (!rokStaly() && m_kalendarz->year() > kPierwszyRok)
        m_kalendarz->prevYear();
}

void DateDialog::rokNaprzod()
{
    if (!rokStaly() && m_kalendarz->year() < kOstatniRok)
        m_kalendarz->nextYear();
}

// Packed dates compare as plain numbers because the year weighs most, then the month, then the
// day: 31 December adds 12 * 32 + 31 = 415, one below the 416 that starts the next year. A bound
// counts only if its flag forbids passing it and it is not 0; the bound itself is allowed.
bool DateDialog::wGranicach() const
{
    const PackedDate v = m_kalendarz->data();
    if (!m_p.canEarlier && m_p.min != 0 && v < m_p.min)
        return false;
    if (!m_p.canLater && m_p.max != 0 && v > m_p.max)
        return false;
    return true;
}

void DateDialog::odswiez()
{
    m_edMies->setText(nazwaMiesiaca(m_kalendarz->month()));
    m_edRok->setText(QString::number(m_kalendarz->year()));
    m_wpis->setEnabled(wGranicach());
}

// Until the dialog is accepted result() is not Accepted, so an early call also gives the starting
// date.
PackedDate DateDialog::wynik() const
{
    return result() == QDialog::Accepted ? m_kalendarz->data() : m_poczatkowa;
}

// Returning true keeps the key from the watched widget, which would otherwise handle it as well,
// for instance by moving the caret in a field. Other keys pass on unchanged.
bool DateDialog::eventFilter(QObject* obiekt, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obiekt, e);
    const int klawisz = static_cast<QKeyEvent*>(e)->key();
    const bool wstecz = klawisz == Qt::Key_Left || klawisz == Qt::Key_Down;
    const bool naprzod = klawisz == Qt::Key_Right || klawisz == Qt::Key_Up;
    if (obiekt == m_edMies && (wstecz || naprzod)) {
        wstecz ? miesiacWstecz() : miesiacNaprzod();
        return true;
    }
    if (obiekt == m_edRok && (wstecz || naprzod)) {
        wstecz ? rokWstecz() : rokNaprzod();
        return true;
    }
    if (obiekt == m_kalendarz && (klawisz == Qt::Key_PageUp || klawisz == Qt::Key_PageDown)) {
        klawisz == Qt::Key_PageUp ? miesiacWstecz() : miesiacNaprzod();
        return true;
    }
    return QDialog::eventFilter(obiekt, e);
}

PackedDate wybierzDate(int left, int top, PackedDate data, PackedDate min, PackedDate max, bool canEarlier,
                       bool canLater, int trybZakresu)
{
    // The values fill Parameters by position, so their order must follow the struct's fields;
    // swapped bounds or flags would still compile.
    DateDialog okno({left, top, data, min, max, canEarlier, canLater, trybZakresu});
    okno.exec();
    return okno.wynik();
}

} // namespace kovrel
