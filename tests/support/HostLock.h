#pragma once

#include <QProcess>
#include <QString>

namespace kovrel::test {

class ProgramFolder;

// The host simulator started beside the test with the write lock of its database taken ("lock" fault mode): what
// Kovrel meets when the host, or anything else working on "holmodb", holds the file longer than Kovrel waits for
// a lock. The lock stays until zwolnij() or the end of the object, which end the holder.
class HostLock
{
public:
    explicit HostLock(const ProgramFolder& folder);
    ~HostLock();
    HostLock(const HostLock&) = delete;
    HostLock& operator=(const HostLock&) = delete;

    // Starts the holder and waits until the lock is taken; false when it was not taken in time.
    bool zablokuj();
    void zwolnij();

private:
    QString m_folder;
    QProcess m_proces;
};

} // namespace kovrel::test
