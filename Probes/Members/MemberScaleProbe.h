// A bar item view shown smaller than its natural size, as a member inside a group is, keeps its
// content laid out at natural size and gets smaller through its bounds alone (SCALE-1). One view
// made without a bar lays out an icon and a label, is shrunk to 0.8 of that size with its bounds
// kept natural, and must keep its content's size and still take a click at its centre. One
// verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view memberScaleVariable = "VORLANE_PROBE_MEMBER_SCALE";

namespace MemberScaleChecks {

inline constexpr std::string_view tag = "SCALE-1";
inline constexpr double shrink = 0.8;
inline constexpr double tolerance = 0.5;

struct ScaleReading {
    platform::Size natural;
    double naturalIcon = 0;
    platform::Size bounds;
    platform::Size frame;
    platform::Size contentAfter;
    double iconSide = 0;
    bool hitInside = false;
};
struct ScaleVerdict {
    bool boundsNatural = false;
    bool frameScaled = false;
    bool contentNatural = false;
    bool passed(bool hitInside) const {
        return boundsNatural && frameScaled && contentNatural && hitInside;
    }
};
// Whether the natural content resolved: wider than the slot, some height, an icon.
bool naturalResolved(const platform::Size& natural, double naturalIcon);
ScaleVerdict judgeScale(const ScaleReading& reading);
std::string scaleDetail(const ScaleReading& reading, const ScaleVerdict& verdict);
// "natural content did not resolve: (w, h) icon=<n>".
std::string unresolvedDetail(const platform::Size& natural, double naturalIcon);

} // namespace MemberScaleChecks

// The probe's entry; the run ends the process.
void runMemberScaleProbe(const ProbeRun& run);

} // namespace vorlane::probes
