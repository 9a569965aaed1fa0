// A user group made while compaction shrinks the bar's icons lays its members out at reduced
// widths in its member plan at once, and the member views it draws add up, along the bar, to no
// more than the footprint the container reports. Same crowded fixture as the cross-axis fit
// probe; one verdict line tagged GROUP-CREATE-PRESSURE-1.
#pragma once

#include "Probes/Kit/ProbeRun.h"
#include "Probes/Layout/GroupContainerCrossFitProbe.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

namespace GroupCreatePressure {

inline constexpr std::string_view tag = "GROUP-CREATE-PRESSURE-1";
inline constexpr double footprintSlack = 1.0;

struct Reading {
    double itemSize = 0.0;
    bool pressureIsReal = false;
    // The widths of the member plan's arrangements, in order; empty without a plan.
    std::vector<double> planScales;
    double containerMain = 0.0;
    double summedMemberMains = 0.0;
    // From the first member view's start to the last one's end along the bar: the length the
    // members draw over. Under pressure the member gap follows the bar's into overlap, so the
    // views' extents add up to more than the stretch they cover.
    double memberSpan = 0.0;
    int memberViews = 0;
};

// One member view along the bar, in its container's coordinates.
struct MemberExtent {
    double start = 0.0;
    double length = 0.0;
};

// The sum of the lengths, and the span from the smallest start to the largest end (0.0 for
// none).
double summedLengths(const std::vector<MemberExtent>& members);
double coveredSpan(const std::vector<MemberExtent>& members);

bool membersTrackPressure(const Reading& reading);
bool footprintAgrees(const Reading& reading);
// Every reading holds, and at least one member view was measured.
bool passed(const Reading& reading);
// "[a, b]" of the values; "[]" for none.
std::string listText(const std::vector<double>& values);
std::string detail(const Reading& reading);

// The readings of a staged group that has its record and its view.
Reading read(const GroupPressure::StagedGroup& staged);

} // namespace GroupCreatePressure

// The probe's entry; the run ends the process.
void runGroupCreatePressureProbe(const ProbeRun& run);

} // namespace vorlane::probes
