#pragma once

#include <QString>
#include <QStringList>

namespace kovrel::hostsim {

// One run of the host as Kovrel starts it: launch code, environment, NIP key, module number, user number,
// operation, then the authentication-key and the verification-key password. Kovrel writes one command line with
// a blank after every item and no quotes, so an empty password vanishes and a password holding blanks arrives
// in pieces: everything after the operation is kept as it came.
struct HostCall
{
    QStringList raw;
    QString launchCode;
    int environment = 0;
    QString nipKey;
    int module = 0;
    int user = 0;
    int operation = 0;
    QStringList passwordParts;

    // The NIP part of the key ("1234567890" of "1234567890-00001").
    QString nip() const { return nipKey.section(QLatin1Char('-'), 0, 0); }
    // Passwords worth trying for the one key an operation needs: the pieces joined by one blank (the password
    // as typed, when it held single blanks and the other password was empty), then the first piece for the
    // authentication key or the last piece for the verification key (both passwords were given).
    QStringList passwordCandidates(bool verificationKey) const;

    // False when fewer than six arguments came or a number does not read.
    static bool parse(const QStringList& args, HostCall& call);
};

// Fault modes the tests switch on through HOLMO_FAULT or the first line of "holmo-fault.txt" in the host's folder:
// a mode, its amount where it takes one, and optionally "at N" to act on the N-th run only (a batch whose host
// fails in the middle).
struct Fault
{
    enum Kind { None, Exit, Crash, Sleep, RefuseSend, RefuseFetch, Lock };
    Kind kind = None;
    int amount = 0; // seconds for Sleep, milliseconds for Lock
    int atRun = 0;  // 0: every run

    bool actsOn(int run) const { return atRun == 0 || atRun == run; }

    static Fault parse(const QString& text);
    // The environment variable wins over the file.
    static Fault current(const QString& folder);
};

// Appends "timestamp<TAB>JSON array of the arguments" to "holmo-log.txt" in the folder.
void appendLog(const QString& folder, const QStringList& args);
// How many runs of operations the log holds (seeding and handing over are not counted).
int loggedRuns(const QString& folder);
// Appends one JSON object per run to "holmo-start.txt": "folder", the folder the run started in, and on Windows
// "commandLine", the command line exactly as the system handed it over (before any splitting), so that it can be
// compared with the one Kovrel built. Owner-only, like the log: the line carries the key passwords.
void appendStart(const QString& folder);

inline constexpr const char* kLogFile = "holmo-log.txt";
inline constexpr const char* kStartFile = "holmo-start.txt";
inline constexpr const char* kFaultFile = "holmo-fault.txt";
inline constexpr const char* kFaultVariable = "HOLMO_FAULT";

} // namespace kovrel::hostsim
