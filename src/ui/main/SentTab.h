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
    QString tekstKomorki(const GridColumn& kolumna, const QString& tekst) const;

    OutgoingRegister& m_rejestr;
    QPushButton* m_pobierzNumery = nullptr;
    PanelButton* m_pobierzUpo = nullptr;
    QPushButton* m_podgladUpo = nullptr;
    QPushButton* m_podgladFaktury = nullptr;
};

} // namespace kovrel
