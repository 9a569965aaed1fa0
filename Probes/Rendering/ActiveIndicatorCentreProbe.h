// Where the active-window mark of an item is drawn. Along the bar: three item views built outside
// any bar (an icon alone, an icon with a label, an icon in an item narrower than its image slot)
// must centre their mark under their content. Across the bar: in a fixture bar holding a user
// group of two windows, the mark the group draws for its active member must sit where the
// placement rule puts it, worked out here from the group's band without the bar's own geometry
// code. One verdict line under "CHROME-2".
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Seam/ItemViewFixtures.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

inline constexpr std::string_view activeCenterVariable = "VORLANE_PROBE_ACTIVE_CENTER";
inline constexpr std::string_view activeCenterTag = "CHROME-2";

// A row without gap or padding, aligned and justified at the start, holding the "macwindow"
// symbol without a size.
FlexBox activeCenterIconOnlyBox();
// The same image and the label "Probe Window", 4 points apart, centred across the row.
FlexBox activeCenterIconLabelBox();

// A view of identity "probe.active.center" at the origin with that size, showing `box` with a
// dot band at the bottom edge toward the centre, marked active and laid out.
std::shared_ptr<driving::FixtureItemView> makeActiveCenterItemView(const FlexBox& box, double width,
                                                                   double height);

// One measurement and its printed form.
struct ActiveCenterMeasure {
    bool passed = false;
    std::string detail;
};

// How far the middle of the view's active mark lies from the middle of its content along the
// bar; NaN when the mark is not drawn.
double activeMarkCentreDelta(const BoxItemView& view);
// "<prefix><delta> content=<rect> mark=<rect>"; passes at most half a point off.
ActiveCenterMeasure activeCenterLeg(const BoxItemView& view, std::string_view prefix);

// The mark thickness the band gives: its thickness times its fraction when the fraction is below
// 1 (a negative fraction counting as 0), else the whole band, clamped to 1 … 4 points and
// rounded half away from zero.
double activeMarkThickness(const inspection::IndicatorBand& band);
// +1 when the mark goes toward larger cross coordinates from the icon, else -1.
double activeMarkDirection(const inspection::IndicatorBand& band);
// The lower cross coordinate of the mark: halfway between the icon's edge and the band's outer
// line, less half the mark.
double expectedMarkCross(const inspection::IndicatorBand& band, double crossExtent,
                         double iconEdge);

// The first visible member mark of `group` against the expected cross position for the group's
// own band, or `barBand` when the group holds none.
ActiveCenterMeasure checkGroupMemberMark(const BoxItemView& group,
                                         const inspection::IndicatorBand& barBand);
// The same with the band the bar's render coordinator reads from the current chrome.
ActiveCenterMeasure checkGroupMemberMark(const BarController& controller, const BoxItemView& group);

// The verdict of the run: every measure passed; the details joined by "; ".
ActiveCenterMeasure activeCenterOutcome(const std::vector<ActiveCenterMeasure>& measures);

// The probe's entry: starts the run on the launch's executor; the run ends the process.
void runActiveIndicatorCenterProbe(const ProbeRun& run);

} // namespace vorlane::probes
