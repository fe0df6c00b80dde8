#pragma once

#include <QFont>
#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

namespace kovrel {

class PanelButton;

// Pieces every pane of the main window is built from. Each control carries its caption as its accessible name and
// gets an object name by which tests and tools find it.

inline QString S(const char* tekst)
{
    return QString::fromUtf8(tekst);
}

QFont czcionkaPikseli(int piksele, bool pogrubiona = false);
QPushButton* przycisk(const QString& tekst, const QString& nazwa, QWidget* rodzic);
QCheckBox* poleWyboru(const QString& tekst, const QString& nazwa, QWidget* rodzic);
// Bold white on blue, as the window's panel-buttons are.
PanelButton* przyciskPanelu(const QString& tekst, const QString& nazwa, QWidget* rodzic);
// A button whose action is not built yet: in place, with its caption, and visibly disabled.
void nieczynny(QWidget* przycisk);

} // namespace kovrel
