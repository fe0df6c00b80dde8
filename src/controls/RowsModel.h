#pragma once

#include "data/Sqlite.h"

#include <QAbstractTableModel>
#include <QFont>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kovrel {

struct DisplayFormat;

// Display formats that the lists use.
inline const QString kFormatKwoty = QStringLiteral("#,##0.00");
inline const QString kFormatDaty = QStringLiteral("dd-mm-yyyy");

// One column of a list, bound to a field of the rows by name.
struct GridColumn
{
    // Wyliczana: a column without a field of the rows, each text given by the list's text hook (asked with an
    // empty text); it is fitted like the others, not sorted.
    enum Kind { Pole, AutoNumer, Zaznaczenie, Wyliczana };

    Kind rodzaj = Pole;
    QString tytul;
    QString pole; // field name; a field missing in the rows leaves the column empty
    int szerokosc = 64;
    bool widoczna = true;
    std::optional<QFont> czcionka; // the list's font when not set
    QString format;                // kFormatKwoty-like number pattern, kFormatDaty-like date pattern, or empty
};

// One key of a multi-column sort: a column index of the list and its direction.
struct SortKey
{
    int kolumna = -1;
    Qt::SortOrder kierunek = Qt::AscendingOrder;

    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// Formats a stored value by a display format ("#,##0.00": no-break space between thousands and a decimal
// comma; "dd-mm-yyyy": date texts written year first or day first). Values the format does not fit are
// shown as they are.
QString sformatujWartosc(const QVariant& wartosc, const QString& format);
// The text of a value without a format.
QString tekstWartosci(const QVariant& wartosc);
// The characters of a number's text, formatted or not.
inline const QString kZnakiLiczby = QStringLiteral("0123456789-,\u00A0");

// Table model of a list: rows of one statement, the list's columns bound to their fields, the display order
// (sorting), and the list of ticked rows. Row numbers outside the model's own index API are rows of the
// statement ("source rows"); the model's rows are display positions.
class RowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using CellText = std::function<QString(const GridColumn&, int wiersz, const QString& tekst)>;
    // The tooltip of a cell (empty: none).
    using CellTooltip = std::function<QString(const GridColumn&, int wiersz)>;

    // Raw stored value of a cell (for owners that need it from an index).
    static constexpr int RolaWartosci = Qt::UserRole + 1;

    explicit RowsModel(QObject* parent = nullptr);
    ~RowsModel() override;

    // Replaces the rows in one reset; the ticked rows are cleared and the sort is applied again.
    void ustawWiersze(db::Rows rows);
    void ustawWiersze(std::shared_ptr<const db::Rows> rows);
    const db::Rows& wiersze() const { return *m_rows; }
    std::shared_ptr<const db::Rows> wspoldzieloneWiersze() const { return m_rows; }

    void ustawKolumny(QList<GridColumn> kolumny);
    const QList<GridColumn>& kolumny() const { return m_kolumny; }
    void ustawSzerokosc(int kolumna, int szerokosc);
    void ustawWidocznosc(int kolumna, bool widoczna);
    void ustawFormat(int kolumna, const QString& format);
    // Index of the first column bound to the field (case-insensitive), -1 when none.
    int indeksKolumny(const QString& pole) const;
    // Index of the column's field in the rows, -1 when the column has none.
    int indeksPola(int kolumna) const;

    // The hook stays owned by the caller and must outlive the model; null for none.
    void ustawTekstKomorki(const CellText* hook) { m_tekstKomorki = hook; }
    // The same for the tooltips.
    void ustawPodpowiedzKomorki(const CellTooltip* hook) { m_podpowiedz = hook; }
    // The fields (case-insensitive) whose texts the hook is asked for; the others show their formatted values. A
    // long list is fitted much faster when the hook is known to leave most columns alone. Empty: every field.
    void ustawPolaTekstuKomorki(QStringList pola);
    // True when the hook is set and asked for the column's texts.
    bool hakDotyczy(int kolumna) const;

    int liczbaWierszy() const { return m_rows->rowCount(); }
    int wierszZrodlowy(int pozycja) const;
    int pozycjaWiersza(int wiersz) const;

