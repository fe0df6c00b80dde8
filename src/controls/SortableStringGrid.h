#pragma once

#include <QColor>
#include <QPersistentModelIndex>
#include <QSet>
#include <QStringList>
#include <QTableView>

#include <functional>

namespace kovrel {

class StringGridModel;
class StringGridHeader;

// A text grid with a check column (line numbers and check boxes), per-row check states (checked, not checkable,
// hidden), keyboard and mouse commands for checking, sorting by a column as text, number or date with a mark in
// the title, right-aligned number and date columns with negative numbers in red, word wrap, automatic column
// widths, hidden columns and a dialog in which the user picks the visible columns.
//
// Rows and columns are counted from 0, title rows included: row 0 is the first title row, data rows follow the
// RowsHead title rows. A column of width -1 is hidden, and so is a row of height -1 or 0.
class SortableStringGrid : public QTableView
{
    Q_OBJECT
    Q_PROPERTY(QStringList HeaderItems READ headerItems WRITE setHeaderItems)
    Q_PROPERTY(int ColCheck READ colCheck WRITE setColCheck)
    Q_PROPERTY(int RowsHead READ rowsHead WRITE setRowsHead)
    Q_PROPERTY(bool AutoLineNr READ autoLineNr WRITE setAutoLineNr)
    Q_PROPERTY(bool Checkboxes READ checkboxes WRITE setCheckboxes)
    Q_PROPERTY(bool SelOnlyCheck READ selOnlyCheck WRITE setSelOnlyCheck)
    Q_PROPERTY(bool UnVisibleUncheck READ unVisibleUncheck WRITE setUnVisibleUncheck)
    Q_PROPERTY(UncheckStyleKind UncheckStyle READ uncheckStyle WRITE setUncheckStyle)
    Q_PROPERTY(QColor ColorUncheck READ colorUncheck WRITE setColorUncheck)
    Q_PROPERTY(bool ReverseMod READ reverseMod WRITE setReverseMod)
    Q_PROPERTY(bool ReadOnly READ readOnly WRITE setReadOnly)
    // The grid's own switch for its commands; the widget itself stays enabled.
    Q_PROPERTY(bool Enabled READ commandsEnabled WRITE setCommandsEnabled)
    Q_PROPERTY(bool WordWrap READ wordWrapCells WRITE setWordWrapCells)
    Q_PROPERTY(int ColWpis READ entryColumn WRITE setEntryColumn)
    Q_PROPERTY(bool LoadFlag READ loadFlag WRITE setLoadFlag)
    Q_PROPERTY(bool DefaultColorSelectedRow READ defaultColorSelectedRow WRITE setDefaultColorSelectedRow)
    Q_PROPERTY(QColor ColorSelectedRow READ colorSelectedRow WRITE setColorSelectedRow)
    Q_PROPERTY(QColor FontColorSelectedRow READ fontColorSelectedRow WRITE setFontColorSelectedRow)
    Q_PROPERTY(QColor sortedColColor READ sortedColColor WRITE setSortedColColor)
    Q_PROPERTY(QColor sortedMarkColor READ sortedMarkColor WRITE setSortedMarkColor)
    Q_PROPERTY(QColor FixedColor READ fixedColor WRITE setFixedColor)
    Q_PROPERTY(int RowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(int ColCount READ colCount WRITE setColCount)
    Q_PROPERTY(int Row READ row WRITE setRow)
    Q_PROPERTY(int Col READ col WRITE setCol)
    Q_PROPERTY(int DefaultRowHeight READ defaultRowHeight WRITE setDefaultRowHeight)

public:
    enum UncheckStyleKind { sgUncheckColor, sgNone };
    Q_ENUM(UncheckStyleKind)

    // Row states: bit 0 checked, bit 1 set while the row's height is 0, the value 4 not checkable.
    static constexpr quint8 kZaznaczony = 1;
    static constexpr quint8 kZerowaWysokosc = 2;
    static constexpr quint8 kNieDoZaznaczenia = 4;
    static constexpr int kSzerokoscZnacznika = 12; // room the sort mark takes in the title
    using Comparison = std::function<int(int wierszA, int wierszB)>;

    explicit SortableStringGrid(QWidget* parent = nullptr);
    ~SortableStringGrid() override;

    // --- the string grid underneath
    int rowCount() const;
    void setRowCount(int n);
    int colCount() const;
    void setColCount(int n);
    QString cells(int kol, int wiersz) const;
    void setCells(int kol, int wiersz, const QString& tekst);
    QStringList cols(int kol) const;
    int row() const;
    void setRow(int wiersz);
    int col() const;
    void setCol(int kol);
    int colWidths(int kol) const;
    void setColWidths(int kol, int szerokosc);
    int rowHeights(int wiersz) const;
    void setRowHeights(int wiersz, int wysokosc);
    int defaultRowHeight() const { return m_domyslnaWysokosc; }
    void setDefaultRowHeight(int wysokosc);
    StringGridModel* gridModel() const { return m_model; }

    // --- published properties
    QStringList headerItems() const;
    void setHeaderItems(const QStringList& tytuly);
    int colCheck() const { return m_colCheck; }
    void setColCheck(int kol);
    int rowsHead() const { return m_rowsHead; }
    void setRowsHead(int ile);
    bool autoLineNr() const { return m_autoLineNr; }
    void setAutoLineNr(bool wl);
    bool checkboxes() const { return m_checkboxes; }
    void setCheckboxes(bool wl);
    bool selOnlyCheck() const { return m_selOnlyCheck; }
    void setSelOnlyCheck(bool wl);
    bool unVisibleUncheck() const { return m_unVisibleUncheck; }
    void setUnVisibleUncheck(bool wl);
    UncheckStyleKind uncheckStyle() const { return m_uncheckStyle; }
    void setUncheckStyle(UncheckStyleKind s);
    QColor colorUncheck() const { return m_colorUncheck; }
    void setColorUncheck(const QColor& c);
    bool reverseMod() const { return m_reverseMod; }
    void setReverseMod(bool wl) { m_reverseMod = wl; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool wl) { m_readOnly = wl; }
    bool commandsEnabled() const { return m_enabled; }
    void setCommandsEnabled(bool wl) { m_enabled = wl; }
    bool wordWrapCells() const { return m_wordWrap; }
    void setWordWrapCells(bool wl);
    int entryColumn() const { return m_entryColumn; }
    void setEntryColumn(int kol) { m_entryColumn = kol; }
    bool loadFlag() const { return m_loadFlag; }
    void setLoadFlag(bool wl);
    bool defaultColorSelectedRow() const { return m_defaultColorSelectedRow; }
    void setDefaultColorSelectedRow(bool wl);
    QColor colorSelectedRow() const { return m_colorSelectedRow; }
    void setColorSelectedRow(const QColor& c);
    QColor fontColorSelectedRow() const { return m_fontColorSelectedRow; }
    void setFontColorSelectedRow(const QColor& c);
    QColor sortedColColor() const { return m_sortedColColor; }
    void setSortedColColor(const QColor& c);
    QColor sortedMarkColor() const { return m_sortedMarkColor; }
    void setSortedMarkColor(const QColor& c);
    QColor fixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& c);

