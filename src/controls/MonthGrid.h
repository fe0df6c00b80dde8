#pragma once

#include "app/Helpers.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>

namespace kovrel {

// A month as a calendar grid of seven columns: a title row of day names, then the days in up to six weeks, with
// days off and holidays coloured, the selected day framed, and optional marks per day (a set of days and a mark
// number per day shown as a symbol, an image or a small square).
class MonthGrid : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QDate CalendarDate READ calendarDate WRITE setCalendarDate)
    Q_PROPERTY(int Year READ year WRITE setYear)
    Q_PROPERTY(int Month READ month WRITE setMonth)
    Q_PROPERTY(int Day READ day WRITE setDay)
    Q_PROPERTY(quint16 Data READ data)
    Q_PROPERTY(int DzienSel READ dzienSel)
    Q_PROPERTY(int StartOfWeek READ startOfWeek WRITE setStartOfWeek)
    Q_PROPERTY(bool LongDays READ longDays WRITE setLongDays)
    Q_PROPERTY(bool UseCurrentDate READ useCurrentDate WRITE setUseCurrentDate)
    Q_PROPERTY(bool DniMod READ daySetEditable WRITE setDaySetEditable)
    Q_PROPERTY(quint32 Dni READ daySet WRITE setDaySet)
    Q_PROPERTY(int DniInfToSet READ markToSet WRITE setMarkToSet)
    Q_PROPERTY(int SelDayWidthPen READ selDayWidthPen WRITE setSelDayWidthPen)
    Q_PROPERTY(QColor SelDayPenColor READ selDayPenColor WRITE setSelDayPenColor)
    Q_PROPERTY(QFont FontCalendar READ fontCalendar WRITE setFontCalendar)
    Q_PROPERTY(QFont FontSymbDni READ markFont WRITE setMarkFont)
    Q_PROPERTY(QPixmap DniInfGlyph READ markGlyph WRITE setMarkGlyph)
    Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)

public:
    static constexpr int kKolumny = 7;
    static constexpr int kWiersze = 7;
    static constexpr int kSymbole = 32;
    static const QColor kKolorZielony; // Saturdays, and the days of the day set

    explicit MonthGrid(QWidget* parent = nullptr);

    QDate calendarDate() const;
    void setCalendarDate(const QDate& data);
    int year() const { return m_rok; }
    void setYear(int rok);
    int month() const { return m_miesiac; }
    void setMonth(int miesiac);
    int day() const { return m_dzien; }
    void setDay(int dzien);
    // Sets day, month and year at once (a day beyond the month's length becomes its last day).
    void ustawDate(int dzien, int miesiac, int rok);
    // The selected day of the shown month and year, packed.
    PackedDate data() const;
    int dzienSel() const { return m_dzienSel; }

    void nextMonth();
    void prevMonth();
    void nextYear();
    void prevYear();

    int startOfWeek() const { return m_startOfWeek; }
    void setStartOfWeek(int dzien);
    bool longDays() const { return m_longDays; }
    void setLongDays(bool wl);
    bool useCurrentDate() const { return m_useCurrentDate; }
    void setUseCurrentDate(bool wl);
    bool daySetEditable() const { return m_daySetEditable; }
    void setDaySetEditable(bool wl);
    // Bit d stands for day d of the month.
    quint32 daySet() const { return m_daySet; }
    void setDaySet(quint32 dni);
    // One mark per day (0 none); a mark k shows text k of SymbDni, else image k - 1, else the glyph or a square.
    quint8 dayMark(int dzien) const;
    void setDayMark(int dzien, quint8 znak);
    void clearDayMarks();
    int markToSet() const { return m_markToSet; }
    void setMarkToSet(int znak) { m_markToSet = quint8(qBound(0, znak, 255)); }
    QString markText(int k) const;
    void setMarkText(int k, const QString& tekst);
    QList<QPixmap> images() const { return m_obrazki; }
    void setImages(const QList<QPixmap>& obrazki);
    QPixmap markGlyph() const { return m_glyph; }
    void setMarkGlyph(const QPixmap& glyph);
    int selDayWidthPen() const { return m_selDayWidthPen; }
    void setSelDayWidthPen(int w);
    QColor selDayPenColor() const { return m_selDayPenColor; }
    void setSelDayPenColor(const QColor& c);
    QFont fontCalendar() const { return m_fontCalendar; }
    void setFontCalendar(const QFont& f);
    QFont markFont() const { return m_markFont; }
    void setMarkFont(const QFont& f);
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool wl) { m_readOnly = wl; }

    // The day a cell shows (rows 1 to 6), 0 for an empty cell or the title row.
    int dzienKomorki(int kolumna, int wiersz) const;
    // The weekday column c shows (0 Sunday).
    int dzienTygodniaKolumny(int kolumna) const { return (kolumna + m_startOfWeek) % 7; }
    QRect prostokatKomorki(int kolumna, int wiersz) const;
    QRect prostokatDnia(int dzien) const;
    // Background of a day's cell; invalid for the grid's own colour.
    QColor tloDnia(int dzien) const;
    // Selects a day as a key or a click does (refused for a day outside the month and with ReadOnly).
    bool wybierzDzien(int dzien);

    QSize sizeHint() const override;

signals:
    void OnChange();
    void dzienPodwojnieKlikniety(int dzien);

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int przesuniecie() const;
    int dniWMiesiacu() const;
    int dzienWPunkcie(const QPoint& p) const;
    void zmienione();
    void przelaczZnak(int dzien);
    void rysujZnak(QPainter& p, const QRect& r, int znak) const;

    int m_dzien = 1;
    int m_miesiac = 1;
    int m_rok = 2000;
    int m_dzienSel = 1;
    int m_startOfWeek = 0;
    bool m_longDays = false;
    bool m_useCurrentDate = true;
    bool m_daySetEditable = true;
    quint32 m_daySet = 0;
    std::array<quint8, 31> m_dayMarks{};
    quint8 m_markToSet = 0;
    QStringList m_markTexts;
    QList<QPixmap> m_obrazki;
    QPixmap m_glyph;
    int m_selDayWidthPen = 2;
    QColor m_selDayPenColor = Qt::black;
    QFont m_fontCalendar;
    QFont m_markFont;
    bool m_readOnly = false;
    int m_szerokoscLinii = 1;
};

} // namespace kovrel
