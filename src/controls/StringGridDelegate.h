#pragma once

#include <QStyledItemDelegate>

namespace kovrel {

class SortableStringGrid;

// Cells of the sortable string grid: the check column with its line number and check box, right-aligned number
// and date columns with negative numbers in red, wrapped text, and the colours of the selected row, the sorted
// column and the rows that cannot be checked.
class StringGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    StringGridDelegate(SortableStringGrid& siatka, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static constexpr int kMarginesTekstu = 2;
    static constexpr int kMarginesLiczby = 4;

private:
    void rysujKolumneZnacznikow(QPainter* painter, const QStyleOptionViewItem& opcja, int wiersz) const;

    SortableStringGrid& m_siatka;
};

} // namespace kovrel
