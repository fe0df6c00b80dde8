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

// Runs the generator for one file; true when the PDF exists afterwards. A missing wrapper script is warned about.
bool generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                const CertificateCode& kodCertyfikatu = {});

// One run of the generator for one file, without looking for the script first; true when the PDF exists
// afterwards. For many files in a row PdfBatch keeps one generator running instead.
bool uruchomGenerator(const QString& wejscie, const QString& nrKsef, const QString& link,
                      const CertificateCode& kodCertyfikatu = {});

// Shows a PDF modally under a title; false when the file does not exist or could not be shown.
bool pokazPdf(const QString& sciezka, const QString& tytul);

// The preview renders PDF itself, so there is no rendering library to fetch: always true.
bool zapewnijBibliotekePdf();

// Runs a program with the arguments given, waiting without a time limit; its standard output and error, merged,
// come back decoded in the ANSI code page. False when the program could not be started.
bool uruchomZPrzechwyceniem(const QString& program, const QStringList& argumenty, QString& wyjscie, int& kodWyjscia);

} // namespace kovrel
