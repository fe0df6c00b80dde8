/*
 * Stacks two auto-repeating arrow buttons with equal shares of the height and passes their clicks
 * on as the widget's own signals, so users of the widget need not connect to the buttons.
 */
#include "SpinButton.h"

#include <QToolButton>
#include <QVBoxLayout>

namespace kovrel {

SpinButton::SpinButton(QWidget* parent)
    : QWidget(parent), m_naprzod(new QToolButton(this)), m_wstecz(new QToolButton(this))
{
    auto* uklad = new QVBoxLayout(this);
    uklad->setContentsMargins(0, 0, 0, 0);
    uklad->setSpacing(0);
    for (QToolButton* b : {m_naprzod, m_wstecz}) {
        // A held button keeps emitting clicked, so holding it repeats the step.
        b->setAutoRepeat(true);
        // Clicking an arrow leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        b->setIconSize(QSize(7, 7));
        uklad->addWidget(b);
    }
    m_naprzod->setArrowType(Qt::UpArrow);
    m_naprzod->setObjectName(QStringLiteral("naprzod"));
    m_naprzod->setAccessibleName(QStringLiteral("Następny"));
    m_wstecz->setArrowType(Qt::DownArrow);
    m_wstecz->setObjectName(QStringLiteral("wstecz"));
    m_wstecz->setAccessibleName(QStringLiteral("Poprzedni"));
    connect(m_naprzod, &QToolButton::clicked, this, &SpinButton::naprzod);
    connect(m_wstecz, &QToolButton::clicked, this, &SpinButton::wstecz);
}

} // namespace kovrel
