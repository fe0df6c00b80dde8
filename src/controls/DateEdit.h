#pragma once

#include "app/Helpers.h"

#include <QAbstractButton>
#include <QBasicTimer>
#include <QColor>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace kovrel {

// What the date edit hands to the month grid dialog when Up, Down or the right mouse button asks for it.
struct CalendarParameters
{
    QPoint pozycja;  // left: the edit's right edge, top: 10 pixels above the edit (screen coordinates)
    PackedDate data; // the date the edit shows (typed or stored), 0 when there is none
    PackedDate min;  // DateMin, 0 for no bound
    PackedDate max;  // DateMax, 0 for no bound
    bool canEarlier;
    bool canLater;
    int trybZakresu; // DateEdit::DateRange
};

// Answers the chosen date, or nothing when no dialog was shown.
using CalendarHook = std::function<std::optional<PackedDate>(const CalendarParameters&)>;

// Labelled edit of one date, typed digit by digit over the mask dd/mm/yyyy in overwrite mode.
//
// The date exists in three forms: the text, the packed 16-bit date of the database (years 1900-2049) and the packed
// long date (year * 416 + month * 32 + day, any year). Reading a form parses the text and never fails: text that is
// not a valid date reads 0 (and, while the edit is on screen, pulls the focus back so the user sees what is wrong).
// Leaving the edit with an impossible date or a date outside the bounds keeps the focus in it.
class DateEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(quint16 Date READ date WRITE setDate)
    Q_PROPERTY(qint32 DateL READ dateL WRITE setDateL)
    Q_PROPERTY(QDate DateDT READ dateDT WRITE setDateDT)
    Q_PROPERTY(DateMode DateMod READ dateMod WRITE setDateMod)
    Q_PROPERTY(bool WordLong READ wordLong WRITE setWordLong)
    Q_PROPERTY(bool CanEarlier READ canEarlier WRITE setCanEarlier)
    Q_PROPERTY(bool CanLater READ canLater WRITE setCanLater)
    Q_PROPERTY(quint16 DateMin READ dateMin WRITE setDateMin)
    Q_PROPERTY(quint16 DateMax READ dateMax WRITE setDateMax)
    Q_PROPERTY(qint32 DateMinL READ dateMinL WRITE setDateMinL)
    Q_PROPERTY(qint32 DateMaxL READ dateMaxL WRITE setDateMaxL)
    Q_PROPERTY(QAbstractButton* LinkButton READ linkButton WRITE setLinkButton)
    Q_PROPERTY(QWidget* NowyFocus READ focusOnEnter WRITE setFocusOnEnter)
    Q_PROPERTY(QString FixedMask READ fixedMask WRITE setFixedMask)
    Q_PROPERTY(QColor FixedColor READ fixedColor WRITE setFixedColor)
    Q_PROPERTY(QColor FixedFontColor READ fixedFontColor WRITE setFixedFontColor)

