#pragma once

#include "Sqlite.h"
#include "app/Result.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <string_view>
#include <vector>

namespace kovrel {

// What the user has seen of each company's purchase invoices, kept in the own table "zakupywidziane": the KSeF
// numbers each fetch showed for the first time (new at that fetch), as one row per fetch and company holding them as a
// blob of numbers, each followed by a line feed. A fetch writes one row, however many invoices it brings, instead of
// a row per invoice (100,000 rows take half a second); the rows of the company's latest fetch are what is new until
// the next one. Numbers that were on the list before Kovrel remembered anything of the company are kept as seen but
// not new (zw_nowe 0).
//
// The numbers seen are read when the company's first fetch of a session needs them; the new ones (what the list
// marks) as soon as the list is shown.
class SeenPurchases
{
public:
    explicit SeenPurchases(db::Database& wlasna);
    SeenPurchases(const SeenPurchases&) = delete;
    SeenPurchases& operator=(const SeenPurchases&) = delete;
    ~SeenPurchases();

    // Forgets what was read (the own database closed).
    void zamknij();

    // For each row of the list: whether its KSeF number was new at the company's last fetch. A table that cannot be
    // read marks nothing.
    std::vector<bool> oznacz(const QString& nipKlucz, const db::Rows& wiersze);
    // After a fetch: the rows of `po` whose numbers were never seen become the new ones (marked by the answer) and
    // every number of `po` is seen from now on. A company Kovrel has no memory of yet (its first fetch, or the first
    // after this table came) counts the rows that were on the list before the fetch, `przed`, as seen. Answers the
    // marks of `po`. When the table cannot be written the failure is answered, and the marks hold for this session
    // all the same (oznacz gives them).
    [[nodiscard]] Result<std::vector<bool>> poPobraniu(const QString& nipKlucz, const db::Rows& przed,
                                                       const db::Rows& po);
    // How many numbers are new (after oznacz or poPobraniu of the company).
    int liczbaNowych() const;

    static constexpr const char* kTabela = "zakupywidziane";

private:
    class Set;

    void wybierz(const QString& nipKlucz);
    [[nodiscard]] Status wczytajNowe();
    [[nodiscard]] Status wczytajZnane();

    db::Database& m_wlasna;
    QString m_nip;
    bool m_noweWczytane = false;
    bool m_znaneWczytane = false;
    bool m_jestWpis = false;
    qint64 m_ostatniePobranie = 0;
    int m_wierszeFirmy = 0; // rows of the company in the table
    // The numbers' bytes, never changed once kept, so that the sets can view them.
    std::vector<QByteArray> m_kawalki;
    std::unique_ptr<Set> m_znane;
    std::unique_ptr<Set> m_nowe;
};

} // namespace kovrel
