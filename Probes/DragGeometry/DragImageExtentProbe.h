// Whether a drag image covers everything an item draws: a hover lift moves the content across
// the bar and badges overhang the corners, so an image cut to the cell loses ink. Stand-alone item
// views (never shown) are built from the stored chrome configuration and a live notification
// count, drawn over their cells and over their drawn extents, and seven cases are judged as one
// criterion. One synchronous pass that ends the process.
#pragma once

#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Layout/CrossSide.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableBadge.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Probes/Kit/DesktopNotificationCounts.h"
#include "Probes/Kit/ProbeRun.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view dragImageExtentVariable = "VORLANE_PROBE_DRAG_IMAGE_EXTENT";
inline constexpr std::string_view dragImageExtentDirVariable =
    "VORLANE_PROBE_DRAG_IMAGE_EXTENT_DIR";

struct DragImageExtentFixture {
    double side = 0;
    double crossPad = 0;
    Orientation orientation = Orientation::horizontal;
    CrossSide crossSide = CrossSide::end;
    // Signed: positive lifts toward the bar's open side as the chrome lifts it.
    double peakLift = 0;
    std::vector<CodableBadge> badges;
    bool live = false;
    std::string source;
};

// The signed peak lift the chrome settings give an item of `side`: none for the hover effects
// "none", "default" and "wash-only", else the rise's lift, negated on a horizontal bar at its
// start side and on a vertical bar at its end side.
double dragImagePeakLift(const SettingsBag& chromeSettings, double side, Orientation orientation,
                         CrossSide crossSide);

// One drawing of a rectangle of a view.
struct ExtentCapture {
    platform::Rect rect;
    platform::Bitmap bitmap;
};

// Ink pixels (alpha above 0.02) whose centre lies outside, or inside, `rect`.
int inkOutside(const ExtentCapture& capture, const platform::Rect& rect);
int inkInside(const ExtentCapture& capture, const platform::Rect& rect);
// Same pixel size and every pixel equal.
bool pixelsIdentical(const platform::Bitmap& a, const platform::Bitmap& b);
// "(minX,minY,width,height)" with two decimals each.
std::string formatDragRect(const platform::Rect& rect);

struct DragImageCase {
    bool ok = false;
    std::string text;
};

// The verdict line's body after "OK DRAG-IMAGE-EXTENT-1 " or "FAIL DRAG-IMAGE-EXTENT-1 ".
std::string dragImageExtentDetail(const DragImageExtentFixture& fixture, bool displaysAsleep,
                                  const std::vector<DragImageCase>& cases);

// The seven cases in order over the fixture; pictures go to `folder` when given, their lines to
// `out`.
std::vector<DragImageCase>
measureDragImageCases(const DragImageExtentFixture& fixture, std::ostream& out,
                      const std::optional<std::filesystem::path>& folder);

// The probe's entry.
void runDragImageExtentProbe(const ProbeRun& run);

} // namespace vorlane::probes
