#pragma once

#include "Query.h"
#include "Sqlite.h"
#include "app/Result.h"

#include <QFuture>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace kovrel {

// The company's purchase invoices as the host keeps them in "faktury" (FakturaMod 1, the company as buyer): the
// list the purchase tab shows, with the derived dates and status, and the marks Kovrel sets: taken over (logged in
// the own table "pobfvks") and rejected.
//
// The list can be read off the calling thread, on a connection of its own, so that a window can show itself while
// a large list is still coming in. Whatever reads the list (lista(), odswiez()) first waits for that reading.
class PurchaseList
{
public:
    PurchaseList(db::Database& holmo, db::Database& wlasna);
    ~PurchaseList();
    PurchaseList(const PurchaseList&) = delete;
    PurchaseList& operator=(const PurchaseList&) = delete;

    // Reads the list of the NIP key's company on the connection given (the calling thread's own); with a second
    // connection to the same file, which nothing else uses meanwhile, a long list is read in two parts at once.
    [[nodiscard]] static Result<db::Rows> czytaj(db::Database& baza, const QString& nipKlucz,
                                                 db::Database* druga = nullptr);

    // Opens the list for the company of the NIP key.
    [[nodiscard]] Status otworz(const QString& nipKlucz);
    // Opens it off this thread; wczytanie() tells when the rows are in, and zaczekaj() takes them over.
    void otworzWTle(const QString& nipKlucz);
    // True while a reading started by otworzWTle has not been taken over yet.
    bool wczytywana() const { return m_watek.joinable(); }
    // Finishes when the reading off this thread has its rows (at once when there is none).
    QFuture<void> wczytanie() const { return m_wczytanie; }
    // Waits for a reading off this thread and takes its rows over; its failure is answered (once).
    [[nodiscard]] Status zaczekaj();
    // Stops a reading off this thread as soon as the engine allows and waits for it; the list stays as it was.
    void przerwij();
    // Run on the reading thread before it reads (tests make a reading last with it).
    void ustawPrzedWczytaniem(std::function<void()> f) { m_przedWczytaniem = std::move(f); }

    // Reads the list again with the same NIP key.
    [[nodiscard]] Status odswiez();
    Query& lista();
    void zamknij();

    // Marks the invoice as taken over by the host module and logs the take-over (a second one replaces the log
    // row). A mark the host's table would not take is not logged either. The two databases share no transaction:
    // when the log cannot be written after the mark was, the host's table says taken over while the log lacks the
    // row, and the failure is answered.
    [[nodiscard]] Status oznaczPobrana(const QString& nipSprzedawcy, const QString& nrKsef, const QString& odpowiedz,
                                       const QString& link, int modul);
    [[nodiscard]] Status oznaczOdrzucona(const QString& nrKsef);

private:
    // A second connection to the host's file, opened at the first re-read, for reading in two parts.
    db::Database* drugiePolaczenie();

    db::Database& m_holmo;
    db::Database& m_wlasna;
    db::Database m_drugie;
    Query m_lista;
    QString m_nip;
    bool m_otwarta = false;

    std::thread m_watek;
    std::atomic<bool> m_przerwano = false;
    std::optional<Result<db::Rows>> m_wczytane; // written by the reading thread, read after joining it
    QFuture<void> m_wczytanie;
    std::function<void()> m_przedWczytaniem;
};

} // namespace kovrel
