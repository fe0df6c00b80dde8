#pragma once

#include "HostSession.h"
#include "KeyPasswords.h"
#include "app/Result.h"
#include "data/CertificatePurpose.h"
#include "data/OptionStore.h"
#include "protocol/HostProtocol.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace kovrel {

class CertificateStore;

inline const QString kBrakCertyfikatuUw = QStringLiteral("Brak certyfikatu uwierzytelniającego. Działanie przerwane.");
inline const QString kBrakCertyfikatuWer = QStringLiteral("Brak certyfikatu weryfikacyjnego. Działanie przerwane.");
// A new installation has no certificate yet: the warning alone leaves the user without a way on.
inline const QString kGdzieDodacCertyfikat =
    QStringLiteral("Certyfikat dodasz przyciskiem \"Certyfikacje\" u góry okna.");

// The host's command line for an operation: the executable's path in double quotes (an unquoted path with blanks
// lets Windows start a different program), then the arguments. Every item is followed by one blank (so the line
// ends with one and an empty password leaves two in a row).
QString liniaPolecenHolmo(const HostSession& sesja, int operacja, const KeyPasswords& hasla);
// The host's executable and the arguments part of its command line, from the blank after the executable on.
QString programHolmo(const HostSession& sesja);
// A command line of the program (quoted) and the arguments part that follows it.
QString liniaPolecen(const QString& program, const QString& argumenty);
QString argumentyHolmo(const HostSession& sesja, int operacja, const KeyPasswords& hasla);
// One item of a command line that the Windows parser gives back unchanged: as it is when it holds no blank, tab or
// double quote, otherwise quoted with its quotes escaped.
QString argumentWiersza(const QString& tekst);

// Splits a command line as the Windows argument parser does (blanks separate, double quotes group, backslashes
// escape quotes), so that elsewhere a process receives exactly what it would receive on Windows.
QStringList podzielJakWindows(const QString& linia);

// The host's database could not take what a run needs: the run does not take place.
inline const QString kNieZapisanoZadania =
    QStringLiteral("Nie można zapisać żądania dla programu Holmo: %1.\rDziałanie przerwane.");
inline const QString kNiePrzekazanoCertyfikatu =
    QStringLiteral("Nie można przekazać certyfikatu programowi Holmo: %1.\rDziałanie przerwane.");

// Asked before a KSeF action when the session's authentication record has expired (its name and last day go in).
inline const QString kPytanieWygaslyCertyfikat =
    QStringLiteral("UWAGA!\r%1 wygasł %2. Tym certyfikatem nie można uwierzytelnić się w KSeF, a nowy dodasz "
                   "przyciskiem \"Certyfikacje\" u góry okna.\rCzy mimo to wykonać operację?");

// What the wait notice says while the host runs, unless the caller says more.
inline const QString kOpisOperacji = QStringLiteral("Trwa wykonywanie operacji KSeF…");

// Why a host action did not take place, or did not end as the host's own, as a batch's summary names it.
inline const QString kPowodBrakCertyfikatuUw = QStringLiteral("brak certyfikatu uwierzytelniającego");
inline const QString kPowodBrakCertyfikatuWer = QStringLiteral("brak certyfikatu weryfikacyjnego");
inline const QString kPowodNieUruchomiono = QStringLiteral("nie można uruchomić programu Holmo");
inline const QString kPowodInnaOperacja = QStringLiteral("trwa inna operacja programu Holmo");
inline const QString kPowodAwaria = QStringLiteral("program Holmo przerwał działanie (awaria) bez odpowiedzi");
inline const QString kPowodWygaslyCertyfikat =
    QStringLiteral("certyfikat uwierzytelniający wygasł, a działania nie potwierdzono");

// Starts the program with the arguments part of a command line in the working folder, shown or hidden, and waits
// for it without a time limit; false when it cannot start. On Windows the process receives exactly the command line
// of the two; elsewhere the arguments the Windows parser finds in the arguments part. Kovrel's own current folder is
// left alone. The wait notice says opis (empty: kOpisOperacji). With awaria, tells whether the process ended by a
// crash rather than by its own exit.
bool uruchomProces(const QString& program, const QString& argumenty, bool pokaz, const QString& folderRoboczy,
                   const QString& opis = QString(), bool* awaria = nullptr);

