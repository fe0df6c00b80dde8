#include "PdfBatch.h"
#include "PdfGenerator.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "hostlink/ProcessWait.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

#include <algorithm>
#include <deque>
#include <limits>

namespace kovrel {

namespace {

const QString kTrybWsadowy = QStringLiteral("--batch");
// Milliseconds a generator is given to end once its input ends: one that waits for a request ends at once; one
// still loading has no work to lose and is not waited for.
constexpr int kCzasNaZakonczenie = 200;
const QString kNieUruchomionoNode = QStringLiteral("nie można uruchomić programu Node.js (%1)");
const QString kBezPowodu = QStringLiteral("generator plików PDF nie utworzył pliku i nie podał powodu");

// The request line of one file: the kind, input and output of the single run's arguments, and the KSeF number,
// the link and an offline invoice's second code only when given.
QByteArray zadanie(const PdfRequest& plik)
{
    const QString& nrKsef = plik.nrKsef;
    const QString& link = plik.link;
    const CertificateCode& kod = plik.kodCertyfikatu;
    const QStringList argumenty = argumentyGeneratora(plik.wejscie, nrKsef, link);
    QJsonObject obiekt{{QStringLiteral("kind"), argumenty.at(1)},
                       {QStringLiteral("input"), argumenty.at(2)},
                       {QStringLiteral("output"), argumenty.at(3)}};
    if (!nrKsef.isEmpty())
        obiekt.insert(QStringLiteral("nrKSeF"), nrKsef);
    if (!link.isEmpty())
        obiekt.insert(QStringLiteral("qrCode"), link);
    if (!kod.link.isEmpty()) {
        obiekt.insert(QStringLiteral("qrCodeCert"), kod.link);
        if (!kod.nrSeryjny.isEmpty())
            obiekt.insert(QStringLiteral("certSerial"), kod.nrSeryjny);
    }
    // Compact JSON escapes every line break inside the values: one request is one line.
    return QJsonDocument(obiekt).toJson(QJsonDocument::Compact) + '\n';
}

QString plikPdf(const PdfRequest& plik)
{
    return argumentyGeneratora(plik.wejscie, plik.nrKsef, plik.link).at(3);
}

int czasDo(const QDeadlineTimer& termin)
{
    return int(qBound(qint64(0), termin.remainingTime(), qint64(std::numeric_limits<int>::max())));
}

bool dziala(const std::unique_ptr<QProcess>& p)
{
    return p && p->state() != QProcess::NotRunning;
}

qint64 idProcesu(const std::unique_ptr<QProcess>& p)
{
    return dziala(p) ? p->processId() : 0;
}

} // namespace

PdfBatch::PdfBatch() = default;

PdfBatch::~PdfBatch()
{
    zakoncz(m_drugi);
    zakoncz(m_glowny);
}

qint64 PdfBatch::idProcesu() const
{
    return kovrel::idProcesu(m_glowny.proces);
}

qint64 PdfBatch::idDrugiegoProcesu() const
{
    return kovrel::idProcesu(m_drugi.proces);
}

void PdfBatch::uruchomWTle()
{
    if (m_glowny.proces || m_pojedynczo || !QFileInfo::exists(skryptGeneratora()))
        return;
    uruchom(m_glowny);
}

void PdfBatch::uruchomDrugiWTle()
{
    if (m_partie == 0 || m_drugi.proces || m_pojedynczo || !QFileInfo::exists(skryptGeneratora()))
        return;
    uruchom(m_drugi);
}

void PdfBatch::zacznijPartie()
{
    ++m_partie;
}

void PdfBatch::zakonczPartie()
{
    if (m_partie > 0 && --m_partie == 0) {
        m_ostrzezonoOBraku = m_ostrzezonoOCzasie = false;
        zakoncz(m_drugi);
    }
}

void PdfBatch::ostrzez(const QString& tresc, bool& ostrzezono)
{
    if (m_partie > 0 && ostrzezono)
        return;
    ostrzezenie(tresc);
    ostrzezono = m_partie > 0;
}

bool PdfBatch::skryptJest()
{
    m_ostatniBlad.clear();
    m_bladZgloszony = false;
    if (QFileInfo::exists(skryptGeneratora()))
        return true;
    ostrzez(kBrakGeneratora, m_ostrzezonoOBraku);
    m_ostatniBlad = kBrakGeneratora;
    m_bladZgloszony = true;
    return false;
}

bool PdfBatch::generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                          const CertificateCode& kodCertyfikatu)
{
    const PdfRequest plik{wejscie, nrKsef, link, kodCertyfikatu};
    if (!skryptJest())
        return false;
    if (m_pojedynczo || m_trwa)
        return pojedynczo(plik);
    // A call that the wait lets run meanwhile gets a run of its own.
    m_trwa = true;
    const auto koniec = qScopeGuard([this] { m_trwa = false; });
    const QDeadlineTimer termin(m_czasOdpowiedzi);
    QString blad;
    const Reply odpowiedz = wyslij(m_glowny, plik, termin) ? odbierz(m_glowny, termin, blad) : Reply::ProcesPadl;
    return dokoncz(m_glowny, odpowiedz, blad, plik);
}

