#pragma once

// Inner widgets of DataGrid; not meant for use elsewhere.

#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kovrel {

class DataGrid;

// The table itself: the grid's keys, presses (hook first, check-box toggling, drag scrolling) and wheel.
class DataGridView : public QTableView
{
    Q_OBJECT
public:
    explicit DataGridView(DataGrid& siatka);
    // Typing letters does not jump to rows: the search panel does that.
    void keyboardSearch(const QString&) override {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void przelaczPolePrzyKliknieciu(const QModelIndex& indeks);

    DataGrid& m_siatka;
    bool m_lewyWcisniety = false;
    bool m_przewijanie = false;
    bool m_pochlonietoNacisniecie = false;
    QPoint m_start;
    int m_wartoscStartu = 0;
    QPersistentModelIndex m_nacisniety;
    int m_resztaKolka = 0;
};

// Title row: several sort markers, title clicks with their modifiers, presses through the hook.
class DataGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit DataGridHeader(DataGrid& siatka);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DataGrid& m_siatka;
    Qt::KeyboardModifiers m_modyfikatory;
    bool m_pochlonieto = false;
};

// Indicator column: a marker on the current row.
class DataGridIndicator : public QHeaderView
{
    Q_OBJECT
public:
    explicit DataGridIndicator(DataGrid& siatka);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    DataGrid& m_siatka;
    bool m_pochlonieto = false;
};

// Cell painting: the paint hook around the default drawing; check boxes centred.
class DataGridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    DataGridDelegate(DataGrid& siatka, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    void rysujDomyslnie(QPainter* painter, const QStyleOptionViewItem& opcja, const QModelIndex& index) const;

    DataGrid& m_siatka;
};

} // namespace kovrel
