// The gap adjacent probe.
#include "Probes/DragGeometry/GapAdjacentProbe.h"

#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeReadings.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace vorlane::probes {

namespace DragGapAdjacentProbe {

namespace {

std::string wholeNumber(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", value);
    return text;
}

} // namespace

std::string shortName(std::string_view identity) {
    std::string name(identity);
    for (auto at = name.find(dragProbeIdentityPrefix); at != std::string::npos;
         at = name.find(dragProbeIdentityPrefix, at)) {
        name.erase(at, dragProbeIdentityPrefix.size());
    }
    return name;
}

std::string orderToken(std::string_view identity, std::string_view groupToken) {
    return identity == groupToken ? std::string("G") : shortName(identity);
}

std::string claimText(const std::optional<std::string>& target, std::string_view groupToken) {
    return target ? orderToken(*target, groupToken) : std::string("-");
}

std::vector<SweepPoint> sweepPoints(bool vertical, double from, double to,
                                    const platform::Rect& across) {
    const double distance = std::abs(to - from);
    const auto steps = std::max<long>(1, std::lround(distance / sweepStep));
    const double direction = from <= to ? 1.0 : -1.0;
    const double cross = probeCrossMid(across, vertical);
    std::vector<SweepPoint> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (long i = 0; i <= steps; ++i) {
        const double main = from + direction * sweepStep * static_cast<double>(i);
        points.push_back({probeAxisPoint(main, cross, vertical), main});
    }
    return points;
}

std::string formatClaimMap(const std::vector<ClaimSample>& samples) {
    std::string map;
    for (std::size_t start = 0; start < samples.size();) {
        std::size_t end = start;
        while (end + 1 < samples.size() && samples[end + 1].claim == samples[start].claim) {
            ++end;
        }
        if (!map.empty()) {
            map += ' ';
        }
        map += samples[start].claim + "[" + wholeNumber(samples[start].main) + ".." +
               wholeNumber(samples[end].main) + "]";
        start = end + 1;
    }
    return map;
}

ApproachReading readApproach(const std::vector<ClaimSample>& approach, double nearEdge,
                             bool fromTrailing) {
    ApproachReading reading;
    for (const auto& sample : approach) {
        if (sample.claim == "-") {
            reading.neutral += sweepStep;
        } else if (sample.claim == "G") {
            ++reading.groupClaims;
            const double before = fromTrailing ? sample.main - nearEdge : nearEdge - sample.main;
            reading.overhang = std::max(reading.overhang, std::max(0.0, before));
        }
    }
    return reading;
}

bool sideMirrorPassed(const ApproachReading& leading, const ApproachReading& trailing) {
    return leading.neutral > 0 && trailing.neutral > 0 && leading.groupClaims > 0 &&
           trailing.groupClaims > 0 &&
           std::abs(leading.neutral - trailing.neutral) <= mirrorTolerance &&
           std::abs(leading.overhang - trailing.overhang) <= mirrorTolerance;
}

std::string sideMirrorDetail(const ApproachReading& leading, const ApproachReading& trailing,
                             bool held) {
    return "neutral leading=" + wholeNumber(leading.neutral) +
           " trailing=" + wholeNumber(trailing.neutral) +
           " overhang leading=" + wholeNumber(leading.overhang) +
           " trailing=" + wholeNumber(trailing.overhang) + " cfg=" + (held ? "held" : "MUTATED");
}

bool orderMatches(const std::vector<std::string>& order, bool absorbed,
                  const std::vector<std::string>& expected) {
    return !absorbed && order == expected;
}

std::string gapAdjacentDetail(const std::vector<std::string>& trailingOrder,
                              const std::vector<std::string>& leadingOrder, bool trailingAbsorbed,
                              bool leadingAbsorbed, bool held) {
    return "trailingOrder=" + probeQuotedList(trailingOrder) +
           " leadingOrder=" + probeQuotedList(leadingOrder) +
           " trailingAbsorbed=" + truthText(trailingAbsorbed) +
           " leadingAbsorbed=" + truthText(leadingAbsorbed) + " cfg=" + (held ? "held" : "MUTATED");
}

} // namespace DragGapAdjacentProbe

