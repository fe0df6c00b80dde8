#include "TestSupport.h"
#include "data/SchemaCheck.h"
#include "data/SeenPurchases.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

db::Rows lista(const QStringList& numery)
{
    db::Rows r;
    r.setColumns({S("status"), S("KsefNumber")}, {QString(), S("TEXT")});
    for (const QString& n : numery) {
        r.append(qint64(0));
        r.append(n);
    }
    return r;
}

QStringList oznaczone(const db::Rows& r, const std::vector<bool>& znaki)
{
    QStringList w;
    for (int i = 0; i < r.rowCount(); ++i)
        if (znaki.at(static_cast<size_t>(i)))
            w << r.text(i, S("KsefNumber"));
    return w;
}

class SeenPurchasesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    db::Database baza;
    void SetUp() override
    {
        ASSERT_TRUE(baza.open(dir.filePath(S("wlasna.sdb"))));
        ASSERT_TRUE(sprawdzSchemat(baza));
    }
    QStringList poPobraniu(SeenPurchases& w, const QString& nip, const QStringList& przed, const QStringList& po)
    {
        const db::Rows p = lista(po);
        auto r = w.poPobraniu(nip, lista(przed), p);
        EXPECT_TRUE(r) << qPrintable(r.error());
        return r ? oznaczone(p, r.value()) : QStringList{S("(failed)")};
    }
};

TEST_F(SeenPurchasesTest, NoweDoNastepnegoPobraniaIPoPonownymUruchomieniu)
{
    const QString nip = S("5265877635-00001");
    {
        SeenPurchases w(baza);
        // Nothing on the list, nothing remembered: everything the first fetch brings is new.
        EXPECT_EQ(poPobraniu(w, nip, {}, {S("A"), S("B"), S("C")}), (QStringList{S("A"), S("B"), S("C")}));
        EXPECT_EQ(w.liczbaNowych(), 3);
        // The next fetch: only what was not seen before.
        EXPECT_EQ(poPobraniu(w, nip, {S("A"), S("B"), S("C")}, {S("D"), S("A"), S("B"), S("C"), S("E")}),
                  (QStringList{S("D"), S("E")}));
        // Re-reading the list without a fetch keeps the marks.
        const db::Rows po = lista({S("E"), S("D"), S("C")});
        EXPECT_EQ(oznaczone(po, w.oznacz(nip, po)), (QStringList{S("E"), S("D")}));
    }
    {
        // After a restart the marks of the last fetch are still there, until the next fetch.
        SeenPurchases w(baza);
        const db::Rows po = lista({S("A"), S("B"), S("C"), S("D"), S("E")});
        EXPECT_EQ(oznaczone(po, w.oznacz(nip, po)), (QStringList{S("D"), S("E")}));
        EXPECT_EQ(w.liczbaNowych(), 2);
        // A fetch that brings nothing new clears them; one that brings something marks only that.
        EXPECT_EQ(
            poPobraniu(w, nip, {S("A"), S("B"), S("C"), S("D"), S("E")}, {S("A"), S("B"), S("C"), S("D"), S("E")}),
            QStringList{});
        EXPECT_EQ(w.liczbaNowych(), 0);
        EXPECT_EQ(poPobraniu(w, nip, {}, {S("F"), S("A")}), QStringList{S("F")});
    }
    {
        SeenPurchases w(baza);
        // Invoices the host put into the list while Kovrel was not running are new at the next fetch: the memory,
        // not the list shown, tells what was seen.
        EXPECT_EQ(poPobraniu(w, nip, {S("A"), S("G")}, {S("A"), S("G"), S("H")}), (QStringList{S("G"), S("H")}));
    }
}

