// A fixed description of one group's members, laid out with the strip member layout strategy
// and held against a golden file of the frames that strategy must give: three 44-point members
// 6 points apart along a horizontal bar. The golden file is written by hand in the source tree
// and only ever read.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Strategies/Members/MemberLayout.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

namespace MemberParityFixtures {

struct Member {
    std::string token;
    // The side of the member's square icon at scale 1.
    double iconSide = 0;
    std::string appTrait;

    bool operator==(const Member&) const = default;
};

// "fixture.strip.0" and ".1" of "app.alpha", ".2" of "app.beta", each 44 points.
const std::vector<Member>& strip();

// The strip strategy's layout of the members: horizontal, cross side end, identity scale, each
// member measured square at its icon side times the scale (an index outside the members: zero).
MemberLayout stripArrangement(const std::vector<Member>& members, double availableExtent,
                              double gap);

// Where the golden file lies in the source tree, fixed when the self-checks were built.
std::filesystem::path goldenPath();

} // namespace MemberParityFixtures

// One expected frame of the golden file; the token only names it in failure text.
struct MemberOriginRecord {
    std::string token;
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    bool operator==(const MemberOriginRecord&) const = default;
};

struct MemberOriginBaseline {
    std::vector<MemberOriginRecord> strip;

    bool operator==(const MemberOriginBaseline&) const = default;
};

// The baseline the text holds: one object whose "strip" is an array of objects each with a
// string "token" and numbers "x", "y", "w", "h" (other keys ignored); none for text that is not
// such JSON, a missing key or a value of the wrong kind.
std::optional<MemberOriginBaseline> decodeMemberOriginBaseline(std::string_view text);
// The file read whole and decoded; none when it cannot be read or decoded.
std::optional<MemberOriginBaseline> readMemberOriginBaseline(const std::filesystem::path& path);

struct MemberOriginComparison {
    bool passed = false;
    std::string detail;
};
// The arrangement's frames against the golden records, positions relative to the offset of the
// first pair (so a golden file in another origin still matches): a member drifts when its
// position or size differs by more than half a point.
MemberOriginComparison compareMemberOrigins(std::string_view label,
                                            const std::vector<MemberOriginRecord>& golden,
                                            const std::vector<MemberArrangement>& arrangements);

} // namespace vorlane::probes
