#pragma once

#include "CertificateCode.h"

#include <QString>
#include <QStringList>

// Invoices and UPO receipts as PDF: the external Node.js generator makes the file beside its XML, the preview
// behind the dialog seam shows it.
namespace kovrel {

inline const QString kBrakGeneratora = QStringLiteral("UWAGA!\rBrak generatora faktur pdf. Należy uzupełnić braki.");
// What the wait observer shows while a PDF is being made.
inline const QString kGenerowaniePdf = QStringLiteral("Generowanie pliku PDF");

// The generator's wrapper script in the visualisation folder.
QString skryptGeneratora();

// Arguments of node for one generator run: the wrapper script, the kind ("upo" or "invoice"), the input, the
// output (input + ".pdf") and, only when a KSeF number or a link is given, the JSON object with "nrKSeF" and
// "qrCode" (each member only when given, in that order), followed, for an offline invoice's second code, by
// "qrCodeCert" (its link) and "certSerial" (the certificate's serial number).
QStringList argumentyGeneratora(const QString& wejscie, const QString& nrKsef, const QString& link,
                                const CertificateCode& kodCertyfikatu = {});

// The JSON text of the generator's fifth argument; empty when no value is given.
QString opcjeGeneratora(const QString& nrKsef, const QString& link, const CertificateCode& kodCertyfikatu = {});

// Runs the generator for one file; true when the generator made the PDF. A missing wrapper script is warned about
// (and nothing is run). When the generator ran and did not make the PDF, an older PDF beside the file is removed:
// it is not this file's.
bool generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                const CertificateCode& kodCertyfikatu = {});

// What one run of the generator came to.
enum class GeneratorRun {
    Zrobiony,       // the generator made the PDF
    Odmowil,        // it ran and made none (the input refused, or a failure of its own)
    NieUruchomiono, // node could not be started
    Przerwany,      // it ran past the time limit and was ended
};

// One run of the generator for one file, without looking for the script first, waiting at most limitMs
// milliseconds (-1: no limit). Unless node could not be started, an older PDF beside the file is removed when none
// was made. When the generator refuses the file, its reason (the one line it writes) goes into powod when given.
// For many files PdfBatch keeps one generator running instead.
GeneratorRun uruchomGenerator(const QString& wejscie, const QString& nrKsef, const QString& link,
                                    int limitMs = -1, const CertificateCode& kodCertyfikatu = {},
                                    QString* powod = nullptr);

// The reason a run of the generator gives for a file it refused: its line "generate-pdf-wrapper: …" without the
// prefix; empty when the output holds none.
QString powodOdmowyGeneratora(const QString& wyjscie);

// Removes the PDF of a file the generator did not make it for this time.
void usunNieaktualnyPdf(const QString& pdf);

// Shows a PDF modally under a title; false when the file does not exist or could not be shown.
bool pokazPdf(const QString& sciezka, const QString& tytul);

// The preview renders PDF itself, so there is no rendering library to fetch: always true.
bool zapewnijBibliotekePdf();

// Runs a program with the arguments given, waiting without a time limit; its standard output and error, merged,
// come back decoded in the ANSI code page. False when the program could not be started.
bool uruchomZPrzechwyceniem(const QString& program, const QStringList& argumenty, QString& wyjscie, int& kodWyjscia);

} // namespace kovrel
