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
QByteArray zadanie(const QString& wejscie, const QString& nrKsef, const QString& link, const CertificateCode& kod)
{
    const QStringList argumenty = argumentyGeneratora(wejscie, nrKsef, link);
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

} // namespace

PdfBatch::PdfBatch() = default;

PdfBatch::~PdfBatch()
{
    zakoncz();
}

qint64 PdfBatch::idProcesu() const
{
    return m_proces && m_proces->state() != QProcess::NotRunning ? m_proces->processId() : 0;
}

void PdfBatch::uruchomWTle()
{
    if (m_proces || m_pojedynczo || !QFileInfo::exists(skryptGeneratora()))
        return;
    uruchom();
}

void PdfBatch::zacznijPartie()
{
    ++m_partie;
}

void PdfBatch::zakonczPartie()
{
    if (m_partie > 0 && --m_partie == 0)
        m_ostrzezonoOBraku = m_ostrzezonoOCzasie = false;
}

void PdfBatch::ostrzez(const QString& tresc, bool& ostrzezono)
{
    if (m_partie > 0 && ostrzezono)
        return;
    ostrzezenie(tresc);
    ostrzezono = m_partie > 0;
}

bool PdfBatch::generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                          const CertificateCode& kodCertyfikatu)
{
    m_ostatniBlad.clear();
    m_bladZgloszony = false;
    if (!QFileInfo::exists(skryptGeneratora())) {
        ostrzez(kBrakGeneratora, m_ostrzezonoOBraku);
        m_ostatniBlad = kBrakGeneratora;
        m_bladZgloszony = true;
        return false;
    }
    if (m_pojedynczo || m_trwa)
        return pojedynczo(wejscie, nrKsef, link, kodCertyfikatu);

    const QString pdf = argumentyGeneratora(wejscie, nrKsef, link).at(3);
    switch (zlec(zadanie(wejscie, nrKsef, link, kodCertyfikatu))) {
    case Reply::Gotowe:
        if (m_ostatniBlad.isEmpty() && QFileInfo::exists(pdf))
            return true;
        usunNieaktualnyPdf(pdf);
        if (m_ostatniBlad.isEmpty())
            m_ostatniBlad = kBezPowodu;
        return false;
    case Reply::BrakOdpowiedzi:
        m_proces->kill();
        zakoncz();
        usunNieaktualnyPdf(pdf);
        m_ostatniBlad = kGeneratorNieOdpowiada;
        m_bladZgloszony = true;
        ostrzez(kGeneratorNieOdpowiada, m_ostrzezonoOCzasie);
        return false;
    case Reply::ProcesPadl:
        break;
    }
    const bool nieOdpowiedzial = !m_odpowiedzial;
    zakoncz();
    const bool zrobiony = pojedynczo(wejscie, nrKsef, link, kodCertyfikatu);
    // A process that ends before its first answer while the single run of the same file works cannot serve as a
    // batch at all (for example an older generator): the rest goes file by file.
    m_pojedynczo = zrobiony && nieOdpowiedzial;
    return zrobiony;
}

bool PdfBatch::pojedynczo(const QString& wejscie, const QString& nrKsef, const QString& link,
                          const CertificateCode& kodCertyfikatu)
{
    QString powod;
    const GeneratorRun przebieg = uruchomGenerator(wejscie, nrKsef, link, m_czasOdpowiedzi, kodCertyfikatu, &powod);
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

void PdfBatch::uruchom()
{
    m_proces = std::make_unique<QProcess>();
    m_proces->setProgram(ustawienia().nodeWykonywalny());
    m_proces->setArguments({skryptGeneratora(), kTrybWsadowy});
    // Standard output carries the answers; the generator reports failures there too.
    m_proces->setStandardErrorFile(QProcess::nullDevice());
    m_odpowiedzial = false;
    m_proces->start();
}

void PdfBatch::zakoncz()
{
    if (!m_proces)
        return;
    if (m_proces->state() != QProcess::NotRunning) {
        m_proces->closeWriteChannel();
        if (!m_proces->waitForFinished(kCzasNaZakonczenie)) {
            m_proces->kill();
            m_proces->waitForFinished(-1);
        }
    }
    m_proces.reset();
}

PdfBatch::Reply PdfBatch::zlec(const QByteArray& tresc)
{
    // One known to have ended since the last file is replaced.
    if (m_proces && m_proces->state() == QProcess::NotRunning)
        zakoncz();
    if (!m_proces)
        uruchom();
    // A call that the wait lets run meanwhile gets a run of its own.
    m_trwa = true;
    const auto koniec = qScopeGuard([this] { m_trwa = false; });
    ProcessWait czekanie(kGenerowaniePdf);
    const QDeadlineTimer termin(m_czasOdpowiedzi);
    // Whether a process started in the background could be started at all is known once asked.
    if (m_proces->state() == QProcess::Starting)
        m_proces->waitForStarted(-1);
    if (m_proces->state() == QProcess::NotRunning)
        return Reply::ProcesPadl;
    m_proces->write(tresc);
    for (;;) {
        while (m_proces->canReadLine()) {
            // Only an answer object counts; anything else on the line is not the generator's answer.
            const QJsonObject odpowiedz = QJsonDocument::fromJson(m_proces->readLine()).object();
            if (!odpowiedz.contains(QStringLiteral("ok")))
                continue;
            m_odpowiedzial = true;
            if (!odpowiedz.value(QStringLiteral("ok")).toBool())
                m_ostatniBlad = odpowiedz.value(QStringLiteral("error")).toString();
            return Reply::Gotowe;
        }
        // What a process leaves behind when it ends is read in full before its state says so.
        if (m_proces->state() == QProcess::NotRunning)
            return Reply::ProcesPadl;
        if (termin.hasExpired())
            return Reply::BrakOdpowiedzi;
        m_proces->waitForReadyRead(czekanie.krok(termin));
        czekanie.czekam();
    }
}

} // namespace kovrel
