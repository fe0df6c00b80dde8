#include "PurchaseInvoiceXml.h"
#include "HostRunner.h"
#include "app/Configuration.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "protocol/HostProtocol.h"

#include <QFile>

namespace kovrel {

QString nazwaPlikuZakupu(const QString& nrKsef, int modul, int ksiega)
{
    return literaModulu(modul) + QStringLiteral("ksefFA") + zerami(2, modul) + zerami(5, ksiega) +
           QStringLiteral(".xml.") + nrKsef;
}

std::optional<PurchaseFiles> plikiZakupu(const QString& nrKsef)
{
    const Configuration& k = konfiguracja();
    const QString nazwa = nazwaPlikuZakupu(nrKsef, k.ksefModul, k.ksefKsieg);
    if (!jestNazwaPliku(nazwa))
        return std::nullopt;
    return PurchaseFiles{sesja().folderPodpisane + nazwa, sesja().folderOdebrane + nazwa};
}

PurchaseXmlFetch pobierzXml(HostRunner& host, OptionStore& opcjeWlasne, const QString& nrKsef, const QString& sciezka)
{
    using namespace protocol;
    PurchaseXmlFetch wynik;
    // The answer of an earlier run is emptied with the request: a host that breaks off before answering must not
    // leave the previous invoice's file to pass for this one's.
    wynik.uruchomiono = host.wykonajAkcje({{klucz::zrob, zrob::pobierzfvxml},
                                           {klucz::pobierzfvxml, nrKsef},
                                           {klucz::fnpobierzfvxml, platform::sciezkaSystemu(sciezka)},
                                           {klucz::pobranafvxml, QString()}});
    if (!wynik.uruchomiono)
        return wynik;
    wynik.odpowiedz = host.odpowiedz(klucz::pobranafvxml);
    // The copy is kept for the host's later use; the file is what the caller needs, so a copy that cannot be
    // written does not fail the fetch.
    (void)opcjeWlasne.ustawOpcje(klucz::faktura, wynik.odpowiedz);
    return wynik;
}

bool pobierzXmlZakupu(HostRunner& host, OptionStore& opcjeWlasne, const QString& nrKsef, const QString& sciezka)
{
    return pobierzXml(host, opcjeWlasne, nrKsef, sciezka).uruchomiono && QFile::exists(sciezka);
}

} // namespace kovrel
