#pragma once

#include <QAbstractItemModel>
#include <QString>

#include <vector>

namespace kovrel {

// An XML document as a two-column tree (name, value) for the XML view. The nodes live in flat arrays in
// document order, so even a large invoice loads, shows and is searched quickly.
class XmlTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Kind : quint8 { Dokument, Element, Atrybut, Tekst, Komentarz, Instrukcja };
    enum Column { KolumnaNazwa = 0, KolumnaWartosc = 1 };
    // The kind of a row (Rodzaj), for the first column.
    static constexpr int RolaRodzaju = Qt::UserRole;

    // Everything one document needs; built apart from the model and then swapped in at once.
    struct Tree
    {
        std::vector<int> rodzic; // node 0 is the document itself
        std::vector<int> wiersz; // row of the node under its parent
        std::vector<Kind> rodzaj;
        std::vector<QString> nazwa;
        std::vector<QString> wartosc;
        std::vector<int> poczatekDzieci; // children of node i: dzieci[poczatekDzieci[i] .. poczatekDzieci[i + 1])
        std::vector<int> dzieci;
        int liczbaElementow = 0;
        int szerokoscNazw = 0; // width the name column needs, in pixels, indentation included

        int rozmiar() const { return int(rodzaj.size()); }
    };

    // Reads the document; false with the parse error in `blad` when it is not well-formed or has no element.
    // The name column's width is measured with the font and indentation given.
    static bool wczytaj(const QByteArray& tresc, const QFont& czcionka, int wciecie, Tree& wynik, QString& blad);

    explicit XmlTreeModel(QObject* parent = nullptr);

    void ustaw(Tree&& drzewo);
    void wyczysc();
    const Tree& drzewo() const { return m_d; }

    QModelIndex indeksWezla(int wezel, int kolumna = 0) const;
    int wezel(const QModelIndex& indeks) const;

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    Tree m_d;
};

} // namespace kovrel
