// Two preset applies dispatched back to back, in one turn of the main thread, that differ only in
// item size and auto-hide: the later one must win on the live bar and in the stored
// configuration. The verdict line's detail shows the convergence only; the discard of the
// earlier apply is measured on its own line, from the preset coordinator's count of apply tasks
// that finished and that stopped as stale.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view presetApplyGenerationVariable =
    "VORLANE_PROBE_PRESET_APPLY_GENERATION";
inline constexpr std::string_view presetApplyGenerationTag = "PRESET-APPLY-GENERATION-RACE";

// The two chrome values the applies differ in.
struct RaceChrome {
    double itemSize = 0;
    bool autoHide = false;
    bool operator==(const RaceChrome&) const = default;
};
inline constexpr RaceChrome raceLoser{30.0, false};
inline constexpr RaceChrome raceWinner{60.0, true};

// Exactly the winner's values (no tolerance: 59.9999 is not 60).
bool holdsWinner(const RaceChrome& chrome);
// Whether the stored file's half of the run can show anything: not when the file held the
// winner's values before either apply was dispatched.
bool persistenceMeasurable(const std::optional<RaceChrome>& storedBeforeDispatch);
// The run passes: the winner live, and on disk unless that half cannot be measured.
bool raceConverged(const RaceChrome& live, const std::optional<RaceChrome>& stored,
                   bool persistenceMeasured);
// "liveItemSize=60.0 liveAutoHide=true persistedItemSize=60.0 persistedAutoHide=true" (nil for
// a stored file that could not be read), then the fixed note.
std::string raceDetail(const RaceChrome& live, const std::optional<RaceChrome>& stored);

// The follow-up counts before and after the dispatch: the loser was discarded when exactly one
// task applied and exactly one stopped as stale.
struct FollowUpCounts {
    std::int64_t applied = 0;
    std::int64_t skippedAsStale = 0;
};
struct DiscardReading {
    bool discarded = false;
    // "applied=<n> skippedAsStale=<m>", the changes over the run.
    std::string detail;
};
DiscardReading loserDiscarded(const FollowUpCounts& before, const FollowUpCounts& after);

void runPresetApplyGenerationProbe(const ProbeRun& run);

} // namespace vorlane::probes
