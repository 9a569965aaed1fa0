// The launching mark probe: the three links of the chain that shows an application as starting
// before it has a window. Leg A launches the fixture editor and watches the workspace announce it
// (will-launch, then launched, both naming the editor); leg B loads the launching source and the
// launching mark as extensions into a fixture host fed by a launching state store, and checks the
// launching item shows only while the launch runs and is marked while it shows; leg C decorates a
// fixture item's attributes and draws it in a real item view, at rest and under hover, and checks
// the badge is drawn. One verdict line carries every leg's readings.
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view launchingMarkVariable = "VORLANE_PROBE_LAUNCHING_MARK";
inline constexpr std::string_view launchingMarkEvidenceVariable =
    "VORLANE_PROBE_LAUNCHING_MARK_DIR";
// The application the launching store notes in leg B, and the one leg C's fixed launching
// service reports; neither names an installed application.
inline constexpr std::string_view launchingMarkLaunchingBundle = "org.example.probe.launching";
inline constexpr std::string_view launchingMarkSelfRenderBundle = "org.example.probe.selfrender";

// What leg A saw of the workspace's notices for the launched application; only the first notice
// of each kind counts.
struct LaunchNoticeCapture {
    std::optional<std::int64_t> willLaunchAt;
    std::optional<std::string> willLaunchBundleID;
    std::optional<std::int64_t> didLaunchAt;
    std::optional<std::string> didLaunchBundleID;
};

struct LaunchNoticeVerdict {
    bool sawWillLaunch = false;
    bool sawDidLaunch = false;
    // Both seen and the will-launch notice no later than the launched one.
    bool willBeforeDid = false;
    // Both name the launched application.
    bool bothCarryBundleID = false;
};

LaunchNoticeVerdict judgeLaunchNotices(const LaunchNoticeCapture& capture,
                                       const std::string& bundleID);

// Whether the two drawings differ anywhere in the start-start quarter of the item's image, where
// the mark sits: the image is the square at the top of the item, as wide as the item, and its
// start-start corner is the leading end of both axes in the bar's coordinates, whose vertical axis
// points up, so its leading bottom quarter in the drawing. The decorated drawing is held against
// the undecorated one; drawings of different sizes differ.
bool differsInStartStartCorner(const platform::Bitmap& decorated, const platform::Bitmap& plain);

void runLaunchingMarkProbe(const ProbeRun& run);

} // namespace vorlane::probes
