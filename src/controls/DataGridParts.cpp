/*
 * Handles input and painting for the inner widgets of a data grid: the table, its title row, its
 * row indicator and its cell delegate. The widgets keep little state of their own and pass
 * decisions to the shared DataGrid through its hooks, signals and methods. In the table and both
 * headers, a mouse press goes to the grid's mouse hook first; a press taken there is remembered,
 * so that the matching release is dropped too. Remaining presses reach the Qt base class, which
 * handles the current cell and section clicks. Painting fills a style option, lets the style draw
 * it, then adds the grid's own marks.
 */
#include "DataGridParts.h"

#include "DataGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>

#include <cmath>

namespace kovrel {

namespace {

// The range test comes before at(), which must not get an index outside the list; a column of -1
// or past the end simply counts as an ordinary one.
bool kolumnaZaznaczenia(const DataGrid& siatka, int kolumna)
{
    const QList<GridColumn>& k = siatka.model()->kolumny();
    return kolumna >= 0 && kolumna < k.size() && k.at(kolumna).rodzaj == GridColumn::Zaznaczenie;
}

} // namespace

// --- DataGridWidok ---------------------------------------------------------------------------------------

DataGridView::DataGridView(DataGrid& siatka) : QTableView(&siatka), m_siatka(siatka) {}

// Keys are offered in a fixed order: the owner's hook, the grid's own shortcuts, then QTableView.
// A hook that returns true ends the handling, so it can override even the shortcuts.
void DataGridView::keyPressEvent(QKeyEvent* event)
{
    if (m_siatka.obslugaKlawisza && m_siatka.obslugaKlawisza(event)) {
        event->accept();
        return;
    }
    // Only the presence of Ctrl is tested, so Ctrl+Shift+F opens the search as well.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (ctrl && event->key() == Qt::Key_F) {
        m_siatka.pokazSzukanie();
        event->accept();
        return;
    }
    if (ctrl && event->key() == Qt::Key_Delete) {
        // The key is accepted even when no deletion handler is set, so Ctrl+Delete does not reach
        // QTableView in either case.
        if (m_siatka.usuwanieRekordow)
            m_siatka.usuwanieRekordow();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// A press below the last row gives an invalid index and toggles nothing. The view's row number is
// passed through wierszPokazany, as in the click signals.
void DataGridView::przelaczPolePrzyKliknieciu(const QModelIndex& indeks)
{
    if (indeks.isValid() && kolumnaZaznaczenia(m_siatka, indeks.column()))
        m_siatka.przelaczZaznaczenie(m_siatka.wierszPokazany(indeks.row()));
}

void DataGridView::mousePressEvent(QMouseEvent* event)
{
    // Cleared before the hook runs, so that a press it takes cannot leave an earlier drag active.
    m_lewyWcisniety = false;
    m_przewijanie = false;
    m_pochlonietoNacisniecie = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonietoNacisniecie) {
        event->accept();
        return;
    }
    m_start = event->position().toPoint();
    m_wartoscStartu = verticalScrollBar()->value();
    m_lewyWcisniety = event->button() == Qt::LeftButton;
    // Looked up before the base class handles the press, since making the cell current may scroll
    // the view and put another row under the same point.
    const QModelIndex indeks = indexAt(m_start);
    m_nacisniety = indeks;
    QTableView::mousePressEvent(event);
    if (event->button() == Qt::LeftButton)
        przelaczPolePrzyKliknieciu(indeks);
}

// While the left button is held, moves are not passed to QTableView, so dragging does not extend a
// selection. The buttons are checked again in the event because the release may have gone to
// another widget.
void DataGridView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_lewyWcisniety && event->buttons().testFlag(Qt::LeftButton)) {
        // Dragging with the left button moves the rows as the scroll bar's thumb would move them; the
        // cursor stays on the row that was pressed.
        const int dy = event->position().toPoint().y() - m_start.y();
        // Once the drag distance is reached, the flag stays set until the release or the next
        // press. Dragging back to the starting point therefore still counts as scrolling, not as a
        // click.
        if (!m_przewijanie && std::abs(dy) >= QApplication::startDragDistance())
            m_przewijanie = true;
        if (m_przewijanie) {
            QScrollBar* pasek = verticalScrollBar();
            // The whole content, visible page included, is spread over the viewport's height. With
            // a range of 0 to 900, a page step of 100 and a viewport of 400 pixels, one pixel is
            // 2.5 units, so a drag of 20 pixels adds 50 to the value held at the press. The offset
            // is taken from the press and not from the last move, so rounding does not add up.
            const double zakres = pasek->maximum() - pasek->minimum() + pasek->pageStep();
            const double tor = std::max(1, viewport()->height());
            pasek->setValue(m_wartoscStartu + static_cast<int>(std::lround(dy * zakres / tor)));
        }
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void DataGridView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_pochlonietoNacisniecie) {
        m_pochlonietoNacisniecie = false;
        event->accept();
        return;
    }
    // Evaluated before the flags are reset. The second release of a double click gives false here,
    // because the double-click handler does not set m_lewyWcisniety; it is not reported as another
    // single click.
    const bool klik = m_lewyWcisniety && !m_przewijanie && event->button() == Qt::LeftButton;
    m_lewyWcisniety = false;
    m_przewijanie = false;
    QTableView::mouseReleaseEvent(event);
    if (!klik)
        return;
    // A click needs the press and the release in the same cell. The pressed cell is held as a
    // persistent index, which follows its row if rows move in between and becomes invalid if the
    // row is removed.
    const QModelIndex indeks = indexAt(event->position().toPoint());
    if (indeks.isValid() && indeks == QModelIndex(m_nacisniety))
        emit m_siatka.klikniecieKomorki(m_siatka.wierszPokazany(indeks.row()), indeks.column());
}

