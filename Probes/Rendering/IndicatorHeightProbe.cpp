// The indicator height probe.
#include "Probes/Rendering/IndicatorHeightProbe.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Rendering/IndicatorProbeViews.h"
#include "Probes/Seam/BarReadings.h"

#include <cmath>
#include <limits>

namespace vorlane::probes {

namespace {

// The band's thickness and the mark it gives: 8 × 1, clamped to the 4-point maximum.
constexpr double bandThickness = 8;
constexpr double halfMarkThickness = 2;
constexpr double mainExtent = 80;
constexpr double indicatorHeightTolerance = 0.5;

bool isVertical(const DockEdge& edge) {
    return edge.orientation == Orientation::vertical;
}

} // namespace

const std::vector<IndicatorHeightCase>& indicatorHeightCases() {
    static const std::vector<IndicatorHeightCase> cases = {
        {{Orientation::horizontal, CrossSide::end}, true},
        {{Orientation::horizontal, CrossSide::end}, false},
        {{Orientation::horizontal, CrossSide::start}, true},
        {{Orientation::horizontal, CrossSide::start}, false},
        {{Orientation::vertical, CrossSide::start}, true},
        {{Orientation::vertical, CrossSide::start}, false},
        {{Orientation::vertical, CrossSide::end}, true},
        {{Orientation::vertical, CrossSide::end}, false},
    };
    return cases;
}

double measuredIndicatorCross(const DockEdge& edge, bool towardCenter, double crossExtent) {
    platform::assertMainThread("IndicatorHeightProbe.measuredIndicatorCross");
    FlexBox box;
    const platform::Size size = isVertical(edge) ? platform::Size{crossExtent, mainExtent}
                                                 : platform::Size{mainExtent, crossExtent};
    const auto view = layOutActiveProbeItem(
        indicatorProbeItem("probe.indicator.height", indicatorProbeBand(edge, towardCenter)), box,
        size);
    const auto layer = inspection::layersOf(view->view()).activeIndicator;
    // A mark that is not drawn has no position; it fails every case.
    if (!layer || layer->model().hidden) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const platform::Rect frame = layer->model().frame;
    return isVertical(edge) ? frame.minX() : frame.minY();
}

double expectedIndicatorCross(const DockEdge& edge, bool towardCenter, double crossExtent) {
    platform::assertMainThread("IndicatorHeightProbe.expectedIndicatorCross");
    // The bar's inner side is across the far coordinate for a bottom bar (horizontal, end) and
    // a left bar (vertical, start): exactly one of "vertical" and "end" holds.
    const bool vertical = isVertical(edge);
    const bool end = edge.crossSide == CrossSide::end;
    const double sideSign = vertical != end ? 1.0 : -1.0;
    const double direction = towardCenter ? sideSign : -sideSign;
    // The reference item has no leaves, so its icon edge is the item's own side.
    const driving::FixtureItemView reference(
        indicatorProbeItem("probe.indicator.height.container", std::nullopt));
    const double iconEdge =
        inspection::iconEdgeCoordinate(reference.view(), crossExtent, direction, edge.orientation);
    const double outerLine = direction > 0 ? crossExtent + bandThickness : -bandThickness;
    return (outerLine + iconEdge) / 2 - halfMarkThickness;
}

std::string indicatorHeightCriterion(const IndicatorHeightCase& probeCase) {
    return std::string("the-mark-sits-at-its-cross-position-") +
           (isVertical(probeCase.edge) ? "vertical" : "horizontal") + "-" +
           (probeCase.edge.crossSide == CrossSide::end ? "end" : "start") + "-toward-" +
           (probeCase.towardCenter ? "true" : "false");
}

std::string indicatorHeightCaseDetail(const IndicatorHeightCase& probeCase, double delta) {
    return std::string(isVertical(probeCase.edge) ? "vertical" : "horizontal") + "/" +
           (probeCase.edge.crossSide == CrossSide::end ? "end" : "start") +
           "/toward=" + (probeCase.towardCenter ? "true" : "false") +
           " delta=" + probeNumberText(delta);
}

IndicatorHeightOutcome indicatorHeightOutcome(const std::vector<IndicatorHeightCase>& cases,
                                              const std::vector<double>& deltas) {
    bool passed = cases.size() == deltas.size() && !cases.empty();
    std::string details;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const double delta =
            index < deltas.size() ? deltas[index] : std::numeric_limits<double>::quiet_NaN();
        // A delta that is no number (a missing mark) fails as well.
        if (!(delta <= indicatorHeightTolerance)) {
            passed = false;
        }
        if (!details.empty()) {
            details += "; ";
        }
        details += indicatorHeightCaseDetail(cases[index], delta);
    }
    return {passed, std::string(passed ? "OK " : "FAIL ") + std::string(indicatorHeightTag) + " " +
                        details};
}

void runIndicatorHeightProbe(const ProbeRun& run) {
    ProbeReport report(run.output);
    const auto& cases = indicatorHeightCases();
    std::vector<double> deltas;
    for (const auto& probeCase : cases) {
        const double measured = measuredIndicatorCross(probeCase.edge, probeCase.towardCenter,
                                                       indicatorHeightCrossExtent);
        const double expected = expectedIndicatorCross(probeCase.edge, probeCase.towardCenter,
                                                       indicatorHeightCrossExtent);
        const double delta = std::abs(measured - expected);
        report.criterion(indicatorHeightCriterion(probeCase), delta <= indicatorHeightTolerance,
                         "measured=" + probeNumberText(measured) +
                             " expected=" + probeNumberText(expected));
        deltas.push_back(delta);
    }
    const auto outcome = indicatorHeightOutcome(cases, deltas);
    report.endWith(outcome.line, outcome.passed ? 0 : 1);
}

} // namespace vorlane::probes
