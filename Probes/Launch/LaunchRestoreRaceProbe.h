// The launch restore race probe: a stored configuration that still needs the placement schema
// migration (its layout settings without the schema version) is the only configuration of an
// empty private store; a fixture bar started over it must keep five chrome values as stored, both
// when its start returns and after the save the start schedules.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view launchRestoreRaceVariable = "VORLANE_PROBE_LAUNCH_RESTORE_RACE";
inline constexpr std::string_view launchRestoreRaceTag = "LAUNCH-RESTORE-RACE";

// The five compared values: cornerRoundness, itemSize, edgeInset, crossPad and gapModifier.
struct ChromeGeometry {
    double cornerRoundness = 0;
    double itemSize = 0;
    double edgeInset = 0;
    double crossPad = 0;
    double gapModifier = 0;

    static ChromeGeometry of(const ChromeConfig& chrome);
    bool operator==(const ChromeGeometry&) const = default;
};

// A number in the shortest decimal form that reads back to the same value, with ".0" on a whole
// number ("48.0", "0.35").
std::string shortestDecimal(double value);
// "cornerRoundness=<v> itemSize=<v> edgeInset=<v> crossPad=<v> gapModifier=<v>".
std::string geometryText(const ChromeGeometry& geometry);

// The verdict's detail: survived only when both readings equal what was written.
std::string restoreRaceDetail(const ChromeGeometry& expected,
                              const std::optional<ChromeGeometry>& atStart,
                              const std::optional<ChromeGeometry>& afterSave);

void runLaunchRestoreRaceProbe(const ProbeRun& run);

} // namespace vorlane::probes