QList<bool> PdfBatch::generujPdfy(const QList<PdfRequest>& pliki)
{
    QList<bool> zrobione(pliki.size(), false);
    zacznijPartie();
    const auto koniecPartii = qScopeGuard([this] { zakonczPartie(); });
    qsizetype nastepny = 0;
    if (dziala(m_drugi.proces) && !m_pojedynczo && !m_trwa && QFileInfo::exists(skryptGeneratora())) {
        m_trwa = true;
        const auto koniec = qScopeGuard([this] { m_trwa = false; });
        // The files in work, in the order given out: each generator has at most one, and the oldest is waited for
        // first, so that the generators take turns.
        struct WTrakcie
        {
            Generator* generator;
            qsizetype plik;
            QDeadlineTimer termin;
        };
        std::deque<WTrakcie> wTrakcie;
        auto wolny = [&wTrakcie](const Generator& g) {
            return std::none_of(wTrakcie.begin(), wTrakcie.end(),
                                [&g](const WTrakcie& w) { return w.generator == &g; });
        };
        do {
            // A session's generator that cannot keep running leaves the files not yet given out to single runs.
            for (Generator* g : {&m_glowny, &m_drugi}) {
                if (nastepny == pliki.size() || m_pojedynczo || !wolny(*g))
                    continue;
                // The second one is not replaced: once it has gone, the session's generator does the rest.
                if (g == &m_drugi && !dziala(m_drugi.proces))
                    continue;
                const QDeadlineTimer termin(m_czasOdpowiedzi);
                if (wyslij(*g, pliki[nastepny], termin)) {
                    wTrakcie.push_back({g, nastepny++, termin});
                } else {
                    m_ostatniBlad.clear();
                    m_bladZgloszony = false;
                    zrobione[nastepny] = dokoncz(*g, Reply::ProcesPadl, QString(), pliki[nastepny]);
                    ++nastepny;
                }
            }
            if (wTrakcie.empty())
                break;
            const WTrakcie w = wTrakcie.front();
            wTrakcie.pop_front();
            m_ostatniBlad.clear();
            m_bladZgloszony = false;
            QString blad;
            const Reply odpowiedz = odbierz(*w.generator, w.termin, blad);
            zrobione[w.plik] = dokoncz(*w.generator, odpowiedz, blad, pliki[w.plik]);
        } while (!wTrakcie.empty() || nastepny < pliki.size());
    }
    for (; nastepny < pliki.size(); ++nastepny) {
        const PdfRequest& p = pliki[nastepny];
        zrobione[nastepny] = generujPdf(p.wejscie, p.nrKsef, p.link, p.kodCertyfikatu);
    }
    return zrobione;
}

bool PdfBatch::dokoncz(Generator& g, Reply odpowiedz, const QString& blad, const PdfRequest& plik)
{
    const QString pdf = plikPdf(plik);
    switch (odpowiedz) {
    case Reply::Gotowe:
        if (blad.isEmpty() && QFileInfo::exists(pdf))
            return true;
        usunNieaktualnyPdf(pdf);
        m_ostatniBlad = blad.isEmpty() ? kBezPowodu : blad;
        return false;
    case Reply::BrakOdpowiedzi:
        g.proces->kill();
        zakoncz(g);
        usunNieaktualnyPdf(pdf);
        m_ostatniBlad = kGeneratorNieOdpowiada;
        m_bladZgloszony = true;
        ostrzez(kGeneratorNieOdpowiada, m_ostrzezonoOCzasie);
        return false;
    case Reply::ProcesPadl:
        break;
    }
    const bool nieOdpowiedzial = !g.odpowiedzial;
    zakoncz(g);
    const bool zrobiony = pojedynczo(plik);
    // A process that ends before its first answer while the single run of the same file works cannot serve as a
    // batch at all (for example an older generator): the rest goes file by file.
    if (&g == &m_glowny)
        m_pojedynczo = zrobiony && nieOdpowiedzial;
    return zrobiony;
}

