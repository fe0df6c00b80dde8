#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace kovrel {

// Cells of the sortable string grid, title rows included, with each row's state byte and height. Row and column
// numbers are those of the grid: row 0 is the first title row.
class StringGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Height of a row that follows the grid's default row height.
    static constexpr int kWysokoscDomyslna = -2;

    explicit StringGridModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void ustawLiczbeWierszy(int n);
    void ustawLiczbeKolumn(int n);

    QString tekst(int kolumna, int wiersz) const;
    void ustawTekst(int kolumna, int wiersz, const QString& tekst);
    QStringList wiersz(int wiersz) const;
    QStringList kolumna(int kolumna) const;

    quint8 stan(int wiersz) const;
    void ustawStan(int wiersz, quint8 stan);
    int wysokosc(int wiersz) const;
    void ustawWysokosc(int wiersz, int wysokosc);

    // A new empty row (state 0, default height) at the place; rows from there on move down.
    void wstawWiersz(int miejsce);
    void usunWiersz(int wiersz);
    void zamienWiersze(int a, int b);
    // Rows from `od` on take the order given: kolejnosc[i] is the row that comes to place od + i.
    void uporzadkuj(int od, const std::vector<int>& kolejnosc);
    // Keeps the first n rows (their texts stay), clears their states.
    void obetnijDo(int n);

signals:
    // The layout of rows changed (order, count, heights): the grid puts its rows' visibility and heights right.
    void wierszeZmienione();

private:
    struct Row
    {
        QStringList komorki;
        quint8 stan = 0;
        int wysokosc = kWysokoscDomyslna;
    };

    bool jest(int kolumna, int wiersz) const;
    Row pustyWiersz() const;

    std::vector<Row> m_wiersze;
    int m_kolumny = 0;
};

} // namespace kovrel
