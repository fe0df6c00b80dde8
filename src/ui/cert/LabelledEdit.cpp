/*
 * Keeps a line edit and its caption, two siblings on one parent, placed and shown as one by
 * hooking the edit's own move and visibility calls.
 */
#include "LabelledEdit.h"

#include <QLabel>
#include <QMouseEvent>

namespace kovrel {

LabelledEdit::LabelledEdit(const QString& etykieta, QWidget* parent, const QRect& polozenie, int odstep)
    : QLineEdit(parent), m_etykieta(new QLabel(etykieta, parent)), m_odstep(odstep)
{
    m_etykieta->setBuddy(this);
    setAccessibleName(etykieta.trimmed());
    setGeometry(polozenie);
    // A hidden widget gets its move event only before it is shown, so the caption is placed here
    // as well.
    ustawEtykiete();
}

void LabelledEdit::setVisible(bool widoczne)
{
    QLineEdit::setVisible(widoczne);
    if (m_etykieta)
        m_etykieta->setVisible(widoczne);
}

void LabelledEdit::moveEvent(QMoveEvent* e)
{
    QLineEdit::moveEvent(e);
    ustawEtykiete();
}

void LabelledEdit::mouseDoubleClickEvent(QMouseEvent* e)
{
    QLineEdit::mouseDoubleClickEvent(e);
    if (e->button() == Qt::LeftButton)
        emit podwojneKlikniecie();
}

void LabelledEdit::ustawEtykiete()
{
    if (!m_etykieta)
        return;
    m_etykieta->adjustSize();
    m_etykieta->move(x(), y() - m_etykieta->height() - m_odstep);
}

} // namespace kovrel