// Runs the host for one operation at a time: the certificate records it needs, the request, the command line, the
// run in the program folder and the wait.
class HostRunner
{
public:
    // The records come from the certificate store; the host's option table takes the requests of operation 4.
    HostRunner(CertificateStore& certyfikaty, OptionStore& opcjeHolmo);

    // Set once the configuration has been read; every later run carries these values.
    void ustawSesje(const HostSession& sesja) { m_sesja = sesja; }
    const HostSession& sesja() const { return m_sesja; }
    // The records the runner hands over.
    CertificateStore& certyfikaty() const { return m_certyfikaty; }

    // One operation: false when a required certificate record is missing (after the warning), another operation
    // is running, or the host cannot be started; true once the host has run and ended.
    bool wykonajOperacje(int operacja);
    // The same after writing the request into the option table, key by key in order; the host is not started
    // when a key cannot be written (the error is shown).
    bool wykonajOperacje(int operacja, OptionStore& opcje, const OptionList& zadanie);
    // Operation 4 with its request ("zrob" first) in the host's option table.
    bool wykonajAkcje(const OptionList& zadanie)
    {
        return wykonajOperacje(protocol::OperacjaAkcja, m_opcjeHolmo, zadanie);
    }
    // What the wait notice says during the following runs, until it is set again ("Pobieranie faktury"); empty
    // text: kOpisOperacji. Which item of a batch is in work is BatchProgress's.
    void ustawOpis(const QString& opis) { m_opis = opis; }
    const QString& opis() const { return m_opis; }

    // Operation 5 (authentication) or 6 (verification) for one record: the host reads that record's certificate,
    // handed over at the session's address whatever environment the record is for, instead of the session's own.
    bool czytajCertyfikat(CertificatePurpose cel, int idRekordu);
    // An answer the host left in its option table after a run.
    QString odpowiedz(const QString& klucz) const { return m_opcjeHolmo.czytajOpcje(klucz); }

    // The key passwords of the run in progress; empty outside a run.
    const KeyPasswords& hasla() const { return m_hasla; }

    // The last call did not run the host because a database would not take the request or the certificate hand-over
    // (another program holding it past the wait, as a rule); the error has been shown. A batch stops there: the next
    // item would meet the same.
    bool bladBazy() const { return m_bladBazy; }
    // The last call did not run the host because the user chose not to go on with an expired authentication record.
    // A batch stops there as well.
    bool odmowiono() const { return m_odmowa; }
    // Why the last call did not run the host (kPowod…, or the database's error); empty when it ran.
    const QString& powodNiewykonania() const { return m_powod; }
    // The host of the last call ran but ended by a crash, so whatever it left is not its answer.
    bool awaria() const { return m_awaria; }

    // A batch of host actions, one per item (uruchom(i) answers whether the host ran for item i), under one wait
    // notice saying opis. An item that fails does not stop the batch; a database that will not take a request does,
    // as the next item would meet the same. Answers how many runs took place; fails when the batch stopped so before
    // its first run, which then changed nothing.
    Result<int> uruchomPartie(const QString& opis, int liczba, const std::function<bool(int)>& uruchom);

private:
    friend class HostAction;

    // Forgets what the last call left behind; false (with the reason) while another operation is waited for.
    bool zacznij();
    // The run itself; with a record id, that record is handed over instead of the one the lookup finds.
    bool uruchom(int operacja, int rekordCertyfikatu);
    // Whether a KSeF action may go on with the session's authentication record: an expired one is asked about once
    // per action (HostAction), and only "Tak" goes on.
    bool potwierdzWaznosc();

    CertificateStore& m_certyfikaty;
    OptionStore& m_opcjeHolmo;
    HostSession m_sesja;
    KeyPasswords m_hasla;
    QString m_opis;
    QString m_powod;
    bool m_bladBazy = false;
    bool m_awaria = false;
    bool m_odmowa = false;
    int m_akcje = 0;               // HostAction scopes open
    bool m_zgodaNaWygasly = false; // the user chose to go on with an expired record, for the action in progress
};

} // namespace kovrel
