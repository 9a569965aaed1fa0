// Feeds arbitrary bytes to the reader of a retained version's file (a loose configuration or a
// package). It may only refuse; what it reads holds only values JSON can carry, and once
// written as a loose file it reads back as the same envelope.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace vorlane;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "history version finding: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = HistoryStore::decodeSnapshot(std::span(data, size));
    if (!decoded) {
        return 0;
    }
    std::string written;
    try {
        written = platform::dumpCompact(toJson(decoded->envelope));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("a version that was read cannot be written");
    }
    const auto again = HistoryStore::decodeSnapshot(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (!again) {
        finding("a version written back is refused");
    }
    if (!(again->envelope == decoded->envelope)) {
        finding("a version reads back differently once written");
    }
    return 0;
}
