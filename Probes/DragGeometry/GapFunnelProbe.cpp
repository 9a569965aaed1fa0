// The gap funnel probe.
#include "Probes/DragGeometry/GapFunnelProbe.h"

#include "Hosting/Interaction/GapFunnel.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/DragGeometry/GapAdjacentProbe.h"
#include "Probes/Kit/DragProbeGeometry.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Vorlane/Drag/DragSession.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>

namespace vorlane::probes {

namespace DragGapFunnelProbe {

namespace {

std::string twoDecimals(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace

std::string formatRange(double lower, double upper) {
    return "[" + twoDecimals(lower) + ".." + twoDecimals(upper) + "]";
}

std::string corridorText(std::int64_t ordinal, double lower, double upper) {
    return "ordinal=" + std::to_string(ordinal) + "/" + formatRange(lower, upper);
}

std::string listText(std::vector<std::int64_t> values) {
    std::sort(values.begin(), values.end());
    std::string text = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        text += (i == 0 ? "" : ", ") + std::to_string(values[i]);
    }
    return text + "]";
}

std::optional<std::size_t> crossTargetIndex(std::size_t count, std::size_t draggedIndex) {
    for (std::size_t j = 1; j + 1 < count; ++j) {
        const auto distance = j > draggedIndex ? j - draggedIndex : draggedIndex - j;
        if (distance >= 2) {
            return j;
        }
    }
    return std::nullopt;
}

std::optional<std::pair<double, double>>
widestHole(std::vector<std::pair<double, double>> intervals, double gap) {
    if (intervals.size() < 2) {
        return std::nullopt;
    }
    std::stable_sort(intervals.begin(), intervals.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::size_t widest = 1;
    for (std::size_t i = 2; i < intervals.size(); ++i) {
        if (intervals[i].first - intervals[i - 1].second >
            intervals[widest].first - intervals[widest - 1].second) {
            widest = i;
        }
    }
    const double lower = intervals[widest - 1].second;
    const double upper = intervals[widest].first;
    if (upper - lower > 2 * gap) {
        return std::pair{lower, upper};
    }
    return std::nullopt;
}

namespace {

struct Clearances {
    double leading = 0.0;
    double trailing = 0.0;
    double leadingDelta = 0.0;
    double trailingDelta = 0.0;
};

Clearances clearancesOf(const GeometryReading& reading) {
    Clearances clearances;
    clearances.leading = reading.derived.first - reading.hole.first;
    clearances.trailing = reading.hole.second - reading.derived.second;
    clearances.leadingDelta = std::abs(clearances.leading - reading.gap);
    clearances.trailingDelta = std::abs(clearances.trailing - reading.gap);
    return clearances;
}

} // namespace

bool geometryPassed(const GeometryReading& reading) {
    const auto clearances = clearancesOf(reading);
    return clearances.leadingDelta <= clearanceTolerance &&
           clearances.trailingDelta <= clearanceTolerance;
}

std::string geometryText(std::string_view name, const GeometryReading& reading) {
    const auto clearances = clearancesOf(reading);
    return std::string(name) + "[ordinal=" + std::to_string(reading.ordinal) +
           " derived=" + formatRange(reading.derived.first, reading.derived.second) +
           " hole=" + formatRange(reading.hole.first, reading.hole.second) +
           " gap=" + twoDecimals(reading.gap) + " clearance=" + twoDecimals(clearances.leading) +
           "/" + twoDecimals(clearances.trailing) +
           " delta=" + twoDecimals(clearances.leadingDelta) + "/" +
           twoDecimals(clearances.trailingDelta) + "]";
}

} // namespace DragGapFunnelProbe

namespace DragGapFunnelProbe {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view gapFunnelNoFixture = "fixture did not render";
constexpr std::string_view noCorridor = "no corridor installed";
constexpr auto gapFunnelStepPause = 20ms;
constexpr double step = 2.0;

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

struct GapFunnelFixture {
    std::shared_ptr<BarController> bar;
    std::string dragged;
    std::string section;
    bool vertical = false;
    // The dragged view's frame before the drag: its middle across the bar is the cross coordinate
    // of every pointer position.
    platform::Rect crossReference;
    double draggedMid = 0.0;
    std::shared_ptr<DropTargetDrag> drag;
};

void cleanupGapFunnel(const GapFunnelFixture& fixture) {
    tearDownProbeBar(fixture.bar);
}

platform::Point pointAt(const GapFunnelFixture& fixture, double main) {
    return probeAxisPoint(main, probeCrossMid(fixture.crossReference, fixture.vertical),
                          fixture.vertical);
}

std::optional<drag::DragSession> sessionOf(const GapFunnelFixture& fixture) {
    return probeDragSession(*fixture.bar);
}

// The windows of the letters ("G" stands for a user group of two more windows, g1 and g2), with
// group creation and joining held back by a dwell of 3 seconds.
platform::Task<std::optional<GapFunnelFixture>>
makeGapFunnelFixture(std::vector<std::string> letters, bool grouped) {
    if (grouped) {
        std::erase(letters, "G");
        letters.push_back("g1");
        letters.push_back("g2");
    }
    std::vector<WindowInfo> records;
    for (const auto& letter : letters) {
        records.push_back(makeDragProbeWindow(letter, upper(letter)));
    }
    const auto bar = co_await makeProbeBarController(probeWindowsOf(records),
                                                     probeSpaceOf("probe.space", records), false);
    if (!bar) {
        co_return std::nullopt;
    }
    co_await writeGroupCreateDwellSetting(bar, "3");
    if (grouped) {
        const std::vector<ItemIdentity> members{ItemIdentity{dragProbeIdentity("g1")},
                                                ItemIdentity{dragProbeIdentity("g2")}};
        driving::makeUserGroup(*bar, members);
    }
    co_await refreshProbeBarUnlessDragging(bar);
    GapFunnelFixture fixture;
    fixture.bar = bar;
    fixture.dragged = dragProbeIdentity(letters.front());
    fixture.vertical = probeBarIsVertical(*bar);
    const auto view = probeFirstItemView(*bar, fixture.dragged);
    auto drag = DropTargetDrag::of(bar, fixture.dragged, fixture.dragged);
    if (!view || !drag) {
        cleanupGapFunnel(fixture);
        co_return std::nullopt;
    }
    fixture.section = view->section();
    fixture.crossReference = view->frame();
    fixture.draggedMid = probeMainMin(fixture.crossReference, fixture.vertical) +
                         0.5 * probeMainLength(fixture.crossReference, fixture.vertical);
    fixture.drag = std::make_shared<DropTargetDrag>(std::move(*drag));
    co_return fixture;
}

// The render pass's views of the fixture's section, hidden ones included.
std::vector<ProbeItemView> gapFunnelSectionViews(const GapFunnelFixture& fixture) {
    std::vector<ProbeItemView> views;
    for (const auto& view : probeTopLevelViews(*fixture.bar)) {
        if (view.section() == fixture.section) {
            views.push_back(view);
        }
    }
    return views;
}

std::optional<ProbeItemView> crossTarget(const GapFunnelFixture& fixture) {
    const auto views = gapFunnelSectionViews(fixture);
    const auto dragged = std::find_if(views.begin(), views.end(), [&](const auto& view) {
        return view.identity().token == fixture.dragged;
    });
    if (dragged == views.end()) {
        return std::nullopt;
    }
    const auto index =
        crossTargetIndex(views.size(), static_cast<std::size_t>(dragged - views.begin()));
    return index ? std::optional<ProbeItemView>(views[*index]) : std::nullopt;
}

std::optional<std::pair<double, double>> visibleHole(const GapFunnelFixture& fixture) {
    std::vector<std::pair<double, double>> intervals;
    for (const auto& view : gapFunnelSectionViews(fixture)) {
        if (view.isHidden() || view.identity().token == fixture.dragged) {
            continue;
        }
        const auto frame = view.frame();
        intervals.emplace_back(probeMainMin(frame, fixture.vertical),
                               probeMainEnd(frame, fixture.vertical));
    }
    const auto gap = inspection::interItemGap(*fixture.bar);
    if (!gap) {
        return std::nullopt;
    }
    return widestHole(std::move(intervals), *gap);
}

double seedDraggedExtent(const drag::DragGeometrySnapshot& seed, const std::string& dragged) {
    for (const auto& item : seed.renderedItems) {
        if (item.identity.token == dragged) {
            return item.mainEnd - item.mainStart;
        }
    }
    return 0.0;
}

std::string draftOrder(const GapFunnelFixture& fixture) {
    const auto session = sessionOf(fixture);
    if (!session || !session->draft) {
        return "-";
    }
    std::string text;
    for (const auto& identity : session->draft->topLevelIdentities()) {
        text += DragGapAdjacentProbe::shortName(identity.token);
    }
    return text;
}

platform::Task<void> moveTo(GapFunnelFixture fixture, double main, platform::Executor* executor) {
    fixture.drag->move(pointAt(fixture, main));
    co_await probePause(*executor, gapFunnelStepPause);
}

void enterDrag(const GapFunnelFixture& fixture) {
    fixture.drag->holdAnchor();
    fixture.drag->enter(pointAt(fixture, fixture.draggedMid));
}

void endDrag(const GapFunnelFixture& fixture) {
    fixture.drag->exit();
    fixture.drag->end(pointAt(fixture, fixture.draggedMid));
    fixture.drag->releaseAnchor();
}

// Enters at the dragged item's middle and moves 2 points at a time to the target's middle.
platform::Task<void> approach(GapFunnelFixture fixture, ProbeItemView target,
                              platform::Executor* executor) {
    enterDrag(fixture);
    co_await probePause(*executor, gapFunnelStepPause);
    const auto frame = target.frame();
    const double targetMid =
        probeMainMin(frame, fixture.vertical) + 0.5 * probeMainLength(frame, fixture.vertical);
    const auto steps =
        std::max<long>(1, std::lround(std::abs(targetMid - fixture.draggedMid) / step));
    const double direction = fixture.draggedMid <= targetMid ? 1.0 : -1.0;
    for (long k = 1; k <= steps; ++k) {
        co_await moveTo(fixture, fixture.draggedMid + step * static_cast<double>(k) * direction,
                        executor);
    }
}

struct Configuration {
    std::string name;
    std::vector<std::string> letters;
};

platform::Task<std::optional<GeometryReading>>
measureGapFunnelGeometry(Configuration configuration, platform::Executor* executor) {
    const bool grouped = std::find(configuration.letters.begin(), configuration.letters.end(),
                                   "G") != configuration.letters.end();
    const auto fixture = co_await makeGapFunnelFixture(configuration.letters, grouped);
    if (!fixture) {
        co_return std::nullopt;
    }
    const auto target = crossTarget(*fixture);
    if (!target) {
        cleanupGapFunnel(*fixture);
        co_return std::nullopt;
    }
    co_await approach(*fixture, *target, executor);
    std::optional<GeometryReading> reading;
    const auto session = sessionOf(*fixture);
    if (session && session->gapFunnel && session->seedGeometry) {
        const auto& seed = *session->seedGeometry;
        const auto derived = GapFunnel::gapInterval(
            session->gapFunnel->ordinal, ItemIdentity{fixture->dragged},
            seedDraggedExtent(seed, fixture->dragged), seed.renderedItems, seed.interItemGap);
        const auto hole = visibleHole(*fixture);
        if (derived && hole) {
            reading = GeometryReading{session->gapFunnel->ordinal,
                                      {derived->lower, derived->upper},
                                      *hole,
                                      seed.interItemGap};
        }
    }
    // A bar stopped with a draft in flight would leave the draft's pins behind: the drag ends
    // first.
    endDrag(*fixture);
    cleanupGapFunnel(*fixture);
    co_return reading;
}

struct Outcome {
    bool passed = false;
    std::string detail;
};

platform::Task<Outcome> runGeometry(platform::Executor* executor) {
    const std::vector<Configuration> configurations{{"abcd", {"a", "b", "c", "d"}},
                                                    {"abcde", {"a", "b", "c", "d", "e"}},
                                                    {"abGcd", {"a", "b", "G", "c", "d"}}};
    Outcome outcome{true, {}};
    for (const auto& configuration : configurations) {
        const auto reading = co_await measureGapFunnelGeometry(configuration, executor);
        const auto text = reading ? geometryText(configuration.name, *reading)
                                  : configuration.name + "=fixture-failed";
        outcome.passed = outcome.passed && reading && geometryPassed(*reading);
        outcome.detail += (outcome.detail.empty() ? "" : " ") + text;
    }
    co_return outcome;
}

bool engagedOnGroup(const drag::DragSession& session) {
    return session.machine.session && session.machine.session->groupTarget.has_value();
}

// The bar a, b, c, d with a drag approached to its last item, and the corridor that drag
// installed; or the outcome of a run that could not get that far (its drag ended and its bar
// stopped).
struct InstalledCorridor {
    std::optional<GapFunnelFixture> fixture;
    GapFunnel funnel;
    std::optional<Outcome> failure;
};

platform::Task<InstalledCorridor> installCorridor(platform::Executor* executor) {
    std::vector<std::string> letters{"a", "b", "c", "d"};
    auto fixture = co_await makeGapFunnelFixture(std::move(letters), false);
    if (!fixture) {
        co_return InstalledCorridor{
            std::nullopt, {}, Outcome{false, std::string(gapFunnelNoFixture)}};
    }
    const auto views = gapFunnelSectionViews(*fixture);
    if (views.empty()) {
        cleanupGapFunnel(*fixture);
        co_return InstalledCorridor{std::nullopt, {}, Outcome{false, std::string(noCorridor)}};
    }
    co_await approach(*fixture, views.back(), executor);
    const auto session = sessionOf(*fixture);
    if (!session || !session->gapFunnel) {
        endDrag(*fixture);
        cleanupGapFunnel(*fixture);
        co_return InstalledCorridor{std::nullopt, {}, Outcome{false, std::string(noCorridor)}};
    }
    const GapFunnel funnel = *session->gapFunnel;
    co_return InstalledCorridor{std::move(fixture), funnel, std::nullopt};
}

platform::Task<Outcome> runCorridor(platform::Executor* executor) {
    auto corridor = co_await installCorridor(executor);
    if (corridor.failure) {
        co_return *corridor.failure;
    }
    const auto fixture = std::move(corridor.fixture);
    const auto installed = corridor.funnel;
    std::set<std::int64_t> ordinals{installed.ordinal};
    std::set<std::string> orders{draftOrder(*fixture)};
    int samples = 0;
    int engagements = 0;
    for (double x = installed.corridor.lower; x <= installed.corridor.upper; x += step) {
        co_await moveTo(*fixture, x, executor);
        ++samples;
        const auto session = sessionOf(*fixture);
        ordinals.insert(session->gapFunnel ? session->gapFunnel->ordinal : -1);
        orders.insert(draftOrder(*fixture));
        engagements += engagedOnGroup(*session) ? 1 : 0;
    }
    endDrag(*fixture);
    const bool passed =
        samples >= 1 && ordinals.size() == 1 && orders.size() == 1 && engagements == 0;
    const std::string detail =
        "corridor=" + formatRange(installed.corridor.lower, installed.corridor.upper) +
        " samples=" + std::to_string(samples) +
        " distinctOrdinals=" + listText({ordinals.begin(), ordinals.end()}) +
        " distinctOrders=" + probeQuotedList({orders.begin(), orders.end()}) +
        " engagements=" + std::to_string(engagements);
    cleanupGapFunnel(*fixture);
    co_return Outcome{passed, detail};
}

std::string corridorOf(const std::optional<GapFunnel>& funnel) {
    return funnel ? corridorText(funnel->ordinal, funnel->corridor.lower, funnel->corridor.upper)
                  : std::string("nil");
}

platform::Task<Outcome> runSeed(platform::Executor* executor) {
    auto corridor = co_await installCorridor(executor);
    if (corridor.failure) {
        co_return *corridor.failure;
    }
    const auto fixture = std::move(corridor.fixture);
    const auto installed = corridor.funnel;
    std::set<std::string> corridors{corridorOf(installed)};
    for (double x = installed.corridor.lower; x <= installed.corridor.upper; x += step) {
        co_await moveTo(*fixture, x, executor);
        corridors.insert(corridorOf(sessionOf(*fixture)->gapFunnel));
    }
    const auto session = sessionOf(*fixture);
    if (!session->seedGeometry) {
        endDrag(*fixture);
        cleanupGapFunnel(*fixture);
        co_return Outcome{false, "seed geometry gone"};
    }
    const auto& seed = *session->seedGeometry;
    const auto derived =
        GapFunnel::funnel(installed.ordinal, ItemIdentity{fixture->dragged},
                          seedDraggedExtent(seed, fixture->dragged), installed.corridor.midpoint(),
                          seed.renderedItems, seed.interItemGap);
    endDrag(*fixture);
    // Exact: a corridor measured on anything but the seed differs at least in its last bits.
    const bool matches = derived && derived->ordinal == installed.ordinal &&
                         derived->corridor.lower == installed.corridor.lower &&
                         derived->corridor.upper == installed.corridor.upper;
    const std::string detail =
        "distinctCorridors=" + probeQuotedList({corridors.begin(), corridors.end()}) +
        " matchesSeedDerivation=" + (matches ? "true" : "false");
    cleanupGapFunnel(*fixture);
    co_return Outcome{corridors.size() == 1 && matches, detail};
}

platform::Task<void> runGapFunnelFrame(ProbeRun run) {
    ProbeReport report(run.output);
    const std::string frame = run.frame.value_or("");
    // Read before any fixture re-points the stores: this fingerprint only shows whether a
    // fixture's writes leaked out of its isolated store.
    const auto configURL = ConfigStore::url();
    const auto before = probeConfigFingerprint(configURL);
    Outcome outcome{false, "unknown frame"};
    if (frame == geometryFrame) {
        outcome = co_await runGeometry(run.executor);
    } else if (frame == corridorFrame) {
        outcome = co_await runCorridor(run.executor);
    } else if (frame == seedFrame) {
        outcome = co_await runSeed(run.executor);
    }
    const bool held = probeConfigFingerprint(configURL) == before;
    const bool passed = outcome.passed && held;
    report.endWith(std::string(passed ? "OK " : "FAIL ") + frame + " " + outcome.detail +
                       " cfg=" + (held ? "held" : "MUTATED"),
                   passed ? 0 : 1);
}

} // namespace

} // namespace DragGapFunnelProbe

void runGapFunnelProbe(const ProbeRun& probe) {
    using namespace DragGapFunnelProbe;
    platform::spawn(*probe.executor, &runGapFunnelFrame, probe).detach();
}

} // namespace vorlane::probes