public:
    enum DateMode { dtWord, dtLong, dtDateTime };
    Q_ENUM(DateMode)
    // Numbered as the month grid dialog expects its range mode: 1 keeps the year, 2 the month and year.
    enum DateRange { dmFull = 0, dmOnlyYear = 1, dmOnlyMonth = 2 };
    Q_ENUM(DateRange)

    explicit DateEdit(QWidget* parent = nullptr);
    explicit DateEdit(const QString& etykieta, QWidget* parent = nullptr);
    ~DateEdit() override;

    // The caption, a buddy label that the parent places; it is also the edit's accessible name.
    QLabel* etykieta() const { return m_etykieta; }
    void ustawEtykiete(const QString& tekst);

    PackedDate date() const;
    void setDate(PackedDate wartosc);
    qint32 dateL() const;
    void setDateL(qint32 wartosc);
    QDate dateDT() const;
    void setDateDT(const QDate& data);

    DateMode dateMod() const { return m_dateMod; }
    void setDateMod(DateMode tryb) { m_dateMod = tryb; }
    bool wordLong() const { return m_wordLong; }
    void setWordLong(bool wl) { m_wordLong = wl; }
    bool canEarlier() const { return m_canEarlier; }
    void setCanEarlier(bool moze) { m_canEarlier = moze; }
    bool canLater() const { return m_canLater; }
    void setCanLater(bool moze) { m_canLater = moze; }

    // One lower and one upper bound, readable and settable in either packed form.
    PackedDate dateMin() const { return naKrotka(m_minL); }
    void setDateMin(PackedDate wartosc) { m_minL = naDluga(wartosc); }
    PackedDate dateMax() const { return naKrotka(m_maxL); }
    void setDateMax(PackedDate wartosc) { m_maxL = naDluga(wartosc); }
    qint32 dateMinL() const { return m_minL; }
    void setDateMinL(qint32 wartosc) { m_minL = wartosc; }
    qint32 dateMaxL() const { return m_maxL; }
    void setDateMaxL(qint32 wartosc) { m_maxL = wartosc; }

    QAbstractButton* linkButton() const { return m_linkButton; }
    void setLinkButton(QAbstractButton* przycisk) { m_linkButton = przycisk; }
    QWidget* focusOnEnter() const { return m_focusOnEnter; }
    void setFocusOnEnter(QWidget* w) { m_focusOnEnter = w; }

    QString fixedMask() const { return m_maska; }
    void setFixedMask(const QString& maska);
    QColor fixedColor() const { return m_kolorStaly; }
    void setFixedColor(const QColor& kolor);
    QColor fixedFontColor() const { return m_kolorCzcionkiStalej; }
    void setFixedFontColor(const QColor& kolor);

    // State behind the properties.
    PackedDate zapamietanaData() const { return naKrotka(m_zapamietanaL); }
    QString tekstWejscia() const { return m_tekstWejscia; }
    DateRange trybZakresu() const { return m_tryb; }
    int edytowalneZnaki() const { return m_edytowalne; }
    QString pustyTekst() const { return m_pustyTekst; }
    // Colour the date text is painted in (Sunday, Saturday, holiday, or the font's colour).
    QColor kolorDaty() const;
    // Where character i of the text is painted: one after another from the left of the text area, each as wide as
    // its own text width.
    QRect prostokatZnaku(int i) const;

    // Date texts of the packed forms: 0 is "__/__/____"; a whole multiple of 416 is the year-end pseudo-date
    // 32/12 of the year before.
    static QString tekstDaty(PackedDate wartosc);
    static QString tekstDatyL(qint32 wartosc);

    // Up, Down and the right mouse button open the date dialog. Tests script it here instead; an empty
    // hook shows nothing. przywrocKalendarz puts the date dialog back.
    static void ustawHakKalendarza(CalendarHook hak);
    static void przywrocKalendarz();

signals:
    void OnChange();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void changeEvent(QEvent* e) override;
    void timerEvent(QTimerEvent* e) override;

private:
    struct Parts
    {
        int dzien;
        int miesiac;
        int rok;
    };

    static qint32 naDluga(PackedDate krotka);
    static PackedDate naKrotka(qint32 dluga);

    bool czyPusty(const QString& t) const;
    std::optional<Parts> sprawdzTekst(const QString& t) const;
    // The date the text holds, for the readers: none for the empty text or (after taking the focus back) an
    // invalid one.
    std::optional<Parts> odczytajDate() const;
    void zwrocFokus() const;
    QString bladOpuszczenia() const;
    void pokazBlad(const QString& tresc);
    void odzyskajFokus(const QString& tresc);

    QString dopelnij(QString t) const;
    QString zMaska(const QString& pelny) const;
    void wpiszDate(qint32 dluga);
    void poZmianieTekstu();

    bool separator(int pozycja) const;
    void ustawKursor(int pozycja);
    int wLewo(int pozycja) const;
    int wPrawo(int pozycja) const;
    void wpiszCyfre(QChar cyfra);
    void odrzucZnak();
    void naEnter();
    void wyczysc();
    // The date the user sees: the text's when it holds one (typed or not), else the stored date. The steps of
    // PageUp and PageDown and the date dialog start from it.
    qint32 dataPola() const;
    void krok(int dni);
    void otworzKalendarz();

    QRect obszarTekstu() const;
    int pozycjaPodX(int x) const;
    void mrugaj(bool wlacz);

    QPointer<QLabel> m_etykieta;
    DateMode m_dateMod = dtWord;
    bool m_wordLong = false;
    bool m_canEarlier = true;
    bool m_canLater = true;
    qint32 m_minL = 0;
    qint32 m_maxL = 0;
    QPointer<QAbstractButton> m_linkButton;
    QPointer<QWidget> m_focusOnEnter;
    QString m_maska;
    QColor m_kolorStaly{255, 0, 0};
    QColor m_kolorCzcionkiStalej{255, 255, 255};

    qint32 m_zapamietanaL = 0;
    QString m_tekstWejscia;
    DateRange m_tryb = dmFull;
    int m_edytowalne = 10;
    QString m_pustyTekst;
    QColor m_kolor; // invalid: the font's colour

    bool m_zachowajKursor = false;
    bool m_kursorWidoczny = true;
    QBasicTimer m_mruganie;
};

} // namespace kovrel
