#pragma once

#include "CertificateCode.h"
#include "PdfRequest.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

class QDeadlineTimer;
class QProcess;

namespace kovrel {

// The PDF generator of a session: one generator process makes the PDFs of every file in turn, so that node and the
// PDF engine start once rather than once per file. The main window keeps one for its whole life and starts it in
// the background once it is set up, so that the first preview finds the engine loaded; the previews, the UPO fetch
// and the take-over of purchase invoices all go through it.
//
//     pdf.generujPdf(xml, nrKsef, link);   // the same call, answer and files as generujPdf
//
// Per file the contract is that of generujPdf: the PDF is written beside its XML under the XML's name + ".pdf",
// the kind is "upo" for a ".UPO" input (any letter case), the KSeF number and the link reach the generator only
// when given, and the answer is true when the generator made the PDF. A file it makes no PDF of gets none: no new
// or partial one, and an older one beside it is removed, as it is not this file's.
//
// The process starts on the first call unless started before, and ends with the object. Should it die, the next
// file starts a fresh one; should it die during a file, that file is made once more by a single run of the
// generator, and a generator that cannot keep running at all leaves the rest to single runs. A generator that does
// not answer within the time limit is ended, its file gets no PDF and the user is told (kGeneratorNieOdpowiada).
//
// A missing generator script is warned about (kBrakGeneratora) on every call, but once only between
// zacznijPartie() and zakonczPartie(), which a batch of files calls around its files; the same holds for a
// generator that does not answer.
//
// A batch of many files may have two PDFs made at once: uruchomDrugiWTle() starts a second generator process for
// the batch while the batch does something else (the host fetches the files), and generujPdfy() then gives the
// files to both in turn. Each file is handled as generujPdf handles it (answer, no stale PDF, time limit counted
// from when its generator got it); should the second die, the file it died on is made by a single run and the rest
// by the session's generator, as it is not replaced. The second ends with the batch.
//
// Calls are made on the UI thread. Each one waits in short steps that the wait observer is told of (as every wait
// for a child process), so the window keeps painting and trwaOczekiwanie() is true meanwhile; user input waits
// until the call returns.
class PdfBatch
{
public:
    static inline const QString kGeneratorNieOdpowiada =
        QStringLiteral("UWAGA!\rGenerator plików PDF nie odpowiada i został zatrzymany.\rPlik PDF nie powstał.");
    // Milliseconds a file may take, node's start included: several times what the largest invoice the generator
    // accepts takes on a slow machine.
    static constexpr int kCzasOdpowiedzi = 60000;

    PdfBatch();
    ~PdfBatch();
    PdfBatch(const PdfBatch&) = delete;
    PdfBatch& operator=(const PdfBatch&) = delete;

    // Starts the generator without waiting for it, so that it loads while the user does something else. Nothing
    // happens when it runs already or its script is missing.
    void uruchomWTle();

    // With kodCertyfikatu, an offline invoice's second QR code (KOD II) as well.
    bool generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                    const CertificateCode& kodCertyfikatu = {});

    // The PDFs of the files, in order, each as generujPdf would make it (and warn), through both generators when
    // a second runs; answers, in the files' order, whether each PDF was made. Counts as a batch of its own.
    QList<bool> generujPdfy(const QList<PdfRequest>& pliki);

    // A batch of files: each warning at most once until it ends. Batches may nest.
    void zacznijPartie();
    void zakonczPartie();

    // Inside a batch: starts the second generator without waiting for it (nothing when it runs, the generator
    // script is missing or the generator cannot keep running). It ends when the outermost batch ends.
    void uruchomDrugiWTle();

    // How long a file may take (milliseconds).
    void ustawCzasOdpowiedzi(int ms) { m_czasOdpowiedzi = ms; }

    // Why the last file got no PDF, in Polish (the generator's own message when it refused the file); empty after
    // a success.
    QString ostatniBlad() const { return m_ostatniBlad; }
    // Whether the user has been told of that already (no generator, one that does not answer), so that a caller
    // need not say it again.
    bool bladZgloszony() const { return m_bladZgloszony; }
    // The process id of the running generator (the second one of a batch), 0 when none runs (for diagnostics
    // and tests).
    qint64 idProcesu() const;
    qint64 idDrugiegoProcesu() const;

private:
    enum class Reply {
        Gotowe,         // the generator answered
        ProcesPadl,     // the process could not be started or ended without answering
        BrakOdpowiedzi, // no answer within the time limit
    };

    // One generator process and what is known of it.
    struct Generator
    {
        std::unique_ptr<QProcess> proces;
        bool odpowiedzial = false; // the running process has answered at least once
    };

    bool skryptJest();
    void uruchom(Generator& g);
    void zakoncz(Generator& g);
    bool wyslij(Generator& g, const PdfRequest& plik, const QDeadlineTimer& termin);
    Reply odbierz(Generator& g, const QDeadlineTimer& termin, QString& blad);
    bool dokoncz(Generator& g, Reply odpowiedz, const QString& blad, const PdfRequest& plik);
    bool pojedynczo(const PdfRequest& plik);
    void ostrzez(const QString& tresc, bool& ostrzezono);

    Generator m_glowny;
    Generator m_drugi;         // a batch's second generator
    bool m_pojedynczo = false; // the generator cannot keep running: every file is a single run
    bool m_trwa = false;
    int m_partie = 0;
    bool m_ostrzezonoOBraku = false;
    bool m_ostrzezonoOCzasie = false;
    int m_czasOdpowiedzi = kCzasOdpowiedzi;
    QString m_ostatniBlad;
    bool m_bladZgloszony = false;
};

} // namespace kovrel
