#pragma once

#include "Sqlite.h"
#include "app/Result.h"

#include <QByteArray>
#include <QString>

#include <string_view>
#include <unordered_set>
#include <vector>

namespace kovrel {

// What the user has seen of each company's purchase invoices, kept in the own table "zakupywidziane": every KSeF
// number the list has shown after a fetch, and those the last fetch brought that were not seen before ("new" until
// the next fetch). One row per NIP key holds both as blobs of numbers, each followed by a line feed: a company's
// first fetch of 100,000 invoices then costs one write instead of 100,000 rows (half a second).
//
// The numbers seen are read when a company's first fetch needs them; the new ones (what the list marks) as soon as
// the list is shown.
class SeenPurchases
{
public:
    explicit SeenPurchases(db::Database& wlasna);
    SeenPurchases(const SeenPurchases&) = delete;
    SeenPurchases& operator=(const SeenPurchases&) = delete;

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
    int liczbaNowych() const { return static_cast<int>(m_nowe.size()); }

    static constexpr const char* kTabela = "zakupywidziane";

private:
    using Set = std::unordered_set<std::string_view>;

    void wybierz(const QString& nipKlucz);
    [[nodiscard]] Status wczytajNowe();
    [[nodiscard]] Status wczytajZnane();
    static void dodajBlob(const QByteArray& blob, Set& zbior);

    db::Database& m_wlasna;
    QString m_nip;
    bool m_noweWczytane = false;
    bool m_znaneWczytane = false;
    bool m_jestWpis = false;
    // The numbers' bytes, never changed once made, so that the sets can view them.
    std::vector<QByteArray> m_kawalki;
    QByteArray m_noweBlob;
    Set m_znane;
    Set m_nowe;
};

} // namespace kovrel