namespace DragGapAdjacentProbe {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view gapAdjacentNoFixture = "fixture did not render";
constexpr auto gapAdjacentStepPause = 20ms;
constexpr auto settlePause = 150ms;
constexpr auto stagePause = 4s;

const std::vector<std::string> trailingExpected{"l", "G", "a", "r"};
const std::vector<std::string> leadingExpected{"l", "a", "G", "r"};

struct GapAdjacentFixture {
    std::shared_ptr<BarController> bar;
    std::string dragged;
    std::string groupToken;
    std::string section;
    bool vertical = false;
};

struct Geometry {
    double draggedCentre = 0.0;
    double groupStart = 0.0;
    double groupEnd = 0.0;
    double leadingStart = 0.0;
    double leadingEnd = 0.0;
    double trailingStart = 0.0;
    double trailingEnd = 0.0;
    platform::Rect groupFrame;
};

// Stops the bar and restores the stores it was isolated in.
void cleanupGapAdjacent(const GapAdjacentFixture& fixture) {
    tearDownProbeBar(fixture.bar);
}

// Pins the identities in order, slot by slot; nothing is written when any has no source.
platform::Task<bool> applyOrder(std::shared_ptr<BarController> bar,
                                std::vector<std::string> order) {
    std::vector<ItemIdentity> identities;
    for (const auto& identity : order) {
        if (!probeSourceID(*bar, identity)) {
            co_return false;
        }
        identities.push_back(ItemIdentity{identity});
    }
    if (order.empty()) {
        co_return true;
    }
    // As the release of a reorder drop pins the order it left drawn.
    driving::pinRenderedOrder(*bar, identities, false);
    co_await refreshProbeBarUnlessDragging(bar);
    co_return true;
}

std::optional<std::string> groupHolding(const BarController& bar, const std::string& member) {
    return groupHoldingMember(inspection::userGroupRecords(bar), member);
}

// The bar a, l, G, r (G the user group of x and y), or l, G, r, a when mirrored.
platform::Task<std::optional<GapAdjacentFixture>> makeGapAdjacentFixture(bool mirrored) {
    std::vector<WindowInfo> records{makeDragProbeWindow("a", "A"), makeDragProbeWindow("l", "L"),
                                    makeDragProbeWindow("x", "X"), makeDragProbeWindow("y", "Y"),
                                    makeDragProbeWindow("r", "R")};
    if (mirrored) {
        std::rotate(records.begin(), records.begin() + 1, records.end());
    }
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        co_return std::nullopt;
    }
    co_await writeGroupCreateDwellSetting(bar, "0");
    const std::vector<ItemIdentity> members{ItemIdentity{dragProbeIdentity("x")},
                                            ItemIdentity{dragProbeIdentity("y")}};
    driving::makeUserGroup(*bar, members);
    co_await refreshProbeBarUnlessDragging(bar);
    GapAdjacentFixture fixture{bar, dragProbeIdentity("a"), {}, {}, probeBarIsVertical(*bar)};
    const auto token = groupHolding(*bar, dragProbeIdentity("x"));
    const auto view = probeFirstItemView(*bar, fixture.dragged);
    if (!token || !view) {
        cleanupGapAdjacent(fixture);
        co_return std::nullopt;
    }
    fixture.groupToken = *token;
    fixture.section = view->section();
    std::vector<std::string> order{dragProbeIdentity("a"), dragProbeIdentity("l"), *token,
                                   dragProbeIdentity("r")};
    if (mirrored) {
        std::rotate(order.begin(), order.begin() + 1, order.end());
    }
    const bool pinned = co_await applyOrder(bar, std::move(order));
    if (!pinned) {
        cleanupGapAdjacent(fixture);
        co_return std::nullopt;
    }
    co_return fixture;
}

std::optional<std::pair<double, double>> mainSpan(const GapAdjacentFixture& fixture,
                                                  const std::string& identity) {
    const auto view = probeFirstItemView(*fixture.bar, identity);
    if (!view) {
        return std::nullopt;
    }
    const auto frame = view->frame();
    return std::pair{probeMainMin(frame, fixture.vertical), probeMainEnd(frame, fixture.vertical)};
}