void DataGridView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press too, for the hook and for the check boxes.
    m_pochlonietoNacisniecie = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonietoNacisniecie) {
        event->accept();
        return;
    }
    // QTableView's own handler is not called, so its doubleClicked signal and editing on a double
    // click do not occur; the grid's signal takes their place.
    const QModelIndex indeks = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && indeks.isValid()) {
        przelaczPolePrzyKliknieciu(indeks);
        emit m_siatka.podwojneKlikniecie(m_siatka.wierszPokazany(indeks.row()), indeks.column());
    }
    event->accept();
}

void DataGridView::wheelEvent(QWheelEvent* event)
{
    // Sent for every wheel event, horizontal ones included, before any row change.
    emit m_siatka.kolkoMyszy();
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        QTableView::wheelEvent(event);
        return;
    }
    // As in the lists this grid stands for, a notch of the wheel moves the cursor by one row.
    m_resztaKolka += dy;
    // Qt reports 120 units for a usual notch, while fine wheels and touchpads send less, so the
    // remainder is carried over. Three events of 50 add up to 150: one step, with 30 left.
    // Division truncates toward zero, so -150 gives -1 and leaves -30. A positive delta means
    // upward, hence the negated step.
    const int kroki = m_resztaKolka / 120;
    m_resztaKolka -= kroki * 120;
    if (kroki != 0)
        m_siatka.przesunBiezacy(-kroki);
    event->accept();
}

// --- DataGridNaglowek ------------------------------------------------------------------------------------

DataGridHeader::DataGridHeader(DataGrid& siatka) : QHeaderView(Qt::Horizontal, &siatka), m_siatka(siatka)
{
    // QHeaderView emits sectionClicked while it handles the release, so the lambda reads the
    // modifiers that mouseReleaseEvent stored just before calling the base class.
    connect(this, &QHeaderView::sectionClicked, this,
            [this](int kolumna) { m_siatka.kliknijTytul(kolumna, m_modyfikatory); });
}

void DataGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 opcja;
    initStyleOption(&opcja); // state and orientation; the per-section part alone leaves them out
    initStyleOptionForIndex(&opcja, logicalIndex);
    opcja.rect = rect;
    int numer = 0;
    Qt::SortOrder kierunek = Qt::AscendingOrder;
    const bool znacznik = m_siatka.znacznik(logicalIndex, numer, kierunek);
    // Qt's markers are named by the arrow's direction: ascending draws SortDown, as QHeaderView does.
    opcja.sortIndicator =
        !znacznik ? QStyleOptionHeader::None
                  : (kierunek == Qt::AscendingOrder ? QStyleOptionHeader::SortDown : QStyleOptionHeader::SortUp);
    // A title wider than its column ends in an ellipsis (its whole text is the tooltip), never in a cut letter.
    const QRect etykieta = style()->subElementRect(QStyle::SE_HeaderLabel, &opcja, this);
    // The label's width is asked for only after the rectangle and the sort marker are set, because
    // a style may reserve room for the arrow. Measured earlier, the title could run under it.
    opcja.text = fontMetrics().elidedText(opcja.text, textElideMode(), etykieta.width());
    // The style puts the painter's clip back as an empty region when there was none, which would hide the
    // key's number drawn next.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opcja, painter, this);
    painter->restore();
    // The key's number is drawn only when several columns sort; with one key the arrow says
    // enough.
    if (znacznik && m_siatka.znacznikiSortowania().size() > 1) {
        QFont maly = font();
        // QFontInfo gives the real pixel size, where QFont::pixelSize() returns -1 for a font set
        // in points. Two thirds of 12 pixels is 8; a 9-pixel font would give 6 and is raised to 7.
        maly.setPixelSize(std::max(7, QFontInfo(font()).pixelSize() * 2 / 3));
        painter->setFont(maly);
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(0, 0, -2, -1), Qt::AlignRight | Qt::AlignBottom, QString::number(numer));
    }
}

void DataGridHeader::mousePressEvent(QMouseEvent* event)
{
    m_modyfikatory = event->modifiers();
    m_pochlonieto = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonieto) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void DataGridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pochlonieto = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonieto) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void DataGridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // The base class saw no press in this case, so it must not see the release either, or it could
    // act on half a click.
    if (m_pochlonieto) {
        m_pochlonieto = false;
        event->accept();
        return;
    }
    m_modyfikatory = event->modifiers();
    QHeaderView::mouseReleaseEvent(event);
    // As a context menu comes, on the release; a press the owner took (the check-box column's title) opens nothing.
    if (event->button() == Qt::RightButton && m_siatka.wyborKolumn && rect().contains(event->position().toPoint()))
        m_siatka.wybierzKolumny();
}