TEST_F(SeenPurchasesTest, FirmaBezPamieciIKazdaFirmaOsobno)
{
    SeenPurchases w(baza);
    // A company with no memory yet (the first fetch since this table came): what the list showed before was seen.
    EXPECT_EQ(poPobraniu(w, S("1111111111"), {S("X1"), S("X2")}, {S("X1"), S("X2"), S("X3")}), QStringList{S("X3")});
    // Each company apart.
    EXPECT_EQ(poPobraniu(w, S("2222222222"), {}, {S("X1"), S("Y1")}), (QStringList{S("X1"), S("Y1")}));
    const db::Rows r = lista({S("X1"), S("X3"), S("Y1")});
    EXPECT_EQ(oznaczone(r, w.oznacz(S("1111111111"), r)), QStringList{S("X3")});
    EXPECT_EQ(oznaczone(r, w.oznacz(S("2222222222"), r)), (QStringList{S("X1"), S("Y1")}));
    // A row per fetch and company, its numbers one a line; what the list had before is seen, not new.
    auto t = baza.query(
        S("select zw_nip, zw_pobranie, zw_nowe, zw_numery from zakupywidziane order by zw_nip, zw_pobranie, zw_nowe"));
    ASSERT_TRUE(t);
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->text(0, S("zw_nip")) + S(" ") + t->text(0, S("zw_pobranie")) + S(" ") + t->text(0, S("zw_nowe")),
              S("1111111111 1 0"));
    EXPECT_EQ(t->value(0, 3).toByteArray(), QByteArray("X1\nX2\n"));
    EXPECT_EQ(t->value(1, 3).toByteArray(), QByteArray("X3\n"));
    EXPECT_EQ(t->text(1, S("zw_nowe")), S("1"));
    EXPECT_EQ(t->value(2, 3).toByteArray(), QByteArray("X1\nY1\n"));
    // A list without KSeF numbers marks nothing.
    db::Rows bez;
    bez.setColumns({S("x")}, {S("TEXT")});
    bez.append(S("A"));
    EXPECT_EQ(w.oznacz(S("1111111111"), bez), std::vector<bool>{false});
}

TEST_F(SeenPurchasesTest, WieleSesjiIScalanieWierszy)
{
    // A fetch at every start for a long time: the company's rows are merged now and then, nothing is forgotten, and
    // the latest fetch's new ones stay new.
    QStringList wszystkie;
    for (int i = 0; i < 250; ++i) {
        SeenPurchases w(baza);
        const QStringList przed = wszystkie;
        wszystkie << S("N%1").arg(i);
        if (i % 3 == 0)
            wszystkie << S("M%1").arg(i);
        QStringList oczekiwane{S("N%1").arg(i)};
        if (i % 3 == 0)
            oczekiwane << S("M%1").arg(i);
        ASSERT_EQ(poPobraniu(w, S("9"), przed, wszystkie), oczekiwane) << i;
    }
    auto t = baza.query(S("select count(*) from zakupywidziane where zw_nip='9'"));
    ASSERT_TRUE(t);
    EXPECT_LE(t->value(0, 0).toInt(), 100);
    SeenPurchases w(baza);
    const db::Rows r = lista(wszystkie);
    EXPECT_EQ(oznaczone(r, w.oznacz(S("9"), r)), (QStringList{S("N249"), S("M249")}));
    EXPECT_EQ(poPobraniu(w, S("9"), wszystkie, wszystkie), QStringList{});
}

TEST_F(SeenPurchasesTest, ZapisNieudanyZnaczyWTejSesji)
{
    SeenPurchases w(baza);
    EXPECT_EQ(poPobraniu(w, S("1"), {}, {S("A")}), QStringList{S("A")});
    // The table gone (another program, a damaged file): the failure is answered, the marks hold for the session.
    ASSERT_TRUE(baza.exec(S("drop table zakupywidziane")));
    const db::Rows po = lista({S("A"), S("B")});
    auto r = w.poPobraniu(S("1"), lista({S("A")}), po);
    EXPECT_FALSE(r);
    EXPECT_EQ(oznaczone(po, w.oznacz(S("1"), po)), QStringList{S("B")});
    // A fresh reader finds nothing to read and marks nothing.
    SeenPurchases nowy(baza);
    EXPECT_EQ(oznaczone(po, nowy.oznacz(S("1"), po)), QStringList{});
}

} // namespace