std::optional<Geometry> measureGapAdjacentGeometry(const GapAdjacentFixture& fixture) {
    const auto dragged = probeFirstItemView(*fixture.bar, fixture.dragged);
    const auto group = probeFirstItemView(*fixture.bar, fixture.groupToken);
    const auto groupSpan = mainSpan(fixture, fixture.groupToken);
    const auto leading = mainSpan(fixture, dragProbeIdentity("l"));
    const auto trailing = mainSpan(fixture, dragProbeIdentity("r"));
    if (!dragged || !group || !groupSpan || !leading || !trailing) {
        return std::nullopt;
    }
    const auto frame = dragged->frame();
    return Geometry{probeMainMin(frame, fixture.vertical) +
                        0.5 * probeMainLength(frame, fixture.vertical),
                    groupSpan->first,
                    groupSpan->second,
                    leading->first,
                    leading->second,
                    trailing->first,
                    trailing->second,
                    group->frame()};
}

// The order tokens of the fixture's section, in bar order.
std::vector<std::string> orderTokens(const GapAdjacentFixture& fixture) {
    std::vector<ProbeViewFrame> frames;
    for (const auto& view : probeTopLevelViews(*fixture.bar)) {
        if (view.section() == fixture.section) {
            frames.push_back({view.identity().token, view.frame(), view.isHidden()});
        }
    }
    std::vector<std::string> tokens;
    for (const auto& identity : probeBarOrderOf(frames, fixture.vertical)) {
        tokens.push_back(orderToken(identity, fixture.groupToken));
    }
    return tokens;
}

// What the drag would join if let go now: the group target of the drag machine's session.
std::string currentClaim(const GapAdjacentFixture& fixture) {
    const auto session = inspection::dragSession(*fixture.bar);
    if (!session || !session->machine.session) {
        return "-";
    }
    const auto& target = session->machine.session->groupTarget;
    return claimText(target ? std::optional(target->token) : std::nullopt, fixture.groupToken);
}

bool absorbedIntoGroup(const GapAdjacentFixture& fixture) {
    return groupHolding(*fixture.bar, fixture.dragged).has_value();
}

// Enters at the first point, moves through the others sampling the claim after each move, then
// drops (or leaves) and ends at the last one. No source or no points: no drag and no sample.
platform::Task<std::vector<ClaimSample>> sweep(GapAdjacentFixture fixture,
                                               std::vector<SweepPoint> points, bool drop,
                                               platform::Executor* executor) {
    std::vector<ClaimSample> samples;
    const auto drag = DropTargetDrag::of(fixture.bar, fixture.dragged, fixture.dragged);
    if (!drag || points.empty()) {
        co_return samples;
    }
    drag->holdAnchor();
    drag->enter(points.front().point);
    co_await probePause(*executor, gapAdjacentStepPause);
    for (std::size_t i = 1; i < points.size(); ++i) {
        drag->move(points[i].point);
        // A move that reorders the draft re-measures the bar after the next pass; sampling before
        // that pass reads the claim against the old layout, which on a loaded machine is the
        // usual case, so each sample waits for the pass.
        (void)co_await driving::refresh(*fixture.bar);
        co_await probePause(*executor, gapAdjacentStepPause);
        samples.push_back({points[i].main, currentClaim(fixture)});
    }
    if (drop) {
        (void)drag->drop(points.back().point);
    } else {
        drag->exit();
    }
    drag->end(points.back().point);
    drag->releaseAnchor();
    co_await probePause(*executor, settlePause);
    co_return samples;
}

struct GapLeg {
    std::vector<std::string> order;
    bool absorbed = false;
    bool matches = false;
    std::string claimMap{gapAdjacentNoFixture};
};

