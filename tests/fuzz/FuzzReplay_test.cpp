// Every input kept under fuzz/corpus/<entry>/ (the seeds and each input that once broke a routine) goes through
// the fuzz programs' entry again; an entry aborts on a broken promise, so a regression fails this run.
#include "FuzzEntries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <ostream>
#include <string>

namespace kovrel::fuzz {

// The entry by its name in the test's listing (and so in CTest's names), not by its bytes and addresses.
void PrintTo(const FuzzEntry& e, std::ostream* os)
{
    *os << e.name;
}

} // namespace kovrel::fuzz

namespace {

class FuzzReplay : public testing::TestWithParam<kovrel::fuzz::FuzzEntry>
{
};

TEST_P(FuzzReplay, KeptInputsPass)
{
    const auto& e = GetParam();
    const QDir folder(QStringLiteral(KOVREL_FUZZ_CORPUS "/") +
                      QString::fromUtf8(e.name.data(), qsizetype(e.name.size())));
    const QStringList pliki = folder.entryList(QDir::Files, QDir::Name);
    ASSERT_FALSE(pliki.isEmpty()) << "no kept inputs in " << folder.path().toStdString();
    for (const QString& nazwa : pliki) {
        QFile f(folder.filePath(nazwa));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << nazwa.toStdString();
        const QByteArray b = f.readAll();
        SCOPED_TRACE(nazwa.toStdString());
        e.run(reinterpret_cast<const std::uint8_t*>(b.constData()), std::size_t(b.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Entries, FuzzReplay,
                         testing::ValuesIn(kovrel::fuzz::entries().begin(), kovrel::fuzz::entries().end()),
                         [](const testing::TestParamInfo<kovrel::fuzz::FuzzEntry>& wpis) {
                             return std::string(wpis.param.name);
                         });

} // namespace
