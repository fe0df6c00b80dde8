#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace kovrel {

class SortableStringGrid;

// The dialog in which the user ticks the columns of a sortable string grid (or of a list) that are to be visible.
// Column 0 of the string grid (the line numbers and check boxes) is not offered. OK needs at least one column ticked.
class ColumnChooserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ColumnChooserDialog(const SortableStringGrid& siatka, QWidget* parent = nullptr);
    // The columns of the titles given, each ticked when visible says so.
    ColumnChooserDialog(const QStringList& tytuly, const QList<bool>& widoczne, QWidget* parent = nullptr);

    // Hides every unticked column; a ticked column that was hidden comes back fitted to its texts.
    void zastosuj(SortableStringGrid& siatka) const;
    // Whether each column offered is ticked, in the order offered.
    QList<bool> widoczne() const;

    int zaznaczone() const;
    int pozycje() const;

public slots:
    // "&Wpis": closes with OK only when some column is ticked.
    void accept() override;

private:
    // The layout, with the columns already in the list.
    void zbuduj();
    void odswiezLiczniki();

    QListWidget* m_lista = nullptr;
    QLabel* m_wybrano = nullptr;
    QLabel* m_wszystkie = nullptr;
    QPushButton* m_wpis = nullptr;
};

} // namespace kovrel
