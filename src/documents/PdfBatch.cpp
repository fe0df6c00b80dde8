#include "PdfBatch.h"
#include "PdfGenerator.h"

#include "app/Helpers.h"
#include "app/Settings.h"
#include "hostlink/ProcessWait.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScopeGuard>

namespace kovrel {

namespace {

const QString kTrybWsadowy = QStringLiteral("--batch");
// Milliseconds: a generator that reads its end of input ends at once; this only bounds a hung one.
constexpr int kCzasNaZakonczenie = 5000;

// The request line of one file: the kind, input and output of the single run's arguments, and the KSeF number
// and the link only when given.
QByteArray zadanie(const QString& wejscie, const QString& nrKsef, const QString& link)
{
    const QStringList argumenty = argumentyGeneratora(wejscie, nrKsef, link);
    QJsonObject obiekt{{QStringLiteral("kind"), argumenty.at(1)},
                       {QStringLiteral("input"), argumenty.at(2)},
                       {QStringLiteral("output"), argumenty.at(3)}};
    if (!nrKsef.isEmpty())
        obiekt.insert(QStringLiteral("nrKSeF"), nrKsef);
    if (!link.isEmpty())
        obiekt.insert(QStringLiteral("qrCode"), link);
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

bool PdfBatch::generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link)
{
    if (!QFileInfo::exists(skryptGeneratora())) {
        if (!m_ostrzezono)
            ostrzezenie(kBrakGeneratora);
        m_ostrzezono = true;
        return false;
    }
    m_ostatniBlad.clear();
    if (m_pojedynczo || m_trwa)
        return uruchomGenerator(wejscie, nrKsef, link);

    if (zlec(zadanie(wejscie, nrKsef, link)) == Odpowiedz::ProcesPadl) {
        const bool nieOdpowiedzial = !m_odpowiedzial;
        zakoncz();
        const bool zrobiony = uruchomGenerator(wejscie, nrKsef, link);
        // A process that ends before its first answer while the single run of the same file works cannot serve
        // as a batch at all (for example an older generator): the rest goes file by file.
        m_pojedynczo = zrobiony && nieOdpowiedzial;
        return zrobiony;
    }
    return QFileInfo::exists(argumentyGeneratora(wejscie, nrKsef, link).at(3));
}

bool PdfBatch::uruchom()
{
    m_proces = std::make_unique<QProcess>();
    m_proces->setProgram(ustawienia().nodeWykonywalny());
    m_proces->setArguments({skryptGeneratora(), kTrybWsadowy});
    // Standard output carries the answers; the generator reports failures there too.
    m_proces->setStandardErrorFile(QProcess::nullDevice());
    m_odpowiedzial = false;
    m_proces->start();
    if (m_proces->waitForStarted(-1))
        return true;
    m_proces.reset();
    return false;
}

void PdfBatch::zakoncz()
{
    if (!m_proces)
        return;
    if (m_proces->state() != QProcess::NotRunning) {
        m_proces->closeWriteChannel();
        if (!m_proces->waitForFinished(kCzasNaZakonczenie)) {
            m_proces->kill();
            m_proces->waitForFinished(kCzasNaZakonczenie);
        }
    }
    m_proces.reset();
}

PdfBatch::Odpowiedz PdfBatch::zlec(const QByteArray& tresc)
{
    if (!m_proces && !uruchom())
        return Odpowiedz::ProcesPadl;
    // A call that the wait lets run meanwhile gets a run of its own.
    m_trwa = true;
    const auto koniec = qScopeGuard([this] { m_trwa = false; });
    ProcessWait czekanie(kGenerowaniePdf);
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
            return Odpowiedz::Gotowe;
        }
        // What a process leaves behind when it ends is read in full before its state says so.
        if (m_proces->state() == QProcess::NotRunning)
            return Odpowiedz::ProcesPadl;
        m_proces->waitForReadyRead(czekanie.krok());
        czekanie.czekam();
    }
}

} // namespace kovrel
