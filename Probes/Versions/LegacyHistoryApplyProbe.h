// A retained version written in an older preset format, applied from the history of the running
// bar over a scratch configuration and a scratch History folder: the version lists with its
// format, its preview reads the old name of the reveal delay into the current one and reports
// the one value it could not carry (the bar's roundness) under the shipped control's label, the
// history keeps the very bytes written, importing those bytes gives the configuration the preview
// showed, and reverting clears the report. The configuration file and History folder the stores
// used when the check began stay as they were.
#pragma once

#include "Engine/Configuration/PresetWarning.h"
#include "Probes/Kit/FolderFingerprint.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Versions/HistoryLiveStores.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view legacyHistoryApplyVariable = "VORLANE_PROBE_HISTORY_LEGACY_APPLY";
inline constexpr std::string_view legacyHistoryApplyVerdictPrefix = "HISTORY LEGACY APPLY PROBE: ";
// The values the old-format version carries.
inline constexpr double legacyRevealDwell = 1.75;
inline constexpr std::int64_t legacyCornerRadius = 18;
inline constexpr std::int64_t legacyFormatVersion = 6;

// The live configuration's exported bytes made into the old format: format version 6, the reveal
// delay under its old name ("fullscreenRevealDwell" 1.75 in place of "revealDebounce") and the
// bar's roundness as the old corner radius (18 in place of "cornerRoundness"). None when the
// bytes are no JSON object with a "config" object holding a "chrome" object.
std::optional<std::vector<std::uint8_t>>
legacyHistoryFixtureBytes(std::span<const std::uint8_t> exported);

// The warnings as a detail lists them: "[droppedChromeValue(cornerRoundness)]".
std::string legacyHistoryWarningsText(const std::vector<PresetWarning>& warnings);

// The preview reported exactly the one value the old format cannot carry: the bar's roundness.
bool legacyHistoryReportsTheDroppedRoundness(const std::vector<PresetWarning>& warnings);

// Some title holds the label.
bool legacyHistoryNoticeNamesLabel(const std::vector<std::string>& titles, std::string_view label);

// The two ways to the old version agree: the import of the kept bytes was applied, the revert
// before it had left what the preview showed (so the agreement is not the preview still
// standing), and the configuration it gave is the previewed one.
struct LegacyReachesReading {
    bool imported = false;
    bool revertLeftThePreview = false;
    bool sameConfiguration = false;
};
bool legacyHistoryReachesAgree(const LegacyReachesReading& reading);

// The stores as the check found them when it began.
using LegacyHistoryRealStores = PriorHistoryStores;
using LegacyHistoryStoreCheck = HistoryStoreCheck;
// The configuration unchanged (unreadable both times, or the same bytes), then the History
// folder unchanged file by file.
std::vector<LegacyHistoryStoreCheck> legacyHistoryStoreChecks(const LegacyHistoryRealStores& before,
                                                              const LegacyHistoryRealStores& now);

// Runs the check beside the running bar and ends the process with its verdict.
void runLegacyHistoryApplyProbe(const ProbeRun& run);

} // namespace vorlane::probes