    // --- public fields
    QSet<int> digitCollSet;     // number columns
    QSet<int> dateCollSet;      // date columns
    bool deletingNow = false;   // an OnDeleteRow handler sets it to let the row go
    bool defColorUnchk = false; // switches the ColorUncheck painting on
    int sortedCol() const { return m_sortedCol; }
    int sortDirection() const { return m_sortDirection; } // 0 none, 1 ascending, -1 descending
    int widthAllCols() const { return m_widthAllCols; }

    // --- rows and their states
    bool getChecked(int wiersz) const;
    void setChecked(int wiersz, bool wartosc);
    bool getNoChecked(int wiersz) const;
    void setNoChecked(int wiersz, bool wartosc);
    quint8 stanWiersza(int wiersz) const;
    int countCheckRows() const;
    int countAllRows() const;
    int getFirsthNoChecked() const;
    int getNextNoChecked() const;
    int getPrevNoChecked() const;
    void insertRow(int wiersz);
    void insertRowS(int wiersz);
    void deleteRow(int wiersz);
    void clearRows();
    void colAddStrings(int kol, const QStringList& teksty);
    void exchangeRows(int z, int doWiersza);
    void reverseRows();

    // --- sorting
    void sortRows(int kol);
    void invertSortRows(int kol);
    void reverseSortRows(int kol);
    void customSort(int kol, const Comparison& porownanie);
    // Right click on the title of the column, as the mouse gives it.
    void prawyKlikTytulu(int kol);

