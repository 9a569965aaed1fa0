// What every fuzz target does with a broken promise, and the promise the readers of the bar's
// own JSON files share: what was read writes and reads back as itself.
#pragma once

#include "Platform/Json/JsonWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <span>
#include <string>
#include <string_view>

// The target's name as scripts/fuzz calls it; the build defines it for each target.
#ifndef VORLANE_FUZZ_TARGET
#error "VORLANE_FUZZ_TARGET names the fuzz target"
#endif

namespace vorlane::fuzz {

// Says which promise the input broke, then aborts: libFuzzer keeps the input as a finding, and
// a corpus replay fails on it.
[[noreturn]] inline void finding(std::string_view what) {
    std::fprintf(stderr, "%s finding: %.*s\n", VORLANE_FUZZ_TARGET, static_cast<int>(what.size()),
                 what.data());
    std::abort();
}

// `value` written as compact JSON, as the bar writes its files, and read back by `readBack`
// (the text's bytes to an optional value) equals itself; otherwise a finding says which step
// failed of `what` ("a state", "an index").
template <typename Value, typename ReadBack>
void expectWritesBackAsItself(std::string_view what, const Value& value, ReadBack&& readBack) {
    std::string written;
    try {
        written = platform::dumpCompact(toJson(value));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding(std::string(what) + " cannot be written");
    }
    const auto again = readBack(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (!again) {
        finding(std::string(what) + " written back is refused");
    }
    if (!(*again == value)) {
        finding(std::string(what) + " reads back differently once written");
    }
}

} // namespace vorlane::fuzz
