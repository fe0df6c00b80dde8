#include "HostRunner.h"
#include "ProcessRunner.h"
#include "app/Session.h"
#include "app/Settings.h"
#include "app/Helpers.h"
#include "certificates/CertificateLookup.h"

#include <QDir>

namespace kovrel {

QString liniaPolecenHolmo(int operacja)
{
    const Session& s = sesja();
    const Configuration& k = konfiguracja();
    const QChar b = QLatin1Char(' ');
    QString linia = QLatin1Char('"') + QDir::toNativeSeparators(s.folderProgramu) + nazwy::kPlikHolmo +
                    QLatin1Char('"') + b + ustawienia().kodUruchomienia + b;
    for (const QString& pozycja :
         {QString::number(s.srodowisko), s.nip, QString::number(k.prksef), QString::number(k.ksefUs),
          QString::number(operacja), haslaKluczy().uwierzytelniajace, haslaKluczy().weryfikacyjne})
        linia += pozycja + b;
    return linia;
}

QStringList podzielJakWindows(const QString& linia)
{
    QStringList wynik;
    QString biezacy;
    bool wArgumencie = false;
    bool wCudzyslowie = false;
    const qsizetype n = linia.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = linia.at(i);
        if (!wCudzyslowie && (c == QLatin1Char(' ') || c == QLatin1Char('\t'))) {
            if (wArgumencie) {
                wynik.append(biezacy);
                biezacy.clear();
                wArgumencie = false;
            }
            ++i;
            continue;
        }
        wArgumencie = true;
        if (c == QLatin1Char('\\')) {
            qsizetype ile = 0;
            while (i < n && linia.at(i) == QLatin1Char('\\')) {
                ++ile;
                ++i;
            }
            if (i < n && linia.at(i) == QLatin1Char('"')) {
                biezacy += QString(ile / 2, QLatin1Char('\\'));
                if (ile % 2) {
                    biezacy += QLatin1Char('"');
                    ++i;
                }
            } else {
                biezacy += QString(ile, QLatin1Char('\\'));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            if (wCudzyslowie && i + 1 < n && linia.at(i + 1) == QLatin1Char('"')) {
                biezacy += QLatin1Char('"'); // "" inside quotes is a literal quote
                i += 2;
                continue;
            }
            wCudzyslowie = !wCudzyslowie;
            ++i;
            continue;
        }
        biezacy += c;
        ++i;
    }
    if (wArgumencie)
        wynik.append(biezacy);
    return wynik;
}

bool uruchomProces(const QString& liniaPolecen, bool pokaz)
{
    Q_UNUSED(pokaz); // the host shows its own window when it has one; off Windows there is nothing to set
    const QStringList czesci = podzielJakWindows(liniaPolecen);
    if (czesci.isEmpty())
        return false;
    ProcessRequest z;
    z.program = czesci.first();
#ifdef Q_OS_WIN
    // Windows hands the line to the process as it is; only the quoted executable path is taken off it.
    const qsizetype koniecProgramu = liniaPolecen.startsWith(QLatin1Char('"'))
                                         ? liniaPolecen.indexOf(QLatin1Char('"'), 1) + 1
                                         : liniaPolecen.indexOf(QLatin1Char(' '));
    z.argumentyNatywne = koniecProgramu > 0 ? liniaPolecen.mid(koniecProgramu) : QString();
#else
    z.argumenty = czesci.mid(1);
#endif
    z.opis = QStringLiteral("Trwa wykonywanie operacji KSeF…");
    return uruchomICzekaj(z).uruchomiono;
}

bool wykonajOperacje(int operacja)
{
    // One operation at a time: the host works on the request options of the one running.
    if (trwaOczekiwanie())
        return false;
    haslaKluczy().wyczysc();
    if (operacja != protocol::OperacjaDatyCertyfikatuWeryfikacji && !przygotujCertyfikat(CertificatePurpose::Uwierzytelnienie)) {
        ostrzezenie(kBrakCertyfikatuUw);
        return false;
    }
    if ((operacja == protocol::OperacjaZObuCertyfikatami || operacja == protocol::OperacjaDatyCertyfikatuWeryfikacji) &&
        !przygotujCertyfikat(CertificatePurpose::Weryfikacja)) {
        ostrzezenie(kBrakCertyfikatuWer);
        return false;
    }
    const QString linia = liniaPolecenHolmo(operacja);
    const QString poprzedni = QDir::currentPath();
    QDir::setCurrent(sesja().folderProgramu);
    const bool wynik = uruchomProces(linia, true);
    QDir::setCurrent(poprzedni);
    return wynik;
}

} // namespace kovrel
