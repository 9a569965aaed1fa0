// One retained version of the configuration as the history index lists it.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/History/StoredDate.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// automatic: a version of the running configuration that the program minted itself, counted
// against the cap; imported: a version minted for a loaded file, never counted or pruned.
enum class HistoryEntryKind { automatic, imported };

// "automatic" or "imported".
const std::string& toString(HistoryEntryKind value);
// Exactly one of the two texts (letter case counts), else nothing.
std::optional<HistoryEntryKind> parseHistoryEntryKind(std::string_view text);
nlohmann::json toJson(HistoryEntryKind value);
void fromJson(const platform::JsonReader& reader, HistoryEntryKind& out);

struct HistoryEntry {
    // The version's identity: a UUID in its upper-case 36-character form.
    std::string id;
    // The snapshot file's name inside the History folder.
    std::string filename;
    StoredDate timestamp;
    HistoryEntryKind kind = HistoryEntryKind::automatic;
    // What changed against the version before (automatic versions); empty for imported ones.
    std::vector<std::string> diffSummary;
    // The build stamp of the program that wrote the version, when it had one.
    std::optional<std::string> writtenByBuild;
    // The preset format version of the snapshot's envelope.
    std::int64_t formatVersion = 0;
    // The parts of a loaded file that its load applied; empty when none were named.
    std::vector<PresetCarriedPart> appliedParts;

    bool operator==(const HistoryEntry&) const = default;
};

// {"appliedParts", "diffSummary", "filename", "formatVersion", "id", "kind", "timestamp",
// "writtenByBuild"}: "appliedParts" always written (also empty), "writtenByBuild" only when
// present; "timestamp" is seconds since 2001-01-01 UTC. Reading requires all but those two
// ("appliedParts" absent or null reads as empty), accepts the id in either letter case and keeps
// it upper-case, fails on a kind other than the two, and ignores other members (the name of the
// change an earlier build wrote among them).
nlohmann::json toJson(const HistoryEntry& value);
void fromJson(const platform::JsonReader& reader, HistoryEntry& out);

} // namespace vorlane
