#include "PurchaseInvoiceXml.h"
#include "app/Session.h"
#include "app/Helpers.h"
#include "hostlink/HostRunner.h"
#include "data/DataModule.h"

#include <QFile>

namespace kovrel {

QString nazwaPlikuZakupu(const QString& nrKsef)
{
    const Configuration& k = konfiguracja();
    return literaModulu(k.ksefModul) + QStringLiteral("ksefFA") + zerami(2, k.ksefModul) + zerami(5, k.ksefKsieg) +
           QStringLiteral(".xml.") + nrKsef;
}

bool pobierzXmlZakupu(DataModule& dm, const QString& nrKsef, const QString& sciezka)
{
    using namespace protocol;
    dm.ustawOpcje(OptionTable::Holmo, klucz::zrob, zrob::pobierzfvxml);
    dm.ustawOpcje(OptionTable::Holmo, klucz::pobierzfvxml, nrKsef);
    dm.ustawOpcje(OptionTable::Holmo, klucz::fnpobierzfvxml, sciezka);
    if (!wykonajOperacje(OperacjaAkcja))
        return false;
    const QString odpowiedz = dm.czytajOpcje(OptionTable::Holmo, klucz::pobranafvxml);
    dm.ustawOpcje(OptionTable::Wlasna, klucz::faktura, odpowiedz);
    return QFile::exists(sciezka);
}

} // namespace kovrel
