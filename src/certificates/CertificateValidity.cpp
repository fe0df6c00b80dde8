/*
 * Works out from a record's two dates, given as text, and a day how the certificate stands, and
 * words the result in Polish. z does the calculation once and the texts only read it, so an object
 * kept past midnight still speaks of the day it was made for.
 */
#include "CertificateValidity.h"

#include <QStringList>

namespace kovrel {

CertificateValidity CertificateValidity::z(const QString& waznyOd, const QString& waznyDo, QDate dzis)
{
    CertificateValidity w;
    w.m_od = data(waznyOd);
    w.m_do = data(waznyDo);
    // Without a last day nothing can be counted: the state stays Nieznany and the days 0, though a
    // readable first day is kept.
    if (!w.m_do.isValid() || !dzis.isValid())
        return w;
    w.m_dni = static_cast<int>(dzis.daysTo(w.m_do));
    // The order decides: a certificate not yet begun is Przyszly even with 10 days left in all.
    // For a last day of 31.01.2026, 01.01.2026 gives 30 and Wygasajacy, the day before gives 31
    // and Wazny.
    if (w.m_dni < 0)
        w.m_stan = State::Wygasly;
    else if (w.m_od.isValid() && dzis < w.m_od)
        w.m_stan = State::Przyszly;
    else if (w.m_dni <= kDniOstrzezenia)
        w.m_stan = State::Wygasajacy;
    else
        w.m_stan = State::Wazny;
    return w;
}

QString CertificateValidity::nazwa(CertificatePurpose cel)
{
    return cel == CertificatePurpose::Uwierzytelnienie ? QStringLiteral("Certyfikat uwierzytelniający")
                                                       : QStringLiteral("Certyfikat weryfikacyjny");
}

QString CertificateValidity::ostrzezenie(CertificatePurpose cel) const
{
    switch (m_stan) {
    case State::Wygasly:
        return nazwa(cel) + QStringLiteral(" wygasł ") + tekstDaty(m_do);
    case State::Wygasajacy:
        // The last day itself still counts: the certificate ends with it.
        if (m_dni == 0)
            return nazwa(cel) + QStringLiteral(" wygasa dzisiaj");
        return nazwa(cel) + QStringLiteral(" wygasa za %1 %2")
                                .arg(m_dni)
                                .arg(m_dni == 1 ? QStringLiteral("dzień") : QStringLiteral("dni"));
    default:
        return {};
    }
}

QString CertificateValidity::tekstDni() const
{
    switch (m_stan) {
    case State::Nieznany:
        return {};
    case State::Wygasly:
        return QStringLiteral("wygasł");
    case State::Wygasajacy:
        return m_dni == 0 ? QStringLiteral("0 – wygasa dziś") : QStringLiteral("%1 – wygasa").arg(m_dni);
    case State::Przyszly:
        // The number runs to the last day, not the first: a certificate that starts in 5 days and
        // ends in 370 shows 370.
        return QStringLiteral("%1 – jeszcze nieważny").arg(m_dni);
    case State::Wazny:
        break;
    }
    return QString::number(m_dni);
}

QDate CertificateValidity::data(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.size() < 10)
        return {};
    // The day alone: a time (or a zone) after it changes nothing about which day it is.
    const QString dzien = t.left(10);
    // Separators or their positions differ between all six, so no text fits two of them and their
    // order cannot change a date.
    static const QStringList kFormaty{QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"),
                                      QStringLiteral("dd-MM-yyyy"), QStringLiteral("dd/MM/yyyy"),
                                      QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyy.MM.dd")};
    // A digit here means the ten characters were cut from a longer number, as in "31.01.20260".
    if (t.size() > 10 && t.at(10).isDigit())
        return {};
    for (const QString& f : kFormaty) {
        const QDate d = QDate::fromString(dzien, f);
        if (d.isValid())
            return d;
    }
    return {};
}

QString CertificateValidity::tekstDaty(QDate d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace kovrel
