#pragma once

#include <QHeaderView>

namespace kovrel {

class SortableStringGrid;

// The title rows of the sortable string grid: every title row of a column stacked in its section, on a gradient
// from white to the fixed colour, the sort mark in the sorted column's title; right clicks sort or toggle.
class StringGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit StringGridHeader(SortableStringGrid& siatka);
    QSize sizeHint() const override;
    // The rect of title row `wiersz` inside a section's rect.
    QRect prostokatWiersza(const QRect& sekcja, int wiersz) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    SortableStringGrid& m_siatka;
    int m_prawyNaKolumnie = -1;
};

} // namespace kovrel
