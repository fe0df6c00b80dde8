#include "PurchaseTakeOver.h"

#include "app/Configuration.h"
#include "app/Helpers.h"
#include "app/Session.h"
#include "data/PurchaseList.h"
#include "hostlink/BatchProgress.h"
#include "hostlink/HostAction.h"
#include "hostlink/HostRunner.h"
#include "hostlink/PurchaseInvoiceXml.h"

#include <QDir>
#include <QFile>

namespace kovrel {

namespace {

const QString kPdf = QStringLiteral(".pdf");
// A copy of a rejected invoice lies under the name with this added.
const QString kOdrzucona = QStringLiteral(".rej");

// A file a preview left in the signed folder goes to the received folder; when the received folder has its own
// copy already, the signed one is deleted instead.
Status przeniesDoOdebranych(const QString& podpisana, const QString& odebrana)
{
    if (!QFile::exists(podpisana))
        return {};
    if (QFile::exists(odebrana)) {
        if (usunPlik(podpisana))
            return {};
        return Status::failure(QStringLiteral("Nie można usunąć pliku %1.").arg(QDir::toNativeSeparators(podpisana)));
    }
    if (QFile::rename(podpisana, odebrana))
        return {};
    return Status::failure(QStringLiteral("Nie można przenieść pliku %1 do %2.")
                               .arg(QDir::toNativeSeparators(podpisana), QDir::toNativeSeparators(odebrana)));
}

} // namespace

PurchaseTakeOver::PurchaseTakeOver(HostRunner& host, OptionStore& opcjeWlasne, PurchaseList& zakupy, PdfBatch& pdf)
    : m_host(host), m_opcjeWlasne(opcjeWlasne), m_zakupy(zakupy), m_pdf(pdf)
{
    m_pdf.zacznijPartie();
}

PurchaseTakeOver::~PurchaseTakeOver()
{
    m_pdf.zakonczPartie();
}

Result<PurchaseTakeOver::Outcome> PurchaseTakeOver::pobierzFaktureZakupu(const PurchaseInvoice& faktura)
{
    std::optional<PdfRequest> pdf;
    const Result<Outcome> r = bezPdf(faktura, pdf);
    if (pdf)
        (void)m_pdf.generujPdf(pdf->wejscie, pdf->nrKsef, pdf->link);
    return r;
}

Result<PurchaseTakeOver::Outcome> PurchaseTakeOver::bezPdf(const PurchaseInvoice& faktura,
                                                           std::optional<PdfRequest>& pdf)
{
    // The received folder is Kovrel's own, made at start: one removed since is made again, or the host would have
    // nowhere to write. One that cannot be made fails the moves and the host's write, which say so.
    (void)utworzFolder(sesja().folderOdebrane);
    const QString& nr = faktura.nrKsef;
    const std::optional<PurchaseFiles> pliki = plikiZakupu(nr);
    if (!pliki)
        return Outcome::ZlyNumer;
    const QString& P = pliki->podpisany;
    const QString& R = pliki->odebrany;
    if (auto s = przeniesDoOdebranych(P + kPdf, R + kPdf); !s)
        return Result<Outcome>::failure(s.error());
    if (auto s = przeniesDoOdebranych(P, R); !s)
        return Result<Outcome>::failure(s.error());

    // A mark the host's database would not take (another program holding it) stops the batch with the reason: the
    // file stays where it is and the next take-over of the invoice marks it.
    const int modul = konfiguracja().ksefModul;
    auto oznacz = [&](const QString& odpowiedz) -> Result<Outcome> {
        if (auto s = m_zakupy.oznaczPobrana(faktura.nipSprzedawcy, nr, odpowiedz, faktura.link, modul); !s)
            return Result<Outcome>::failure(
                QStringLiteral("Nie można oznaczyć faktury %1 jako przekazanej: %2.").arg(nr, s.error()));
        return Outcome::Przejeta;
    };
    if (QFile::exists(R)) {
        if (!QFile::exists(R + kPdf))
            pdf = PdfRequest{R, nr, QString(), {}};
        return oznacz(QString());
    }
    if (QFile::exists(R + kOdrzucona)) {
        if (!QFile::exists(R + kOdrzucona + kPdf))
            pdf = PdfRequest{R + kOdrzucona, nr, QString(), {}};
        return Outcome::KopiaOdrzucona;
    }

    const PurchaseXmlFetch pobranie = pobierzXml(m_host, m_opcjeWlasne, nr, R);
    if (!pobranie.uruchomiono)
        return Outcome::NieUruchomiono;
    // The mark tells the host that the invoice lies in the received folder: without the file it would be false.
    if (!QFile::exists(R))
        return Outcome::BrakPliku;
    // Without a generator the invoice is still taken over; the batch's generator has warned once.
    pdf = PdfRequest{R, nr, faktura.link, {}};
    return oznacz(pobranie.odpowiedz);
}

PurchaseTakeOver::Summary PurchaseTakeOver::przejmij(const QList<PurchaseInvoice>& faktury)
{
    // The host's runs come first and the PDFs after them, two at a time: the second generator loads meanwhile.
    if (faktury.size() > 1)
        m_pdf.uruchomDrugiWTle();
    // One notice for the whole batch, PDFs included; the host's runs wait under it.
    BatchProgress postep(kCzynnosc, int(faktury.size()));
    QList<PdfRequest> pdfy;
    const Summary wynik = bezPdfow(faktury, postep, pdfy);
    (void)m_pdf.generujPdfy(pdfy);
    return wynik;
}

PurchaseTakeOver::Summary PurchaseTakeOver::bezPdfow(const QList<PurchaseInvoice>& faktury, BatchProgress& postep,
                                                     QList<PdfRequest>& pdfy)
{
    Summary wynik;
    // One question about an expired authentication record for the whole batch.
    const HostAction akcja(m_host);
    auto nieprzejeta = [&wynik](const QString& nr, const QString& powod) {
        wynik.nieprzejete << nr;
        wynik.powody << powod;
    };
    for (int i = 0; i < faktury.size(); ++i) {
        postep.nastepny();
        std::optional<PdfRequest> pdf;
        const Result<Outcome> r = bezPdf(faktury[i], pdf);
        if (pdf)
            pdfy << *pdf;
        // The user chose not to go on: nothing to report beyond what was done before.
        if (r && r.value() == Outcome::NieUruchomiono && m_host.odmowiono()) {
            wynik.przerwano = true;
            return wynik;
        }
        if (!r || r.value() == Outcome::NieUruchomiono) {
            // What kept the host from running (no certificate record, no host program) keeps it from running
            // for the next invoice too, and a file that cannot be moved wants the user's attention first; the
            // invoices left are named with the others not taken over.
            wynik.przerwano = true;
            if (!r)
                wynik.blad = r.error();
            nieprzejeta(faktury[i].nrKsef, r ? m_host.powodNiewykonania() : r.error());
            for (int j = i + 1; j < faktury.size(); ++j)
                nieprzejeta(faktury[j].nrKsef, kPrzerwano);
            return wynik;
        }
        switch (r.value()) {
        case Outcome::Przejeta:
            ++wynik.przejete;
            break;
        case Outcome::BrakPliku:
            nieprzejeta(faktury[i].nrKsef, m_host.awaria() ? kPowodAwaria : kBrakPliku);
            break;
        case Outcome::ZlyNumer:
            nieprzejeta(faktury[i].nrKsef, kZlyNumer);
            break;
        case Outcome::KopiaOdrzucona:
            nieprzejeta(faktury[i].nrKsef, kTylkoKopiaOdrzucona);
            break;
        case Outcome::NieUruchomiono:
            break;
        }
    }
    return wynik;
}

} // namespace kovrel
