// The panel reserve click-through check: its points, readings, legs and verdict.
#include "Probes/Panel/PanelReserveClickThroughProbe.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Simulated/SimulatedWindowHitTest.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/ToolkitConnection.h"
#include "Platform/X11/X11WindowHitTest.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Panel/PanelProbeText.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::probes::PanelReserveClickThroughChecks {

// Asks the window stack which window takes a click at four points around a bar, before and after
// the bar claims a reserve, on each of the four edges. A backdrop panel fills the stage behind the
// bar, so a click the bar lets through lands on a known window. Each leg puts up both panels, lets
// the readings settle, draws one item, claims the reserve, reads again and hands both readings to
// evaluate. The driver runs the legs in turn and joins their verdicts; one unreadable stack ends
// the run as unmeasured.
platform::Rect stageRect() {
    return platform::Rect{{420, 380}, {900, 420}};
}

// Only a foreign window shows its number here, since the facts line already gives those of the bar
// and the backdrop.
std::string label(const Taker& taker) {
    switch (taker.name) {
    case Taker::Name::bar:
        return "BAR";
    case Taker::Name::behind:
        return "BEHIND";
    case Taker::Name::other:
        break;
    }
    return "OTHER(" + std::to_string(taker.number) + ")";
}

// The bar is compared first, then the backdrop. Whatever remains keeps its number, so a point over
// no window, read as 0, becomes OTHER(0).
Taker takerOf(std::uint64_t hit, std::uint64_t bar, std::uint64_t behind) {
    if (hit == bar) {
        return Taker{Taker::Name::bar, hit};
    }
    if (hit == behind) {
        return Taker{Taker::Name::behind, hit};
    }
    return Taker{Taker::Name::other, hit};
}

// Depth is counted from the bar's outer side inward, so the same four depths serve each edge. For
// a bottom band with minY 380 the depth 102 gives y 482; for a top band with maxY 800 it gives
// 698. The reserve and overhang points share depth 102 and differ only along the bar, which makes
// the drawn item the thing that tells them apart.
Points probePoints(PhysicalEdge edge, const platform::Rect& band) {
    const bool vertical = edge == PhysicalEdge::left || edge == PhysicalEdge::right;
    const double middle = vertical ? band.midY() : band.midX();
    const double start = vertical ? band.minY() : band.minX();
    const auto at = [&](double along, double depth) {
        switch (edge) {
        case PhysicalEdge::bottom:
            return platform::Point{along, band.minY() + depth};
        case PhysicalEdge::top:
            return platform::Point{along, band.maxY() - depth};
        case PhysicalEdge::left:
            return platform::Point{band.minX() + depth, along};
        case PhysicalEdge::right:
            break;
        }
        return platform::Point{band.maxX() - depth, along};
    };
    return Points{at(middle, 40), at(middle, 102), at(middle, 144), at(start + 130, 102)};
}

// The item spans 100 to 160 along the bar, so the overhang point at 130 falls in its middle, and
// its 124 points of depth reach past 102. On right and top edges inward is toward smaller
// coordinates, hence the start at -44 and the end at 80. A change here has to keep step with the
// depths in probePoints.
platform::Rect drawnItemFrame(PhysicalEdge edge) {
    switch (edge) {
    case PhysicalEdge::left:
        return {{0, 100}, {124, 60}};
    case PhysicalEdge::right:
        return {{-44, 100}, {124, 60}};
    case PhysicalEdge::top:
        return {{100, -44}, {60, 124}};
    case PhysicalEdge::bottom:
        break;
    }
    return {{100, 0}, {60, 124}};
}

std::string edgeName(PhysicalEdge edge) {
    switch (edge) {
    case PhysicalEdge::left:
        return "left";
    case PhysicalEdge::right:
        return "right";
    case PhysicalEdge::top:
        return "top";
    case PhysicalEdge::bottom:
        break;
    }
    return "bottom";
}

namespace {

bool is(const Taker& taker, Taker::Name name) {
    return taker.name == name;
}

std::string pointText(const platform::Point& point) {
    return "(" + panelPointText(point.x) + ", " + panelPointText(point.y) + ")";
}

} // namespace

