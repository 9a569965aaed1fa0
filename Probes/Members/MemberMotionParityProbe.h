// Group members move like plain items when the order changes (MEMBER-MOTION-PARITY): the member
// motion resolution and the plain frame motion policy are fed the same frames in four scenarios
// (a reorder, a joining member, reduced motion, a settle from a release origin) and must decide
// the same motions. No bar is built. The moved member's glide is drawn as three evidence
// pictures. One verdict line.
#pragma once

#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view memberMotionParityVariable = "VORLANE_PROBE_MEMBER_MOTION_PARITY";
inline constexpr std::string_view memberMotionParityFolderVariable =
    "VORLANE_PROBE_MEMBER_MOTION_PARITY_PNG_DIR";

namespace MemberMotionParityChecks {

inline constexpr std::string_view tag = "MEMBER-MOTION-PARITY";

using Decisions = std::unordered_map<ItemIdentity, FrameMotionPolicy::Motion>;

// "move(x,y,w,h)", "snap", "appear", or "nil" for none.
std::string motionText(const std::optional<FrameMotionPolicy::Motion>& motion);
// "(%.1f,%.1f,%.1f,%.1f)".
std::string rectText(const platform::Rect& rect);
// The decision for the identity; none when the table has none.
std::optional<FrameMotionPolicy::Motion> decisionFor(const Decisions& decisions,
                                                     const ItemIdentity& identity);

// The scenarios run over both paths: the verdict, the five lines joined with "; ", and where the
// moved member glided from and to; `early` holds the whole detail when the moved member did not
// glide on the member path, which ends the check at once.
struct ParityOutcome {
    bool passed = false;
    std::string lines;
    std::optional<std::string> early;
    platform::Rect movedFrom;
    platform::Rect movedTo;
};
ParityOutcome runScenarios();

// The glide's progress at the time fraction t, by 40 bisection steps on the timing curve's x.
double glideProgress(double t);

} // namespace MemberMotionParityChecks

// The probe's entry; the run ends the process.
void runMemberMotionParityProbe(const ProbeRun& run);

} // namespace vorlane::probes
