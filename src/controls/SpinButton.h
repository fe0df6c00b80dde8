#pragma once

#include <QWidget>

class QToolButton;

namespace kovrel {

// Two small arrow buttons stacked beside a field: the upper steps on, the lower back.
class SpinButton : public QWidget
{
    Q_OBJECT
public:
    explicit SpinButton(QWidget* parent = nullptr);
    QToolButton* naprzodPrzycisk() const { return m_naprzod; }
    QToolButton* wsteczPrzycisk() const { return m_wstecz; }

signals:
    void naprzod();
    void wstecz();

private:
    QToolButton* m_naprzod;
    QToolButton* m_wstecz;
};

} // namespace kovrel
