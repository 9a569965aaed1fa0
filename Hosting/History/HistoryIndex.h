// The list of retained versions that "history-index.json" holds, oldest first, and the rules
// of pruning automatic versions to the user's cap.
#pragma once

#include "Hosting/History/HistoryEntry.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane {

struct HistoryIndex {
    // Oldest first: the last entry is the newest, the head.
    std::vector<HistoryEntry> entries;

    bool operator==(const HistoryIndex&) const = default;

    // The last entry, or nothing for an empty index.
    std::optional<HistoryEntry> headEntry() const;

    // The entries whose format version is at most `bound`, in their order: versions written in a
    // newer format are hidden from this build.
    HistoryIndex excludingFutureFormatVersions(std::int64_t bound) const;

    // Appends the entry and prunes; answers what pruning removed, oldest first. The new entry
    // is never removed, as a cap below 1 counts as 1.
    std::vector<HistoryEntry> append(HistoryEntry entry, std::int64_t automaticCap);

    // Removes the oldest automatic entries until at most `automaticCap` remain (a cap below 1
    // counts as 1); imported entries are neither counted nor removed. Answers the removed
    // entries, oldest first.
    std::vector<HistoryEntry> prune(std::int64_t automaticCap);
};

// {"entries": [...]}; the member is required.
nlohmann::json toJson(const HistoryIndex& value);
void fromJson(const platform::JsonReader& reader, HistoryIndex& out);

} // namespace vorlane
