/*
 * Drives a real bar controller through four render passes and turns its running count of leaf
 * measurements into three differences, which decide a one-line verdict and an exit status. The
 * probe entry point gathers the services into a stage, the measuring function consumes that stage
 * and returns the deltas, and two pure functions format and judge them. The passes share one bar
 * and one cumulative counter, so their order matters: each delta is taken against the reading just
 * before it. Everything here runs synchronously on the main thread.
 */
#include "Probes/Layout/DirtyGateProbe.h"

#include "Hosting/Services/Grants.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldModel.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeBarConstruction.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <iostream>
#include <utility>
#include <vector>

namespace vorlane::probes {

SourceItem makeDirtyGateFixtureItem(std::string id, std::string symbol, std::string title) {
    // Copies `id` before the next statement moves it away; building the identity later would read
    // a moved-from string.
    ItemIdentity identity{id};
    SourceItem item = SourceItem::forTest(std::move(id), std::move(identity),
                                          Placement{"primary", ItemPlacement::start()}, {});
    item.render = RenderSpec::icon(ImageRef::systemSymbol(std::move(symbol)), std::move(title));
    return item;
}

std::string dirtyGateDeltasLine(const DirtyGateDeltas& deltas) {
    return std::string(dirtyGateDeltasPrefix) + "A=" + std::to_string(deltas.clean) +
           " B=" + std::to_string(deltas.itemChange) + " C=" + std::to_string(deltas.contextChange);
}

// The clean delta must be exactly 0, while the other two need at least 1, since how many leaves a
// real change measures is not fixed here. For example A=0 B=3 C=0 names leg C with status 1, and
// A=0 B=3 C=3 gives OK with status 0.
DirtyGateVerdict dirtyGateVerdict(const DirtyGateDeltas& deltas) {
    std::string leg;
    if (deltas.clean != 0) {
        leg = "leg A: clean tick re-measured";
    } else if (deltas.itemChange < 1) {
        leg = "leg B: item change did not re-measure";
    } else if (deltas.contextChange < 1) {
        leg = "leg C: a font/DPI/edge change with an unchanged item set did not re-measure";
    } else {
        return {"OK", 0};
    }
    return {"FAIL: " + leg + " (deltas A=" + std::to_string(deltas.clean) +
                " B=" + std::to_string(deltas.itemChange) +
                " C=" + std::to_string(deltas.contextChange) + ")",
            1};
}

namespace {

// Returns the first `count` rows, so a larger set extends a smaller one: 2 gives the browser and
// editor, 3 adds the viewer, and anything above 3 still gives three. Each call builds new items,
// so two equal sets match by content and not by being the same objects.
std::vector<SourceItem> fixtureItems(std::size_t count) {
    // Titles of our own fixture applications.
    const std::pair<const char*, const char*> rows[] = {{"probe.one", "Fixture Browser"},
                                                        {"probe.two", "Fixture Editor"},
                                                        {"probe.three", "Fixture Viewer"}};
    std::vector<SourceItem> items;
    for (std::size_t index = 0; index < count && index < std::size(rows); ++index) {
        items.push_back(makeDirtyGateFixtureItem(
            rows[index].first, std::string(dirtyGateFixtureSymbol), rows[index].second));
    }
    return items;
}

// Changes the orientation alone; whatever else the edge holds stays as it was, so the flip is the
// one difference in the measuring context.
DockEdge flipped(DockEdge edge) {
    edge.orientation = edge.orientation == Orientation::horizontal ? Orientation::vertical
                                                                   : Orientation::horizontal;
    return edge;
}

} // namespace

std::optional<DirtyGateDeltas> measureDirtyGate(DirtyGateStage stage) {
    platform::assertMainThread("measureDirtyGate");
    ProbeBarParts parts{stage.screen,
                        std::move(stage.windows),
                        std::move(stage.spaces),
                        std::move(stage.apps),
                        [] {},
                        [] {}};
    const auto bar = createProbeBarController(std::move(stage.base), std::move(parts));
    if (!bar) {
        return std::nullopt;
    }
    driving::startBar(*bar);
    // A bar without a measurement reading ends here, stopped first. Otherwise the fallback to 0 in
    // `count` would make a missing counter look like a clean tick.
    if (!inspection::leafMeasurements(*bar)) {
        driving::stopBar(*bar);
        return std::nullopt;
    }
    const auto count = [&bar] { return inspection::leafMeasurements(*bar).value_or(0); };
    staging::renderItems(*bar, fixtureItems(2));
    // The baseline is read after the first pass, so measurements made while starting the bar and
    // building the first two items count towards no leg.
    const std::int64_t built = count();
    staging::renderItems(*bar, fixtureItems(2));
    const std::int64_t clean = count();
    staging::renderItems(*bar, fixtureItems(3));
    const std::int64_t changed = count();
    // The edge changes before the last pass and the counter is read after it, so measurements made
    // by docking itself also fall into C.
    staging::dockBarAtEdge(*bar, flipped(inspection::barEdge(*bar)));
    staging::renderItems(*bar, fixtureItems(3));
    const std::int64_t flippedCount = count();
    driving::stopBar(*bar);
    // Readings of 2, 2, 5 and 8 would give A=0, B=3 and C=3.
    return DirtyGateDeltas{clean - built, changed - clean, flippedCount - changed};
}

void runDirtyGateProbe(const ProbeRun& run) {
    platform::assertMainThread("runDirtyGateProbe");
    std::cerr << dirtyGateProgressLine << '\n' << std::flush;
    ProbeReport report(run.output);
    const ProbeBarStage program = ProbeBarStage::program();
    auto base = program.barBase();
    // Both are checked before the services below dereference them.
    if (!base || !run.executor) {
        report.endWith("FAIL: no bar controller could be built", 1);
        return;
    }
    const auto screen = probeStageScreen(program);
    // Live services over empty world models that no refresher fills.
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    const auto grants = std::make_shared<LiveGrantReader>();
    auto spaces =
        LiveSpaceService::create(grants, std::make_shared<WorldModel>(), live, *run.executor);
    auto windows =
        LiveWindowService::create(grants, std::make_shared<WorldModel>(), nullptr, live, nullptr);
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    // Reads the installed applications out of `base`, so it has to come before the stage moves
    // `*base` away.
    auto apps = LiveAppService::create(base->inputs.installedApplications, run.desktop.workspace,
                                       applications, *run.executor);
    const auto deltas = measureDirtyGate(DirtyGateStage{
        std::move(*base), screen, std::move(windows), std::move(spaces), std::move(apps)});
    // No deltas means either that the controller was not created or that it gave no measurement
    // reading; both end with the same line.
    if (!deltas) {
        report.endWith("FAIL: no bar controller could be built", 1);
        return;
    }
    // The deltas stand on a line of their own as well, so the lane can tell a measured OK from
    // a bare one.
    report.fact(dirtyGateDeltasLine(*deltas));
    const auto verdict = dirtyGateVerdict(*deltas);
    report.endWith(verdict.line, verdict.status);
}

} // namespace vorlane::probes
