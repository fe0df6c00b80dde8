#pragma once

#include "controls/RowsModel.h"

#include <QColor>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemView;
class QFrame;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QStyleOptionViewItem;

namespace kovrel {

class DataGridView;
class DataGridHeader;
class DataGridIndicator;
class DataGridDelegate;
class FilterBar;
class ListFooter;
class RowFilterModel;
class TextMeter;
class SearchBar;

// The list widget of the program: rows of one statement in columns bound to fields by name, with an
// auto-number column, a check-box column that ticks rows into the list of ticked rows, a whole-row cursor,
// sorting by title clicks, a search panel (Ctrl+F), display-text and paint hooks, and column fitting.
// Rows are always given as rows of the statement ("source rows"), whatever the display order.
//
// Above the rows the field "Filtr" narrows the list to the rows whose shown texts hold every word typed (Ctrl+L
// gets there, Esc empties it); below them a footer counts the rows shown and ticked and adds up the amounts of the
// ticked rows, or of every row shown when none is ticked (both shown on request). Ticks stay through sorting and
// filtering. What acts on all
// rows (ticking all, inverting, clearing) acts on the rows shown.
class DataGrid : public QWidget
{
    Q_OBJECT
public:
    // A point of the grid as a cell: the source row (-1 in the title row), the column (index in kolumny(),
    // -1 for the indicator column) and whether the point is in the title row.
    struct Cell
    {
        int wiersz = -1;
        int kolumna = -1;
        bool tytul = false;
    };

    using CellText = RowsModel::CellText;
    // Paints one cell: may change the option (text colour: palette Text/HighlightedText, background:
    // backgroundBrush) and then call the default drawing, which draws with the option as it is then.
    using CellPainter = std::function<void(QPainter*, QStyleOptionViewItem& opcja, const GridColumn&, int wiersz,
                                           const std::function<void()>& domyslneRysowanie)>;

    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // --- rows and columns
    // Replaces the rows (one model reset). The ticked rows are cleared, a sort in force is applied to the new
    // rows, the cursor keeps its position (the first row when there was none) and poPrzewinieciu follows.
    void ustawWiersze(db::Rows rows);
    void ustawWiersze(std::shared_ptr<const db::Rows> rows);
    const db::Rows& wiersze() const;
    RowsModel* model() const { return m_model; }

    void ustawKolumny(QList<GridColumn> kolumny);
    // The columns with their current widths.
    QList<GridColumn> kolumny() const;
    int indeksKolumny(const QString& pole) const;
    // Sets the display format of every column bound to the field.
    void ustawFormat(const QString& pole, const QString& format);
    void ustawWidocznosc(int kolumna, bool widoczna);
    // The columns shown, in the order the user sees them (titles can be moved).
    QList<int> kolumnyWKolejnosci() const;
    void ustawSzerokosc(int kolumna, int szerokosc);

    // --- ticked rows (the check-box column)
    int liczbaZaznaczonych() const;
    QList<int> zaznaczone() const; // ascending source rows
    // The ticked rows that the filter shows, ascending source rows; and how many ticked rows it hides.
    QList<int> zaznaczonePokazane() const;
    int liczbaZaznaczonychUkrytych() const;
    bool czyZaznaczony(int wiersz) const;
    void przelaczZaznaczenie(int wiersz);
    void zaznacz(int wiersz);
    void zaznaczWszystkie();
    void odwrocZaznaczenie();
    void wyczyscZaznaczenie();

    // --- filter
    // Sets the text of the field "Filtr", which filters the list at once.
    void ustawFiltr(const QString& tekst);
    QString filtr() const;
    bool filtrAktywny() const;
    int liczbaPokazanych() const;
    bool czyPokazany(int wiersz) const;
    // Of a source row: its position among the rows shown (-1 when the filter hides it); and back.
    int pozycjaPokazana(int wiersz) const;
    int wierszPokazany(int pozycja) const;
    // The rows shown, in the order shown.
    std::vector<int> wierszePokazane() const;
    FilterBar* pasekFiltru() const { return m_pasekFiltru; }
    // The filter bar and the footer are shown only on lists that ask for them (the invoice lists do; a small list
    // in a dialog needs neither). Off by default.
    void pokazFiltrIStopke(bool pokaz);
    RowFilterModel* filtrWierszy() const { return m_filtr; }

    // --- footer
    // The fields whose amounts the footer adds up, and the field of their currency (empty: none).
    void ustawPolaSum(const QString& netto, const QString& vat, const QString& brutto, const QString& waluta = {});
    ListFooter* stopka() const { return m_stopka; }

    // --- cursor
    int biezacyWiersz() const;
    void ustawBiezacyWiersz(int wiersz);
    int biezacaKolumna() const;

    // --- texts and cells
    // What the cell shows (the auto-number column numbers the rows shown).
    QString tekstWyswietlany(int wiersz, int kolumna) const;
    Cell komorkaWPunkcie(QPoint punkt) const;

    // Fits every visible column with a field, and every check-box column, to the widest of its texts over
    // all rows + 10 pixels (a check-box column to its title), and never narrower than its title up to a cap; while
    // the list has room, titles beyond the cap get their whole width too (see szerokoscCalegoTytulu). On a list
    // without rows the titles alone count. Answers the sum of (width + 2) of all columns.
    int dopasujKolumny();
    // The width a fitted column needs at least to show its title (capped: longer titles are elided unless the list
    // has room for them).
    int szerokoscTytulu(int kolumna) const;
    // The width that shows the whole title.
    int szerokoscCalegoTytulu(int kolumna) const;

