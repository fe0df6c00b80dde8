#pragma once

#include "hostlink/WaitObserver.h"

#include <QPointer>
#include <QString>

#include <memory>

class QLabel;

namespace kovrel {

class InputBlocker;

// While a child process runs: a wait cursor and a small notice over the active window; the window keeps painting
// but the user's input is dropped, so nothing else starts meanwhile. Waits may nest (a batch holds one while the
// waits of its processes come and go); only the outermost one sets up and restores, and its description stays
// on the notice until it changes it.
class BusyWaitObserver : public WaitObserver
{
public:
    static inline const QString kTrwaOperacja = QStringLiteral("Trwa wykonywanie operacji…");

    BusyWaitObserver();
    ~BusyWaitObserver() override;
    BusyWaitObserver(const BusyWaitObserver&) = delete;
    BusyWaitObserver& operator=(const BusyWaitObserver&) = delete;

    void rozpoczeto(const QString& opis) override;
    void czekam() override;
    void zakonczono() override;
    void zmienionoOpis(const QString& opis) override;

    int glebokosc() const { return m_glebokosc; }
    // The notice shown while waiting, or nullptr.
    QLabel* wskaznik() const { return m_wskaznik; }

private:
    void pokazWskaznik(const QString& opis);
    void usunWskaznik();

    int m_glebokosc = 0;
    QPointer<QLabel> m_wskaznik;
    std::unique_ptr<InputBlocker> m_blokada;
};

} // namespace kovrel