LegResult evaluate(PhysicalEdge edge, std::uint64_t barWindow, std::uint64_t behindWindow,
                   const Reading& unclaimed, const Reading& claimed, bool overhangMeasured,
                   const std::optional<platform::Rect>& drawnFrame, const Points& points) {
    using Name = Taker::Name;
    // Without a reserve the bar may take the band alone; the other three points have to reach the
    // backdrop.
    const bool unclaimedHolds =
        is(unclaimed.band, Name::bar) && is(unclaimed.reserve, Name::behind) &&
        is(unclaimed.outside, Name::behind) && is(unclaimed.overhang, Name::behind);
    // The claimed reserve must still let clicks through where nothing is drawn. The overhang is
    // judged apart, because it counts only if the item really lay under its point.
    const bool claimedHolds = is(claimed.band, Name::bar) && is(claimed.reserve, Name::behind) &&
                              is(claimed.outside, Name::behind);
    // An overhang that was not measured fails the leg; it is not passed over.
    const bool overhangHolds = overhangMeasured && is(claimed.overhang, Name::bar);
    std::string facts = edgeName(edge) + " barWindow=" + std::to_string(barWindow) +
                        " behindWindow=" + std::to_string(behindWindow);
    facts += " unclaimed[band=" + label(unclaimed.band) + " reserve=" + label(unclaimed.reserve) +
             " overhang=" + label(unclaimed.overhang) + " outside=" + label(unclaimed.outside) +
             "]";
    facts += " claimed[band=" + label(claimed.band) + " reserve=" + label(claimed.reserve) +
             " overhang=" + (overhangMeasured ? label(claimed.overhang) : "UNMEASURED") +
             " outside=" + label(claimed.outside) + "]";
    if (!overhangMeasured) {
        // The reason tells two cases apart: an item drawn somewhere else, whose frame is given,
        // and one with no frame on screen at all.
        facts += " unmeasured=claimedOverhang(point " + pointText(points.overhang) +
                 " outside drawn item " +
                 (drawnFrame ? panelRectText(*drawnFrame) : "which never reached a window") + ")";
    }
    return LegResult{unclaimedHolds && claimedHolds && overhangHolds, facts};
}

} // namespace vorlane::probes::PanelReserveClickThroughChecks

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
namespace click = PanelReserveClickThroughChecks;

constexpr platform::Duration clickReadingPause = 20ms;
constexpr platform::Duration clickTeardownPause = 240ms;
// Together with the 20 ms pause this bounds one settling at 1200 ms of pauses.
constexpr int clickMostReadings = 60;
// Counts repeats, not readings: the first reading has none, so settling takes at least five
// readings, or 100 ms of pauses.
constexpr int clickUnchangedToSettle = 4;

// Both pointers are borrowed. The hit test belongs to driveClickThrough, which awaits each leg and
// so outlives the copies the legs hold.
struct ClickStage {
    platform::WindowHitTest* hitTest = nullptr;
    platform::Executor* executor = nullptr;
    // The window server's coordinates run down from the primary screen's top edge.
    double primaryTop = 0;
};

// Flips y only: with a primary top of 1080, a point at y 482 is asked for at 598.
platform::Point clickDisplayPoint(const ClickStage& stage, const platform::Point& point) {
    return platform::Point{point.x, stage.primaryTop - point.y};
}

// The takers are compared by top-level window, since a hit may name the frame around a panel and
// not the panel's own window. A window without a known top level stands for itself.
std::optional<click::Reading> readTakers(const ClickStage& stage, const click::Points& points,
                                         std::uint64_t bar, std::uint64_t behind) {
    // The window manager frames a window some time after it is shown: its top level is asked
    // at every reading.
    const std::uint64_t barTop = stage.hitTest->topLevelOf(bar).value_or(bar);
    const std::uint64_t behindTop = stage.hitTest->topLevelOf(behind).value_or(behind);
    click::Reading reading;
    const std::pair<click::Taker*, platform::Point> asked[] = {
        {&reading.band, points.band},
        {&reading.reserve, points.reserve},
        {&reading.outside, points.outside},
        {&reading.overhang, points.overhang}};
    for (const auto& [taker, point] : asked) {
        const auto hit = stage.hitTest->windowAt(clickDisplayPoint(stage, point), std::nullopt);
        if (!hit) {
            // One point without an answer drops the whole reading, so a partly filled one never
            // reaches the verdict.
            return std::nullopt;
        }
        *taker = click::takerOf(*hit, barTop, behindTop);
    }
    return reading;
}

