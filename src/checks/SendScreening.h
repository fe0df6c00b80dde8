#pragma once

#include "InvoiceCheck.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kovrel {

// What a send does with the invoices the checks have just seen: an invoice with an error is not handed to the host
// (the rest go on), a duplicate of an invoice already sent goes only when the user says so, and the caller's closing
// message names each invoice held back and why. Every question asked here counts as "No" unless its Yes button was
// pressed.
class SendScreening
{
public:
    static inline const QString kPytanieWszystkie = QStringLiteral("Przekazać do KSeF %1 faktur?");
    static inline const QString kPytanieWstrzymane =
        QStringLiteral("\r\rNie zostanie przekazanych %1 faktur, które nie przeszły kontroli (kolumna „Kontrola”, "
                       "przycisk „Błędy”).");
    static inline const QString kPytanieDuplikat =
        QStringLiteral("Faktura %1 (plik %2) została już wysłana do KSeF pod numerem %3.\rKSeF odrzuci ją jako "
                       "duplikat (kod 440).\r\rPrzekazać ją do KSeF mimo to?");

    struct Held
    {
        QString plik;  // file name
        QString numer; // P_2
        QString powod;
    };

    // The checks of the invoices to send, in the order they are to go.
    explicit SendScreening(QList<InvoiceCheck> wyniki);

    // Invoices that may go (a duplicate of a sent one included, until its question is answered).
    int liczbaDoWyslania() const;
    int liczbaWstrzymanych() const { return int(m_wstrzymane.size()); }

    // "Przekazać do KSeF N faktur?", naming how many are held back; true only for Yes.
    bool zapytajOWszystkie() const;
    // One question per duplicate of a sent invoice (default No); those not confirmed are held back.
    void zapytajODuplikaty();

    // The files (full paths) the host gets, in order.
    QStringList doWyslania() const;
    const QList<Held>& wstrzymane() const { return m_wstrzymane; }

private:
    QList<InvoiceCheck> m_wyniki;
    QList<bool> m_idzie;
    QList<Held> m_wstrzymane;
};

} // namespace kovrel
