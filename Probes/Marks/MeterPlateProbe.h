// The meter plate contrast check: an item's meter is a thin rounded run with a filled part
// tinted in the meter's colour, laid over the item's icon with a plate behind it where the
// meter alone would not stand out. One item view is built here, outside any bar and any window,
// with a meter in the hue that stands out least (a saturated blue) over an icon of that blue
// washed toward white; it is drawn at two pixels per point, and the fill is weighed against the
// unfilled run beside it and the run against the icon, each at the floor of a mark that is not
// text. One line gives both ratios and the three colours read.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Kit/ProbeRun.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BoxItemView;
namespace driving {
class FixtureItemView;
} // namespace driving
} // namespace vorlane

namespace vorlane::probes::marks {

inline constexpr std::string_view meterPlateVariable = "VORLANE_PROBE_METER_PLATE";
inline constexpr std::string_view meterPlateEvidenceVariable = "VORLANE_PROBE_METER_PLATE_DIR";
inline constexpr std::string_view meterPlateTag = "METER-PLATE-1";
inline constexpr std::string_view meterPlateEvidenceName = "meter-plate-worst-hue.png";
inline constexpr double meterPlateFloor = 3.0;

// The icon's colour: each channel of the tint taken 40 % toward white, alpha 1.
CodableColor meterIconColor(const CodableColor& tint);

// The item view: a 64-point icon of the icon colour with the meter over it, laid out.
std::shared_ptr<driving::FixtureItemView> makeMeterItemView(double fraction,
                                                            const CodableColor& tint);

// In the item view's coordinates: the fill's centre, the run 2 points past the fill's end on
// the meter's mid line, and the icon's centre.
struct MeterSamplePoints {
    platform::Point fill;
    platform::Point run;
    platform::Point icon;
};
// None without a placed meter, its fill, an icon, with an empty fill, or when the meter is not
// more than 4 points longer than its fill.
std::optional<MeterSamplePoints> meterSamplePoints(const BoxItemView& view);

// Whether two colours differ by more than 1/255 in red, green or blue.
bool distinctColors(const CodableColor& a, const CodableColor& b);

// "(%.2f,%.2f,%.2f,%.2f)".
std::string meterColorText(const CodableColor& color);

// What the three samples give: the two ratios (none where the pair is not distinct), the pairs
// left unmeasured, the verdict and the line.
struct MeterPlateVerdict {
    std::optional<double> fillVsRun;
    std::optional<double> runVsIcon;
    std::vector<std::string> unmeasured;
    bool passed = false;
    std::string line;
};
MeterPlateVerdict meterPlateVerdict(const CodableColor& fill, const CodableColor& run,
                                    const CodableColor& icon,
                                    const std::optional<std::string>& path);

void runMeterPlateProbe(const ProbeRun& run);

} // namespace vorlane::probes::marks
