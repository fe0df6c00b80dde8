#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace kovrel {

// A one-line edit with its caption above it, a few pixels off, on the same parent. The caption moves, shows and
// hides with the edit and is the edit's accessible name; a double click on the edit is announced.
class LabelledEdit : public QLineEdit
{
    Q_OBJECT
public:
    LabelledEdit(const QString& etykieta, QWidget* parent, const QRect& polozenie, int odstep = 3);

    QLabel* etykieta() const { return m_etykieta; }
    void setVisible(bool widoczne) override;

signals:
    void podwojneKlikniecie();

protected:
    void moveEvent(QMoveEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    void ustawEtykiete();

    QPointer<QLabel> m_etykieta;
    int m_odstep = 3;
};

} // namespace kovrel
