// A member view's group is found the way the bar's input router finds it, through its superview:
// a member standing in a group container resolves to that container, and a loose view to none.
// Three item views are made without a bar: a container sized by its declared footprint, a member
// inside it and a view on its own. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view memberClickVariable = "VORLANE_PROBE_MEMBER_CLICK";

namespace MemberClickChecks {

inline constexpr std::string_view tag = "MEMBER-CLICK-1";
inline constexpr std::string_view containerIdentity = "probe.group.container";
inline constexpr std::string_view memberIdentity = "probe.group.member";
inline constexpr std::string_view topLevelIdentity = "probe.top.level";

struct GroupReading {
    std::optional<std::string> memberGroup;
    std::optional<std::string> topLevelGroup;
};
// The member's group is the container, and the loose view has none.
bool clickPassed(const GroupReading& reading);
// "memberGroup=<id|nil> expected=<container> topLevelGroup=<id|nil> memberResolves=<b>
// topLevelIsNil=<b>".
std::string clickDetail(const GroupReading& reading);

// The three views made and each one's group found by the router's rule.
GroupReading readFixtureGroups();

} // namespace MemberClickChecks

// The probe's entry; the run ends the process.
void runMemberClickProbe(const ProbeRun& run);

} // namespace vorlane::probes
