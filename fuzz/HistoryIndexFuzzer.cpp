// Feeds arbitrary bytes to the reader of the history's index file. It may only refuse; an index
// it reads must write and read back the same (the store rewrites it at every retained version),
// and whatever the entries say, hiding newer formats and pruning keep to their rules.
#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/HistoryStore.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

namespace {

using namespace vorlane;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "history index finding: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto index = HistoryStore::decodeIndex(std::span(data, size));
    if (!index) {
        return 0;
    }
    std::string written;
    try {
        written = platform::dumpCompact(toJson(*index));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        finding("an index that was read cannot be written");
    }
    const auto again = HistoryStore::decodeIndex(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (!again) {
        finding("an index written back is refused");
    }
    if (!(*again == *index)) {
        finding("an index reads back differently once written");
    }
    const auto shown = index->excludingFutureFormatVersions(HistoryStore::currentFormatVersion);
    if (shown.entries.size() > index->entries.size() ||
        std::any_of(shown.entries.begin(), shown.entries.end(), [](const HistoryEntry& entry) {
            return entry.formatVersion > HistoryStore::currentFormatVersion;
        })) {
        finding("a version of a newer format is shown");
    }
    auto pruned = *index;
    const auto removed = pruned.prune(1);
    if (pruned.entries.size() + removed.size() != index->entries.size()) {
        finding("pruning lost or made entries");
    }
    const auto automatic =
        std::count_if(pruned.entries.begin(), pruned.entries.end(), [](const HistoryEntry& entry) {
            return entry.kind != HistoryEntryKind::imported;
        });
    if (automatic > 1) {
        finding("pruning to one kept more automatic versions");
    }
    return 0;
}