    // --- widths
    void setAutoColWidth(int kol);
    void setAutoColsWidth();
    int getWidthAllCols() const;
    int setWidthAllCol();
    int getCheckNrColWidths() const;

    bool ustawKolumny();
    void setDefaulColors();

    // Whether the grid's own commands run (Enabled on, ReadOnly off).
    bool komendyAktywne() const { return m_enabled && !m_readOnly; }
    bool kolumnaLiczbowa(int kol) const { return digitCollSet.contains(kol); }
    bool kolumnaDat(int kol) const { return dateCollSet.contains(kol); }
    // The line number the check column shows for a row; 0 for none.
    int numerLinii(int wiersz) const;

signals:
    void OnChange();
    void OnChangeCheck();
    void OnInsertRow(int wiersz);
    void OnDeleteRow(int wiersz);
    void OnWpisRow(int wiersz);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    bool focusNextPrevChild(bool next) override;

private:
    friend class StringGridHeader;

    bool wierszDanych(int wiersz) const { return wiersz >= m_rowsHead && wiersz < rowCount(); }
    bool ukryty(int wiersz) const;
    bool mozeSieZmieniac() const;
    void zmianaZaznaczen();
    void przelaczWszystkie();
    void zaznaczWszystkie(bool wartosc);
    void sortuj(int kol, int kierunek, const Comparison& porownanie);
    Comparison porownanieKolumny(int kol) const;
    void dopasujKolumneZnacznikow();
    void zastosujWiersze();
    void dopasujWysokosciZawijanych();
    void pilnujWierszaDoZaznaczenia();
    int nastepnaWidocznaKolumna(int kol, int krok) const;
    int szukajDoZaznaczenia(int od, int krok) const;
    int szerokoscTekstu(const QString& tekst) const;
    void klikTytuluKolumnyZnacznikow(Qt::MouseButton przycisk);

    StringGridModel* m_model = nullptr;
    StringGridHeader* m_naglowek = nullptr;

    int m_colCheck = 0;
    int m_rowsHead = 1;
    bool m_autoLineNr = true;
    bool m_checkboxes = false;
    bool m_selOnlyCheck = false;
    bool m_unVisibleUncheck = false;
    UncheckStyleKind m_uncheckStyle = sgUncheckColor;
    QColor m_colorUncheck;
    bool m_reverseMod = false;
    bool m_readOnly = false;
    bool m_enabled = true;
    bool m_wordWrap = false;
    int m_entryColumn = -1;
    bool m_loadFlag = false;
    bool m_defaultColorSelectedRow = true;
    QColor m_colorSelectedRow;
    QColor m_fontColorSelectedRow;
    QColor m_sortedColColor;
    QColor m_sortedMarkColor;
    QColor m_fixedColor;

    int m_domyslnaWysokosc = 24;
    int m_sortedCol = -1;
    int m_sortDirection = 0;
    bool m_odwrotnie = false; // the next reverseSortRows sorts descending
    int m_widthAllCols = 0;
    int m_kierunekKolka = 1;  // direction of the last wheel turn: 1 down, -1 up
    bool m_wNaprawie = false; // moving the current row onto a checkable one
    bool m_dopasowanieWszystkich = false;
    bool m_wysokosciCzekaja = false;
    int m_resztaKolka = 0;
    QPersistentModelIndex m_nacisniety;
};

} // namespace kovrel
