#pragma once

#include "RegisterListTab.h"
#include "hostlink/OutgoingSend.h"

#include <QHash>

class QPushButton;

namespace kovrel {

class DataModule;
class HostRunner;
class PdfBatch;

// "Do wysłania": the outgoing invoices that wait to be sent to KSeF, their files in the handed-over folder. Sends
// the ticked ones (or all) through the host, one run per invoice, and shows an invoice as PDF.
class ToSendTab : public RegisterListTab
{
    Q_OBJECT
public:
    ToSendTab(DataModule& dm, HostRunner& host, PdfBatch& pdf, QWidget* parent = nullptr);

    static inline const QString kNicNieZaznaczono =
        QStringLiteral("UWAGA!\rNie zaznaczono żadnej faktury do wysłania.\rZaznacz faktury w kolumnie \"Sel.\" "
                       "(spacja, kliknięcie) albo użyj przycisku \"Przekaż wszystkie do KSeF\".");
    static inline const QString kPustaListaDoWyslania = QStringLiteral("UWAGA!\rBrak faktur do wysłania.");
    // The status of an invoice KSeF refused, followed by the reason's first part and its code when it has one.
    static inline const QString kOdrzucona = QStringLiteral("Odrzucona");

    // The short form of the host's reason that the status column shows: its description up to the code ("Błąd
    // weryfikacji semantyki dokumentu faktury. (kod 450)"), or its first sentence.
    static QString krotkiPowod(const QString& opis);

signals:
    // A batch has ended and this list has been read again: the sent list is to be read again, and shown when KSeF
    // accepted any invoice.
    void wyslano(bool przyjeto);

private:
    // "Przekaż zaznaczone do KSeF": one host run per ticked invoice in the list's order, then the accepted
    // invoices' files move to the sent folder (bbPrzekazDoKsefClick).
    void przekazZaznaczone();
    // "Przekaż wszystkie do KSeF": every invoice of the list, as above (bbPrzekazAllDoKsefClick).
    void przekazWszystkie();
    // "Podgląd ": the current invoice as PDF, without KSeF number and link (bbPodgDolWysyluClick).
    void podgladPdf();
    // The module's name for its number (dbgDoWysyluColGetText), and the status of a refused invoice.
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;
    // What the user is told at the end of a batch.
    void pokazPodsumowanie(const OutgoingSend::Summary& wynik, const QHash<QString, QString>& nazwy) const;

    DataModule& m_dm;
    HostRunner& m_host;
    PdfBatch& m_pdf;
    QPushButton* m_przekazWszystkie = nullptr;
    QPushButton* m_przekazZaznaczone = nullptr;
    QPushButton* m_podgladPdf = nullptr;
};

} // namespace kovrel
