#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QProcess;

namespace kovrel {

// Makes the PDFs of many files in a row with one generator process, so that node and the PDF engine start once
// rather than once per file (the UPO fetch of the sales side, the take-over of purchase invoices).
//
//     PdfBatch pdf;
//     for (const Invoice& f : chosen)
//         pdf.generujPdf(f.xml, f.nrKsef, f.link);   // the same call, answer and files as generujPdf
//
// Per file the contract is that of generujPdf: the PDF is written beside its XML under the XML's name + ".pdf"
// (an existing one is replaced), the kind is "upo" for a ".UPO" input (any letter case), the KSeF number and the
// link reach the generator only when given, and the answer is true when the PDF exists afterwards. A file the
// generator cannot render gets no new or partial PDF and does not end the batch.
//
// The generator starts on the first call and ends when the object is destroyed. A missing generator script is
// warned about once per object (kBrakGeneratora); later calls answer false silently. Should the generator
// process die during a file, that file is made once more by a single run of the generator and the next file
// starts a fresh process; a generator that cannot keep running at all leaves the rest of the batch to single
// runs.
//
// Calls are made on the UI thread. Each one waits without a time limit, in short steps that the wait observer
// is told of (as every wait for a child process), so the window keeps painting and trwaOczekiwanie() is true
// meanwhile; user input waits until the call returns.
class PdfBatch
{
public:
    PdfBatch();
    ~PdfBatch();
    PdfBatch(const PdfBatch&) = delete;
    PdfBatch& operator=(const PdfBatch&) = delete;

    bool generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link);

    // The generator's message about the last file it could not render; empty after a success.
    QString ostatniBlad() const { return m_ostatniBlad; }
    // The process id of the running generator, 0 when none runs (for diagnostics and tests).
    qint64 idProcesu() const;

private:
    enum class Odpowiedz {
        Gotowe,     // the generator answered
        ProcesPadl, // the process could not be started or ended without answering
    };

    bool uruchom();
    void zakoncz();
    Odpowiedz zlec(const QByteArray& zadanie);

    std::unique_ptr<QProcess> m_proces;
    bool m_odpowiedzial = false; // the running process has answered at least once
    bool m_pojedynczo = false;   // the generator cannot keep running: every file is a single run
    bool m_ostrzezono = false;
    bool m_trwa = false;
    QString m_ostatniBlad;
};

} // namespace kovrel