platform::Task<GapLeg> runTowardGap(bool trailing, platform::Executor* executor) {
    GapLeg leg;
    const auto fixture = co_await makeGapAdjacentFixture(false);
    if (!fixture) {
        co_return leg;
    }
    const auto geometry = measureGapAdjacentGeometry(*fixture);
    if (!geometry) {
        cleanupGapAdjacent(*fixture);
        co_return leg;
    }
    const double target = trailing ? (geometry->trailingStart + geometry->groupEnd) * 0.5
                                   : (geometry->leadingEnd + geometry->groupStart) * 0.5;
    auto points =
        sweepPoints(fixture->vertical, geometry->draggedCentre, target, geometry->groupFrame);
    const auto samples = co_await sweep(*fixture, std::move(points), true, executor);
    co_await refreshProbeBarUnlessDragging(fixture->bar);
    leg.order = orderTokens(*fixture);
    leg.absorbed = absorbedIntoGroup(*fixture);
    leg.matches =
        orderMatches(leg.order, leg.absorbed, trailing ? trailingExpected : leadingExpected);
    leg.claimMap = formatClaimMap(samples);
    cleanupGapAdjacent(*fixture);
    co_return leg;
}

struct ApproachLeg {
    std::string claimMap{gapAdjacentNoFixture};
    ApproachReading reading;
};

platform::Task<ApproachLeg> runApproach(bool mirrored, platform::Executor* executor) {
    ApproachLeg leg;
    const auto fixture = co_await makeGapAdjacentFixture(mirrored);
    if (!fixture) {
        co_return leg;
    }
    const auto geometry = measureGapAdjacentGeometry(*fixture);
    if (!geometry) {
        cleanupGapAdjacent(*fixture);
        co_return leg;
    }
    const double neighbour = mirrored ? (geometry->trailingStart + geometry->trailingEnd) * 0.5
                                      : (geometry->leadingStart + geometry->leadingEnd) * 0.5;
    const double groupCentre = (geometry->groupStart + geometry->groupEnd) * 0.5;
    auto points =
        sweepPoints(fixture->vertical, geometry->draggedCentre, neighbour, geometry->groupFrame);
    const auto approach =
        sweepPoints(fixture->vertical, neighbour, groupCentre, geometry->groupFrame);
    points.insert(points.end(), approach.begin(), approach.end());
    const auto samples = co_await sweep(*fixture, std::move(points), false, executor);
    const std::size_t k = approach.size() - 1;
    const std::vector<ClaimSample> last(
        samples.end() - static_cast<std::ptrdiff_t>(std::min(k, samples.size())), samples.end());
    leg.reading =
        readApproach(last, mirrored ? geometry->groupEnd : geometry->groupStart, mirrored);
    leg.claimMap = formatClaimMap(samples);
    cleanupGapAdjacent(*fixture);
    co_return leg;
}

platform::Task<void> runGapAdjacent1(ProbeRun run, std::filesystem::path configURL) {
    ProbeReport report(run.output);
    const auto before = probeConfigFingerprint(configURL);
    const auto trailing = co_await runTowardGap(true, run.executor);
    const auto leading = co_await runTowardGap(false, run.executor);
    const bool held = probeConfigFingerprint(configURL) == before;
    report.fact("claim map (toward trailing gap): " + trailing.claimMap);
    report.fact("claim map (toward leading gap):  " + leading.claimMap);
    const bool passed = trailing.matches && leading.matches && held;
    const auto detail =
        gapAdjacentDetail(trailing.order, leading.order, trailing.absorbed, leading.absorbed, held);
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(gapAdjacentFrame) + " " +
                       detail,
                   passed ? 0 : 1);
}

platform::Task<void> runSideMirror1(ProbeRun run, std::filesystem::path configURL) {
    ProbeReport report(run.output);
    const auto before = probeConfigFingerprint(configURL);
    const auto leading = co_await runApproach(false, run.executor);
    const auto trailing = co_await runApproach(true, run.executor);
    const bool held = probeConfigFingerprint(configURL) == before;
    report.fact("claim map (leading boundary):  " + leading.claimMap);
    report.fact("claim map (trailing boundary): " + trailing.claimMap);
    // Equal overhangs of 0 on both sides also come from a group that no approach ever claims; the
    // claim counts tell that apart.
    report.fact("group claims leading=" + std::to_string(leading.reading.groupClaims) +
                " trailing=" + std::to_string(trailing.reading.groupClaims));
    const bool passed = sideMirrorPassed(leading.reading, trailing.reading) && held;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + std::string(sideMirrorFrame) + " " +
                       sideMirrorDetail(leading.reading, trailing.reading, held),
                   passed ? 0 : 1);
}

