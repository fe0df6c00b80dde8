#include "PdfGenerator.h"

#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Prompter.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "hostlink/ProcessRunner.h"

#include <QFile>
#include <QFileInfo>

namespace kovrel {

namespace {

const QString kRodzajUpo = QStringLiteral("upo");
const QString kRodzajFaktura = QStringLiteral("invoice");
const QString kRozszerzenieUpo = QStringLiteral(".UPO");
const QString kRozszerzeniePdf = QStringLiteral(".pdf");

// The extension with its dot, taken from the file name only (a dot in a folder name does not count); both
// separators are looked at because the host hands over Windows paths.
QString rozszerzenie(const QString& sciezka)
{
    const qsizetype separator = qMax(sciezka.lastIndexOf(QLatin1Char('/')), sciezka.lastIndexOf(QLatin1Char('\\')));
    const qsizetype kropka = sciezka.lastIndexOf(QLatin1Char('.'));
    return kropka > separator ? sciezka.mid(kropka) : QString();
}

// A JSON string literal. Everything outside printable ASCII is written as \u escapes, so the argument stays
// plain ASCII on its way through the command line whatever code page lies between, and the generator still
// parses back exactly the value given.
QString jsonNapis(const QString& tekst)
{
    QString wynik;
    wynik.reserve(tekst.size() + 2);
    wynik += QLatin1Char('"');
    for (const QChar c : tekst) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"':
            wynik += QLatin1String("\\\"");
            break;
        case u'\\':
            wynik += QLatin1String("\\\\");
            break;
        case u'\b':
            wynik += QLatin1String("\\b");
            break;
        case u'\f':
            wynik += QLatin1String("\\f");
            break;
        case u'\n':
            wynik += QLatin1String("\\n");
            break;
        case u'\r':
            wynik += QLatin1String("\\r");
            break;
        case u'\t':
            wynik += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20 || u >= 0x7f)
                wynik += QStringLiteral("\\u%1").arg(static_cast<uint>(u), 4, 16, QLatin1Char('0'));
            else
                wynik += c;
        }
    }
    wynik += QLatin1Char('"');
    return wynik;
}

} // namespace

QString opcjeGeneratora(const QString& nrKsef, const QString& link, const CertificateCode& kodCertyfikatu)
{
    if (nrKsef.isEmpty() && link.isEmpty() && kodCertyfikatu.link.isEmpty())
        return {};
    // Written by hand: the generator expects "nrKSeF" before "qrCode", and a JSON object type gives no order.
    QStringList czlony;
    if (!nrKsef.isEmpty())
        czlony << QStringLiteral("\"nrKSeF\":") + jsonNapis(nrKsef);
    if (!link.isEmpty())
        czlony << QStringLiteral("\"qrCode\":") + jsonNapis(link);
    if (!kodCertyfikatu.link.isEmpty()) {
        czlony << QStringLiteral("\"qrCodeCert\":") + jsonNapis(kodCertyfikatu.link);
        if (!kodCertyfikatu.nrSeryjny.isEmpty())
            czlony << QStringLiteral("\"certSerial\":") + jsonNapis(kodCertyfikatu.nrSeryjny);
    }
    return QLatin1Char('{') + czlony.join(QLatin1Char(',')) + QLatin1Char('}');
}

QString skryptGeneratora()
{
    return sesja().folderWizualizacji + nazwy::kSkryptGeneratora;
}

QStringList argumentyGeneratora(const QString& wejscie, const QString& nrKsef, const QString& link,
                                const CertificateCode& kodCertyfikatu)
{
    const bool upo = rozszerzenie(wejscie).toUpper() == kRozszerzenieUpo;
    QStringList argumenty{skryptGeneratora(), upo ? kRodzajUpo : kRodzajFaktura, wejscie, wejscie + kRozszerzeniePdf};
    const QString opcje = opcjeGeneratora(nrKsef, link, kodCertyfikatu);
    if (!opcje.isEmpty())
        argumenty << opcje;
    return argumenty;
}

bool uruchomZPrzechwyceniem(const QString& program, const QStringList& argumenty, QString& wyjscie, int& kodWyjscia)
{
    wyjscie.clear();
    kodWyjscia = 0;
    ProcessRequest zadanie;
    zadanie.program = program;
    zadanie.argumenty = argumenty;
    zadanie.przechwyc = true;
    zadanie.opis = kGenerowaniePdf;
    const ProcessResult wynik = uruchomICzekaj(zadanie);
    if (!wynik.uruchomiono)
        return false;
    wyjscie = platform::zAnsi(wynik.wyjscie);
    kodWyjscia = wynik.kodWyjscia;
    return true;
}

bool generujPdf(const QString& wejscie, const QString& nrKsef, const QString& link,
                const CertificateCode& kodCertyfikatu)
{
    if (!QFileInfo::exists(skryptGeneratora())) {
        ostrzezenie(kBrakGeneratora);
        return false;
    }
    return uruchomGenerator(wejscie, nrKsef, link, -1, kodCertyfikatu) == GeneratorRun::Zrobiony;
}

void usunNieaktualnyPdf(const QString& pdf)
{
    // One that cannot be removed (held open by another program) is still not shown as the file's.
    if (QFileInfo::exists(pdf))
        (void)QFile::remove(pdf);
}

QString powodOdmowyGeneratora(const QString& wyjscie)
{
    static const QString kPrzedrostek = QStringLiteral("generate-pdf-wrapper: ");
    const QStringList linie = wyjscie.split(QLatin1Char('\n'));
    for (qsizetype i = linie.size(); i-- > 0;) {
        const QString linia = linie[i].trimmed();
        if (linia.startsWith(kPrzedrostek))
            return linia.mid(kPrzedrostek.size());
    }
    return {};
}

GeneratorRun uruchomGenerator(const QString& wejscie, const QString& nrKsef, const QString& link, int limitMs,
                                    const CertificateCode& kodCertyfikatu, QString* powod)
{
    // The arguments travel as a list, so every value reaches the generator exactly, whatever it contains. The
    // generator writes the new PDF under a temporary name and puts it in place only when it is complete, so a
    // failed run leaves any older PDF as it was: that one is not this file's and goes.
    ProcessRequest zadanie;
    zadanie.program = ustawienia().nodeWykonywalny();
    zadanie.argumenty = argumentyGeneratora(wejscie, nrKsef, link, kodCertyfikatu);
    zadanie.przechwyc = true; // what it prints is read only for its reason of a refusal
    zadanie.opis = kGenerowaniePdf;
    zadanie.limitCzasu = limitMs;
    const ProcessResult wynik = uruchomICzekaj(zadanie);
    if (!wynik.uruchomiono)
        return GeneratorRun::NieUruchomiono;
    const QString pdf = wejscie + kRozszerzeniePdf;
    if (!wynik.przekroczono && wynik.kodWyjscia == 0 && QFileInfo::exists(pdf))
        return GeneratorRun::Zrobiony;
    usunNieaktualnyPdf(pdf);
    if (powod && !wynik.przekroczono)
        *powod = powodOdmowyGeneratora(QString::fromUtf8(wynik.wyjscie));
    return wynik.przekroczono ? GeneratorRun::Przerwany : GeneratorRun::Odmowil;
}

bool zapewnijBibliotekePdf()
{
    return true;
}

bool pokazPdf(const QString& sciezka, const QString& tytul)
{
    if (!QFileInfo(sciezka).isFile())
        return false;
    if (!zapewnijBibliotekePdf())
        return false;
    return prompter().pokazPdf(sciezka, tytul);
}

} // namespace kovrel
