// Reconciling the stored compaction order with the registered strategies, and its JSON form.
#include "Engine/Layout/CompactionPipeline.h"

#include "Engine/Common/JsonCoding.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vorlane {

CompactionPipeline CompactionPipeline::reconciled(const CompactionPipeline& stored,
                                                  const std::vector<std::string>& registered,
                                                  const CompactionPipeline& defaultOrder) {
    const std::unordered_set<std::string> isRegistered(registered.begin(), registered.end());
    // Each identifier's first place in the default order.
    std::unordered_map<std::string, std::size_t> defaultPlace;
    for (std::size_t i = 0; i < defaultOrder.entries.size(); ++i) {
        // try_emplace leaves an existing key alone, so a repeated identifier keeps its first
        // place.
        defaultPlace.try_emplace(defaultOrder.entries[i].strategyID, i);
    }

    std::vector<CompactionPipelineEntry> kept;
    std::unordered_set<std::string> seen;
    for (const auto& entry : stored.entries) {
        if (isRegistered.contains(entry.strategyID)) {
            kept.push_back(entry);
            seen.insert(entry.strategyID);
        }
    }

    for (const auto& entry : defaultOrder.entries) {
        if (!isRegistered.contains(entry.strategyID) || seen.contains(entry.strategyID)) {
            continue;
        }
        const std::size_t place = defaultPlace.at(entry.strategyID);
        // Entries the default order doesn't know are passed over in this search. With the default
        // order A, B, C and the stored order C, X, A, the missing B goes before C, giving B, C, X,
        // A.
        const auto before = std::ranges::find_if(kept, [&](const CompactionPipelineEntry& k) {
            const auto found = defaultPlace.find(k.strategyID);
            return found != defaultPlace.end() && found->second > place;
        });
        // When no kept entry comes later by default, `before` is the end and the entry is
        // appended. Marking it as seen afterwards skips a repeat of it in the default order.
        kept.insert(before, entry);
        seen.insert(entry.strategyID);
    }

    for (const auto& id : registered) {
        // The insertion succeeds only for an identifier not met before, so this one test leaves
        // out the strategies already placed and repeats within `registered`.
        if (seen.insert(id).second) {
            kept.push_back({id, true});
        }
    }
    return {std::move(kept)};
}

void fromJson(const platform::JsonReader& reader, CompactionPipelineEntry& out) {
    // Read into a local first, so `out` keeps its old value if a member fails to read.
    CompactionPipelineEntry entry;
    entry.strategyID = reader.string("strategyID");
    entry.enabled = reader.boolean("enabled");
    out = std::move(entry);
}

void fromJson(const platform::JsonReader& reader, CompactionPipeline& out) {
    out = CompactionPipeline{decodeArray<CompactionPipelineEntry>(reader.member("entries"))};
}

} // namespace vorlane
