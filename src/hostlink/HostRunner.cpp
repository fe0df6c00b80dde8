#include "HostRunner.h"
#include "BatchProgress.h"
#include "HostAction.h"
#include "ProcessRunner.h"
#include "app/Clock.h"
#include "app/Helpers.h"
#include "app/Platform.h"
#include "app/Session.h"
#include "certificates/CertificateLookup.h"
#include "certificates/CertificateValidity.h"
#include "data/CertificateStore.h"

#include <QRegularExpression>
#include <QScopeGuard>

namespace kovrel {

QString programHolmo(const HostSession& sesja)
{
    return platform::sciezkaSystemu(sesja.folderProgramu) + nazwy::kPlikHolmo;
}

QString argumentWiersza(const QString& tekst)
{
    static const QRegularExpression kSpecjalne(QStringLiteral("[ \t\"]"));
    if (!tekst.contains(kSpecjalne))
        return tekst;
    // Quoted by the rules of the Windows parser: a quote is escaped, and so are the backslashes before one.
    QString w = QStringLiteral("\"");
    qsizetype ukosniki = 0;
    for (const QChar c : tekst) {
        if (c == QLatin1Char('\\')) {
            ++ukosniki;
        } else if (c == QLatin1Char('"')) {
            w += QString(ukosniki + 1, QLatin1Char('\\'));
            ukosniki = 0;
        } else {
            ukosniki = 0;
        }
        w += c;
    }
    return w + QString(ukosniki, QLatin1Char('\\')) + QLatin1Char('"');
}

QString argumentyHolmo(const HostSession& sesja, int operacja, const KeyPasswords& hasla)
{
    const CertificateOwner& w = sesja.wlasciciel;
    const QChar b = QLatin1Char(' ');
    QString linia = b + sesja.kodUruchomienia + b;
    // The NIP key comes from the configuration file: a blank or a quote in it must not move the items after it
    // (the operation among them) to other places. The passwords go as they are, so a blank splits one in two.
    for (const QString& pozycja :
         {QString::number(w.srodowisko), argumentWiersza(w.nip), QString::number(w.modul),
          QString::number(w.uzytkownik), QString::number(operacja), hasla.uwierzytelniajace, hasla.weryfikacyjne})
        linia += pozycja + b;
    return linia;
}

QString liniaPolecen(const QString& program, const QString& argumenty)
{
    return QLatin1Char('"') + program + QLatin1Char('"') + argumenty;
}

QString liniaPolecenHolmo(const HostSession& sesja, int operacja, const KeyPasswords& hasla)
{
    return liniaPolecen(programHolmo(sesja), argumentyHolmo(sesja, operacja, hasla));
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

bool uruchomProces(const QString& program, const QString& argumenty, bool pokaz, const QString& folderRoboczy,
                   const QString& opis, bool* awaria)
{
    if (awaria)
        *awaria = false;
    if (program.isEmpty())
        return false;
    ProcessRequest z;
    // Windows hands the process one text; elsewhere the program is given apart from its arguments (its path may
    // hold anything a folder name can hold there, a double quote included) and they arrive as Windows splits them.
    z.program = program;
    z.wiersz = liniaPolecen(program, argumenty);
    z.argumenty = podzielJakWindows(argumenty);
    z.pokaz = pokaz;
    z.folderRoboczy = folderRoboczy;
    z.opis = opis.isEmpty() ? kOpisOperacji : opis;
    const ProcessResult wynik = uruchomICzekaj(z);
    if (awaria)
        *awaria = wynik.uruchomiono && wynik.przerwany;
    return wynik.uruchomiono;
}

HostRunner::HostRunner(CertificateStore& certyfikaty, OptionStore& opcjeHolmo)
    : m_certyfikaty(certyfikaty), m_opcjeHolmo(opcjeHolmo)
{
}

bool HostRunner::wykonajOperacje(int operacja)
{
    return uruchom(operacja, 0);
}

bool HostRunner::czytajCertyfikat(CertificatePurpose cel, int idRekordu)
{
    return uruchom(cel == CertificatePurpose::Uwierzytelnienie ? protocol::OperacjaDatyCertyfikatu
                                                               : protocol::OperacjaDatyCertyfikatuWeryfikacji,
                   idRekordu);
}

bool HostRunner::potwierdzWaznosc()
{
    if (m_zgodaNaWygasly)
        return true;
    // The record the lookup will hand over; without one the lookup's own warning follows.
    const auto rekord =
        uzywanyRekord(m_certyfikaty, CertificatePurpose::Uwierzytelnienie, m_sesja.wlasciciel, zegar().today());
    if (!rekord)
        return true;
    const auto waznosc = CertificateValidity::z(rekord->waznyOd, rekord->waznyDo, zegar().today());
    if (!waznosc.wygasl())
        return true;
    // A box closed without an answer goes no further than "Nie" does, and Enter answers "Nie": KSeF refuses the
    // record anyway.
    if (pytanie(kPytanieWygaslyCertyfikat.arg(CertificateValidity::nazwa(CertificatePurpose::Uwierzytelnienie),
                                              CertificateValidity::tekstDaty(waznosc.ostatniDzien())),
                kTytulPytania, ButtonSet::TakNie, PrzyciskNie) != PrzyciskTak) {
        m_odmowa = true;
        m_powod = kPowodWygaslyCertyfikat;
        return false;
    }
    m_zgodaNaWygasly = true;
    return true;
}

bool HostRunner::zacznij()
{
    m_bladBazy = false;
    m_awaria = false;
    m_odmowa = false;
    m_powod.clear();
    // One operation at a time: the host works on the request options of the one running.
    if (trwaOczekiwanie()) {
        m_powod = kPowodInnaOperacja;
        return false;
    }
    return true;
}

bool HostRunner::uruchom(int operacja, int rekordCertyfikatu)
{
    using namespace protocol;
    if (!zacznij())
        return false;
    const HostAction akcja(*this);
    // Reading a chosen record's certificate is no KSeF action; every other run that authenticates is one.
    if (rekordCertyfikatu == 0 && operacja != OperacjaDatyCertyfikatuWeryfikacji && !potwierdzWaznosc())
        return false;
    // The passwords live for this run only: gone as soon as it has ended, whatever happened.
    const auto wyczysc = qScopeGuard([this] { m_hasla.wyczysc(); });
    const CertificateOwner& wlasciciel = m_sesja.wlasciciel;
    // The password of the purpose's record, once its files are with the host; nothing when the run cannot go on
    // (after the message).
    auto przygotuj = [&](CertificatePurpose cel, const QString& brak, const QString& powod) -> std::optional<QString> {
        Status przekazanie;
        const auto haslo = rekordCertyfikatu != 0
                               ? przygotujCertyfikat(m_certyfikaty, cel, wlasciciel, rekordCertyfikatu, przekazanie)
                               : przygotujCertyfikat(m_certyfikaty, cel, wlasciciel, przekazanie);
        if (!haslo) {
            m_powod = powod;
            ostrzezenie(brak + QLatin1Char('\r') + kGdzieDodacCertyfikat);
            return std::nullopt;
        }
        // The host would read whatever the table held before: another certificate, or none.
        if (!przekazanie) {
            m_bladBazy = true;
            m_powod = przekazanie.error();
            prompter().blad(kNiePrzekazanoCertyfikatu.arg(przekazanie.error()));
            return std::nullopt;
        }
        return haslo;
    };
    if (operacja != OperacjaDatyCertyfikatuWeryfikacji) {
        const auto haslo = przygotuj(CertificatePurpose::Uwierzytelnienie, kBrakCertyfikatuUw, kPowodBrakCertyfikatuUw);
        if (!haslo)
            return false;
        m_hasla.uwierzytelniajace = *haslo;
    }
    if (operacja == OperacjaZObuCertyfikatami || operacja == OperacjaDatyCertyfikatuWeryfikacji) {
        const auto haslo = przygotuj(CertificatePurpose::Weryfikacja, kBrakCertyfikatuWer, kPowodBrakCertyfikatuWer);
        if (!haslo)
            return false;
        m_hasla.weryfikacyjne = *haslo;
    }
    if (!uruchomProces(programHolmo(m_sesja), argumentyHolmo(m_sesja, operacja, m_hasla), true, m_sesja.folderProgramu,
                       m_opis, &m_awaria)) {
        m_powod = kPowodNieUruchomiono;
        return false;
    }
    return true;
}

bool HostRunner::wykonajOperacje(int operacja, OptionStore& opcje, const OptionList& zadanie)
{
    if (!zacznij())
        return false;
    // Asked before the request is written: an action the user does not go on with leaves no request behind.
    const HostAction akcja(*this);
    if (operacja != protocol::OperacjaDatyCertyfikatuWeryfikacji && !potwierdzWaznosc())
        return false;
    if (auto s = opcje.ustawOpcje(zadanie); !s) {
        m_bladBazy = true;
        m_powod = s.error();
        prompter().blad(kNieZapisanoZadania.arg(s.error()));
        return false;
    }
    return wykonajOperacje(operacja);
}

Result<int> HostRunner::uruchomPartie(const QString& opis, int liczba, const std::function<bool(int)>& uruchom)
{
    int uruchomienia = 0;
    // One question about an expired authentication record for the whole batch.
    const HostAction akcja(*this);
    BatchProgress postep(opis, liczba);
    for (int i = 0; i < liczba; ++i) {
        postep.nastepny();
        if (uruchom(i)) {
            ++uruchomienia;
            continue;
        }
        if (!m_bladBazy && !m_odmowa)
            continue;
        if (uruchomienia == 0)
            return Result<int>::failure(m_odmowa ? QStringLiteral("odmowa") : QStringLiteral("baza zajęta"));
        break;
    }
    return uruchomienia;
}

} // namespace kovrel
