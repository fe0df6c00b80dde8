#pragma once

#include <QPushButton>

namespace kovrel {

// A panel that acts as a button: it looks like a flat coloured panel with a bold caption but is a real
// button (keyboard focus, press action, accessible name).
class PanelButton : public QPushButton
{
    Q_OBJECT
public:
    PanelButton(const QString& tekst, const QColor& tlo, const QColor& tekstKolor, QWidget* parent = nullptr);
};

} // namespace kovrel