// Readings 20 ms apart until five equal ones in a row have the band on the bar, or 60 were
// taken; the last one. None when the stack cannot be read.
platform::Task<std::optional<click::Reading>>
settledTakers(ClickStage stage, click::Points points, std::uint64_t bar, std::uint64_t behind) {
    std::optional<click::Reading> previous;
    int unchanged = 0;
    for (int taken = 0; taken < clickMostReadings; ++taken) {
        co_await probePause(*stage.executor, clickReadingPause);
        const auto reading = readTakers(stage, points, bar, behind);
        if (!reading) {
            co_return std::nullopt;
        }
        // Any change sets the count back to 0, so only an unbroken run of equal readings settles.
        unchanged = previous && *previous == *reading ? unchanged + 1 : 0;
        previous = reading;
        // Equal readings alone are not enough: before the bar's window is up the stack can hold
        // still too. If the band never lands on the bar, the loop runs out and evaluate judges the
        // last reading.
        if (unchanged >= clickUnchangedToSettle && reading->band.name == click::Taker::Name::bar) {
            break;
        }
    }
    co_return previous;
}

platform::PanelStyle clickBehindStyle() {
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.opaque = true;
    style.hasShadow = false;
    return style;
}

// Runs one edge from putting up the panels to the verdict; none when either of its two settlings
// could not read the stack.
platform::Task<std::optional<click::LegResult>> clickThroughLeg(ClickStage stage,
                                                                DockEdge dockEdge) {
    const PhysicalEdge edge = BarGeometry::physicalEdge(dockEdge);
    // Both rectangles of the metrics are the stage, so the band is laid along the stage's edge and
    // not the real screen's.
    const ScreenMetrics screen{click::stageRect(), click::stageRect()};
    const platform::Rect band = BarGeometry::barFrame(dockEdge, screen, click::thickness);

    // The backdrop covers the full stage and is shown before the bar's panel is made.
    platform::Panel behind(clickBehindStyle(), click::stageRect());
    behind.contentView()->layer()->setBackgroundColor(platform::SRGBColor{0.19, 0.69, 0.78, 1.0});
    behind.orderFront();
    behind.display();
    driving::HeldGrownPanel bar(dockEdge, screen, click::thickness, 0);

    const click::Points points = click::probePoints(edge, band);
    const std::uint64_t barNumber = inspection::panelFrames(bar.panel()).windowNumber;

    // This reading has to finish before the item is drawn and the reserve claimed, as it is the
    // state the claim is compared with.
    const auto unclaimed = co_await settledTakers(stage, points, barNumber, behind.windowNumber());
    // A plain surface, and the one drawn item in the pink of a marker.
    const bool drawn =
        bar.wear(platform::SRGBColor{0.2, 0.2, 0.22, 1.0}, {click::drawnItemFrame(edge)},
                 platform::SRGBColor{1.0, 0.18, 0.57, 1.0});
    // Claimed only after the item was put on, so the second settling sees item and reserve
    // together.
    bar.setGrowthReserve(click::claimedReserve);
    const auto claimed = co_await settledTakers(stage, points, barNumber, behind.windowNumber());

    std::optional<platform::Rect> drawnFrame;
    bool overhangMeasured = false;
    if (drawn) {
        // The frame is taken from the screen, not from the requested rectangle, so the overhang
        // counts as measured only if the item ended up under the point. Only one item was asked
        // for, hence the first frame.
        const auto frames = inspection::itemFramesOnScreen(bar.panel());
        if (!frames.empty()) {
            drawnFrame = frames.front();
            overhangMeasured = drawnFrame->contains(points.overhang);
        }
    }
    // The backdrop is taken down and the pause kept before the readings are looked at, so an
    // unreadable leg clears up like any other.
    behind.orderOut();
    co_await probePause(*stage.executor, clickTeardownPause);
    if (!unclaimed || !claimed) {
        co_return std::nullopt;
    }
    co_return click::evaluate(edge, barNumber, behind.windowNumber(), *unclaimed, *claimed,
                              overhangMeasured, drawnFrame, points);
}

