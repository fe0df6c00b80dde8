// UPO receipts as PDF, as the UPO fetch of the sales side makes them: all through one kept-alive generator
// (PdfBatch), against one generator run per file (generujPdf). Real node, the real generator, a temporary program
// folder. Usage: pdf_batch_bench [files]   (default 50; goal: the batch in under 5 s)
#include "BenchUtil.h"
#include "ProgramFolder.h"
#include "ScriptedPrompter.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "documents/PdfBatch.h"
#include "documents/PdfGenerator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kovrel;

namespace {

const QString kNr = QStringLiteral("5265877635-20250916-010040741B3E-46");
const QString kLink = QStringLiteral("https://qr-test.ksef.mf.gov.pl/invoice/5265877635/16-09-2025/"
                                     "X-wQflQVyRs1fImlI-xDPnWk1V37hys4O1lkx9iJbSA");

// Makes the PDF of every file with `make`; answers the times per file in ms, or nothing when one failed.
template <typename Make> std::vector<double> each(const QStringList& pliki, Make make)
{
    std::vector<double> czasy;
    for (const QString& p : pliki) {
        QFile::remove(p + QStringLiteral(".pdf"));
        QElapsedTimer t;
        t.start();
        if (!make(p) || !QFileInfo::exists(p + QStringLiteral(".pdf"))) {
            std::fprintf(stderr, "no PDF made for %s\n", qPrintable(p));
            return {};
        }
        czasy.push_back(t.nsecsElapsed() / 1e6);
    }
    return czasy;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const int ile = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 50;
    test::ProgramFolder folder(QStringLiteral("Program Kovrel"));
    folder.utworzFoldery();
    if (!folder.zainstalujGenerator()) {
        std::fprintf(stderr, "the PDF generator or its packages are not installed (scripts/setup.sh)\n");
        return 1;
    }
    ScriptedPrompter prompter;
    QStringList pliki;
    const QString upo = test::ksefDir() + QStringLiteral("/examples/UPO/v4-3/upo-faktura-kontekst-id-nip.xml");
    for (int i = 1; i <= ile; ++i) {
        pliki << sesja().folderUpo + QStringLiteral("FA_VAT %1.xml.%2.upo").arg(i).arg(kNr);
        QFile::copy(upo, pliki.last());
    }

    QElapsedTimer calosc;
    calosc.start();
    std::vector<double> partia;
    {
        PdfBatch pdf;
        partia = each(pliki, [&](const QString& p) { return pdf.generujPdf(p, kNr, kLink); });
    }
    const double msPartii = calosc.nsecsElapsed() / 1e6;
    calosc.restart();
    const std::vector<double> pojedynczo = each(pliki, [](const QString& p) { return generujPdf(p, kNr, kLink); });
    const double msPojedynczo = calosc.nsecsElapsed() / 1e6;
    if (partia.empty() || pojedynczo.empty())
        return 1;

    const QByteArray opis = QByteArray::number(ile) + " UPO PDFs";
    bench::wynik(QByteArray(opis + " through one kept-alive generator").constData(), msPartii, 5000);
    bench::wynik(QByteArray(opis + " with one generator run each").constData(), msPojedynczo);
    bench::wynik("  per file, batch: first (node start included)", partia.front());
    bench::wynik("  per file, batch: median of the rest", bench::mediana({partia.begin() + 1, partia.end()}));
    bench::wynik("  per file, single run: median", bench::mediana(pojedynczo));
    std::printf("%-55s %10.1fx\n", "single runs / batch", msPojedynczo / msPartii);
    return 0;
}
