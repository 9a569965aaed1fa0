// Driving and reading a fixture bar: a drag of one of its items simulated through its drop
// target, the frames and member views the render pass left, the far end of its items, and the
// group-membership dwell written through its settings store. Main thread only.
#pragma once

#include "Platform/Desktop/DisplayPower.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Probes/Kit/ProbeItemView.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/BarReadings.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BoxItemView;
} // namespace vorlane

namespace vorlane::platform {
class Executor;
} // namespace vorlane::platform

namespace vorlane::probes {

// Whether the view is a group container: it has a granted container box, a fold-host footprint
// or a declared container footprint.
bool isGroupContainerView(const BoxItemView& view);

// The frame of the bar item view showing the identity; else that of a member view with it (in
// its container's coordinates) in the first group container holding one; none when no view shows
// it.
std::optional<platform::Rect> draggedItemFrame(const BarController& controller,
                                               const std::string& identity);
// The same reading under its other name.
inline std::optional<platform::Rect> probeItemViewFrame(const BarController& controller,
                                                        const std::string& identity) {
    return draggedItemFrame(controller, identity);
}

// Drags `draggedIdentity` under the source of `anchorIdentity` along `points` (the drop target's
// coordinates): enters at the first, moves through the others with 150 ms between steps, drops
// at the last when `drop` (else leaves), ends there, and waits 150 ms more. Answers whether the
// drop was taken; false, driving nothing, when the anchor has no source or there are no points.
// A cancelled wait counts as waited.
platform::Task<bool> simulateBarDrag(std::shared_ptr<BarController> controller,
                                     std::string anchorIdentity, std::string draggedIdentity,
                                     std::vector<platform::Point> points, bool drop,
                                     platform::Executor& executor);

struct ProbeMemberSurfaces {
    struct Surface {
        std::string identity;
        bool isHidden = false;

        bool operator==(const Surface&) const = default;
    };

    // The member views of a group container view (its subviews that are item views, in order);
    // nothing for any other view.
    static std::vector<Surface> memberSurfaces(const inspection::ItemViewReading& view);
    static std::vector<Surface> memberSurfaces(const BoxItemView& view);
    static std::vector<Surface> memberSurfaces(const ProbeItemView& view) {
        return memberSurfaces(view.reading());
    }
    // How many member surfaces with the identity are shown, over every item view of the bar.
    static int visibleSurfaceCount(const BarController& controller, const std::string& identity);
    // The same reading under its other name.
    static int countVisibleMemberSurfaces(const BarController& controller,
                                          const std::string& identity) {
        return visibleSurfaceCount(controller, identity);
    }
};

// The farthest end of the bar's item views along its main axis (y and height on a side edge, x
// and width otherwise); none without item views.
std::optional<double> barItemsFarEnd(const BarController& controller);
// The same reading under its other name.
inline std::optional<double> probeItemRunMainAxisEnd(const BarController& controller) {
    return barItemsFarEnd(controller);
}

// The configuration file's fingerprint: its byte count, ":" and a hash of its bytes (stable
// within one process), or "absent" when it cannot be read. Two readings compare equal when the
// file did not change between them.
std::string probeConfigFingerprint(const std::filesystem::path& file);

// Writes the text under "dwell-seconds" and then "join-dwell-seconds" of the group-membership
// extension, each write awaited; "0" switches both dwells off.
platform::Task<void> writeGroupCreateDwellSetting(std::shared_ptr<BarController> controller,
                                                  std::string value);

// Whether every display sleeps; false when that cannot be told. Answered by the display power in
// use: the one the launch's desktop offers (`platform::x11::chooseDisplayPower`, chosen at the
// first call) unless one was put in its place.
bool allDisplaysAsleep();
// Puts `power` in place of the launch's display power, for tests and simulated runs that drive
// the asleep branches; null goes back to the launch's own. Answers the one it replaces (null
// when none was chosen yet).
std::shared_ptr<platform::DisplayPower>
useProbeDisplayPower(std::shared_ptr<platform::DisplayPower> power);

} // namespace vorlane::probes
