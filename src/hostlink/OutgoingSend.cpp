#include "OutgoingSend.h"
#include "HostRunner.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "data/OutgoingRegister.h"
#include "protocol/HostProtocol.h"

#include <QDir>
#include <QFileInfo>

namespace kovrel {

OutgoingSend::OutgoingSend(HostRunner& host, OptionStore& opcjeHolmo, OutgoingRegister& rejestr)
    : m_host(host), m_opcjeHolmo(opcjeHolmo), m_rejestr(rejestr)
{
}

bool OutgoingSend::wyslijPlik(const QString& sciezka)
{
    using namespace protocol;
    return m_host.wykonajAkcje(
        {{klucz::zrob, zrob::wyslijfvdoksef}, {klucz::fnwyslijfvxml, platform::sciezkaSystemu(sciezka)}});
}

Result<int> OutgoingSend::wyslij(const QStringList& sciezki)
{
    // A missing certificate record has been warned about by the runner, once per invoice; a refused invoice keeps
    // its empty reference number and stays to be sent again. Stopped before the first run, nothing has changed and
    // there is nothing to tidy.
    const Result<int> uruchomienia =
        m_host.uruchomPartie(kCzynnosc, int(sciezki.size()), [&](int i) { return wyslijPlik(sciezki[i]); });
    if (!uruchomienia)
        return uruchomienia;
    // A request left behind would be sent again by whatever next starts the host with this action. Keys that
    // cannot be deleted are overwritten by the next request anyway.
    (void)m_opcjeHolmo.usunOpcje(protocol::klucz::zrob);
    (void)m_opcjeHolmo.usunOpcje(protocol::klucz::fnwyslijfvxml);
    const Result<int> przeniesione = m_rejestr.przeniesWyslane(sesja().folderPrzekazane, sesja().folderWyslane);
    // The sent folder is the host's to make: without it the accepted invoices' files stay where they are, which the
    // user would otherwise not learn. The next batch moves them.
    if (uruchomienia.value() > 0 && !QFileInfo(sesja().folderWyslane).isDir())
        ostrzezenie(kBrakFolderuWyslanych.arg(QDir::toNativeSeparators(sesja().folderWyslane),
                                              QDir::toNativeSeparators(sesja().folderPrzekazane)));
    // An unreadable register moves nothing now; the next batch moves the files.
    return przeniesione ? przeniesione.value() : 0;
}

} // namespace kovrel