    // The texts of a column have changed (those of a computed column, which no field holds).
    void zmienionoTeksty(int kolumna);

    // Sorts the display order by the keys (stable; an empty list gives the stored order).
    void sortuj(QList<SortKey> klucze);
    const QList<SortKey>& sortowanie() const { return m_sortowanie; }

    // Ticked rows (source rows).
    enum class TickChange { Zaznacz, Odznacz, Odwroc };
    int liczbaZaznaczonych() const { return m_liczbaZaznaczonych; }
    QList<int> zaznaczone() const;
    bool czyZaznaczony(int wiersz) const;
    void ustawZaznaczenie(int wiersz, bool zaznaczony);
    void przelaczZaznaczenie(int wiersz);
    void zaznaczWszystkie();
    void odwrocZaznaczenie();
    void wyczyscZaznaczenie();
    // The same change for each of the rows given (source rows), told once.
    void zmienZaznaczenie(const std::vector<int>& wiersze, TickChange zmiana);

    // Grows whenever what the cells show can have changed (rows, columns, formats, the hook's fields, or the owner
    // saying so): whoever keeps something made of the texts (a filter) knows when to make it again. Sorting does
    // not change it.
    quint64 wersjaTekstow() const { return m_wersjaTekstow; }
    // The hook answers differently now (the owner's marks changed): the views paint again, filters look again.
    void odswiezTeksty();

    // Text of the column's field in a row: formatted, then passed through the text hook. Empty for a column
    // without a field.
    QString tekstPola(int wiersz, int kolumna) const;
    // The same for a value already taken from the row.
    QString tekstPola(int wiersz, int kolumna, const QVariant& wartosc) const;
    // True when neither a format nor the hook can change the column's texts: a stored text is shown as it is.
    bool tekstBezZmian(int kolumna) const;
    // For a number of the column (a cell of the rows): at least the number of characters of the text shown, which
    // is made of kZnakiLiczby; -1 when unknown (the hook applies, or the number is not shown as digits).
    int maksZnakowLiczby(int kolumna, const db::Cell& komorka) const;
    // What the cell shows: the field text, "%d." for an auto-number column, nothing for a check-box column.
    QString tekstWyswietlany(int wiersz, int kolumna) const;
    // The auto-number text of a row shown at a position (a filtered list numbers what it shows).
    QString tekstNumeru(int wiersz, int pozycja, int kolumna) const;
    // The text of a field cell as UTF-8, as tekstPola gives it. A stored text shown as it is comes as a view of the
    // rows' own bytes and numbers are written without a QString, so that a whole list can be searched or written out
    // quickly; any other text is made into bufor, which the answer then views.
    QByteArrayView tekstUtf8(int wiersz, int kolumna, QByteArray& bufor) const;
    // True when the column shows its values as formatted numbers (amounts).
    bool kolumnaLiczbowa(int kolumna) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

signals:
    void zaznaczenieZmienione();

private:
    void powiazKolumny();
    void zastosujSortowanie();
    void zmienionoZaznaczenieWszystkich();
    bool czyLiczbowa(int kolumna, const db::Cell& komorka) const;
    void powiazPolaHaka();

    std::shared_ptr<const db::Rows> m_rows;
    QList<GridColumn> m_kolumny;
    std::vector<int> m_pola; // field index of each column, -1 for none
    std::vector<DisplayFormat> m_formaty;
    const CellText* m_tekstKomorki = nullptr;
    const CellTooltip* m_podpowiedz = nullptr;
    QStringList m_polaHaka;
    std::vector<bool> m_kolumnyHaka; // the hook is asked for the column's texts (when set)
    QList<SortKey> m_sortowanie;
    std::vector<int> m_kolejnosc; // display position -> source row (empty: stored order)
    std::vector<int> m_pozycje;   // source row -> display position (empty: stored order)
    std::vector<bool> m_zaznaczone;
    int m_liczbaZaznaczonych = 0;
    quint64 m_wersjaTekstow = 0;
};

} // namespace kovrel
