// A user group whose members are groups themselves draws every one of its members and reserves
// room for them on the bar (NESTED-GROUP-MEMBER-1): three applications of two windows each are
// stacked one stack per application by the application-stack grouping, the three stacks are
// joined into one user group, and its view must hold three member views inside a footprint of
// some width. One verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view nestedGroupMemberVariable = "VORLANE_PROBE_NESTED_GROUP_MEMBER";

namespace NestedGroupMemberChecks {

inline constexpr std::size_t expectedMembers = 3;

struct NestedReading {
    platform::Size footprint;
    std::size_t drawnMembers = 0;
    bool reservesWidth() const { return footprint.width > 0; }
    bool drawsEveryMember() const { return drawnMembers == expectedMembers; }
};
// "footprint=(w, h) drawnMembers=<n> memberCount=3 reservesWidth=<b> drawsEveryMember=<b>".
std::string nestedDetail(const NestedReading& reading);

} // namespace NestedGroupMemberChecks

// The probe's entry; the run ends the process.
void runNestedGroupMemberProbe(const ProbeRun& run);

} // namespace vorlane::probes