platform::Task<void> runGapAdjacentLive(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string tag(liveFrame);
    auto& executor = *run.executor;
    const auto fixture = co_await makeGapAdjacentFixture(false);
    const auto geometry = fixture ? measureGapAdjacentGeometry(*fixture) : std::nullopt;
    if (!fixture || !geometry) {
        if (fixture) {
            cleanupGapAdjacent(*fixture);
        }
        report.endWith("FAIL " + tag + " " + std::string(gapAdjacentNoFixture), 1);
        co_return;
    }
    report.fact("STAGE 1: bar at rest");
    co_await probePause(executor, stagePause);
    const auto drag = DropTargetDrag::of(fixture->bar, fixture->dragged, fixture->dragged);
    if (!drag) {
        cleanupGapAdjacent(*fixture);
        report.endWith("FAIL " + tag + " dragged item resolved no source", 1);
        co_return;
    }
    const bool vertical = fixture->vertical;
    const double cross = probeCrossMid(geometry->groupFrame, vertical);
    const double groupCentre = (geometry->groupStart + geometry->groupEnd) * 0.5;
    const double gapMiddle = (geometry->trailingStart + geometry->groupEnd) * 0.5;
    drag->holdAnchor();
    drag->enter(probeAxisPoint(geometry->draggedCentre, cross, vertical));
    co_await probePause(executor, gapAdjacentStepPause);
    drag->move(probeAxisPoint(groupCentre, cross, vertical));
    report.fact("STAGE 2: pointer over the group, join claim engaged");
    co_await probePause(executor, stagePause);
    const auto points = sweepPoints(vertical, groupCentre, gapMiddle, geometry->groupFrame);
    for (std::size_t i = 1; i < points.size(); ++i) {
        drag->move(points[i].point);
        co_await probePause(executor, gapAdjacentStepPause);
    }
    report.fact("STAGE 3: pointer in the adjacent gap, plain landing gap open");
    co_await probePause(executor, stagePause);
    const auto release = probeAxisPoint(gapMiddle, cross, vertical);
    (void)drag->drop(release);
    drag->end(release);
    drag->releaseAnchor();
    co_await refreshProbeBarUnlessDragging(fixture->bar);
    report.fact("STAGE 4: committed");
    co_await probePause(executor, stagePause);
    const auto order = orderTokens(*fixture);
    const bool absorbed = absorbedIntoGroup(*fixture);
    const bool passed = orderMatches(order, absorbed, trailingExpected);
    const std::string detail =
        "order=" + probeQuotedList(order) + " absorbed=" + truthText(absorbed);
    cleanupGapAdjacent(*fixture);
    report.endWith((passed ? "OK " : "FAIL ") + tag + " " + detail, passed ? 0 : 1);
}

platform::Task<void> runGapAdjacentFrame(ProbeRun run) {
    const std::string frame = run.frame.value_or("");
    // Read before any fixture re-points the stores: the fingerprint of this file only shows
    // whether a fixture's writes leaked out of its isolated store.
    const auto configURL = ConfigStore::url();
    if (frame == gapAdjacentFrame) {
        co_await runGapAdjacent1(run, configURL);
    } else if (frame == sideMirrorFrame) {
        co_await runSideMirror1(run, configURL);
    } else if (frame == liveFrame) {
        co_await runGapAdjacentLive(run);
    } else {
        ProbeReport report(run.output);
        report.endWith("FAIL " + frame + " unknown frame", 1);
    }
}

} // namespace

} // namespace DragGapAdjacentProbe

void runGapAdjacentProbe(const ProbeRun& probe) {
    using namespace DragGapAdjacentProbe;
    platform::spawn(*probe.executor, &runGapAdjacentFrame, probe).detach();
}

} // namespace vorlane::probes
