/*
 * Creates the uniformly named fonts and controls for the panes, and turns a failed PDF generation
 * into one warning and a false result.
 */
#include "MainWindowParts.h"
#include "PanelButton.h"
#include "app/Helpers.h"
#include "documents/PdfBatch.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QPushButton>

namespace kovrel {

QFont czcionkaPikseli(int piksele, bool pogrubiona)
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPixelSize(piksele);
    f.setBold(pogrubiona);
    return f;
}

QPushButton* przycisk(const QString& tekst, const QString& nazwa, QWidget* rodzic)
{
    auto* b = new QPushButton(tekst, rodzic);
    b->setObjectName(nazwa);
    // The accessible name is a copy: code that changes the caption later must set it again, as
    // nazwijAkceptacjeDlaModulu44 does.
    b->setAccessibleName(tekst);
    return b;
}

QCheckBox* poleWyboru(const QString& tekst, const QString& nazwa, QWidget* rodzic)
{
    auto* c = new QCheckBox(tekst, rodzic);
    c->setObjectName(nazwa);
    c->setAccessibleName(tekst);
    return c;
}

PanelButton* przyciskPanelu(const QString& tekst, const QString& nazwa, QWidget* rodzic)
{
    auto* p = new PanelButton(tekst, QColor(0, 0, 255), Qt::white, rodzic);
    p->setObjectName(nazwa);
    return p;
}

void nieczynny(QWidget* przycisk)
{
    przycisk->setEnabled(false);
}

bool przygotujPodgladPdf(PdfBatch& pdf, const QString& plik, const QString& nrKsef, const QString& link,
                         const CertificateCode& kod)
{
    if (pdf.generujPdf(plik, nrKsef, link, kod))
        return true;
    if (!pdf.bladZgloszony()) {
        QString powod = pdf.ostatniBlad().trimmed();
        // The message puts its own full stop after the reason, so "Brak pliku..." goes in as "Brak
        // pliku"; an empty reason ends the loop at once.
        while (powod.endsWith(QLatin1Char('.')))
            powod.chop(1);
        // Both values go in through one arg call, so a "%2" within the file name stays as text.
        ostrzezenie(kNiePrzygotowanoPodgladu.arg(QFileInfo(plik).fileName(), powod));
    }
    return false;
}

} // namespace kovrel
