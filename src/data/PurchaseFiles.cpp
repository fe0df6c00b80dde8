/*
 * Names a purchase invoice's file and has the host fetch its XML, with request and answer
 * exchanged through the host's option table.
 */
#include "PurchaseFiles.h"
#include "app/Session.h"
#include "app/Helpers.h"
#include "hostlink/HostRunner.h"
#include "DataModule.h"

#include <QFile>

namespace kovrel {

QString nazwaPlikuZakupu(const QString& nrKsef)
{
    const Configuration& k = konfiguracja();
    // The KSeF number follows ".xml.", so the name doesn't end in the usual extension.
    return literaModulu(k.ksefModul) + QStringLiteral("ksefFA") + zerami(2, k.ksefModul) + zerami(5, k.ksefKsieg) +
           QStringLiteral(".xml.") + nrKsef;
}

bool pobierzXmlZakupu(DataModule& dm, const QString& nrKsef, const QString& sciezka)
{
    // All three keys are written before the run, which itself is given only the operation code.
    dm.ustawOpcje(OptionTable::Holmo, QStringLiteral("zrob"), QStringLiteral("pobierzfvxml"));
    dm.ustawOpcje(OptionTable::Holmo, QStringLiteral("pobierzfvxml"), nrKsef);
    dm.ustawOpcje(OptionTable::Holmo, QStringLiteral("fnpobierzfvxml"), sciezka);
    if (!wykonajOperacje(OperacjaAkcja))
        return false;
    const QString odpowiedz = dm.czytajOpcje(OptionTable::Holmo, QStringLiteral("pobranafvxml"));
    dm.ustawOpcje(OptionTable::Wlasna, QStringLiteral("faktura"), odpowiedz);
    // The file's presence decides success; the answer's text is stored but not checked.
    return QFile::exists(sciezka);
}

} // namespace kovrel
