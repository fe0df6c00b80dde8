/*
 * Lays out and paints several title rows inside one Qt header section, taking texts, heights and
 * colours from the grid. The size hint and the row rects add up the same row heights, with
 * negative ones counted as 0, so the two must change together. Left clicks go through Qt's own
 * section handling, and here just the check column answers them. Right clicks are kept from Qt and
 * followed from press to release.
 */
#include "StringGridHeader.h"

#include "SortableStringGrid.h"
#include "StringGridModel.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace kovrel {

StringGridHeader::StringGridHeader(SortableStringGrid& siatka) : QHeaderView(Qt::Horizontal, &siatka), m_siatka(siatka)
{
    // Without this QHeaderView does not emit sectionClicked, which the connection below needs.
    setSectionsClickable(true);
    setHighlightSections(false);
    connect(this, &QHeaderView::sectionClicked, this, [this](int kolumna) {
        // QHeaderView reports section clicks for the left button, so that button can be passed as
        // a constant.
        if (kolumna == m_siatka.colCheck())
            m_siatka.klikTytuluKolumnyZnacznikow(Qt::LeftButton);
    });
}

QSize StringGridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    int h = 0;
    // The second bound matters when the grid holds fewer rows than it has title rows. Heights 20,
    // -1 and 18 add up to 38.
    for (int w = 0; w < m_siatka.rowsHead() && w < m_siatka.rowCount(); ++w)
        h += qMax(0, m_siatka.rowHeights(w));
    s.setHeight(h);
    return s;
}

QRect StringGridHeader::prostokatWiersza(const QRect& sekcja, int wiersz) const
{
    // The row's top is the section's top plus the heights of the rows above it: with heights 20
    // and 18, row 1 starts 20 pixels down and is 18 high.
    int y = sekcja.top();
    for (int w = 0; w < wiersz; ++w)
        y += qMax(0, m_siatka.rowHeights(w));
    return QRect(sekcja.left(), y, sekcja.width(), qMax(0, m_siatka.rowHeights(wiersz)));
}

void StringGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    // The plain drawing takes its text from the model's headerData, which gives the first title
    // row alone.
    if (m_siatka.loadFlag()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    const QColor linia = m_siatka.palette().color(QPalette::Mid);
    const bool posortowana = logicalIndex == m_siatka.sortedCol() && m_siatka.sortDirection() != 0;
    for (int w = 0; w < m_siatka.rowsHead() && w < m_siatka.rowCount(); ++w) {
        const QRect r = prostokatWiersza(rect, w);
        // A row without height would still leave its lines and text on its neighbours.
        if (r.height() <= 0)
            continue;
        QLinearGradient gradient(r.topLeft(), r.bottomLeft());
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, m_siatka.fixedColor());
        painter->fillRect(r, gradient);
        painter->setPen(linia);
        painter->drawLine(r.topRight(), r.bottomRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());

        QRect tekst = r.adjusted(2, 0, -2, 0);
        if (posortowana && w == 0) {
            // A filled triangle at the left, 10 by 8, 2 pixels from the left and 5 from the bottom: pointing down
            // for ascending, up for descending.
            const qreal x = r.left() + 2;
            // QRect::bottom() is the last pixel inside the rect, hence the + 1. For a row with top
            // 0 and height 20 bottom() is 19, so the base line is at 15 and the upper line at 7.
            const qreal dol = r.bottom() + 1 - 5;
            const qreal gora = dol - 8;
            QPolygonF trojkat;
            if (m_siatka.sortDirection() > 0)
                trojkat << QPointF(x, gora) << QPointF(x + 10, gora) << QPointF(x + 5, dol);
            else
                trojkat << QPointF(x, dol) << QPointF(x + 10, dol) << QPointF(x + 5, gora);
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(m_siatka.sortedMarkColor());
            painter->drawPolygon(trojkat);
            // Switched off again so that the one-pixel lines of the next title rows stay sharp.
            painter->setRenderHint(QPainter::Antialiasing, false);
            // Moves the title clear of the sort mark; the other title rows keep the full width.
            tekst.setLeft(r.left() + SortableStringGrid::kSzerokoscZnacznika + 2);
        }
        painter->setPen(m_siatka.palette().color(QPalette::ButtonText));
        painter->setFont(font());
        painter->drawText(tekst, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          m_siatka.cells(logicalIndex, w));
    }
    painter->restore();
}

void StringGridHeader::mousePressEvent(QMouseEvent* e)
{
    // A press of any button forgets an earlier right press, so a release can match the latest
    // press alone.
    m_prawyNaKolumnie = -1;
    if (e->button() == Qt::RightButton) {
        m_prawyNaKolumnie = logicalIndexAt(e->position().toPoint());
        e->accept();
        return;
    }
    QHeaderView::mousePressEvent(e);
}

void StringGridHeader::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton) {
        const int kolumna = logicalIndexAt(e->position().toPoint());
        // The right click counts when press and release hit the same column. Beside the sections
        // logicalIndexAt gives -1, and the first test keeps two such misses from passing as a
        // match.
        if (kolumna >= 0 && kolumna == m_prawyNaKolumnie)
            m_siatka.prawyKlikTytulu(kolumna);
        m_prawyNaKolumnie = -1;
        e->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(e);
}

} // namespace kovrel
