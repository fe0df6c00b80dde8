#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// The routines that read outside input, each behind one entry that takes arbitrary bytes. The libFuzzer targets
// call them, and the ordinary test run replays the kept inputs (fuzz/corpus/<name>/) through the same entries.
// An entry aborts when a routine breaks one of its own promises, so a wrong result counts as a crash too.
namespace kovrel::fuzz {

struct FuzzEntry
{
    std::string_view name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

std::span<const FuzzEntry> entries();
const FuzzEntry* entry(std::string_view name);

} // namespace kovrel::fuzz
