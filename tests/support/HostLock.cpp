#include "HostLock.h"

#include "ProgramFolder.h"
#include "app/Settings.h"
#include "data/Sqlite.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

namespace kovrel::test {

HostLock::HostLock(const ProgramFolder& folder) : m_folder(folder.sciezka()) {}

HostLock::~HostLock()
{
    zwolnij();
}

bool HostLock::zablokuj()
{
    const QString baza = m_folder + QStringLiteral("holmodb");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Held far longer than any test needs; zwolnij() ends it. An operation the host does not know then does nothing.
    env.insert(QStringLiteral("HOLMO_FAULT"), QStringLiteral("lock 120000"));
    m_proces.setProcessEnvironment(env);
    m_proces.setWorkingDirectory(m_folder);
    m_proces.start(m_folder + QStringLiteral("holmo.exe"),
                   {ustawienia().kodUruchomienia, QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0"),
                    QStringLiteral("0"), QStringLiteral("0")});
    if (!m_proces.waitForStarted(30000))
        return false;
    // Taken once a connection that does not wait can no longer read the file. A busy machine (a program started
    // under Wine, a checked build) can take several seconds to get there.
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 30000) {
        db::Database proba;
        if (QFile::exists(baza) && !proba.open(baza, {.create = false, .busyTimeoutMs = 0}))
            return true;
        proba.close();
        QThread::msleep(20);
    }
    return false;
}

void HostLock::zwolnij()
{
    if (m_proces.state() == QProcess::NotRunning)
        return;
    m_proces.kill();
    m_proces.waitForFinished(10000);
}

} // namespace kovrel::test
