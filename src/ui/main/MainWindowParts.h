#pragma once

#include "documents/CertificateCode.h"

#include <QFont>
#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

namespace kovrel {

class PanelButton;
class PdfBatch;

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

inline const QString kNiePrzygotowanoPodgladu =
    QStringLiteral("UWAGA!\rNie można przygotować podglądu pliku %1: %2.\rDziałanie przerwane.");
// Makes the PDF of a file for its preview with the session's generator. When it makes none, the user is told which
// file and why (the generator's reason), unless the generator has said so already, and the answer is false.
bool przygotujPodgladPdf(PdfBatch& pdf, const QString& plik, const QString& nrKsef, const QString& link,
                         const CertificateCode& kod = {});

} // namespace kovrel
