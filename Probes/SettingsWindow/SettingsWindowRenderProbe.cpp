/*
 * Starts a fixture bar over isolated stores, opens its settings window and draws each sidebar row
 * that renders a page into a PNG in the evidence folder. One coroutine does the whole run and
 * pauses after each change so that the window can settle before it is read. The user's files are
 * read before the stores are isolated and compared at the end, so that order must stay. Failures
 * on single pages are collected and reported together, while a missing folder, bar or window ends
 * the run early.
 */
#include "Probes/SettingsWindow/SettingsWindowRenderProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Extensions/Identity.h"
#include "Hosting/SharedConfiguration/ShippedKeyDefaults.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Support/SettingsWindowTreeDump.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <vector>

namespace vorlane::probes {

namespace {

constexpr std::string_view renderTag = "SETTINGS-WINDOW-RENDER";
constexpr std::string_view spaceID = "probe.space.settings-window";
// Waited after the bar starts, before the sidebar is read and after each change of page; the
// seeded write gets the longer wait below.
constexpr auto settleWait = std::chrono::milliseconds(250);
constexpr auto seedWait = std::chrono::milliseconds(1000);
constexpr int treeDepth = 4;
// The planted fault of the seed: its file lands where the user's configuration lies.
constexpr std::string_view seedBypassesRedirectionFault =
    "settings-window-seed-bypasses-redirection";

// The one window of the fixture. The window service and the current space's roster are both given
// this same value, so the two agree on its identity.
WindowInfo fixtureWindow() {
    WindowInfo window;
    window.identity = ItemIdentity{"window:app.vorlane.probe.settingswindow:1"};
    window.ownerBundleID = "app.vorlane.probe.settingswindow";
    window.title = "Probe";
    return window;
}

// Takes the run by value: the coroutine is detached and outlives the call that spawned it, so a
// reference parameter could dangle after the first pause.
platform::Task<void> driveRender(ProbeRun probe) {
    platform::assertMainThread("SettingsWindowRenderProbe.run");
    ProbeReport report(probe.output);
    // The user's own files, where the launch found them before it isolated anything.
    const auto user = UserStoreFiles::read();
    const auto evidence =
        probeEvidenceFolder(probe.launch, settingsWindowFolderVariable, "vorlane-settings-window-");
    // Checked before anything is built or isolated, so this exit has nothing to stop or restore.
    if (!evidence.folder) {
        report.finishUnmeasured(renderTag, evidence.missingReason());
        co_return;
    }
    const auto folder = *evidence.folder;
    const std::string tag =
        probe.launch.variable(settingsWindowTagVariable).value_or(std::string("window"));

    auto stage = ProbeBarStage::program();
    auto base = stage.barBase();
    if (!base) {
        report.failEarly(renderTag, "the fixture bar could not be built");
        co_return;
    }
    // From here on the early exits pass restoreStores to the report; the ones above leave before
    // the stores are redirected.
    isolateProbeStores(true);
    const auto window = fixtureWindow();
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = {window};
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(spaceID);
    spaces->rosterBySpace[std::string(spaceID)] = {window};
    auto screen = primaryScreenMetrics(stage.screens.get());
    // Without the on-screen allowance the bar itself is laid out against off-screen metrics. The
    // settings window gets its own far-off origin further down.
    if (!probeAllowsOnscreen(probe.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    // Moves the bar base out of the optional, so base must not be used after this call.
    const auto bar = initForDragProbeServices(
        std::move(*base), screen, windows, spaces, std::make_shared<DragProbeAppService>(), [] {},
        [] {});
    if (!bar) {
        report.failEarly(renderTag, "the fixture bar could not be built",
                         probe.output.restoreStores);
        co_return;
    }
    driving::startBar(*bar);
    co_await probePause(*probe.executor, settleWait);
    // Hides the settings window before stopping the bar it belongs to. Both the failed opening
    // below and the normal end of the run use it.
    const auto stop = [bar] {
        driving::hideSettingsWindow(*bar);
        driving::stopBar(*bar);
    };
    // Far off every screen, whatever the on-screen allowance says.
    const bool opened = driving::openSettingsWindow(
        *bar, {false, platform::windowSystemOrigin(
                          platform::Point{probeOffscreenOrigin, probeOffscreenOrigin})});
    // The bar is already running at this point, so unlike the earlier exits this one has to call
    // stop() before it reports.
    if (!opened || !inspection::settingsWindowFront(*bar)) {
        stop();
        report.failEarly(renderTag, "the settings controller built no window",
                         probe.output.restoreStores);
        co_return;
    }
    // Optional seed: binds the shipped open-settings combo through the running bar, so the sidebar
    // and pages read below are those after the write.
    if (probe.launch.has(settingsWindowSeedVariable)) {
        driving::writeSetting(*bar, builtin::shortcuts, "combo." + builtin::barSettingsCommand,
                              std::string(ShippedKeyDefaults::openSettings));
        // With this fault planted, the write hits the very configuration file that the
        // developer-files-untouched criterion asks about at the end.
        if (platform::plantedFault(seedBypassesRedirectionFault)) {
            // The seeded file written where the user's own lies, past the redirection.
            if (const auto seeded = ConfigStore::read(ConfigStore::url())) {
                (void)ConfigStore::write(*seeded, user.locations.configuration);
            }
        }
        co_await probePause(*probe.executor, seedWait);
    }
    co_await probePause(*probe.executor, settleWait);

    const auto outline = inspection::settingsWindowOutline(*bar);
    std::vector<std::string> rendered;
    std::vector<std::string> missing;
    // Kept across the whole loop so that equal titles get different files: with the tag "window",
    // two pages titled "General" become window-general.png and window-general-2.png.
    std::map<std::string, int> names;
    std::size_t pages = 0;
    for (const auto& row : outline) {
        if (!row.rendersPage) {
            // A row that only holds others opens the first of them; it is no page of its own.
            continue;
        }
        // Counted before the page is tried, so failures stay in the total: five pages with one
        // that draws nothing report "4 of 5".
        ++pages;
        if (!driving::showSettingsDestination(*bar, row.id)) {
            missing.push_back(row.id + " could not be shown");
            continue;
        }
        // The picture is taken from the live window, so the newly shown page gets time to settle
        // first.
        co_await probePause(*probe.executor, settleWait);
        const auto picture = inspection::settingsWindowPicture(*bar);
        if (!picture) {
            missing.push_back(row.id + " drew nothing");
            continue;
        }
        const auto file =
            tag + "-" + distinctImageName(settingsWindowImageName(row.title), names) + ".png";
        if (!writeProbeEvidence(folder, file, picture->png)) {
            missing.push_back(row.id + " could not be written to " + file);
            continue;
        }
        rendered.push_back(file + " " + std::to_string(picture->width) + "x" +
                           std::to_string(picture->height));
    }
    report.fact("RENDER: destinations=" + std::to_string(rendered.size()));
    for (const auto& entry : rendered) {
        report.fact("RENDER: " + entry);
    }
    for (const auto& reason : missing) {
        report.fact("RENDER: FAIL " + reason);
    }
    // An empty sidebar leaves nothing in missing, so the page count must be above zero as well or
    // a run that drew nothing would pass.
    report.criterion("every-destination-drawn", pages > 0 && missing.empty(),
                     std::to_string(rendered.size()) + " of " + std::to_string(pages));
    // The header picture is extra evidence: when it is absent or can't be written, no line is
    // printed and the verdict stays the same.
    if (const auto header = inspection::settingsStepHeaderPNG(*bar)) {
        if (const auto written = writeProbeEvidence(folder, tag + "-header.png", *header)) {
            report.fact("RENDER: " + written->filename().string());
        }
    }
    // Prints the tree of whichever page the loop left showing, down to treeDepth.
    inspection::readSettingsWindowContent(*bar, [&](const QWidget& content) {
        for (const auto& line : settingsWindowTreeLines(content, treeDepth)) {
            report.fact("TREE: " + line);
        }
    });
    report.criterion("developer-files-untouched",
                     user.configurationUntouched() && user.barStateUntouched());
    // Read after the last criterion so that it covers them all. The closing text depends only on
    // whether anything was rendered, so a failed run can still report a number of drawn
    // destinations.
    const bool passed = report.passed();
    report.finishStoppingController(renderTag, passed,
                                    rendered.empty()
                                        ? std::string("no destination rendered")
                                        : std::to_string(rendered.size()) +
                                              " destinations drawn into " + folder.string(),
                                    stop);
}

} // namespace

// Replaces character by character without merging dashes: "Keys / Input" gives "keys---input". The
// cast to unsigned char is needed because std::tolower is undefined for negative values other than
// EOF, which bytes outside ASCII can be where char is signed.
std::string settingsWindowImageName(const std::string& title) {
    std::string name;
    for (const char c : title) {
        name.push_back(c == ' ' || c == '/'
                           ? '-'
                           : static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return name;
}

// The map's operator[] starts an unseen name at 0, so its first use counts 1 and returns the name
// unchanged; the second counts 2 and appends "-2".
std::string distinctImageName(const std::string& name, std::map<std::string, int>& seen) {
    const int count = ++seen[name];
    return count == 1 ? name : name + "-" + std::to_string(count);
}

void runSettingsWindowRenderProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveRender, probe).detach();
}

} // namespace vorlane::probes
