// Two checks of a fixture bar's first item view as its start left it (two windows, no group):
// a declared container footprint decides the item's size exactly and, when cleared, gives back
// the plain size (CONTAINER-SIZE-1); and an item view made as a top-level bar item carries the
// bar's active indicator band while one made as a member, at the seam inside a group, carries
// none (SEAM-1). One verdict line each.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view memberContainerVariable = "VORLANE_PROBE_MEMBER_CONTAINER";
inline constexpr std::string_view memberIndicatorVariable = "VORLANE_PROBE_MEMBER_INDICATOR";

namespace MemberContainerChecks {

// The footprint the check declares, and the closeness it asks of a size.
inline constexpr platform::Size declaredFootprint{137, 29};
inline constexpr double sizeTolerance = 0.001;

struct SizeReading {
    platform::Size baseline;
    platform::Size overridden;
    platform::Size restored;
};
struct SizeVerdict {
    bool baselineReal = false;
    bool overrideExact = false;
    bool restoredExact = false;
    bool passed() const { return baselineReal && overrideExact && restoredExact; }
};
SizeVerdict judgeSizes(const SizeReading& reading);
// "baseline=(w, h) overridden=(w, h) restored=(w, h) baselineReal=<b> overrideExact=<b>
// restoredExact=<b>".
std::string sizeDetail(const SizeReading& reading, const SizeVerdict& verdict);

} // namespace MemberContainerChecks

// The probes' entries; each run ends the process.
void runMemberContainerProbe(const ProbeRun& run);
void runMemberIndicatorProbe(const ProbeRun& run);

} // namespace vorlane::probes
