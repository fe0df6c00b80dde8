#pragma once

#include "RegisterListTab.h"

class QPushButton;

namespace kovrel {

class OutgoingRegister;

// "Do wysłania": the outgoing invoices that wait to be sent to KSeF, their files in the handed-over folder.
// Sending and the PDF preview are in place but not built yet.
class ToSendTab : public RegisterListTab
{
    Q_OBJECT
public:
    explicit ToSendTab(OutgoingRegister& rejestr, QWidget* parent = nullptr);

private:
    // The module's name for its number (dbgDoWysyluColGetText).
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;

    OutgoingRegister& m_rejestr; // what the actions of the tab's buttons work on
    QPushButton* m_przekazWszystkie = nullptr;
    QPushButton* m_przekazZaznaczone = nullptr;
    QPushButton* m_podgladPdf = nullptr;
};

} // namespace kovrel
