#pragma once

#include <QFrame>
#include <QString>

class QLabel;

namespace kovrel {

// The band under a list: how many rows it shows, how many of them are ticked (and how many ticked rows the filter
// hides), and the totals of the ticked rows, or of every row shown when none is ticked.
class ListFooter : public QFrame
{
    Q_OBJECT
public:
    explicit ListFooter(QWidget* parent = nullptr);

    struct Contents
    {
        int pokazane = 0;
        int wszystkie = 0;
        int zaznaczonePokazane = 0;
        int zaznaczoneUkryte = 0;
        // Empty when the list has no amounts to add up.
        QString sumy;
    };
    void pokaz(const Contents& c);

    QString tekstPokazanych() const;
    QString tekstZaznaczonych() const;
    QString tekstSum() const;

private:
    QLabel* m_pokazane = nullptr;
    QLabel* m_zaznaczone = nullptr;
    QLabel* m_sumy = nullptr;
};

} // namespace kovrel
