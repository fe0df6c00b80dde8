#include "PurchaseFiles.h"
#include "app/Session.h"
#include "app/ksefGlob.h"
#include "hostlink/HostRunner.h"
#include "ksefdata_module.h"

#include <QFile>

namespace kovrel {

QString nazwaPlikuZakupu(const QString& nrKsef)
{
    const Konfiguracja& k = konfiguracja();
    return literaModulu(k.ksefModul) + QStringLiteral("ksefFA") + zerami(2, k.ksefModul) + zerami(5, k.ksefKsieg) +
           QStringLiteral(".xml.") + nrKsef;
}

bool pobierzXmlZakupu(TDataModule1& dm, const QString& nrKsef, const QString& sciezka)
{
    dm.ustawOpcje(BazaOpcji::Holmo, QStringLiteral("zrob"), QStringLiteral("pobierzfvxml"));
    dm.ustawOpcje(BazaOpcji::Holmo, QStringLiteral("pobierzfvxml"), nrKsef);
    dm.ustawOpcje(BazaOpcji::Holmo, QStringLiteral("fnpobierzfvxml"), sciezka);
    if (!wykonajOperacje(OperacjaAkcja))
        return false;
    const QString odpowiedz = dm.czytajOpcje(BazaOpcji::Holmo, QStringLiteral("pobranafvxml"));
    dm.ustawOpcje(BazaOpcji::Wlasna, QStringLiteral("faktura"), odpowiedz);
    return QFile::exists(sciezka);
}

} // namespace kovrel
