// The member step over a plain host item view outside the bar (MEMBER-HOST-1): a first pass
// builds and places one view per member in member order, a second pass with the same members
// builds nothing and keeps the very same view objects, and a pass with fewer members removes the
// departed member's view. The members are the first two items of a fixture bar of two windows.
// One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view memberHostVariable = "VORLANE_PROBE_MEMBER_HOST";

namespace MemberHostChecks {

struct HostReading {
    bool builtAll = false;
    bool placedOrigins = false;
    bool orderMatches = false;
    bool reused = false;
    bool departedGone = false;
    std::size_t remaining = 0;
    bool passed() const {
        return builtAll && placedOrigins && orderMatches && reused && departedGone;
    }
};
// "builtAll=<b> placedOrigins=<b> orderMatches=<b> reused=<b> departedGone=<b> remaining=<n>".
std::string hostDetail(const HostReading& reading);

} // namespace MemberHostChecks

// The probe's entry; the run ends the process.
void runMemberHostProbe(const ProbeRun& run);

} // namespace vorlane::probes
