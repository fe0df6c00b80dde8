#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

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

inline double mediana(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Milliseconds that a call takes.
template <typename F> double czas(F&& f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

// One figure against its goal, in the form scripts/bench.sh gathers into its closing table:
//   FIGURE|name|measured|unit|floor name|floor|ratio|goal|met
// A figure without a floor leaves those three fields empty; the goal is either on the ratio ("<= 1.0x") or on the
// figure itself ("< 1000 ms").
inline void cel(const char* nazwa, double zmierzone, const char* jednostka, double cel, bool naStosunek = false,
                const char* podloga = "", double wartoscPodlogi = 0)
{
    const bool zPodloga = wartoscPodlogi > 0;
    const double stosunek = zPodloga ? zmierzone / wartoscPodlogi : 0;
    const bool spelniony = naStosunek ? stosunek <= cel : zmierzone < cel;
    char goal[64];
    if (naStosunek)
        std::snprintf(goal, sizeof goal, "<= %.2fx", cel);
    else
        std::snprintf(goal, sizeof goal, "< %.0f %s", cel, jednostka);
    if (zPodloga)
        std::printf("FIGURE|%s|%.1f|%s|%s|%.1f|%.2f|%s|%s\n", nazwa, zmierzone, jednostka, podloga, wartoscPodlogi,
                    stosunek, goal, spelniony ? "met" : "NOT met");
    else
        std::printf("FIGURE|%s|%.1f|%s||||%s|%s\n", nazwa, zmierzone, jednostka, goal, spelniony ? "met" : "NOT met");
    std::fflush(stdout);
}

} // namespace kovrel::bench