bool PdfBatch::pojedynczo(const PdfRequest& plik)
{
    QString powod;
    const GeneratorRun przebieg =
        uruchomGenerator(plik.wejscie, plik.nrKsef, plik.link, m_czasOdpowiedzi, plik.kodCertyfikatu, &powod);
    switch (przebieg) {
    case GeneratorRun::Zrobiony:
        m_ostatniBlad.clear();
        return true;
    case GeneratorRun::Przerwany:
        m_ostatniBlad = kGeneratorNieOdpowiada;
        m_bladZgloszony = true;
        ostrzez(kGeneratorNieOdpowiada, m_ostrzezonoOCzasie);
        return false;
    case GeneratorRun::NieUruchomiono:
        m_ostatniBlad = kNieUruchomionoNode.arg(ustawienia().nodeWykonywalny());
        return false;
    case GeneratorRun::Odmowil:
        m_ostatniBlad = powod.isEmpty() ? kBezPowodu : powod;
        return false;
    }
    return false;
}

void PdfBatch::uruchom(Generator& g)
{
    g.proces = std::make_unique<QProcess>();
    g.proces->setProgram(ustawienia().nodeWykonywalny());
    g.proces->setArguments({skryptGeneratora(), kTrybWsadowy});
    // Standard output carries the answers; the generator reports failures there too.
    g.proces->setStandardErrorFile(QProcess::nullDevice());
    g.odpowiedzial = false;
    g.proces->start();
}

void PdfBatch::zakoncz(Generator& g)
{
    if (!g.proces)
        return;
    if (g.proces->state() != QProcess::NotRunning) {
        g.proces->closeWriteChannel();
        if (!g.proces->waitForFinished(kCzasNaZakonczenie)) {
            g.proces->kill();
            g.proces->waitForFinished(-1);
        }
    }
    g.proces.reset();
}

bool PdfBatch::wyslij(Generator& g, const PdfRequest& plik, const QDeadlineTimer& termin)
{
    // The session's generator, known to have ended since the last file, is replaced; a batch's second is not.
    if (g.proces && g.proces->state() == QProcess::NotRunning)
        zakoncz(g);
    if (!g.proces && &g != &m_glowny)
        return false;
    if (!g.proces)
        uruchom(g);
    // Whether a process started in the background could be started at all is known once asked.
    if (g.proces->state() == QProcess::Starting)
        g.proces->waitForStarted(-1);
    if (g.proces->state() == QProcess::NotRunning)
        return false;
    g.proces->write(zadanie(plik));
    // Handed to the pipe now, not when this generator's answer is waited for: the other one may be waited for
    // first. One request line fits in the pipe whether the generator reads yet or not.
    g.proces->waitForBytesWritten(czasDo(termin));
    return true;
}

PdfBatch::Reply PdfBatch::odbierz(Generator& g, const QDeadlineTimer& termin, QString& blad)
{
    ProcessWait czekanie(kGenerowaniePdf);
    for (;;) {
        while (g.proces->canReadLine()) {
            // Only an answer object counts; anything else on the line is not the generator's answer.
            const QJsonObject odpowiedz = QJsonDocument::fromJson(g.proces->readLine()).object();
            if (!odpowiedz.contains(QStringLiteral("ok")))
                continue;
            g.odpowiedzial = true;
            if (!odpowiedz.value(QStringLiteral("ok")).toBool())
                blad = odpowiedz.value(QStringLiteral("error")).toString();
            return Reply::Gotowe;
        }
        // What a process leaves behind when it ends is read in full before its state says so.
        if (g.proces->state() == QProcess::NotRunning)
            return Reply::ProcesPadl;
        if (termin.hasExpired())
            return Reply::BrakOdpowiedzi;
        g.proces->waitForReadyRead(czekanie.krok(termin));
        czekanie.czekam();
    }
}

} // namespace kovrel
