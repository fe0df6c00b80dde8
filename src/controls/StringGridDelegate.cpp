/*
 * Paints the grid's cells from settings it asks the grid for at every call; the delegate keeps no
 * state but the reference to the grid. A call takes one of three ways: the plain Qt drawing while
 * the grid's load flag is set, the check column with its number and box, or an ordinary text cell.
 * For a text cell the background and pen are settled first, then the text's area and alignment,
 * and the text is drawn last, clipped to the cell.
 */
#include "StringGridDelegate.h"

#include "SortKeys.h"
#include "SortableStringGrid.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

namespace kovrel {

namespace {

const QColor kCzerwony(255, 0, 0);

} // namespace

StringGridDelegate::StringGridDelegate(SortableStringGrid& siatka, QObject* parent)
    : QStyledItemDelegate(parent), m_siatka(siatka)
{
}

void StringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (m_siatka.loadFlag()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const int wiersz = index.row();
    const int kolumna = index.column();
    const QRect r = option.rect;
    const QPalette& paleta = m_siatka.palette();

    // The check column leaves here, so selection and sort colours do not reach it.
    if (kolumna == m_siatka.colCheck()) {
        rysujKolumneZnacznikow(painter, option, wiersz);
        return;
    }

    const bool wybrany = option.state.testFlag(QStyle::State_Selected);
    const bool aktywny = option.state.testFlag(QStyle::State_Active);
    const bool posortowana = kolumna == m_siatka.sortedCol() && m_siatka.sortDirection() != 0;
    QColor tlo = paleta.color(QPalette::Base);
    QColor pioro = paleta.color(QPalette::Text);
    // Weakest of the background rules: the sorted column and the selection below both replace this
    // colour.
    if (m_siatka.getNoChecked(wiersz) && m_siatka.uncheckStyle() == SortableStringGrid::sgUncheckColor &&
        m_siatka.defColorUnchk)
        tlo = m_siatka.colorUncheck();
    if (posortowana) {
        // Also in the selected row: the sorted column stays light, with text in the grid's colour.
        tlo = m_siatka.sortedColColor();
    } else if (wybrany) {
        // With the default colours the highlight follows the window's active state; the grid's own
        // pair of colours is the same in active and inactive windows.
        if (m_siatka.defaultColorSelectedRow()) {
            const QPalette::ColorGroup grupa = aktywny ? QPalette::Active : QPalette::Inactive;
            tlo = paleta.color(grupa, QPalette::Highlight);
            pioro = paleta.color(grupa, QPalette::HighlightedText);
        } else {
            tlo = m_siatka.colorSelectedRow();
            pioro = m_siatka.fontColorSelectedRow();
        }
    }
    painter->fillRect(r, tlo);

    const QString tekst = index.data(Qt::DisplayRole).toString();
    QRect obszar = r.adjusted(kMarginesTekstu, 0, -kMarginesTekstu, 0);
    const bool zawijany =
        m_siatka.wordWrapCells() && !m_siatka.kolumnaLiczbowa(kolumna) && !m_siatka.kolumnaDat(kolumna);
    // The current row's text sits 2 pixels in at the top and bottom, inside the focus frame; wrapped text needs the
    // whole height its row grew to.
    if (wiersz == m_siatka.row() && !zawijany)
        obszar.adjust(0, 2, 0, -2);
    int wyrownanie = Qt::AlignVCenter;
    if (m_siatka.kolumnaLiczbowa(kolumna)) {
        // Replaces the right edge set above, so numbers and dates keep 4 pixels instead of 2: in a
        // cell with left 0 and width 100, right() is 99 and the text area ends at 95.
        obszar.setRight(r.right() - kMarginesLiczby);
        wyrownanie |= Qt::AlignRight | Qt::TextSingleLine;
        // Comes after the choice of pen, so a negative number is red in the selected row too.
        if (liczbaKolumny(tekst) < 0)
            pioro = kCzerwony;
    } else if (m_siatka.kolumnaDat(kolumna)) {
        obszar.setRight(r.right() - kMarginesLiczby);
        wyrownanie |= Qt::AlignRight | Qt::TextSingleLine;
    } else if (zawijany) {
        // A plain assignment, not |=, drops the vertical centring set above: wrapped text starts
        // at the top, one pixel down.
        wyrownanie = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
        obszar.adjust(0, 1, 0, 0);
    } else {
        wyrownanie |= Qt::AlignLeft | Qt::TextSingleLine;
    }
    // The save and restore keep this cell's clip, font and pen from reaching the cells painted
    // after it.
    painter->save();
    painter->setClipRect(r);
    painter->setFont(option.font);
    painter->setPen(pioro);
    painter->drawText(obszar, wyrownanie, tekst);
    painter->restore();
}

// Draws the number at the right edge and the box at the left, each under its own condition, so a
// row may show both, one or neither. A line number of 0 or less is not drawn, and a row that
// cannot be checked gets no box.
void StringGridDelegate::rysujKolumneZnacznikow(QPainter* painter, const QStyleOptionViewItem& opcja, int wiersz) const
{
    const QRect r = opcja.rect;
    QLinearGradient gradient(r.topLeft(), r.topRight());
    gradient.setColorAt(0, Qt::white);
    gradient.setColorAt(1, m_siatka.fixedColor());
    painter->fillRect(r, gradient);

    painter->save();
    painter->setFont(opcja.font);
    const int numer = m_siatka.numerLinii(wiersz);
    if (m_siatka.autoLineNr() && numer > 0) {
        painter->setPen(m_siatka.palette().color(QPalette::ButtonText));
        painter->drawText(r.adjusted(kMarginesTekstu, 0, -kMarginesLiczby, 0), Qt::AlignRight | Qt::AlignVCenter,
                          QString::number(numer));
    }
    if (m_siatka.checkboxes() && !m_siatka.getNoChecked(wiersz)) {
        QStyle* styl = m_siatka.style();
        const int w = styl->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &m_siatka);
        const int h = styl->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, &m_siatka);
        QStyleOptionButton pole;
        pole.initFrom(&m_siatka);
        // Centred in height by whole pixels: a box 13 high in a row of 20 starts (20 - 13) / 2 = 3
        // pixels below the top.
        pole.rect = QRect(r.left() + 2, r.top() + (r.height() - h) / 2, w, h);
        // Replaces the state that initFrom took from the whole grid; otherwise the grid's focus or
        // hover would show on every box.
        pole.state = QStyle::State_Enabled | (m_siatka.getChecked(wiersz) ? QStyle::State_On : QStyle::State_Off);
        styl->drawPrimitive(QStyle::PE_IndicatorCheckBox, &pole, painter, &m_siatka);
        painter->setPen(Qt::black);
        painter->setBrush(Qt::NoBrush);
        // A one-pixel pen draws an outline one pixel wider and higher than its rect, so the rect
        // is made smaller by one to keep the frame on the box's edge.
        painter->drawRect(pole.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
}

} // namespace kovrel
