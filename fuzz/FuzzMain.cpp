// One libFuzzer program per entry: the build names the entry in KOVREL_FUZZ_ENTRY.
#include "FuzzEntries.h"

#include <cstdio>
#include <cstdlib>

namespace {

const kovrel::fuzz::FuzzEntry& wybrane()
{
    static const kovrel::fuzz::FuzzEntry* e = [] {
        const auto* found = kovrel::fuzz::entry(KOVREL_FUZZ_ENTRY);
        if (!found) {
            std::fprintf(stderr, "no fuzz entry named %s\n", KOVREL_FUZZ_ENTRY);
            std::abort();
        }
        return found;
    }();
    return *e;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    wybrane().run(data, size);
    return 0;
}
