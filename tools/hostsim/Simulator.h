#pragma once

#include "HostCall.h"
#include "Store.h"

#include "data/Sqlite.h"
#include "protocol/HostProtocol.h"

#include <QDateTime>
#include <QString>

namespace kovrel::hostsim {

// File names in the host's folder.
inline constexpr const char* kHolmoDb = "holmodb";
inline constexpr const char* kOwnDb = "dane/norvankf.sdb";

// Answers of the simulated service when it refuses an invoice.
namespace odpowiedzi {
inline constexpr const char* kSemantyka = "Błąd weryfikacji semantyki dokumentu faktury. (kod 450)";
inline constexpr const char* kPlik = "Błąd weryfikacji pliku faktury. (kod 430)";
inline constexpr const char* kUprawnienia = "Nieprawidłowy zakres uprawnień. (kod 410)";
inline constexpr const char* kSesja = "Przetwarzanie anulowane z powodu błędu sesji. (kod 405)";
inline constexpr const char* kZalacznik = "Brak możliwości wysyłania faktury z załącznikiem. (kod 415)";
inline constexpr const char* kDuplikat = "Duplikat faktury. (kod 440)";
inline constexpr const char* kBrakFaktury = "Faktura o podanym numerze referencyjnym nie istnieje.";
} // namespace odpowiedzi

// The host program as far as Kovrel relies on it, working on the databases and the store in `folder`.
class Simulator
{
public:
    explicit Simulator(const QString& folder);

    // One run: log, launch-code check, fault mode, the operation. Answers the exit code.
    int run(const QStringList& args);

    // The operations, for a call already checked. Each answers an exit code (0 done).
    int purchaseListOperation(const HostCall& call);
    int actionOperation(const HostCall& call);
    int certificateOperation(const HostCall& call);

    void setNow(const QDateTime& now) { m_now = now; }
    void setRefuseSend(bool refuse) { m_refuseSend = refuse; }

private:
    int send(const HostCall& call, db::Database& holmo);
    int fetchKsefNumbers(const HostCall& call, db::Database& holmo);
    int fetchUpo(const HostCall& call, db::Database& holmo);
    int fetchInvoice(const HostCall& call, db::Database& holmo);
    QString path(const char* relative) const;
    // The folder of the forms' schemas: the program folder's, else the official copy named by KOVREL_KSEF_DIR;
    // empty when neither is there.
    QString schemaFolder() const;
    void note(const QString& text) const;
    void noteFailure(const Status& s) const;

    QString m_folder;
    QDateTime m_now;
    bool m_refuseSend = false;
    bool m_refuseFetch = false;
};

} // namespace kovrel::hostsim
