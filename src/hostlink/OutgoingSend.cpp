#include "OutgoingSend.h"
#include "HostAction.h"
#include "HostRunner.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "data/OutgoingRegister.h"
#include "protocol/HostProtocol.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace kovrel {

int OutgoingSend::Summary::wyslane() const
{
    return int(std::count_if(faktury.begin(), faktury.end(), [](const Outcome& o) { return o.wyslano; }));
}

int OutgoingSend::Summary::zNumerem() const
{
    return int(std::count_if(faktury.begin(), faktury.end(),
                             [](const Outcome& o) { return o.wyslano && !o.nrKsef.isEmpty(); }));
}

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

Result<OutgoingSend::Summary> OutgoingSend::wyslij(const QStringList& sciezki)
{
    using namespace protocol;
    Summary wynik;
    const int n = int(sciezki.size());
    // The host's reason stays in "opis" from an earlier refusal until it writes another: what it held before the
    // run tells a new answer from none.
    QStringList opisyPrzed;
    QList<int> przebieg(n, 0); // 0 not started, 1 ran, 2 ran and crashed, 3 did not run
    QStringList powodyNiewykonania(n);
    for (const QString& s : sciezki) {
        Outcome o;
        o.plik = QFileInfo(s).fileName();
        wynik.faktury.append(o);
        opisyPrzed << m_rejestr.stanWysylki(o.plik).opis;
    }
    // The sending and the fetch of the numbers after it are one action: one question about an expired certificate.
    const HostAction akcja(m_host);
    // A missing certificate record has been warned about by the runner, once per invoice; a refused invoice keeps
    // its empty reference number and stays to be sent again. Stopped before the first run, nothing has changed and
    // there is nothing to tidy.
    const Result<int> uruchomienia = m_host.uruchomPartie(kCzynnosc, n, [&](int i) {
        const bool uruchomiono = wyslijPlik(sciezki[i]);
        przebieg[i] = !uruchomiono ? 3 : (m_host.awaria() ? 2 : 1);
        powodyNiewykonania[i] = m_host.powodNiewykonania();
        return uruchomiono;
    });
    if (!uruchomienia)
        return Result<Summary>::failure(uruchomienia.error());
    // A request left behind would be sent again by whatever next starts the host with this action. Keys that
    // cannot be deleted are overwritten by the next request anyway.
    (void)m_opcjeHolmo.usunOpcje(klucz::zrob);
    (void)m_opcjeHolmo.usunOpcje(klucz::fnwyslijfvxml);

    for (int i = 0; i < n; ++i) {
        Outcome& o = wynik.faktury[i];
        const SendState stan = m_rejestr.stanWysylki(o.plik);
        if (stan.jest && !stan.ReferenceNumber.isEmpty()) {
            o.wyslano = true;
            o.nrKsef = stan.KsefNumber;
            continue;
        }
        switch (przebieg[i]) {
        case 0:
            o.powod = kPrzerwano;
            break;
        case 3:
            o.powod = powodyNiewykonania[i];
            break;
        case 2:
            o.powod = kPowodAwaria;
            break;
        default:
            if (!stan.jest)
                o.powod = kBrakWRejestrze;
            else if (stan.opis.isEmpty())
                o.powod = kBezOdpowiedzi;
            else if (stan.opis == opisyPrzed[i])
                o.powod = kBezNowejOdpowiedzi.arg(stan.opis);
            else
                o.powod = stan.opis;
        }
    }

    // KSeF gives a number soon after it accepts an invoice: fetched at once, it usually comes with this batch, and
    // the accepted files move under it. The request goes as the button's does and is taken out afterwards, so that
    // nothing of it is left behind either.
    if (m_pobierajNumery && wynik.wyslane() > 0) {
        const QString opis = m_host.opis();
        m_host.ustawOpis(kOpisNumerow);
        const bool uruchomiono = m_host.wykonajAkcje({{klucz::zrob, zrob::pobierznryksefwysl}});
        const bool awaria = m_host.awaria();
        const QString powod = m_host.powodNiewykonania();
        m_host.ustawOpis(opis);
        (void)m_opcjeHolmo.usunOpcje(klucz::zrob);
        wynik.pobranoNumery = true;
        for (Outcome& o : wynik.faktury) {
            if (!o.wyslano)
                continue;
            const SendState stan = m_rejestr.stanWysylki(o.plik);
            o.nrKsef = stan.KsefNumber;
            if (!o.nrKsef.isEmpty())
                continue;
            if (!uruchomiono)
                o.bezNumeru = powod;
            else if (awaria)
                o.bezNumeru = kPowodAwaria;
            else
                o.bezNumeru = stan.opis.isEmpty() ? kNumerNieNadany : stan.opis;
        }
    }

    const Result<int> przeniesione = m_rejestr.przeniesWyslane(sesja().folderPrzekazane, sesja().folderWyslane);
    // The sent folder is the host's to make: without it the accepted invoices' files stay where they are, which the
    // user would otherwise not learn. The next batch moves them.
    if (uruchomienia.value() > 0 && !QFileInfo(sesja().folderWyslane).isDir())
        ostrzezenie(kBrakFolderuWyslanych.arg(QDir::toNativeSeparators(sesja().folderWyslane),
                                              QDir::toNativeSeparators(sesja().folderPrzekazane)));
    // An unreadable register moves nothing now; the next batch moves the files.
    wynik.przeniesione = przeniesione ? przeniesione.value() : 0;
    return wynik;
}

} // namespace kovrel
