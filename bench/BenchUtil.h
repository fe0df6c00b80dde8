#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <cstdio>

namespace kovrel::bench {

// Resident memory of this process in MB.
inline double rssMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("VmRSS:"))
            return l.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

inline void wynik(const char* nazwa, double ms, double cel = 0)
{
    if (cel > 0)
        std::printf("%-55s %10.1f ms   (goal < %.0f ms: %s)\n", nazwa, ms, cel, ms < cel ? "met" : "NOT met");
    else
        std::printf("%-55s %10.1f ms\n", nazwa, ms);
    std::fflush(stdout);
}

} // namespace kovrel::bench