// --- DataGridWskaznik ------------------------------------------------------------------------------------

DataGridIndicator::DataGridIndicator(DataGrid& siatka) : QHeaderView(Qt::Vertical, &siatka), m_siatka(siatka) {}

QSize DataGridIndicator::sizeHint() const
{
    // Fixed width: QHeaderView would otherwise look at the titles of rows, which have none.
    return {14, defaultSectionSize()};
}

void DataGridIndicator::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 opcja;
    initStyleOption(&opcja);
    initStyleOptionForIndex(&opcja, logicalIndex);
    opcja.rect = rect;
    opcja.text.clear();
    // Only the section's background is drawn, without a label, which leaves the space free for the
    // triangle.
    style()->drawControl(QStyle::CE_HeaderSection, &opcja, painter, this);
    // With no current cell the row is -1, which matches no section, so no marker appears.
    if (logicalIndex != m_siatka.widok()->currentIndex().row())
        return;
    // The triangle fits the smaller side, less a margin. A section 14 by 22 pixels gives min(10,
    // 16) = 10: the tip lies 5 pixels right of the centre, the base about 3.3 left of it.
    const int h = std::max(4, std::min(rect.width() - 4, rect.height() - 6));
    const QPointF srodek = QRectF(rect).center();
    const QPolygonF trojkat({QPointF(srodek.x() - h / 3.0, srodek.y() - h / 2.0),
                             QPointF(srodek.x() + h / 2.0, srodek.y()),
                             QPointF(srodek.x() - h / 3.0, srodek.y() + h / 2.0)});
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(palette().color(QPalette::ButtonText));
    painter->drawPolygon(trojkat);
}

void DataGridIndicator::mousePressEvent(QMouseEvent* event)
{
    m_pochlonieto = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonieto) {
        event->accept();
        return;
    }
    QHeaderView::mousePressEvent(event);
}

void DataGridIndicator::mouseDoubleClickEvent(QMouseEvent* event)
{
    m_pochlonieto = m_siatka.wywolajObslugeMyszy(event, viewport());
    if (m_pochlonieto) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void DataGridIndicator::mouseReleaseEvent(QMouseEvent* event)
{
    // Pairs with the flag set by the press or double click; clearing it here lets the next release
    // through.
    if (m_pochlonieto) {
        m_pochlonieto = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

// --- DataGridDelegat -------------------------------------------------------------------------------------

DataGridDelegate::DataGridDelegate(DataGrid& siatka, QObject* parent) : QStyledItemDelegate(parent), m_siatka(siatka) {}

void DataGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QStyleOptionViewItem opcja = option;
    initStyleOption(&opcja, index);
    const QList<GridColumn>& kolumny = m_siatka.model()->kolumny();
    // A column outside the list has no GridColumn to hand to the hook, so it gets the default
    // drawing, as all cells do when no hook is set.
    if (!m_siatka.rysowanieKomorki || index.column() >= kolumny.size()) {
        rysujDomyslnie(painter, opcja, index);
        return;
    }
    painter->save();
    // Captures this call's locals by reference, so the hook may call it only while it runs and
    // must not store it. The surrounding save and restore keep pen, brush or clip changes made by
    // the hook out of the next cells.
    const std::function<void()> domyslne = [&] { rysujDomyslnie(painter, opcja, index); };
    m_siatka.rysowanieKomorki(painter, opcja, kolumny.at(index.column()), m_siatka.wierszPokazany(index.row()),
                              domyslne);
    painter->restore();
}

void DataGridDelegate::rysujDomyslnie(QPainter* painter, const QStyleOptionViewItem& opcja,
                                      const QModelIndex& index) const
{
    const QWidget* widget = opcja.widget;
    QStyle* styl = widget ? widget->style() : QApplication::style();
    if (!kolumnaZaznaczenia(m_siatka, index.column())) {
        styl->drawControl(QStyle::CE_ItemViewItem, &opcja, painter, widget);
        return;
    }
    // For a check-box column only the cell's panel is drawn here, not its text, and the box is
    // added separately.
    styl->drawPrimitive(QStyle::PE_PanelItemViewItem, &opcja, painter, widget);
    QStyleOptionViewItem pole = opcja;
    // The style decides the size of the box and only its position is changed: in a cell 60 pixels
    // wide starting at 0, a 16-pixel box begins at 22.
    QRect r = styl->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opcja, widget);
    r.moveCenter(opcja.rect.center());
    pole.rect = r;
    pole.state &= ~QStyle::State_HasFocus;
    // The indicator is drawn from the state flags, so the check state has to be translated;
    // anything other than Checked, a partial check included, shows as off.
    pole.state |= opcja.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    styl->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &pole, painter, widget);
}

} // namespace kovrel