    // --- sorting
    bool sortowanieWlaczone = true;
    // A title click only turns the title's marker; the rows keep their order.
    bool tylkoZnacznikSortowania = false;
    static constexpr int kMaksKluczySortowania = 9;
    // Title click of a column as the mouse does it (Ctrl adds a key).
    void kliknijTytul(int kolumna, Qt::KeyboardModifiers modyfikatory = Qt::NoModifier);
    void sortuj(QList<SortKey> klucze);
    const QList<SortKey>& znacznikiSortowania() const { return m_znaczniki; }

    // --- column chooser
    // A right click on the title row opens the column chooser ("Zaznacz kolumny, które mają być widoczne"); the
    // check-box and auto-number columns are not offered. Off unless the owner turns it on.
    bool wyborKolumn = false;
    // Opens the chooser through the dialog seam and applies the choice: unticked columns are hidden, a column shown
    // again is fitted with the others; wybranoKolumny follows a change.
    void wybierzKolumny();
    // The columns the chooser offers, by title, with whether each is visible.
    QList<std::pair<QString, bool>> stanKolumn() const;
    // Shows or hides the offered columns named (by title); the others stay as they are.
    void ustawStanKolumn(const QList<std::pair<QString, bool>>& stan);

    // --- search panel
    void pokazSzukanie();
    void ukryjSzukanie();
    QWidget* panelSzukania() const;
    // Moves the cursor to the next (or previous) cell whose shown text contains the text, ignoring case;
    // the search starts at the current cell when odBiezacej, else next to it, and wraps around.
    bool szukaj(const QString& tekst, bool wPrzod = true, bool odBiezacej = false);

    // --- look
    QAbstractItemView* widok() const;
    void ustawKolorTla(const QColor& kolor);
    // Also names the inner view, which is what assistive tools meet.
    void setAccessibleName(const QString& nazwa);

    // --- hooks
    // Text of a cell (given the formatted text, answers what to show).
    CellText tekstKomorki;
    // The fields (case-insensitive) whose texts tekstKomorki is asked for; the others show their formatted values.
    // Naming them lets a long list be fitted without asking the hook for every cell. Empty (the default): every
    // field.
    void ustawPolaTekstuKomorki(const QStringList& pola);
    CellPainter rysowanieKomorki;
    // Tooltip of a cell (given the column and the source row); empty for none.
    RowsModel::CellTooltip podpowiedzKomorki;
    // Called before the grid's own key handling; true consumes the key.
    std::function<bool(QKeyEvent*)> obslugaKlawisza;
    // Called on a button press anywhere in the grid (body, titles, indicator) before the grid handles it,
    // with the position in the grid's own coordinates; true consumes the press.
    std::function<bool(QMouseEvent*)> obslugaMyszy;
    // Ctrl+Delete calls it when set (the owner confirms and deletes); otherwise the key does nothing.
    std::function<bool()> usuwanieRekordow;

signals:
    void zaznaczenieZmienione();
    // The user changed which columns are visible.
    void wybranoKolumny();
    // The filter shows other rows (another text, other rows of the list).
    void pokazaneZmienione();
    void poPrzewinieciu();
    void klikniecieKomorki(int wiersz, int kolumna);
    void podwojneKlikniecie(int wiersz, int kolumna);
    void kolkoMyszy();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* obiekt, QEvent* event) override;
    // Presses that no inner part takes (the corner above the indicator column, the strip below the rows).
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    friend class DataGridView;
    friend class DataGridHeader;
    friend class DataGridIndicator;
    friend class DataGridDelegate;

    bool wywolajObslugeMyszy(QMouseEvent* event, QWidget* zrodlo);
    void poZmianieBiezacej();
    void zastosujFiltr(const QString& tekst);
    void aktualizujStopke();
    // The rows shown (or every row) given the same change of their ticks.
    void zmienZaznaczeniePokazanych(int zmiana);
    void ustawPozycje(int pozycja, int kolumna);
    void przesunBiezacy(int oIle);
    void ustawWysokoscWierszy();
    int pierwszaWidocznaKolumna() const;
    bool znacznik(int kolumna, int& numer, Qt::SortOrder& kierunek) const;
    TextMeter& miernik(const QFont& czcionka);
    // Gives the fitted columns whose titles are cut what room the list has beyond their fitted widths; a column
    // the user has resized since is left alone. Runs again whenever the list's width changes.
    void rozdzielMiejsce();

    // A fitted column: its width with the title up to the cap, with its whole title, and the width last set.
    struct FittedColumn
    {
        int kolumna;
        int podstawa;
        int pelna;
        int ustawiona;
    };

    RowsModel* m_model = nullptr;
    RowFilterModel* m_filtr = nullptr;
    DataGridView* m_widok = nullptr;
    DataGridHeader* m_naglowek = nullptr;
    DataGridIndicator* m_wskaznik = nullptr;
    SearchBar* m_szukanie = nullptr;
    FilterBar* m_pasekFiltru = nullptr;
    ListFooter* m_stopka = nullptr;
    QStringList m_polaSum; // net, VAT, gross, currency
    QList<SortKey> m_znaczniki;
    int m_ostatniWiersz = -2;
    std::vector<std::unique_ptr<TextMeter>> m_mierniki;
    std::vector<FittedColumn> m_dopasowane;
};

} // namespace kovrel
