#pragma once

#include "RegisterListTab.h"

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

signals:
    // A batch has ended (whatever came of it) and this list has been read again: the sent list is to be read
    // again and shown.
    void wyslano();

private:
    // "Przekaż zaznaczone do KSeF": one host run per ticked invoice in the list's order, then the accepted
    // invoices' files move to the sent folder (bbPrzekazDoKsefClick).
    void przekazZaznaczone();
    // "Przekaż wszystkie do KSeF": every invoice of the list, as above (bbPrzekazAllDoKsefClick).
    void przekazWszystkie();
    // "Podgląd ": the current invoice as PDF, without KSeF number and link (bbPodgDolWysyluClick).
    void podgladPdf();
    // The module's name for its number (dbgDoWysyluColGetText).
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;

    DataModule& m_dm;
    HostRunner& m_host;
    PdfBatch& m_pdf;
    QPushButton* m_przekazWszystkie = nullptr;
    QPushButton* m_przekazZaznaczone = nullptr;
    QPushButton* m_podgladPdf = nullptr;
};

} // namespace kovrel
