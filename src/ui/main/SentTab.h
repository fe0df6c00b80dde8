#pragma once

#include "RegisterListTab.h"

class QPushButton;

namespace kovrel {

class OutgoingRegister;
class PanelButton;

// "Wysłane": the outgoing invoices KSeF has accepted, their files in the sent folder, with the UPO of the current
// one as PDF. Fetching KSeF numbers and UPO and the invoice's PDF preview are in place but not built yet.
class SentTab : public RegisterListTab
{
    Q_OBJECT
public:
    explicit SentTab(OutgoingRegister& rejestr, QWidget* parent = nullptr);

private:
    // "Podgląd UPO": the current invoice's UPO as PDF, made from its XML when missing.
    void podgladUpo();
    // "Tak" for a fetched UPO, the module's name for its number (dbgWyslaneColGetText).
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;

    OutgoingRegister& m_rejestr; // what the actions of the tab's buttons work on
    QPushButton* m_pobierzNumery = nullptr;
    PanelButton* m_pobierzUpo = nullptr;
    QPushButton* m_podgladUpo = nullptr;
    QPushButton* m_podgladFaktury = nullptr;
};

} // namespace kovrel
