// The active indicator centre probe.
#include "Probes/Rendering/ActiveIndicatorCentreProbe.h"

#include "Engine/Look/ImageRef.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/IndicatorProbeViews.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/ItemViewFacts.h"
#include "Sources/Composition/UserGroupStore.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace vorlane::probes {

namespace {

using Band = inspection::IndicatorBand;

constexpr double indicatorCentreTolerance = 0.5;
constexpr double itemHeight = 44;
constexpr std::string_view noActiveMember = "no active member rendered in the fixture group";
constexpr std::string_view noVisibleMark = "group: no visible member mark drawn";

bool withinTolerance(double delta) {
    return delta <= indicatorCentreTolerance;
}

FlexChild imageChild() {
    return FlexChild{0, FlexContent::leaf(Leaf::image(ImageRef::systemSymbol("macwindow")))};
}

struct Leg {
    std::string_view criterion;
    FlexBox box;
    double width;
    std::string_view prefix;
};

std::vector<Leg> standaloneLegs() {
    return {
        {"the-mark-centres-under-an-icon-alone", activeCenterIconOnlyBox(), 72, "iconOnly delta="},
        {"the-mark-centres-under-an-icon-with-its-label", activeCenterIconLabelBox(), 160,
         "iconLabel delta="},
        {"the-mark-centres-under-an-icon-wider-than-its-item", activeCenterIconOnlyBox(), 30,
         "narrow delta="},
    };
}

bool holdsActiveMember(const BoxItemView& group) {
    bool active = false;
    inspection::readChildItemViews(group, [&active](const BoxItemView& member) {
        active = active || inspection::factsOf(member).active;
    });
    return active;
}

// The cross coordinate only: it does not move with the fonts or the lengths of the items along
// the bar, so a lane can name the line.
std::string crossDetail(const std::string& detail) {
    const auto mark = detail.find(" mark=");
    const auto start = detail.find("expectedCross=");
    if (start == std::string::npos) {
        return detail;
    }
    return detail.substr(start, mark == std::string::npos ? std::string::npos : mark - start);
}

platform::Task<void> driveIndicatorCentre(ProbeRun probe) {
    platform::assertMainThread("ActiveIndicatorCenterProbe.run");
    ProbeReport report(probe.output);
    std::vector<ActiveCenterMeasure> measures;
    for (const auto& leg : standaloneLegs()) {
        const auto view = makeActiveCenterItemView(leg.box, leg.width, itemHeight);
        auto measure = activeCenterLeg(view->view(), leg.prefix);
        report.criterion(leg.criterion, measure.passed,
                         "delta=" + probeNumberText(activeMarkCentreDelta(view->view())));
        measures.push_back(std::move(measure));
    }

    const auto x = makeDragProbeWindow("x", "X");
    const auto y = makeDragProbeWindow("y", "Y");
    const std::vector<WindowInfo> records = {x, y};
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    const auto stopper = probeBarStopper(bar);
    // An early end stops the bar before its stores are restored, as the finish does.
    const auto output = probe.output;
    const std::function<void()> endBar = [stopper, output] {
        stopper();
        if (output.restoreStores) {
            output.restoreStores();
        }
    };
    if (!bar) {
        report.failEarly(activeCenterTag, noActiveMember, endBar);
        co_return;
    }
    driving::makeUserGroup(*bar, {x.identity, y.identity});
    co_await refreshProbeBarUnlessDragging(bar);
    const auto group = firstUserGroupIdentity(*bar);
    std::optional<ActiveCenterMeasure> measured;
    if (group) {
        (void)inspection::readItemView(*bar, *group, [&](const BoxItemView& view) {
            if (holdsActiveMember(view)) {
                measured = checkGroupMemberMark(*bar, view);
            }
        });
    }
    if (!measured) {
        report.failEarly(activeCenterTag, noActiveMember, endBar);
        co_return;
    }
    auto groupMeasure = std::move(*measured);
    report.criterion("the-active-member-mark-sits-at-its-cross-position", groupMeasure.passed,
                     crossDetail(groupMeasure.detail));
    measures.push_back(std::move(groupMeasure));
    const auto outcome = activeCenterOutcome(measures);
    report.finishStoppingController(activeCenterTag, outcome.passed, outcome.detail, stopper);
}

} // namespace

FlexBox activeCenterIconOnlyBox() {
    FlexBox box;
    box.direction = Axis::row;
    box.align = CrossAlign::start;
    box.justify = MainAlign::start;
    box.children.push_back(imageChild());
    return box;
}

