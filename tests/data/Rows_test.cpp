#include "data/Sqlite.h"

#include "TestSupport.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace kovrel;
using kovrel::test::S;

namespace {

// Every kind of value comes back as the engine gave it, whatever the rows do with their storage (texts repeated
// row after row kept once, cells changed afterwards, rows copied, joined and put in another order).
class RowsTest : public ::testing::Test
{
protected:
    QTemporaryDir katalog;
    db::Database baza;

    void SetUp() override
    {
        ASSERT_TRUE(katalog.isValid());
        ASSERT_TRUE(baza.open(katalog.filePath(S("r.db"))));
        ASSERT_TRUE(baza.exec(S("create table t (n integer, a, b)")));
    }

    db::Rows czytaj()
    {
        auto r = baza.query(S("select * from t order by n"));
        EXPECT_TRUE(r) << r.error().toStdString();
        return r ? std::move(r).value() : db::Rows();
    }

    void wstaw(int n, const QVariant& a, const QVariant& b)
    {
        ASSERT_TRUE(baza.exec(S("insert into t values (:n, :a, :b)"), {{S(":n"), n}, {S(":a"), a}, {S(":b"), b}}));
    }
};

// Same type and value (a NULL is an invalid QVariant, an empty text a non-null empty QString).
void zgodne(const QVariant& x, const QVariant& y, const char* gdzie)
{
    EXPECT_EQ(x.typeId(), y.typeId()) << gdzie;
    EXPECT_EQ(x.isValid(), y.isValid()) << gdzie;
    EXPECT_EQ(x, y) << gdzie;
    if (x.typeId() == QMetaType::QString) {
        EXPECT_EQ(x.toString().isNull(), y.toString().isNull()) << gdzie;
    }
}

TEST_F(RowsTest, WartosciJakZSilnika)
{
    const QVariant wartosci[] = {QVariant(),
                                 S(""),
                                 S("Zażółć gęślą jaźń 😀"),
                                 S("Zażółć gęślą jaźń 😀"),
                                 S("Zażółć gęślą jaźń 😀"),
                                 qint64(-9223372036854775807LL - 1),
                                 qint64(42),
                                 -0.5,
                                 1e300,
                                 QByteArray("\x00\x01\xff", 3),
                                 QByteArray(""),
                                 S("a\nb\tc"),
                                 S("")};
    const int n = static_cast<int>(std::size(wartosci));
    for (int i = 0; i < n; ++i)
        wstaw(i, wartosci[i], i % 3 ? QVariant(S("stały tekst")) : QVariant(S("inny %1").arg(i)));
    const db::Rows r = czytaj();
    ASSERT_EQ(r.rowCount(), n);
    ASSERT_EQ(r.columns(), (QStringList{S("n"), S("a"), S("b")}));
    for (int i = 0; i < n; ++i) {
        QVariant oczekiwana = wartosci[i];
        if (oczekiwana.typeId() == QMetaType::QByteArray && oczekiwana.toByteArray().isEmpty())
            oczekiwana = QVariant(QByteArray()); // the engine gives no bytes for an empty blob
        zgodne(r.value(i, 1), oczekiwana, "value");
        EXPECT_EQ(r.text(i, S("B")), i % 3 ? S("stały tekst") : S("inny %1").arg(i));
    }
    EXPECT_TRUE(r.value(0, 1).isNull());
    EXPECT_FALSE(r.value(1, 1).toString().isNull());
    EXPECT_EQ(r.bytes(r.cell(2, 1)), QByteArrayView(S("Zażółć gęślą jaźń 😀").toUtf8()));
    EXPECT_TRUE(r.bytes(r.cell(5, 1)).isEmpty());
    EXPECT_EQ(r.value(0, S("brak")), QVariant());
}

TEST_F(RowsTest, ZmianyKopieLaczenieIKolejnosc)
{
    for (int i = 0; i < 6; ++i)
        wstaw(i, S("ten sam"), i);
    const db::Rows r = czytaj();

    // Changing a cell of a text kept once for several rows changes that cell only; a copy is independent.
    db::Rows kopia = r;
    kopia.setValue(2, 1, S("zmieniony"));
    kopia.setValue(3, 1, QVariant());
    kopia.setValue(4, 2, 2.5);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.text(i, S("a")), S("ten sam"));
        EXPECT_EQ(kopia.value(i, 1),
                  i == 2 ? QVariant(S("zmieniony")) : (i == 3 ? QVariant() : QVariant(S("ten sam"))));
    }
    EXPECT_EQ(kopia.value(4, 2), QVariant(2.5));
    EXPECT_EQ(r.value(4, 2), QVariant(qint64(4)));

    // Joined rows keep their texts; an order shows the stored rows in it.
    db::Rows razem = kopia;
    razem.append(r);
    ASSERT_EQ(razem.rowCount(), 12);
    EXPECT_EQ(razem.text(2, S("a")), S("zmieniony"));
    EXPECT_EQ(razem.text(8, S("a")), S("ten sam"));
    EXPECT_EQ(razem.value(10, 2), QVariant(qint64(4)));
    std::vector<int> odwrotnie;
    for (int i = 11; i >= 0; --i)
        odwrotnie.push_back(i);
    razem.setOrder(odwrotnie);
    ASSERT_EQ(razem.rowCount(), 12);
    EXPECT_EQ(razem.text(9, S("a")), S("zmieniony"));
    EXPECT_EQ(razem.value(1, 2), QVariant(qint64(4)));
    razem.setValue(0, 0, 99); // the last stored row
    EXPECT_EQ(razem.value(0, 0), QVariant(qint64(99)));
    EXPECT_EQ(razem.value(11, 0), QVariant(qint64(0)));
}

} // namespace
