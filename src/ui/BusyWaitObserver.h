#pragma once

#include "hostlink/WaitObserver.h"

#include <QLabel>
#include <QPointer>
#include <QString>

namespace kovrel {

// While a child process runs: a wait cursor and a small notice over the active window; the window keeps painting
// but takes no input. Waits may nest; only the outermost one sets up and restores.
class BusyWaitObserver : public WaitObserver
{
public:
    static inline const QString kTrwaOperacja = QStringLiteral("Trwa wykonywanie operacji…");

    BusyWaitObserver() = default;
    ~BusyWaitObserver() override;
    BusyWaitObserver(const BusyWaitObserver&) = delete;
    BusyWaitObserver& operator=(const BusyWaitObserver&) = delete;

    void rozpoczeto(const QString& opis) override;
    void czekam() override;
    void zakonczono() override;
    // Within a batch the notice tells which item is being worked on: "… (k z n)".
    void postep(int k, int n) override;

    int glebokosc() const { return m_glebokosc; }
    // The notice shown while waiting, or nullptr.
    QLabel* wskaznik() const { return m_wskaznik; }

private:
    void pokazWskaznik(const QString& opis);
    void usunWskaznik();
    QString tekstWskaznika() const;

    int m_glebokosc = 0;
    QString m_opis;
    int m_pozycja = 0;
    int m_liczba = 0;
    QPointer<QLabel> m_wskaznik;
};

} // namespace kovrel
