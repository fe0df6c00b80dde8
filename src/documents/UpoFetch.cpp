#include "UpoFetch.h"

#include "app/Helpers.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "data/OutgoingRegister.h"
#include "hostlink/BatchProgress.h"
#include "hostlink/HostRunner.h"
#include "protocol/HostProtocol.h"

namespace kovrel {

UpoFetch::UpoFetch(HostRunner& host, OptionStore& opcjeWlasne) : m_host(host), m_opcjeWlasne(opcjeWlasne) {}

bool UpoFetch::pobierzUPO(const SentInvoice& faktura)
{
    using namespace protocol;
    const QString nazwa = OutgoingRegister::nazwaPlikuUpo(faktura.nazwaPliku, faktura.nrKsef);
    // The host writes where the request says: a name from its table that would lead out of the UPO folder is not
    // asked for.
    if (!jestNazwaPliku(nazwa))
        return false;
    const QString upo = sesja().folderUpo + nazwa;
    if (!m_host.wykonajAkcje({{klucz::zrob, zrob::pobierzupoxml},
                              {klucz::pobierzupoxml, faktura.nrKsef},
                              {klucz::pobierzupoxmlsesja, faktura.sesja},
                              {klucz::fnpobierzupofvxml, upo}}))
        return false;
    // A host that wrote no receipt leaves nothing to render; the generator answers so without a message.
    (void)m_pdf.generujPdf(upo, faktura.nrKsef, faktura.link);
    // The copy is kept for the host's later use; the receipt itself is the file.
    (void)m_opcjeWlasne.ustawOpcje(klucz::upofaktury, m_host.odpowiedz(klucz::pobraneupofvxml));
    return true;
}

int UpoFetch::pobierz(const QList<SentInvoice>& faktury)
{
    int uruchomienia = 0;
    BatchProgress postep(kCzynnosc, int(faktury.size()));
    for (const SentInvoice& f : faktury) {
        postep.nastepny();
        // A missing certificate record has been warned about by the runner, once per invoice.
        if (pobierzUPO(f))
            ++uruchomienia;
    }
    return uruchomienia;
}

} // namespace kovrel