FlexBox activeCenterIconLabelBox() {
    FlexBox box;
    box.direction = Axis::row;
    box.gap = 4;
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children.push_back(imageChild());
    box.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label("Probe Window"))});
    return box;
}

std::shared_ptr<driving::FixtureItemView> makeActiveCenterItemView(const FlexBox& box, double width,
                                                                   double height) {
    return layOutActiveProbeItem(
        indicatorProbeItem(
            "probe.active.center",
            indicatorProbeBand(DockEdge{Orientation::horizontal, CrossSide::end}, true)),
        box, {width, height});
}

double activeMarkCentreDelta(const BoxItemView& view) {
    const auto mark = inspection::layersOf(view).activeIndicator;
    if (!mark || mark->model().hidden) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const platform::Rect content = inspection::leafUnionFrame(view);
    return std::abs(mark->model().frame.midX() - content.midX());
}

ActiveCenterMeasure activeCenterLeg(const BoxItemView& view, std::string_view prefix) {
    const double delta = activeMarkCentreDelta(view);
    const auto mark = inspection::layersOf(view).activeIndicator;
    const platform::Rect markFrame = mark ? mark->model().frame : platform::Rect{};
    return {withinTolerance(delta), std::string(prefix) + probeNumberText(delta) + " content=" +
                                        probeRectText(inspection::leafUnionFrame(view)) +
                                        " mark=" + probeRectText(markFrame)};
}

double activeMarkThickness(const Band& band) {
    const double thickness = band.thicknessFraction < 1
                                 ? band.thickness * std::max(band.thicknessFraction, 0.0)
                                 : band.thickness;
    return std::round(std::clamp(thickness, 1.0, 4.0));
}

double activeMarkDirection(const Band& band) {
    const bool horizontal = band.edge.orientation == Orientation::horizontal;
    const bool end = band.edge.crossSide == CrossSide::end;
    const double side = horizontal == end ? 1.0 : -1.0;
    return band.towardCenter ? side : -side;
}

double expectedMarkCross(const Band& band, double crossExtent, double iconEdge) {
    const double direction = activeMarkDirection(band);
    const double outerLine = direction > 0 ? crossExtent + band.thickness : -band.thickness;
    return (outerLine + iconEdge) / 2 - activeMarkThickness(band) / 2;
}

ActiveCenterMeasure checkGroupMemberMark(const BoxItemView& group, const Band& barBand) {
    const Band band = inspection::indicatorBandOf(group).value_or(barBand);
    const auto marks = inspection::layersOf(group).memberActiveIndicators;
    const auto visible = std::find_if(
        marks.begin(), marks.end(), [](const auto& mark) { return mark && !mark->model().hidden; });
    if (visible == marks.end()) {
        return {false, std::string(noVisibleMark)};
    }
    const bool horizontal = band.edge.orientation == Orientation::horizontal;
    const platform::Rect bounds = inspection::factsOf(group).bounds;
    const double crossExtent = horizontal ? bounds.height() : bounds.width();
    const double iconEdge = inspection::iconEdgeCoordinate(
        group, crossExtent, activeMarkDirection(band), band.edge.orientation);
    const double expected = expectedMarkCross(band, crossExtent, iconEdge);
    const platform::Rect frame = (*visible)->model().frame;
    const double actual = horizontal ? frame.minY() : frame.minX();
    return {withinTolerance(std::abs(actual - expected)),
            "group expectedCross=" + probeNumberText(expected) +
                " actualCross=" + probeNumberText(actual) + " mark=" + probeRectText(frame)};
}

ActiveCenterMeasure checkGroupMemberMark(const BarController& controller,
                                         const BoxItemView& group) {
    return checkGroupMemberMark(group, inspection::indicatorBandOf(controller).value_or(Band{}));
}

ActiveCenterMeasure activeCenterOutcome(const std::vector<ActiveCenterMeasure>& measures) {
    ActiveCenterMeasure outcome{!measures.empty(), {}};
    for (const auto& measure : measures) {
        outcome.passed = outcome.passed && measure.passed;
        if (!outcome.detail.empty()) {
            outcome.detail += "; ";
        }
        outcome.detail += measure.detail;
    }
    return outcome;
}

void runActiveIndicatorCenterProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveIndicatorCentre, probe).detach();
}

} // namespace vorlane::probes
