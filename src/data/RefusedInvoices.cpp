#include "RefusedInvoices.h"

#include <QCryptographicHash>

namespace kovrel {

QHash<QString, QByteArray> RefusedInvoices::czytaj() const
{
    QHash<QString, QByteArray> wynik;
    auto r = m_wlasna.query(QStringLiteral("select of_plik, of_skrot from odrzuconefaktury"));
    for (int i = 0; r && i < r->rowCount(); ++i)
        wynik.insert(r->value(i, 0).toString(), r->value(i, 1).toByteArray());
    return wynik;
}

Status RefusedInvoices::zapisz(const QHash<QString, QByteArray>& odrzucone, const QStringList& pozostale)
{
    if (odrzucone.isEmpty() && pozostale.isEmpty())
        return {};
    if (auto s = m_wlasna.begin(); !s)
        return s;
    Status s;
    for (const QString& plik : pozostale)
        if (s)
            s = m_wlasna.exec(QStringLiteral("delete from odrzuconefaktury where of_plik=:plik"),
                              {{QStringLiteral(":plik"), plik}});
    for (auto it = odrzucone.cbegin(); s && it != odrzucone.cend(); ++it)
        s = m_wlasna.exec(QStringLiteral("insert or replace into odrzuconefaktury (of_plik, of_skrot) values (:plik, "
                                         ":skrot)"),
                          {{QStringLiteral(":plik"), it.key()}, {QStringLiteral(":skrot"), QVariant(it.value())}});
    if (s)
        s = m_wlasna.commit();
    if (!s)
        m_wlasna.rollback();
    return s;
}

Status RefusedInvoices::zostaw(const QSet<QString>& pliki)
{
    QStringList inne;
    const QHash<QString, QByteArray> zapisane = czytaj();
    for (auto it = zapisane.cbegin(); it != zapisane.cend(); ++it)
        if (!pliki.contains(it.key()))
            inne << it.key();
    return zapisz({}, inne);
}

QByteArray RefusedInvoices::skrot(const QByteArray& bajty)
{
    return QCryptographicHash::hash(bajty, QCryptographicHash::Sha256);
}

} // namespace kovrel
