/*
 * Turns the host's argument list into a HostCall, works out which fault a run is to show, and
 * appends a line about a run to each of two text files. loggedRuns depends on the exact form
 * appendLog writes, a time, a tab and compact JSON, so the two must change together. Fault text
 * from the variable and from the file goes through the same parser, which answers an unknown mode
 * with kind None.
 */
#include "HostCall.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX // std::min and std::max stay functions
#endif
#include <windows.h>
#endif

namespace kovrel::hostsim {

namespace {

// Appends one line to a file of the folder that only its owner may read.
void appendOwnerOnly(const QString& folder, const char* name, const QByteArray& line)
{
    QFile f(QDir(folder).filePath(QLatin1String(name)));
    // Asked before open, which creates the file. A new file gets its owner-only rights before the
    // first line is written, since that line can hold passwords.
    const bool fresh = !f.exists();
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    if (fresh)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write(line + '\n');
}

} // namespace

QStringList HostCall::passwordCandidates(bool verificationKey) const
{
    // The pieces ab, cd and ef give "ab cd ef", then ef for the verification key or ab for the
    // other. No pieces give one empty password.
    QStringList out{passwordParts.join(QLatin1Char(' '))};
    if (passwordParts.size() > 1)
        out.append(verificationKey ? passwordParts.last() : passwordParts.first());
    return out;
}

bool HostCall::parse(const QStringList& args, HostCall& call)
{
    // Clears what an earlier parse left. raw is filled before the count is checked, so a refused
    // call still has its arguments.
    call = HostCall{};
    call.raw = args;
    if (args.size() < 6)
        return false;
    bool ok[4] = {};
    call.launchCode = args.at(0);
    call.environment = args.at(1).toInt(&ok[0]);
    call.nipKey = args.at(2);
    call.module = args.at(3).toInt(&ok[1]);
    call.user = args.at(4).toInt(&ok[2]);
    call.operation = args.at(5).toInt(&ok[3]);
    call.passwordParts = args.mid(6);
    return ok[0] && ok[1] && ok[2] && ok[3];
}

Fault Fault::parse(const QString& text)
{
    QStringList parts = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    Fault f;
    // "sleep 5 at 2" gives amount 5 and run 2. A run that does not read or is below 1 becomes 1,
    // because 0 would mean every run.
    if (const qsizetype at = parts.indexOf(QStringLiteral("at")); at > 0 && at + 1 < parts.size()) {
        f.atRun = qMax(1, parts.at(at + 1).toInt());
        parts = parts.mid(0, at);
    }
    if (parts.isEmpty())
        return f;
    const QString mode = parts.first().toLower();
    const int amount = parts.size() > 1 ? parts.at(1).toInt() : 0;
    if (mode == u"exit") {
        f.kind = Exit;
    } else if (mode == u"crash") {
        f.kind = Crash;
    } else if ((mode == u"exit-at" || mode == u"crash-at") && f.atRun == 0) {
        // The older spelling of "exit at N" and "crash at N"; without a run number it does nothing.
        if (amount > 0) {
            f.kind = mode == u"exit-at" ? Exit : Crash;
            // The number is the run here, not an amount: "crash-at 3" gives Crash on run 3 and
            // leaves amount at 0.
            f.atRun = amount;
        }
    } else if (mode == u"sleep") {
        f.kind = Sleep;
        f.amount = amount;
    } else if (mode == u"refuse-send") {
        f.kind = RefuseSend;
    } else if (mode == u"refuse-fetch") {
        f.kind = RefuseFetch;
    } else if (mode == u"lock") {
        f.kind = Lock;
        f.amount = amount;
    }
    return f;
}

Fault Fault::current(const QString& folder)
{
    const QByteArray env = qgetenv(kFaultVariable);
    // A variable holding only blanks counts as unset, and the file is read.
    if (!env.trimmed().isEmpty())
        return parse(QString::fromLocal8Bit(env));
    QFile f(QDir(folder).filePath(QLatin1String(kFaultFile)));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return parse(QString::fromUtf8(f.readLine()));
}

int loggedRuns(const QString& folder)
{
    QFile f(QDir(folder).filePath(QLatin1String(kLogFile)));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int runs = 0;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        const qsizetype tab = line.indexOf('\t');
        // Compact JSON has no blank after the bracket, so a first argument starting with two
        // dashes shows right after the tab.
        if (tab >= 0 && !line.mid(tab + 1).startsWith("[\"--"))
            ++runs;
    }
    return runs;
}

void appendLog(const QString& folder, const QStringList& args)
{
    // The arguments carry the key passwords: only the owner may read the log.
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(args)).toJson(QJsonDocument::Compact);
    appendOwnerOnly(folder, kLogFile, QDateTime::currentDateTime().toString(Qt::ISODateWithMs).toUtf8() + '\t' + json);
}

void appendStart(const QString& folder)
{
    QJsonObject start{{QStringLiteral("folder"), QDir::currentPath()}};
#ifdef Q_OS_WIN
    start.insert(QStringLiteral("commandLine"), QString::fromWCharArray(GetCommandLineW()));
#endif
    appendOwnerOnly(folder, kStartFile, QJsonDocument(start).toJson(QJsonDocument::Compact));
}

} // namespace kovrel::hostsim
