#include "UpoFetch.h"

#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "data/OptionStore.h"
#include "data/OutgoingRegister.h"
#include "hostlink/HostRunner.h"
#include "protocol/HostProtocol.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace kovrel {

int UpoFetch::Summary::pobrane() const
{
    return int(std::count(powody.begin(), powody.end(), QString()));
}

UpoFetch::UpoFetch(HostRunner& host, OptionStore& opcjeWlasne, PdfBatch& pdf)
    : m_host(host), m_opcjeWlasne(opcjeWlasne), m_pdf(pdf)
{
    m_pdf.zacznijPartie();
}

UpoFetch::~UpoFetch()
{
    m_pdf.zakonczPartie();
}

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

Result<UpoFetch::Summary> UpoFetch::pobierz(const QList<SentInvoice>& faktury)
{
    // The UPO folder is the host's to make: without it the host has nowhere to write a receipt, and the user would
    // only see none arrive.
    if (!faktury.isEmpty() && !QFileInfo(sesja().folderUpo).isDir()) {
        ostrzezenie(kBrakFolderuUpo.arg(QDir::toNativeSeparators(sesja().folderUpo)));
        return Result<Summary>::failure(QStringLiteral("brak folderu"));
    }
    Summary wynik;
    wynik.powody = QStringList(faktury.size(), kPrzerwano);
    // A missing certificate record has been warned about by the runner, once per invoice.
    const Result<int> uruchomienia = m_host.uruchomPartie(kCzynnosc, int(faktury.size()), [&](int i) {
        const SentInvoice& f = faktury[i];
        const QString nazwa = OutgoingRegister::nazwaPlikuUpo(f.nazwaPliku, f.nrKsef);
        const bool uruchomiono = pobierzUPO(f);
        // The receipt is the file: a host that crashed may have left one that is not whole.
        if (!uruchomiono)
            wynik.powody[i] = jestNazwaPliku(nazwa) ? m_host.powodNiewykonania() : kZlaNazwa;
        else if (m_host.awaria())
            wynik.powody[i] = kPowodAwaria;
        else if (!QFile::exists(sesja().folderUpo + nazwa))
            wynik.powody[i] = kBrakUpo;
        else
            wynik.powody[i].clear();
        return uruchomiono;
    });
    if (!uruchomienia)
        return Result<Summary>::failure(uruchomienia.error());
    return wynik;
}

} // namespace kovrel
