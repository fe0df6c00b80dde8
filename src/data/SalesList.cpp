/*
 * Reads the sales list with one fixed statement, the seller's NIP key bound as its parameter.
 */
#include "SalesList.h"

namespace kovrel {

const QString SalesList::kSqlSprzedaz = QStringLiteral("select * from faktury where FakturaMod=0 and SellerNIP=:nip");

Status SalesList::otworz(const QString& nipKlucz)
{
    return m_lista.otworz(kSqlSprzedaz, {{QStringLiteral(":nip"), nipKlucz}});
}

} // namespace kovrel
