#include "UpoFetch.h"

#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "data/OutgoingRegister.h"
#include "hostlink/HostRunner.h"
#include "protocol/HostProtocol.h"

#include <QDir>
#include <QFileInfo>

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
    // The answer of an earlier run is emptied with the request: a host that breaks off before answering must not
    // leave the previous invoice's receipt to pass for this one's.
    if (!m_host.wykonajAkcje({{klucz::zrob, zrob::pobierzupoxml},
                              {klucz::pobierzupoxml, faktura.nrKsef},
                              {klucz::pobierzupoxmlsesja, faktura.sesja},
                              {klucz::fnpobierzupofvxml, platform::sciezkaSystemu(upo)},
                              {klucz::pobraneupofvxml, QString()}}))
        return false;
    // A host that wrote no receipt leaves nothing to render; the generator answers so without a message.
    (void)m_pdf.generujPdf(upo, faktura.nrKsef, faktura.link);
    // The copy is kept for the host's later use; the receipt itself is the file.
    (void)m_opcjeWlasne.ustawOpcje(klucz::upofaktury, m_host.odpowiedz(klucz::pobraneupofvxml));
    return true;
}

Result<int> UpoFetch::pobierz(const QList<SentInvoice>& faktury)
{
    // The UPO folder is the host's to make: without it the host has nowhere to write a receipt, and the user would
    // only see none arrive.
    if (!faktury.isEmpty() && !QFileInfo(sesja().folderUpo).isDir()) {
        ostrzezenie(kBrakFolderuUpo.arg(QDir::toNativeSeparators(sesja().folderUpo)));
        return Result<int>::failure(QStringLiteral("brak folderu"));
    }
    // A missing certificate record has been warned about by the runner, once per invoice.
    return m_host.uruchomPartie(kCzynnosc, int(faktury.size()), [&](int i) { return pobierzUPO(faktury[i]); });
}

} // namespace kovrel
