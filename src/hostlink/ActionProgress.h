#pragma once

#include <QString>

namespace kovrel {

class WaitObserver;

// What a user action that runs child processes (the host, the generator) is doing, for the whole length of the
// action: the wait observer shows one notice from the start to the end, with the item in work when the action
// goes through a batch ("Wysyłanie faktury 3 z 12…"), and the waits of the single processes go on under it
// instead of replacing it. The action itself keeps to the UI thread, and the observer takes no input while it
// waits, so nothing else starts meanwhile.
//
//     ActionProgress postep(QStringLiteral("Wysyłanie faktury %1 z %2…"), wybrane.size());
//     for (int i = 0; i < wybrane.size(); ++i) {
//         postep.krok(i + 1);
//         ... run the host for item i
//     }
class ActionProgress
{
public:
    // One step, described by the text.
    explicit ActionProgress(const QString& opis);
    // A batch of `liczba` items; the pattern holds %1 for the item's number and %2 for the count. A batch
    // without items shows nothing.
    ActionProgress(const QString& wzor, int liczba);
    ~ActionProgress();
    ActionProgress(const ActionProgress&) = delete;
    ActionProgress& operator=(const ActionProgress&) = delete;

    // Item `numer` (1 the first) is in work from now on.
    void krok(int numer);
    // The text shown while item `numer` is in work.
    QString opis(int numer) const;

private:
    WaitObserver* m_obserwator = nullptr;
    QString m_wzor;
    int m_liczba = 0;
};

} // namespace kovrel
