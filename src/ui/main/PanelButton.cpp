/*
 * One style sheet, built from two colours, draws every state of the button.
 */
#include "PanelButton.h"

namespace kovrel {

PanelButton::PanelButton(const QString& tekst, const QColor& tlo, const QColor& tekstKolor, QWidget* parent)
    : QPushButton(tekst, parent)
{
    setAccessibleName(tekst);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // %3 is the background darkened by 1.3, used for the border and the pressed state: blue 255
    // becomes 196, so #0000ff gives #0000c4.
    setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; font-weight: bold; border: 1px solid %3; "
                                 "padding: 4px 12px; }"
                                 "QPushButton:focus { border: 2px dotted %2; }"
                                 "QPushButton:pressed { background: %3; }"
                                 "QPushButton:disabled { background: #9a9a9a; color: #e0e0e0; }")
                      .arg(tlo.name(), tekstKolor.name(), tlo.darker(130).name()));
}

} // namespace kovrel
