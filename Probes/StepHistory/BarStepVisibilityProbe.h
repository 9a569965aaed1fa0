// The bar step entry visibility probe: on a bar of its own with no items, the settings that
// decide where the step back and step forward entries appear are written the way the settings
// window writes them, and the entries the input router puts into fresh menus of the bar and of
// an item are read after each write. By default neither entry shows anywhere; each toggle adds
// exactly its own entry; both toggles give both entries on the bar's menu and no more; turning
// both off empties it again; the reach alone adds nothing; the reach "bothMenus" with both
// toggles on puts both entries on both menus.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view barStepVisibilityVariable = "VORLANE_PROBE_BAR_STEP_VISIBILITY";

// The step entries' titles read from fresh menus of both surfaces.
struct StepEntrySurfaces {
    std::vector<std::string> bar;
    std::vector<std::string> item;
};

// One of the seven criteria in report order (1 to 7) judged over what the menus hold then;
// `backOnly` is the bar menu as the back toggle alone left it (criterion 3 compares with it).
struct StepEntryJudgement {
    std::string_view criterion;
    bool passed = false;
    std::string detail;
};
StepEntryJudgement judgeStepEntries(int order, const StepEntrySurfaces& read,
                                    const std::vector<std::string>& backOnly);

// What the user's own stored step-entry settings leave unmeasurable, before the probe writes any:
// the reason each criterion (1 to 7) cannot be judged, none where it can. Criterion 1 needs no
// stored value of the three keys; criteria 2 to 5 read the bar's menu under the shipped reach, so
// a stored reach that moves the entries elsewhere leaves them unmeasured too.
std::vector<std::optional<std::string>>
unmeasurableStepEntryCriteria(const std::optional<std::string>& storedBack,
                              const std::optional<std::string>& storedForward,
                              const std::optional<std::string>& storedReach);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runBarStepVisibilityProbe(const ProbeRun& run);

} // namespace vorlane::probes
