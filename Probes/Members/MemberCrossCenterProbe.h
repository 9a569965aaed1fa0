// The members of a user group stay centred across the bar inside their group's view while the
// bar is under pressure, its icons shrunk below the item size (MEMBER-CROSS-CENTER-1): a fixture
// bar of 220 plain windows and a group of two more, the pressure confirmed before the group is
// made. One verdict line.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view memberCrossCenterVariable = "VORLANE_PROBE_MEMBER_CROSS_CENTER";

namespace MemberCrossCenterChecks {

inline constexpr double tolerance = 0.5;

struct CrossReading {
    bool pressureIsReal = false;
    double containerCrossMid = 0;
    std::vector<double> memberCrossMids;
};
// Each member's offset from the container's middle.
std::vector<double> offsetsOf(const CrossReading& reading);
// Every offset within half a point.
bool centered(const std::vector<double>& offsets);
// Whether any item's icon side (the item size where it has none) is below the item size.
bool pressureIsReal(const std::vector<std::optional<double>>& iconSides, double itemSize);
std::string crossDetail(const CrossReading& reading);

} // namespace MemberCrossCenterChecks

// The probe's entry; the run ends the process.
void runMemberCrossCenterProbe(const ProbeRun& run);

} // namespace vorlane::probes
