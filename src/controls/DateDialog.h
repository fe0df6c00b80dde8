#pragma once

#include "app/Helpers.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kovrel {

class MonthGrid;
class SpinButton;

// "Podaj datę": one month in a month grid, with the month and year above it, in which the user picks a day. Opens
// at a given place with a date, optional bounds, and a range mode that fixes the year (1) or the month and
// year (2).
class DateDialog : public QDialog
{
    Q_OBJECT
public:
    struct Parameters
    {
        int left = 0;
        int top = 0;
        PackedDate data = 0; // 0: today
        PackedDate min = 0;  // 0: no bound
        PackedDate max = 0;
        bool canEarlier = true;
        bool canLater = true;
        int trybZakresu = 0; // 0 free, 1 fixed year, 2 fixed month and year
    };

    explicit DateDialog(const Parameters& p, QWidget* parent = nullptr);

    // With "&Wpis" the selected day of the shown month; otherwise the date the dialog opened with.
    PackedDate wynik() const;
    PackedDate dataPoczatkowa() const { return m_poczatkowa; }

    MonthGrid* kalendarz() const { return m_kalendarz; }
    void miesiacWstecz();
    void miesiacNaprzod();
    void rokWstecz();
    void rokNaprzod();
    // Whether the shown date lies within the bounds that apply.
    bool wGranicach() const;

    static QString nazwaMiesiaca(int miesiac);

protected:
    bool eventFilter(QObject* obiekt, QEvent* e) override;

private:
    void odswiez();
    bool rokStaly() const { return m_p.trybZakresu >= 1; }

    Parameters m_p;
    PackedDate m_poczatkowa = 0;
    QLineEdit* m_edMies = nullptr;
    SpinButton* m_sbMies = nullptr;
    QLineEdit* m_edRok = nullptr;
    SpinButton* m_sbRok = nullptr;
    MonthGrid* m_kalendarz = nullptr;
    QPushButton* m_wpis = nullptr;
};

// Shows the date dialog modally at (left, top) and answers the chosen packed date, or on "Wyjście" the date it
// opened with (today for 0).
PackedDate wybierzDate(int left, int top, PackedDate data, PackedDate min, PackedDate max, bool canEarlier,
                       bool canLater, int trybZakresu);

} // namespace kovrel
