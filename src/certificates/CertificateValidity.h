#pragma once

#include "data/CertificatePurpose.h"

#include <QDate>
#include <QString>

namespace kovrel {

// How long a certificate record stays valid, from the days the host read from its certificate (ce_od, ce_do) and
// the clock's today. A record is warned about from kDniOstrzezenia days before its last day on.
class CertificateValidity
{
public:
    enum class State {
        Nieznany,   // the record has no readable last day (the host never read its certificate)
        Przyszly,   // its first day is still to come
        Wazny,      // more than kDniOstrzezenia days left
        Wygasajacy, // its last day is at most kDniOstrzezenia days away (today included)
        Wygasly,    // its last day has passed
    };
    static constexpr int kDniOstrzezenia = 30;

    static CertificateValidity z(const QString& waznyOd, const QString& waznyDo, QDate dzis);

    State stan() const { return m_stan; }
    QDate pierwszyDzien() const { return m_od; }
    QDate ostatniDzien() const { return m_do; }
    // Days from today to the last day: 0 on the last day, negative once it has passed (0 when unknown).
    int dni() const { return m_dni; }
    bool wygasl() const { return m_stan == State::Wygasly; }

    // The header's line for a record that expires soon or has expired ("Certyfikat uwierzytelniający wygasa za 12
    // dni", "Certyfikat weryfikacyjny wygasł 31.01.2026"); empty for any other.
    QString ostrzezenie(CertificatePurpose cel) const;
    // The certificate list's text of the days left: the number, with what it means when it is near; empty when
    // unknown.
    QString tekstDni() const;

    // A day of a record as the host writes it (yyyy-mm-dd, a time may follow) or as a person does (dd.mm.yyyy,
    // dd-mm-yyyy, dd/mm/yyyy); invalid when empty or unreadable.
    static QDate data(const QString& tekst);
    // A day as the user reads it: DD.MM.RRRR.
    static QString tekstDaty(QDate d);
    // "Certyfikat uwierzytelniający" or "Certyfikat weryfikacyjny".
    static QString nazwa(CertificatePurpose cel);

private:
    State m_stan = State::Nieznany;
    QDate m_od;
    QDate m_do;
    int m_dni = 0;
};

} // namespace kovrel
