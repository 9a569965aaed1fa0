// A drag that has already changed the bar live and is then cancelled, as by Escape, leaves the bar
// exactly as it was: the bar order and the user-group roster come back and the drag session keeps
// no draft. A member is dragged out of a user group past the far end of the bar and the drag is
// ended without a drop.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Sources/Composition/DragDraft.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view escapeDuringDragVariable = "VORLANE_PROBE_ESCAPE_DURING_DRAG";
inline constexpr std::string_view escapeDuringDragTag = "ESC-1";

// Each stored group's token with its members' identities, in roster order.
using GroupRoster = std::vector<std::pair<std::string, std::vector<std::string>>>;
GroupRoster groupRoster(const std::vector<UserGroupRecord>& records);

// Whether the drag had changed the bar live: a draft that differs from its seed, or a draft
// without one.
bool draftedMidGesture(const std::optional<DragDraft>& draft, const std::optional<DragDraft>& seed);

struct EscapeReading {
    bool draftedMidGesture = false;
    std::vector<std::string> orderBefore;
    std::vector<std::string> orderAfter;
    GroupRoster groupsBefore;
    GroupRoster groupsAfter;
    bool noDraftAfter = false;

    bool reverted() const { return orderAfter == orderBefore && groupsAfter == groupsBefore; }
    bool passed() const { return draftedMidGesture && reverted() && noDraftAfter; }
};

// "draftedMidGesture=<b> reverted=<b> noDraftAfter=<b> orderAfter=[...]".
std::string escapeDetail(const EscapeReading& reading);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runEscapeDuringDragProbe(const ProbeRun& run);

} // namespace vorlane::probes
