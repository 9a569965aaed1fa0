// Feeds arbitrary bytes to the reader of a retained version's file (a loose configuration or a
// package). It may only refuse; what it reads holds only values JSON can carry, and once
// written as a loose file it reads back as the same envelope.
#include "Engine/Configuration/PresetEnvelopeIO.h"
#include "Hosting/History/HistoryStore.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>

namespace {

using namespace vorlane;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = HistoryStore::decodeSnapshot(std::span(data, size));
    if (!decoded) {
        return 0;
    }
    fuzz::expectWritesBackAsItself(
        "a version", decoded->envelope, [](std::span<const std::uint8_t> bytes) {
            auto again = HistoryStore::decodeSnapshot(bytes);
            return again ? std::optional(std::move(again->envelope)) : std::nullopt;
        });
    return 0;
}
