#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace kovrel {

// The band under a list: how many of the rows shown are ticked (and how many ticked rows the filter hides), and the
// totals of the ticked rows, or of every row shown when none is ticked. How many rows are shown stands beside the
// filter. The text wraps between its figures, never inside one, and the band never asks the list for more width
// than the list has: a narrow list gets a taller band, with every figure, the gross sum too, still in sight; the
// whole text is the band's tooltip as well.
class ListFooter : public QFrame
{
    Q_OBJECT
public:
    explicit ListFooter(QWidget* parent = nullptr);

    struct Contents
    {
        int pokazane = 0;
        int zaznaczonePokazane = 0;
        int zaznaczoneUkryte = 0;
        // Empty when the list has no amounts to add up.
        QString sumy;
    };
    void pokaz(const Contents& c);

    QString tekstZaznaczonych() const { return m_zaznaczone; }
    QString tekstSum() const { return m_sumy; }
    // The label that shows both, as the user sees it.
    QLabel* etykieta() const { return m_tekst; }

private:
    QLabel* m_tekst = nullptr;
    QString m_zaznaczone;
    QString m_sumy;
};

} // namespace kovrel
