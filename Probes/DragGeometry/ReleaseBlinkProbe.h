// Whether a released drag blinks, one frame per launch: the item under the pointer at mouse-up
// starts exactly one glide from the rect it was let go at, keeps the very view object that drew
// it, and is never faded in anew. RELEASE-BLINK-1 drops an ungrouped item past a neighbour and
// then lets it go off the bar after hovering a group; RELEASE-BLINK-2 drops a whole group past a
// neighbour; RELEASE-BLINK-3 drags the last member out of a two- and a three-member group and
// lets it go off the bar. Each prints one verdict line.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/BarReadings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
} // namespace vorlane

namespace vorlane::probes {

inline constexpr std::string_view releaseBlinkVariable = "VORLANE_PROBE_RELEASE_BLINK";

namespace ReleaseBlinkChecks {

inline constexpr std::string_view plainFrame = "RELEASE-BLINK-1";
inline constexpr std::string_view groupFrame = "RELEASE-BLINK-2";
inline constexpr std::string_view memberFrame = "RELEASE-BLINK-3";

// How far a glide's start may lie from the release rect, on each axis.
inline constexpr double originTolerance = 0.5;

struct ReleaseGlideRecord {
    // The from-rect of each recorded glide, in recording order.
    std::vector<platform::Rect> glides;
    platform::Rect release;
    bool instanceKept = false;
};

struct ReleaseFadeRecord {
    std::vector<platform::Rect> glides;
    platform::Rect release;
    // Appear decisions of the dragged member and of the staying first member.
    int draggedFades = 0;
    int stayingFades = 0;
    bool containerKept = false;
    bool stayingKept = false;
};

// Exactly one glide, whose origin lies within the tolerance of the release origin on both axes;
// the sizes are not compared.
bool glideStartsAtRelease(const std::vector<platform::Rect>& glides, const platform::Rect& release);

// Kept when neither map has a view for the identity, or both hold the very same object.
template <class View>
bool instanceKept(const std::map<std::string, std::shared_ptr<View>>& before,
                  const std::map<std::string, std::shared_ptr<View>>& after,
                  const std::string& identity) {
    const auto was = before.find(identity);
    const auto now = after.find(identity);
    if (was == before.end()) {
        return now == after.end();
    }
    return now != after.end() && now->second == was->second;
}

std::string glideRecordText(const ReleaseGlideRecord& record);
std::string fadeRecordText(const ReleaseFadeRecord& record);

bool plainPassed(const ReleaseGlideRecord& plain, const ReleaseGlideRecord& drafted);
std::string plainDetail(const ReleaseGlideRecord& plain, const ReleaseGlideRecord& drafted);
bool groupPassed(const ReleaseGlideRecord& record);
// One glide from the release, no fade of either member, and a kept container keeps its staying
// member (a rebuilt container's members are not judged).
bool memberRunPassed(const ReleaseFadeRecord& record);
std::string memberDetail(const ReleaseFadeRecord& twoMember, const ReleaseFadeRecord& threeMember);

} // namespace ReleaseBlinkChecks

// The first top-level view of each identity, in stored order.
std::map<std::string, inspection::ViewInstance> topLevelViewsByIdentity(const BarController& bar);
// The member views of every group container, in stored order; a later container's member view
// wins for an identity two containers hold.
std::map<std::string, inspection::ViewInstance> memberViewsByIdentity(const BarController& bar);
// The identity token of the first user group listing the member; none when none does.
std::optional<std::string> userGroupListing(const BarController& bar, const std::string& member);

// The probe's entry for one of its frames; the run ends the process.
void runReleaseBlinkProbe(const ProbeRun& run);

} // namespace vorlane::probes
