// What the bar does with a stored file it cannot read, checked on bars over one scratch store:
// a damaged configuration, bar-state file and retained snapshot each leave the bar drawing and
// saving, are renamed aside with their bytes intact and are reported once, with a status-menu
// row that reveals the renamed copy; the run's reports stay while a fresh launch over a healthy
// file reports nothing.
#pragma once

#include "Hosting/Stores/StoreDamage.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
struct HistoryEntry;
struct ItemIdentity;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view damagedStoreVariable = "VORLANE_PROBE_DAMAGED_STORE";

// The first name in the file's folder, in listing order, that begins with its stem and
// " (unreadable)": where the rename aside put it. None when no name does (an unreadable folder
// lists nothing).
std::optional<std::filesystem::path> findRenamedAside(const std::filesystem::path& file);

bool reportsIncludeStateStore(const std::vector<StoreDamage>& reports);

// What a user reads of one report: subject, consequence, refusal and remedy, spaced.
std::string damageReportText(const StoreDamage& damage);

// A report of the retained versions whose file is `renamed` (none only matches none).
bool isRenamedSnapshotReport(const StoreDamage& damage,
                             const std::optional<std::filesystem::path>& renamed);

bool entryFilenameDiffers(const HistoryEntry& first, const HistoryEntry& second);

// The first half of the bytes, rounded down.
std::vector<std::uint8_t> firstHalf(const std::vector<std::uint8_t>& bytes);

// The user groups, placement pins and look edits a bar holds.
struct GestureCounts {
    std::size_t groups = 0;
    std::size_t pins = 0;
    std::size_t looks = 0;
};
// Each of the three grew.
bool gestureLanded(const GestureCounts& before, const GestureCounts& after);
// "a group, a pin, and a look edit all landed" when they did, else "groups a→b pins c→d looks
// e→f".
std::string gestureDetail(const GestureCounts& before, const GestureCounts& after);

void runDamagedStoreProbe(const ProbeRun& run);

} // namespace vorlane::probes
