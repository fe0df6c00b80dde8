#pragma once

#include "controls/FilterIndex.h"
#include "controls/RowsModel.h"

#include <QAbstractProxyModel>
#include <QString>

#include <string>
#include <vector>

namespace kovrel {

// The rows of a list that its filter lets through, in the list's order: a proxy over the list's model, which keeps
// only the positions it shows, never the rows. A row passes when the texts its visible columns show hold every word
// of the filter, whatever the case and diacritics (TextFold); an empty filter passes every row.
//
// The shown texts are folded once into an index (FilterIndex), made in pieces while the window is idle once the list
// is in (when asked for) and at the latest when a filter needs it; a keystroke then only searches it. Typing usually
// narrows or widens the filter just typed, so a filter that narrows one known already looks only at the rows that one
// let through, and one that widens it only at the rows it kept back; the answers of the last filters are kept until
// the texts change.
class RowFilterModel : public QAbstractProxyModel
{
    Q_OBJECT
public:
    explicit RowFilterModel(RowsModel& zrodlo, QObject* parent = nullptr);
    ~RowFilterModel() override;

    void ustawFiltr(const QString& tekst);
    // Makes the index while the window is idle, so that the first keystroke finds it ready (a list whose filter the
    // user can see). Off by default.
    void budujWTle(bool buduj);
    // True when the index has every row of the list.
    bool indeksGotowy() const { return m_indeks.gotowe() >= m_zrodlo.liczbaWierszy(); }
    size_t rozmiarIndeksu() const { return m_indeks.rozmiar(); }
    const QString& filtr() const { return m_filtr; }
    bool aktywny() const { return !m_slowa.isEmpty(); }

    int liczbaPokazanych() const;
    // Of a source row (a row of the statement): whether the filter lets it through.
    bool pokazany(int wiersz) const;
    // The position among the shown rows of a position of the list's model, -1 when the row is not shown; and back.
    int pozycjaPokazana(int pozycjaModelu) const;
    int pozycjaModelu(int pozycjaPokazana) const;

    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // The shown rows changed (another filter, other rows, another order).
    void pokazaneZmienione();
    // The list's texts changed under an active filter, which has looked again (the view lost its current row).
    void przefiltrowanoPoZmianie();

private:
    struct Answer
    {
        QList<std::string> slowa;
        std::vector<bool> pasuje; // by source row
        qint64 przeszlo = 0;
    };

    void poResecie();
    void poZmianieDanych(const QModelIndex& od, const QModelIndex& doIndeksu, const QList<int>& role);
    // Decides which rows pass (reusing what is known) and lays the shown positions out again.
    void przelicz();
    void ulozPozycje();
    void kolumnyDoSzukania();
    // Other texts: what was made of the old ones goes, and the index is made again.
    void sprawdzWersje();
    void budujKawalek();
    // Whether the row's texts hold every word.
    bool sprawdz(int wiersz, const QList<std::string>& slowa) const;

    RowsModel& m_zrodlo;
    QString m_filtr;
    QList<std::string> m_slowa;
    std::vector<bool> m_pasuje;  // by source row; empty while nothing is filtered
    std::vector<int> m_pozycje;  // shown position -> position in the list's model
    std::vector<int> m_odwrotne; // position in the list's model -> shown position, -1 when hidden
    std::vector<int> m_kolumny;  // the columns searched, in their order
    std::vector<Answer> m_znane; // the latest first
    quint64 m_wersja = ~quint64(0);
    FilterIndex m_indeks;
    QTimer* m_budowa = nullptr;
    bool m_wTle = false;
};

} // namespace kovrel