platform::Task<void> driveClickThrough(ProbeRun run) {
    platform::assertMainThread("PanelReserveClickThroughProbe.run");
    ProbeReport report(run.output);
    // Refused before any panel is made, so a launch that forbids on-screen running shows nothing.
    if (!probeAllowsOnscreen(run.launch)) {
        report.refuseOffscreen(click::tag,
                               "each reading hit-tests a screen coordinate through the window "
                               "server");
        co_return;
    }
    std::unique_ptr<platform::WindowHitTest> hitTest;
    if (platform::toolkitX11Connection() != nullptr) {
        hitTest = platform::x11::X11WindowHitTest::over(platform::toolkitX11Connection());
    } else {
        // A desktop without a window server of its own (the simulated one): the program's own
        // panels are the whole stack, and a point over none of them reads no window (0).
        hitTest = std::make_unique<platform::SimulatedWindowHitTest>(
            []() -> std::optional<std::vector<platform::HitTestWindow>> {
                return platform::Panel::hitTestStack();
            },
            0);
    }
    const platform::QtScreens screens;
    const auto primary = screens.primary();
    // Without a hit test there is nothing to ask, and without a primary screen the y axis cannot
    // be flipped; either ends the run with no verdict.
    if (!hitTest || !primary) {
        report.finishUnmeasured(click::tag, "the window stack could not be read");
        co_return;
    }
    // The primary screen's top is its origin plus its height, as y grows upward here.
    const ClickStage stage{hitTest.get(), run.executor,
                           primary->frame.origin.y + primary->frame.size.height};
    std::vector<std::string> facts;
    bool passed = true;
    // The legs run one after another, each awaited to its end, because they share the same stage
    // rectangle.
    for (const DockEdge edge : {DockEdge{Orientation::horizontal, CrossSide::end},
                                DockEdge{Orientation::horizontal, CrossSide::start},
                                DockEdge{Orientation::vertical, CrossSide::start},
                                DockEdge{Orientation::vertical, CrossSide::end}}) {
        const auto leg = co_await clickThroughLeg(stage, edge);
        // Ends the whole run as unmeasured, even when earlier legs have already reported their
        // criteria.
        if (!leg) {
            report.finishUnmeasured(click::tag, "the window stack could not be read");
            co_return;
        }
        facts.push_back(leg->facts);
        // One failed leg settles the verdict, but the loop goes on so that the remaining edges are
        // reported too.
        passed = passed && leg->passed;
        // The readings alone, without the window numbers of this run.
        const auto readings = leg->facts.find(" unclaimed[");
        // The search text starts with a blank and the cut skips it, so "bottom barWindow=7
        // behindWindow=9 unclaimed[band=BAR" is reported from "unclaimed[" on. Should the marker
        // be absent, the facts go out whole.
        report.criterion("leg-" + click::edgeName(BarGeometry::physicalEdge(edge)), leg->passed,
                         readings == std::string::npos ? leg->facts
                                                       : leg->facts.substr(readings + 1));
    }
    // Here the legs keep their window numbers, which the criteria above leave out.
    report.fact(std::string(click::tag) + " facts: " + joinedTexts(facts, " | "));
    report.endWith(std::string(click::tag) + " PROBE: " + (passed ? "OK" : "FAIL"), passed ? 0 : 1);
}

} // namespace

// The task is detached and works on its own copy of the run, so the caller need not keep anything
// alive for it.
void runPanelReserveClickThroughProbe(const ProbeRun& run) {
    platform::spawn(*run.executor, &driveClickThrough, run).detach();
}

} // namespace vorlane::probes
