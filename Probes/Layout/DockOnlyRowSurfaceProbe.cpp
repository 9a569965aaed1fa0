// The launcher-only row probe.
#include "Probes/Layout/DockOnlyRowSurfaceProbe.h"

#include "Hosting/Verbs/ApplicationMenuEntry.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Menus.h"
#include "Probes/Kit/DragProbeServices.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>

namespace vorlane::probes {

namespace DockOnlyRowSurface {

// Each row holds the display name, the id matched against running applications, and the title that
// must not appear in the item menu. The table is built on the first call and lives until the
// program ends, so the returned reference stays valid.
const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> table{
        {"Fixture Player", "app.vorlane.fixture.player.desktop", "Recently Played"},
        {"Fixture Studio", "app.vorlane.fixture.studio.desktop", "Welcome to Fixture Studio"},
    };
    return table;
}

// "Fixture Player" becomes "fixture-player-dock-only-row-absent". The cast to unsigned char is
// needed because std::tolower is undefined for negative values, which a plain char can hold.
std::string criterionName(std::string_view displayName) {
    std::string name;
    for (const char character : displayName) {
        name += character == ' '
                    ? '-'
                    : static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return name + "-dock-only-row-absent";
}

namespace {

// Walks depth first, putting a row's title before those of its submenu. A separator adds an empty
// string, so rows A, separator and B with a submenu row C give four entries: "A", "", "B", "C".
void collectTitles(const std::vector<inspection::MenuRowReading>& rows,
                   std::vector<std::string>& titles) {
    for (const auto& row : rows) {
        titles.push_back(row.kind == platform::MenuItem::Kind::separator ? std::string()
                                                                         : row.title);
        collectTitles(row.submenu, titles);
    }
}

} // namespace

std::vector<std::string>
menuTitlesAtEveryDepth(const std::vector<inspection::MenuRowReading>& rows) {
    std::vector<std::string> titles;
    collectTitles(rows, titles);
    return titles;
}

// An empty list is unmeasured and not held, because a title missing from a menu that gave no rows
// proves nothing. The match is on the whole title, case included: "Open" and "Recently Played"
// against "Recently Played" gives failed, while "Open" alone gives held.
RowReading judge(const std::vector<std::string>& titles, std::string_view dockOnlyTitle) {
    if (titles.empty()) {
        return RowReading::unmeasured;
    }
    return std::find(titles.begin(), titles.end(), dockOnlyTitle) == titles.end()
               ? RowReading::held
               : RowReading::failed;
}

} // namespace DockOnlyRowSurface

namespace DockOnlyRowSurface {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view tag = "DOCK-ONLY-ROW-SURFACE";
constexpr platform::Duration settleWait = 400ms;
const std::string hostOwner = "app.vorlane.host";

// An application that reports no id never matches, and the comparison is exact.
bool isRunning(const platform::Workspace& workspace, const std::string& bundleID) {
    const auto running = workspace.runningApplications();
    return std::any_of(running.begin(), running.end(), [&](const auto& application) {
        return application.bundleID && *application.bundleID == bundleID;
    });
}

// The item menu's application entries as the bar builds them for a right click.
platform::Task<std::vector<std::string>> itemMenuTitles(std::shared_ptr<BarController> bar,
                                                        std::string bundleID) {
    // A missing reading becomes an empty list, which `judge` then reports as unmeasured.
    const auto rows = co_await inspection::applicationMenuEntries(*bar, bundleID);
    co_return rows ? menuTitlesAtEveryDepth(*rows) : std::vector<std::string>{};
}

// On a pass the unmeasured criteria are still listed, so a run that skipped a fixture can be told
// from one that drove them both.
std::string verdictDetail(const ProbeReport& report) {
    if (!report.passed()) {
        return report.verdictDetail();
    }
    return "every driven fixture held; unmeasured: " + joinedTexts(report.unmeasuredCriteria());
}

// Takes the run by value, so the coroutine frame keeps its own copy across the awaits below. The
// order is: build the bar, turn the application entries on, wait, then read one fixture's menu
// after another and finish by stopping the bar.
platform::Task<void> run(ProbeRun probe) {
    platform::assertMainThread("DockOnlyRowSurfaceProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    const auto workspace = probe.desktop.workspace;
    if (!workspace) {
        report.failEarly(tag, "the program chose no desktop to read");
        co_return;
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    auto spaces = emptyProbeSpace("probe.space.dock-only-row-surface");
    auto bar = co_await makeProbeBarController(windows, spaces, false);
    // A bar without the program's input router (no drag session to read) builds no item menu.
    if (!bar || !inspection::dragSession(*bar) || !inspection::takesSettingsWrites(*bar)) {
        // The bar may exist and still be refused here, so the early failure carries its own
        // teardown and puts the stores back when the run supplied a way to do so.
        report.failEarly(tag, "the fixture bar could not be built", [bar, &probe] {
            tearDownProbeBar(bar);
            if (probe.output.restoreStores) {
                probe.output.restoreStores();
            }
        });
        co_return;
    }
    // Whatever the seeded configuration says, the entries are asked for: a menu left empty by the
    // choice would otherwise read as a menu free of the row.
    driving::writeSetting(*bar, hostOwner, std::string(ApplicationMenuEntriesVisibility::configKey),
                          "true");
    // Gives the setting written above time to reach the bar before the first menu is built from
    // it.
    co_await probePause(executor, settleWait);

    for (const auto& fixture : fixtures()) {
        const std::string criterion = criterionName(fixture.displayName);
        // A fixture that is not running is recorded as unmeasured and the loop goes on, so its
        // absence is not counted as a failed row.
        if (!isRunning(*workspace, fixture.bundleID)) {
            report.unmeasured(criterion, fixture.displayName + " is not running on this machine");
            continue;
        }
        const auto titles = co_await itemMenuTitles(bar, fixture.bundleID);
        const auto reading = judge(titles, fixture.dockOnlyTitle);
        if (reading == RowReading::unmeasured) {
            report.unmeasured(criterion, fixture.displayName + "'s menu bar could not be read");
            continue;
        }
        // The count in the detail includes separators and submenu rows, as `collectTitles` gathers
        // them.
        report.criterion(criterion, reading == RowReading::held,
                         "item menu carries " + std::to_string(titles.size()) +
                             " title(s) at every depth");
    }
    // The stopper is handed to the report, which ends the run and stops the bar together; nothing
    // after the loop tears the bar down separately.
    report.finishStoppingController(tag, report.passed(), verdictDetail(report),
                                    probeBarStopper(bar));
}

} // namespace

} // namespace DockOnlyRowSurface

void runDockOnlyRowSurfaceProbe(const ProbeRun& probe) {
    using namespace DockOnlyRowSurface;
    // Detached, so this returns without waiting for the menus to be read; the outcome arrives
    // through the report.
    platform::spawn(*probe.executor, &run, probe).detach();
}

} // namespace vorlane::probes
