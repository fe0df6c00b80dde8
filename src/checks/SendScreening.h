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
    static inline const QString kPytanieWstrzymane = QStringLiteral("\r\r%1 (kolumna „Kontrola”, przycisk „Błędy”).");
    static inline const QString kPytanieDuplikat =
        QStringLiteral("Faktura %1 (plik %2) została już wysłana do KSeF pod numerem %3.\rKSeF odrzuci ją jako "
                       "duplikat (kod 440).\r\rPrzekazać ją do KSeF mimo to?");

    // What a send does with an invoice, by its check. The "Błędy" box, the send-all question and the send itself all
    // take it from here, so that they never disagree.
    enum class Verdict {
        Idzie,      // nothing KSeF would refuse
        PoPytaniu,  // a duplicate of an invoice already sent: it goes only when its question is answered Yes
        Wstrzymana, // an error: not handed to the host
    };
    static Verdict los(const InvoiceCheck& w);
    // The "Błędy" box's words after the invoice's name: what a send will do with it, and why (before the list of
    // findings, or saying there is none).
    static QString opisLosu(const InvoiceCheck& w);

    struct Held
    {
        QString plik;  // file name
        QString numer; // P_2
        QString powod;
    };

    // The checks of the invoices to send, in the order they are to go.
    explicit SendScreening(QList<InvoiceCheck> wyniki);

    // Invoices that go without a question.
    int liczbaDoWyslania() const { return liczba(Verdict::Idzie); }
    // Duplicates of sent invoices, each to be asked about.
    int liczbaDoPotwierdzenia() const { return liczba(Verdict::PoPytaniu); }
    int liczbaWstrzymanych() const { return int(m_wstrzymane.size()); }

    // "Przekazać do KSeF N faktur?" for those that go without a question, naming how many are held back and how many
    // wait for their duplicate question; true only for Yes, which is not the default.
    bool zapytajOWszystkie() const;
    QString pytanieOWszystkie() const;
    // One question per duplicate of a sent invoice (default No); those not confirmed are held back.
    void zapytajODuplikaty();

    // The files (full paths) the host gets, in order.
    QStringList doWyslania() const;
    const QList<Held>& wstrzymane() const { return m_wstrzymane; }

private:
    int liczba(Verdict los) const;

    QList<InvoiceCheck> m_wyniki;
    QList<Verdict> m_losy;
    QList<bool> m_idzie;
    QList<Held> m_wstrzymane;
};

} // namespace kovrel
