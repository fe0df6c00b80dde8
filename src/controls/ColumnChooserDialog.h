#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;

namespace kovrel {

class SortableStringGrid;

// The dialog in which the user ticks the columns of a sortable string grid that are to be visible. Column 0 (the
// line numbers and check boxes) is not offered. OK needs at least one column ticked.
class ColumnChooserDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ColumnChooserDialog(const SortableStringGrid& siatka, QWidget* parent = nullptr);

    // Hides every unticked column; a ticked column that was hidden comes back fitted to its texts.
    void zastosuj(SortableStringGrid& siatka) const;

    int zaznaczone() const;
    int pozycje() const;

public slots:
    // "&Wpis": closes with OK only when some column is ticked.
    void accept() override;

private:
    void odswiezLiczniki();

    QListWidget* m_lista = nullptr;
    QLabel* m_wybrano = nullptr;
    QLabel* m_wszystkie = nullptr;
    QPushButton* m_wpis = nullptr;
};

} // namespace kovrel
