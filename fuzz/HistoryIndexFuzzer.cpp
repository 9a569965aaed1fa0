// Feeds arbitrary bytes to the reader of the history's index file. It may only refuse; an index
// it reads must write and read back the same (the store rewrites it at every retained version),
// and whatever the entries say, hiding newer formats and pruning keep to their rules.
#include "Hosting/History/HistoryIndex.h"
#include "Hosting/History/HistoryStore.h"
#include "fuzz/FuzzFinding.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

namespace {

using namespace vorlane;

using vorlane::fuzz::finding;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto index = HistoryStore::decodeIndex(std::span(data, size));
    if (!index) {
        return 0;
    }
    fuzz::expectWritesBackAsItself("an index", *index, HistoryStore::decodeIndex);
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
