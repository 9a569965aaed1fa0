// The history index: its head, filtering, pruning and JSON form.
#include "Hosting/History/HistoryIndex.h"

#include "Engine/Common/JsonCoding.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace vorlane {

std::optional<HistoryEntry> HistoryIndex::headEntry() const {
    if (entries.empty()) {
        return std::nullopt;
    }
    return entries.back();
}

HistoryIndex HistoryIndex::excludingFutureFormatVersions(std::int64_t bound) const {
    HistoryIndex kept;
    for (const auto& entry : entries) {
        if (entry.formatVersion <= bound) {
            kept.entries.push_back(entry);
        }
    }
    return kept;
}

std::vector<HistoryEntry> HistoryIndex::append(HistoryEntry entry, std::int64_t automaticCap) {
    entries.push_back(std::move(entry));
    return prune(automaticCap);
}

std::vector<HistoryEntry> HistoryIndex::prune(std::int64_t automaticCap) {
    // A cap below 1 would remove the version just made.
    const auto cap = static_cast<std::size_t>(std::max<std::int64_t>(automaticCap, 1));
    const auto isAutomatic = [](const HistoryEntry& entry) {
        return entry.kind == HistoryEntryKind::automatic;
    };
    auto count =
        static_cast<std::size_t>(std::count_if(entries.begin(), entries.end(), isAutomatic));
    std::vector<HistoryEntry> removed;
    if (count <= cap) {
        return removed;
    }
    std::size_t excess = count - cap;
    std::vector<HistoryEntry> kept;
    kept.reserve(entries.size());
    for (auto& entry : entries) {
        if (excess > 0 && isAutomatic(entry)) {
            removed.push_back(std::move(entry));
            --excess;
        } else {
            kept.push_back(std::move(entry));
        }
    }
    entries = std::move(kept);
    return removed;
}

nlohmann::json toJson(const HistoryIndex& value) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : value.entries) {
        entries.push_back(toJson(entry));
    }
    return nlohmann::json{{"entries", std::move(entries)}};
}

void fromJson(const platform::JsonReader& reader, HistoryIndex& out) {
    HistoryIndex index;
    for (const auto& entry : reader.array("entries")) {
        index.entries.push_back(decodeJson<HistoryEntry>(entry));
    }
    out = std::move(index);
}

} // namespace vorlane
