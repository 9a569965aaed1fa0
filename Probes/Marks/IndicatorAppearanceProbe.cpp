// The indicator appearance check.
#include "Probes/Marks/IndicatorAppearanceProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Layer.h"
#include "Probes/Rendering/IndicatorProbeViews.h"

#include <memory>
#include <optional>

namespace vorlane::probes {

namespace {

// The color no mark is ever inked in: the system red.
constexpr platform::SRGBColor sentinelColor{1.0, 59.0 / 255.0, 48.0 / 255.0, 1.0};

// A missing layer counts as not holding the color, so a view that never made its active mark fails
// the reading instead of crashing the check. The comparison takes the model color, the value last
// set, and allows no tolerance.
bool holds(const std::shared_ptr<const platform::Layer>& layer, const platform::SRGBColor& color) {
    return layer && layer->model().backgroundColor == color;
}

// A dot band 8 points thick under a bottom bar's item, with a dot per window.
inspection::IndicatorBand slotBand() {
    auto band = indicatorProbeBand(DockEdge{Orientation::horizontal, CrossSide::end}, true);
    band.multiplicity = MultiplicityStyle::dots;
    return band;
}

} // namespace

std::string appearanceWord(platform::AppearanceName appearance) {
    return appearance == platform::AppearanceName::dark ? "dark" : "light";
}

std::string indicatorAppearanceDetail(platform::AppearanceName appearance,
                                      const IndicatorAppearanceReading& reading) {
    return appearanceWord(appearance) + ":seed=" + truthText(reading.seed) +
           " own=" + truthText(reading.own) + " member=" + truthText(reading.member) +
           " recessive=" + truthText(reading.recessive);
}

platform::SRGBColor expectedMarkColor(platform::AppearanceName appearance) {
    return platform::systemColor(platform::SystemColor::label, appearance);
}

platform::SRGBColor expectedRecessiveColor(platform::AppearanceName appearance) {
    platform::SRGBColor color = expectedMarkColor(appearance);
    // Alpha is replaced, not multiplied: a label color at alpha 0.85 would give 0.5 here, not
    // 0.425.
    color.alpha = 0.5;
    return color;
}

IndicatorAppearanceReading checkIndicatorAppearance(platform::AppearanceName appearance) {
    platform::assertMainThread("IndicatorAppearanceProbe.check");
    const platform::AppearanceName other = appearance == platform::AppearanceName::dark
                                               ? platform::AppearanceName::light
                                               : platform::AppearanceName::dark;
    // The view is made under the other appearance, so its first ink is the wrong one.
    auto source = std::make_shared<platform::SimulatedAppearanceSource>();
    source->setAppearance(other);
    // The source goes into the shared appearance object and stays there when the check returns.
    // Each call installs a new one, so the second appearance does not depend on what the first
    // left behind.
    platform::SystemAppearance::shared().setSource(source);

    FlexBox box;
    auto view = layOutActiveProbeItem(
        indicatorProbeItem(std::string(indicatorAppearanceIdentity), slotBand()), box, {80, 44});
    // The count has to be in place before the forced layout, because the window slots read further
    // down are taken from the laid out view.
    view->setWindowCount({indicatorAppearanceWindows, 0});
    view->setNeedsLayout();
    view->layoutSubtreeIfNeeded();

    // The desktop switches; the change reaches the view as a panel hands it on.
    source->setAppearance(appearance);
    // No panel holds this view, so the check passes the change on itself. The source is switched
    // first, so a view that looks up the appearance while handling the call finds the new one.
    view->asView()->notifyAppearanceChange(platform::AppearanceChange{true, false});

    const platform::SRGBColor own = expectedMarkColor(appearance);
    const platform::SRGBColor recessive = expectedRecessiveColor(appearance);
    IndicatorAppearanceReading reading;
    reading.seed = holds(inspection::layersOf(view->view()).activeIndicator, own);

    // After a good seed reading the active mark already has the expected color, and a repaint that
    // did nothing would pass. Painting the sentinel first means the later readings can only
    // succeed if the repaint inked the marks again.
    view->paintMarks(sentinelColor);
    auto member = platform::Layer::make();
    member->setBackgroundColor(sentinelColor);
    view->setMemberActiveMarks({member});
    // The slot layers are kept from before the repaint, so the loop below judges these same
    // layers.
    const auto slots = inspection::layersOf(view->view()).multiplicitySlots;
    view->repaintForAppearance();

    reading.own = holds(inspection::layersOf(view->view()).activeIndicator, own);
    reading.member = holds(member, own);
    // Read before the layout the repaint asks for, which inks the frontmost window's slot solid.
    reading.recessive = !slots.empty();
    for (const auto& slot : slots) {
        reading.recessive = reading.recessive && holds(slot, recessive);
    }
    return reading;
}

void runIndicatorAppearanceProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    // Both appearances are run before anything is judged, so a failure under light still reports
    // the four dark readings.
    const auto light = checkIndicatorAppearance(platform::AppearanceName::light);
    const auto dark = checkIndicatorAppearance(platform::AppearanceName::dark);
    const bool passed = light.passed() && dark.passed();
    const std::string joined = indicatorAppearanceDetail(platform::AppearanceName::light, light) +
                               " " +
                               indicatorAppearanceDetail(platform::AppearanceName::dark, dark);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(indicatorAppearanceTag) +
                       " " + joined,
                   passed ? 0 : 1);
}

} // namespace vorlane::probes
