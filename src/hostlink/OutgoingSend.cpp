#include "OutgoingSend.h"
#include "BatchProgress.h"
#include "HostRunner.h"
#include "app/Helpers.h"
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
    return m_host.wykonajAkcje({{klucz::zrob, zrob::wyslijfvdoksef}, {klucz::fnwyslijfvxml, sciezka}});
}

Result<int> OutgoingSend::wyslij(const QStringList& sciezki)
{
    int uruchomienia = 0;
    {
        BatchProgress postep(kCzynnosc, int(sciezki.size()));
        for (const QString& sciezka : sciezki) {
            postep.nastepny();
            // A missing certificate record has been warned about by the runner, once per invoice; a refused
            // invoice keeps its empty reference number and stays to be sent again.
            if (wyslijPlik(sciezka)) {
                ++uruchomienia;
                continue;
            }
            if (!m_host.bladBazy())
                continue;
            // The host's database is held by another program: every further request would wait as long in vain.
            // Before the first run nothing has changed and there is nothing to tidy.
            if (uruchomienia == 0)
                return Result<int>::failure(QStringLiteral("baza zajęta"));
            break;
        }
    }
    // A request left behind would be sent again by whatever next starts the host with this action. Keys that
    // cannot be deleted are overwritten by the next request anyway.
    (void)m_opcjeHolmo.usunOpcje(protocol::klucz::zrob);
    (void)m_opcjeHolmo.usunOpcje(protocol::klucz::fnwyslijfvxml);
    const Result<int> przeniesione = m_rejestr.przeniesWyslane(sesja().folderPrzekazane, sesja().folderWyslane);
    // The sent folder is the host's to make: without it the accepted invoices' files stay where they are, which the
    // user would otherwise not learn. The next batch moves them.
    if (uruchomienia > 0 && !QFileInfo(sesja().folderWyslane).isDir())
        ostrzezenie(kBrakFolderuWyslanych.arg(QDir::toNativeSeparators(sesja().folderWyslane),
                                              QDir::toNativeSeparators(sesja().folderPrzekazane)));
    // An unreadable register moves nothing now; the next batch moves the files.
    return przeniesione ? przeniesione.value() : 0;
}

} // namespace kovrel
