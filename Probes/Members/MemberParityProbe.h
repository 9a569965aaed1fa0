// Where group members land, one frame per launch. ORIGIN-PARITY builds no bar: the fixture strip
// laid out by the strip member layout strategy (44-point members, gap 6, unlimited room) is held
// against the hand-written golden file. LIVE-GEOM groups two windows on a fixture bar: the group
// runs along the bar's axis, stands inside the bar across it, and holds both its members inside
// its own bounds. The bar takes the seeded configuration's edge, so a side edge checks the other
// axis. One verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view memberParityVariable = "VORLANE_PROBE_MEMBER_PARITY";

namespace MemberParityChecks {

// The strip strategy's arrangement of the fixture against the golden records: "OK ORIGIN-PARITY
// <detail>" or "FAIL ORIGIN-PARITY <detail>", and whether it passed. An unreadable golden file
// fails with "could not read the golden oracle at <path>".
struct OriginVerdict {
    bool passed = false;
    std::string line;
};
OriginVerdict originParity(const std::filesystem::path& golden);

// What the live frame reads off the group view, in the bar's item container's coordinates for
// the group and its own for the members.
struct LiveGeometry {
    bool vertical = false;
    platform::Rect barBox;
    platform::Rect group;
    platform::Size groupBounds;
    platform::Size footprint;
    std::vector<std::pair<std::string, platform::Rect>> members;
};
struct LiveVerdict {
    bool alongAxis = false;
    bool insideBar = false;
    bool membersInside = false;
    bool passed = false;
};
// Within half a point: the group across the bar inside the bar box, every member inside the
// group's bounds, the group longer along the bar than across it, and exactly two members.
LiveVerdict judgeLive(const LiveGeometry& geometry);
// "bar=<size> container=<rect> declared=<size> members=<n> [<id>=(x,y,wxh) ...]
// horizontalRun=<b> insideBar=<b> membersInside=<b>" (verticalRun on a side edge).
std::string liveDetail(const LiveGeometry& geometry, const LiveVerdict& verdict);

} // namespace MemberParityChecks

// The probe's entry; the frame is the run's accepted frame. The run ends the process.
void runMemberParityProbe(const ProbeRun& run);

} // namespace vorlane::probes
