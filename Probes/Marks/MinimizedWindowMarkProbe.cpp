// The minimized window mark check: the disposable window, the two legs, the pictures and the
// verdict.
#include "Probes/Marks/MinimizedWindowMarkProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Look/RenderAttributes.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/View.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/MinimizedWindowMarkConstants.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Marks/RawItemRender.h"
#include "Probes/Rendering/RenderingProbeKit.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/ItemViewFixtures.h"
#include "Probes/Support/WindowControlProbeSupport.h"
#include "Probes/Support/WindowProbeSupport.h"
#include "Sources/Decorations/FullscreenSignifierDecoration.h"
#include "Sources/Windows/MinimizedMarkStyle.h"

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace vorlane::probes::MinimizedWindowMarkChecks {

// Drives one live run, from launching a fixture application to the printed verdict. The coroutine
// started at the bottom prepares the evidence folder, the launcher and a started ledger, obtains a
// window, and takes it through the two legs in turn; without a window it gathers a diagnosis
// instead. Each coroutine receives its own copy of the services, while the ledger is shared. The
// functions in the first namespace touch no window: they turn measured values into opacities,
// report lines and pass or fail. Both routes then draw the pictures, remove the marker and stop
// the ledger before the verdict ends the run.
std::string settleText(const LedgerSettle& settle) {
    if (settle.timedOut) {
        return "unmeasured(never settled)";
    }
    // Truncation rounds towards zero, so 0.1239 s is 123.9 and prints as "123ms"; a wait that ends
    // at the first look can print "0ms".
    const double milliseconds = std::trunc(settle.elapsedSeconds * 1000.0);
    return std::to_string(static_cast<long long>(milliseconds)) + "ms";
}

std::string stateKeysText(const TextSet& keys) {
    std::string text = "[";
    bool first = true;
    for (const auto& key : keys) {
        text += (first ? "\"" : ", \"") + key + "\"";
        first = false;
    }
    return text + "]";
}

// Runs the decoration itself on a made-up item, with the keys as its traits, so the result is the
// decoration's own decision and needs no bar or window. The style is the one thing that differs
// between mark on and mark off.
double markOpacity(const TextSet& keys, bool markOn) {
    const MinimizedMarkStyle style = markOn ? MinimizedMarkStyle::dim : MinimizedMarkStyle::hidden;
    FullscreenSignifierDecoration decoration("probe.minimized.decoration",
                                             [style] { return hiddenSignifyStates(style); });
    RenderAttributes attributes;
    // Starts from full opacity: an item the decoration leaves alone then reads exactly 1.0, the
    // value leg B expects with the mark off.
    attributes.opacity = 1.0;
    ItemFacts facts;
    facts.id = "probe.minimized.item";
    facts.identity = ItemIdentity{"probe.minimized.item"};
    facts.section = std::string(builtin::primarySection);
    facts.traits = keys;
    return decoration.decorate(attributes, facts).opacity;
}

std::string opacityText(double value) {
    return platform::formatDouble(value);
}

// The elapsed times are not judged here, just whether each wait ended in time. A window already
// held before the minimize fails the leg, because a mark found afterwards would not show that the
// ledger had noticed anything.
bool legAPassed(const LegA& leg) {
    return leg.attributeSet && !leg.heldBeforeMinimize && leg.attributeCleared &&
           !leg.marked.timedOut && !leg.cleared.timedOut;
}

std::vector<std::string> legALines(const LegA& leg) {
    return {"before-minimize held=" + truthText(leg.heldBeforeMinimize),
            "attribute-set=" + truthText(leg.attributeSet),
            "ledger-marked-after=" + settleText(leg.marked),
            "attribute-cleared=" + truthText(leg.attributeCleared),
            "ledger-cleared-after=" + settleText(leg.cleared)};
}

LegB decideLegB(const TextSet& keys) {
    // Works on a copy, so the leg reports the ledger's keys without the added one. With the
    // minimized mark off, the added fullscreen state must still dim the item, which shows that
    // hiding one state does not hide the other.
    TextSet withOther = keys;
    withOther.insert(std::string(fullscreenTrait));
    return LegB{keys, markOpacity(keys, true), markOpacity(keys, false),
                markOpacity(withOther, false)};
}

bool legBPassed(const LegB& leg) {
    constexpr double dimmed = FullscreenSignifierDecoration::dimmedOpacity;
    // The key test guards against an empty answer from the ledger: without the minimized state the
    // leg fails whatever the opacities are. The comparisons are exact, so an opacity that is
    // merely close to the expected one fails too.
    return leg.keys.count(std::string(minimizedTrait)) != 0 && leg.markOn == dimmed &&
           leg.markOff == 1.0 && leg.otherStateMarkOff == dimmed;
}

std::vector<std::string> legBLines(const LegB& leg) {
    return {"live-state-keys=" + stateKeysText(leg.keys),
            "mark-on-opacity=" + opacityText(leg.markOn),
            "mark-off-opacity=" + opacityText(leg.markOff),
            "mark-off-other-state-opacity=" + opacityText(leg.otherStateMarkOff)};
}

// The cases go from the earliest failure to the latest. An instance that did not launch leaves all
// the other fields at their defaults, so that cause prints no counts that could be mistaken for
// readings.
std::string diagnosisCause(const SpawnDiagnosis& diagnosis) {
    if (!diagnosis.launched) {
        return "cause=the instance would not launch at all";
    }
    // Added to both remaining causes: windows readable in other applications point to a problem
    // with this instance, while none anywhere points to element tree access as a whole.
    const std::string trust = "ax-trusted=" + truthText(diagnosis.trusted) +
                              "; ax-windows-elsewhere=" + std::to_string(diagnosis.elsewhere);
    if (!diagnosis.rawWindow) {
        return "cause=no window at the window-server layer (raw=0), so nothing for AX to "
               "resolve; " +
               trust;
    }
    return "cause=a real window AX would not resolve (raw=" + std::to_string(diagnosis.raw) +
           ", ax-windows-on-the-instance=" + std::to_string(diagnosis.onInstance) + "); " + trust;
}

Verdict verdict(const std::vector<std::string>& lines, std::size_t observedProcesses,
                std::optional<bool> legsPassed) {
    const bool observed = observedProcesses >= 1;
    std::string prefix;
    int status = 1;
    // Tests whether the legs ran at all, not whether they passed; the value is read inside. For
    // example, lines "a" and "b" with 3 processes and passed legs give "OK MINIMIZED-MARK a; b"
    // and status 0, while 0 processes with passed legs give "FAIL" and status 1.
    if (legsPassed) {
        const bool passed = observed && *legsPassed;
        prefix = passed ? "OK " : "FAIL ";
        status = passed ? 0 : 1;
    } else {
        prefix = observed ? "UNMEASURED " : "FAIL ";
        status = observed ? 2 : 1;
    }
    return Verdict{prefix + std::string(tag) + " " + joinedTexts(lines, "; "), status};
}

} // namespace vorlane::probes::MinimizedWindowMarkChecks

namespace vorlane::probes {

namespace {

using namespace std::chrono_literals;
using namespace MinimizedWindowMarkChecks;

// Waited once after a launch and again between passes. A launch that uses all four passes
// therefore takes about 4 x 3 s plus 4 x 0.8 s, or 15.2 s, before it is given up.
constexpr platform::Duration launchSettle = 800ms;
constexpr platform::Duration passLength = 3s;
constexpr platform::Duration passPoll = 250ms;
constexpr platform::Duration respawnPause = 3s;
constexpr platform::Duration diagnosisSettle = 2s;
constexpr int passesPerLaunch = 4;
constexpr double itemSide = 56.0;
// The item's side plus the inset on both sides: 56 + 2 x 10 = 76. Change the three together, or
// the item no longer sits centred on its ground.
constexpr double pictureSide = 76.0;
constexpr double itemInset = 10.0;

struct Fixture {
    std::string_view bundleID;
    bool opensMarker = false;
};

// The order counts: windows are sought from the first entry on, and the first entry is also the
// one launched for the diagnosis and named in the report when no window was had.
constexpr std::array<Fixture, 2> fixtures{
    {{"app.vorlane.fixture.utility", false}, {"app.vorlane.fixture.editor", true}}};

// One window under the names its users need: the handle for minimizing, raising and reading the
// attribute, the number with the application identifier for asking the ledger, and the process for
// ending the instance.
struct DisposableWindow {
    ProbeWindowHandle handle;
    std::uint32_t number = 0;
    std::int32_t pid = 0;
    // The application identifier as the workspace names the instance, which the ledger keeps.
    std::string bundleID;
};

// Passed by value, so a suspended coroutine holds its own copy. The executor and the stream are
// plain pointers that are not owned here and must outlive the run.
struct Services {
    LiveDesktop live;
    DisposableWindowSpawner spawner;
    platform::Executor* executor = nullptr;
    std::ostream* out = nullptr;
};

double secondsSince(const platform::Executor& executor, platform::MonotonicInstant start) {
    return std::chrono::duration<double>(executor.now() - start).count();
}

// Falls back to the identifier used for the launch when there is no workspace, the process is not
// listed, or it is listed without an identifier.
std::string runningBundleID(const LiveDesktop& live, std::int32_t pid, std::string_view fallback) {
    if (live.desktop.workspace) {
        if (const auto running = live.desktop.workspace->runningApplication(pid);
            running && running->bundleID) {
            return *running->bundleID;
        }
    }
    return std::string(fallback);
}

// A window of the instance that the element tree resolves and the window server numbers.
std::optional<DisposableWindow> resolvedWindow(const Services& services, std::int32_t pid,
                                               std::string_view bundleID) {
    const auto handle = WindowControlProbeSupport::resolveWindow(services.live, pid);
    if (!handle) {
        return std::nullopt;
    }
    // A handle alone is not enough, since the ledger is asked by window number. A window without a
    // number yet counts as not resolved, and the caller's next poll tries again.
    const auto number = WindowControlProbeSupport::cgWindowID(services.live, *handle);
    if (!number) {
        return std::nullopt;
    }
    return DisposableWindow{*handle, *number, pid, runningBundleID(services.live, pid, bundleID)};
}

void progress(const Services& services, const std::string& line) {
    ProbeReport(ProbeOutput{services.out, {}, {}, {}}).fact(line);
}

platform::Task<std::optional<DisposableWindow>>
acquire(Services services, std::optional<std::filesystem::path> marker) {
    platform::Executor& executor = *services.executor;
    // Two fixtures with two attempts each make at most four launches. The first window that
    // resolves ends the search.
    for (const auto& fixture : fixtures) {
        const std::string bundleID(fixture.bundleID);
        for (int attempt = 1; attempt <= 2; ++attempt) {
            std::optional<std::string> document;
            // Without a marker file the editor is still launched, just with no document to open.
            if (fixture.opensMarker && marker) {
                document = marker->string();
            }
            const auto pid =
                co_await services.spawner.spawnDisposableAXWindow(bundleID, bundleID, document);
            const std::string attemptText = "disposable-spawn attempt " + std::to_string(attempt);
            // With no process there is nothing to end, so this goes straight to the next attempt
            // and skips the respawn pause as well.
            if (!pid) {
                progress(services, attemptText + ": launch produced no new instance");
                continue;
            }
            int passesLeft = passesPerLaunch;
            co_await probePause(executor, launchSettle);
            while (true) {
                // Taken before the menu item is pressed, so the time the press takes counts
                // towards the 3 seconds. Each pass presses New once and then polls.
                const auto passStart = executor.now();
                (void)WindowControlProbeSupport::pressMenuItem(services.live, *pid, "File", "New");
                while (true) {
                    // The instance is left running on this route. The caller takes it over and
                    // must end it by the process number in the result.
                    if (auto window = resolvedWindow(services, *pid, bundleID)) {
                        co_return window;
                    }
                    // Checked after the look, so each pass looks at least once even when the menu
                    // press used up its whole time.
                    if (executor.now() - passStart >= passLength) {
                        break;
                    }
                    co_await probePause(executor, passPoll);
                }
                // If the window server already lists a window that the element tree did not
                // resolve during a whole pass, the launch is given up early; pressing New again
                // would just ask for more windows.
                const bool raw = WindowProbeSupport::hasRawWindow(
                    services.live, runningBundleID(services.live, *pid, bundleID));
                // Tested before the count goes down, so starting at 4 gives passes with 4, 3, 2
                // and 1 left, and the fourth ends the loop.
                if (raw || passesLeft < 2) {
                    break;
                }
                --passesLeft;
                co_await probePause(executor, launchSettle);
            }
            progress(services, attemptText + ": pid " + std::to_string(*pid) +
                                   " never resolved a genuine AX window, respawning");
            // Ends the instance before another is launched, so that given-up instances do not pile
            // up on the desktop.
            co_await services.spawner.terminateDisposableProcess(*pid);
            // The pause separates two launches of the same fixture. After the second attempt the
            // next fixture, or the empty result, follows at once.
            if (attempt == 1) {
                co_await probePause(executor, respawnPause);
            }
        }
    }
    co_return std::nullopt;
}

// Launches an instance of its own, because the search has already ended each one it started. A
// failed launch returns the defaults, which read as not launched.
platform::Task<SpawnDiagnosis> diagnose(Services services) {
    const std::string bundleID(fixtures.front().bundleID);
    SpawnDiagnosis diagnosis;
    const auto pid = co_await services.spawner.spawnDisposableAXWindow(bundleID, bundleID);
    if (!pid) {
        co_return diagnosis;
    }
    diagnosis.launched = true;
    // A single fixed wait instead of polling: the counts describe the instance at one moment, 2
    // seconds after its launch.
    co_await probePause(*services.executor, diagnosisSettle);
    const std::string running = runningBundleID(services.live, *pid, bundleID);
    // These three readings need the instance alive, so they come before it is ended.
    diagnosis.rawWindow = WindowProbeSupport::hasRawWindow(services.live, running);
    diagnosis.raw = services.live.windows->onScreenWindowIDsForBundle(running).size();
    diagnosis.onInstance =
        WindowControlProbeSupport::allWindowDescriptions(services.live, *pid).size();
    co_await services.spawner.terminateDisposableProcess(*pid);
    diagnosis.trusted = LiveGrantReader().isGranted(GrantKind::axTrust);
    // Counted after the instance is ended, as the sum is meant for other applications. This
    // process is left out, and so are applications whose activation policy is not regular.
    if (services.live.desktop.workspace) {
        const auto own = static_cast<std::int32_t>(::getpid());
        for (const auto& application : services.live.desktop.workspace->runningApplications()) {
            if (application.activationPolicy == platform::ActivationPolicy::regular &&
                application.pid != own) {
                diagnosis.elsewhere +=
                    WindowControlProbeSupport::allWindowDescriptions(services.live, application.pid)
                        .size();
            }
        }
    }
    co_return diagnosis;
}

// Reads the window's minimized attribute at once and every 50 ms until it is `target` or 3 s
// have passed, then once more.
platform::Task<bool> attributeReaches(Services services, ProbeWindowHandle handle, bool target) {
    platform::Executor& executor = *services.executor;
    // The limit is a floating-point number of seconds and has to be cast to the executor's
    // duration before it can be added to an instant.
    const auto deadline =
        executor.now() + std::chrono::duration_cast<platform::Duration>(
                             std::chrono::duration<double>(settleDeadlineSeconds));
    while (executor.now() < deadline) {
        if (WindowControlProbeSupport::isMinimized(services.live, handle) == target) {
            co_return true;
        }
        co_await probePause(executor, std::chrono::duration_cast<platform::Duration>(
                                          std::chrono::duration<double>(settlePollSeconds)));
    }
    // The last pause may run past the deadline, so one more look lets a change that came during it
    // still count.
    co_return WindowControlProbeSupport::isMinimized(services.live, handle) == target;
}

// Asks the ledger at once and every 50 ms until it answers `target` or 3 s have passed, then
// once more; the pauses let its notifications arrive.
platform::Task<LedgerSettle> ledgerReaches(Services services,
                                           std::shared_ptr<MinimizedWindowLedger> ledger,
                                           DisposableWindow window, bool target) {
    platform::Executor& executor = *services.executor;
    // The clock starts when this wait starts, not when the window was minimized or raised, so the
    // time reported leaves out whatever the caller waited for before.
    const auto start = executor.now();
    const auto deadline = start + std::chrono::duration_cast<platform::Duration>(
                                      std::chrono::duration<double>(settleDeadlineSeconds));
    while (executor.now() < deadline) {
        if (ledger->isMinimized(window.bundleID, window.number) == target) {
            co_return LedgerSettle{secondsSince(executor, start), false};
        }
        co_await probePause(executor, std::chrono::duration_cast<platform::Duration>(
                                          std::chrono::duration<double>(settlePollSeconds)));
    }
    if (ledger->isMinimized(window.bundleID, window.number) == target) {
        co_return LedgerSettle{secondsSince(executor, start), false};
    }
    // The elapsed time is kept for a timeout too, but the report text shows such a wait as
    // unmeasured.
    co_return LedgerSettle{secondsSince(executor, start), true};
}

platform::Task<LegA> runLegA(Services services, std::shared_ptr<MinimizedWindowLedger> ledger,
                             DisposableWindow window) {
    LegA leg;
    // Read before the window is touched; afterwards an old mark could not be told from a new one.
    leg.heldBeforeMinimize = ledger->isMinimized(window.bundleID, window.number);
    WindowControlProbeSupport::minimize(services.live, window.handle);
    // The attribute is awaited first, which separates a window that did not minimize from a ledger
    // that did not notice. A failure does not cut the leg short: the later steps still run so that
    // all five lines carry a reading. The four waits together last about 12 s at most.
    leg.attributeSet = co_await attributeReaches(services, window.handle, true);
    leg.marked = co_await ledgerReaches(services, ledger, window, true);
    // Raising undoes the minimize, and the second half mirrors the first. It also brings the
    // window back up for leg B, which minimizes it again.
    WindowControlProbeSupport::raise(services.live, window.handle);
    leg.attributeCleared = co_await attributeReaches(services, window.handle, false);
    leg.cleared = co_await ledgerReaches(services, ledger, window, false);
    co_return leg;
}

// The ledger learns of a minimize from the window's own notification, which may come on a later
// turn of the main loop: the keys are read once leg A's wait for the mark has ended.
platform::Task<LegB> runLegB(Services services, std::shared_ptr<MinimizedWindowLedger> ledger,
                             DisposableWindow window) {
    // Leg A has raised the window, so it is minimized anew to make the ledger's state live again.
    WindowControlProbeSupport::minimize(services.live, window.handle);
    (void)co_await ledgerReaches(services, ledger, window, true);
    TextSet keys;
    // The key comes from the ledger's own answer at this moment, not from the result of the wait.
    // If the mark did not arrive, the set stays empty and the leg fails on it.
    if (ledger->isMinimized(window.bundleID, window.number)) {
        keys.insert(std::string(minimizedTrait));
    }
    const LegB leg = decideLegB(keys);
    // The decision is already made, so this is tidying up: the window gets up to 3 seconds to come
    // back, and the outcome does not change the leg.
    WindowControlProbeSupport::raise(services.live, window.handle);
    (void)co_await attributeReaches(services, window.handle, false);
    co_return leg;
}

std::optional<std::filesystem::path> writeMarker() {
    // A fresh identifier for each run keeps two runs from sharing, or deleting, each other's
    // marker.
    const std::string id = platform::makeUuidString();
    // With an error code the filesystem calls report failure instead of throwing, and a missing
    // temporary folder simply means no marker.
    std::error_code error;
    const auto folder = std::filesystem::temp_directory_path(error);
    if (error) {
        return std::nullopt;
    }
    const auto path = folder / ("vorlane-minimized-probe-" + id + ".txt");
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << "probe\n";
    // Closed before the test because the text may still sit in the buffer; a write that fails on
    // flushing shows in the stream state from here on. A file that may be incomplete is then
    // removed.
    file.close();
    if (!file) {
        std::filesystem::remove(path, error);
        return std::nullopt;
    }
    return path;
}

// The item drawn at `opacity` over the dark ground, as "<name>.png" in the folder; whether it was
// written.
bool writeItemPicture(const std::filesystem::path& folder, const std::string& name,
                      double opacity) {
    driving::FixtureItem parameters;
    parameters.identity = ItemIdentity{"probe.minimized." + name};
    parameters.section = std::string(builtin::primarySection);
    parameters.fillCornerRadius = 6.0;
    parameters.imageSlot = itemSide;
    parameters.measurer = inspection::leafMeasurer(mainScreenBackingScale());
    parameters.resolveImage = [](const ImageRef&) -> std::optional<platform::Image> {
        return std::nullopt;
    };
    driving::FixtureItemView fixture(std::move(parameters));
    const auto item = fixture.asView();
    item->setFrame({{0, 0}, {itemSide, itemSide}});
    ResolvedBox resolved;
    resolved.box = MinimizedWindowMarkProbe::itemBox();
    const CodableColor blue{0.2, 0.42, 0.85, 1.0};
    resolved.decoration.restFill = blue;
    resolved.decoration.background = blue;
    // The one value that differs between the three pictures; fill, size and ground stay the same,
    // so any difference seen comes from the opacity.
    resolved.decoration.opacity = opacity;
    fixture.applyBox(resolved);
    fixture.layoutSubtreeIfNeeded();

    auto ground =
        std::make_shared<platform::View>(platform::Rect{{0, 0}, {pictureSide, pictureSide}});
    // The item was laid out at the origin and is now moved in by the inset, leaving 10 points of
    // ground visible on each side to compare the dimming with.
    item->setFrame({{itemInset, itemInset}, {itemSide, itemSide}});
    ground->addSubview(item);
    const auto& backdrop = MinimizedWindowMarkProbe::backdropColor();
    const CodableColor groundColor{backdrop.red, backdrop.green, backdrop.blue, backdrop.alpha};
    marks::NeverShownWindow window({{0, 0}, {pictureSide, pictureSide}}, 1.0);
    ground->setHost(&window);
    const auto render = marks::renderRaw(*ground, name, groundColor, folder);
    // The window is a local declared after the ground, so it is destroyed first. Detaching it here
    // keeps the ground from pointing at a host that no longer exists.
    ground->setHost(nullptr);
    return render.path.has_value();
}

std::string picturesLine(const std::filesystem::path& folder) {
    struct Row {
        std::string name;
        TextSet keys;
        bool markOn = true;
    };
    const std::vector<Row> rows{{"00-plain", {}, true},
                                {"01-set-aside-mark-on", {std::string(minimizedTrait)}, true},
                                {"02-set-aside-mark-off", {std::string(minimizedTrait)}, false}};
    std::vector<std::string> entries;
    for (const auto& row : rows) {
        // Uses the fixed keys of the row, not those of the live window, so the pictures are drawn
        // even when no window was had.
        const double opacity = markOpacity(row.keys, row.markOn);
        // A picture that could not be written is left out of the line and has no effect on the
        // verdict.
        if (writeItemPicture(folder, row.name, opacity)) {
            entries.push_back(row.name + "@opacity=" + opacityText(opacity));
        }
    }
    return "png=" + joinedTexts(entries, ",");
}

// Takes the run by value because it goes on after its starter has returned, when a reference might
// no longer be valid.
platform::Task<void> markMinimized(ProbeRun run) {
    platform::assertMainThread("MinimizedWindowMarkProbe.run");
    ProbeReport report(run.output);
    const auto evidence =
        probeEvidenceFolder(run.launch, folderVariable, "vorlane-minimized-mark-");
    if (!evidence.folder) {
        report.finishUnmeasured(tag, evidence.missingReason());
        co_return;
    }
    // Without these no window could be launched or read. It ends here as a failure, before
    // anything is started or written, whereas a missing evidence folder ends as unmeasured.
    if (!run.desktop.workspace || !run.desktop.accessibility || !run.executor) {
        report.failEarly(tag, "the desktop offers no workspace or element tree");
        co_return;
    }
    LiveDesktop live{run.desktop, std::make_shared<WindowEnumeration>(run.desktop),
                     std::make_shared<SpaceEnumeration>(run.desktop.spaces)};
    std::shared_ptr<platform::ApplicationDirectory> applications = run.applications;
    if (!applications) {
        applications = platform::DesktopEntryDirectory::fromEnvironment();
    }
    // Applied after the fallback, so the wrapper covers whichever directory was chosen.
    if (run.launchingThroughDesktop) {
        applications = run.launchingThroughDesktop(applications);
    }
    Services services{live,
                      DisposableWindowSpawner(run.desktop.workspace,
                                              launchThroughApplications(applications),
                                              *run.executor),
                      run.executor, run.output.out};

    std::vector<std::string> lines;
    lines.push_back("display-asleep=" + truthText(allDisplaysAsleep()));
    const auto ledger =
        MinimizedWindowLedger::create(run.desktop, static_cast<std::int32_t>(::getpid()));
    // Started before the fixture is launched, so the ledger is already running when the new
    // application and its window appear.
    ledger->start();
    const auto marker = writeMarker();
    const auto window = co_await acquire(services, marker);
    // Read once the fixture runs: before it, a desktop with no other application shows none.
    const std::size_t observed = ledger->observedProcessCount();
    lines.push_back("observed-processes=" + std::to_string(observed));

    // Stays empty when there is no window, which is how the verdict tells legs that did not run
    // from legs that failed.
    std::optional<bool> legsPassed;
    if (window) {
        report.precondition("disposable-window", "pid " + std::to_string(window->pid) + " window " +
                                                     std::to_string(window->number));
        lines.push_back("fixture=" + window->bundleID);
        const LegA legA = co_await runLegA(services, ledger, *window);
        const auto legAText = legALines(legA);
        report.criterion("leg-A", legAPassed(legA), joinedTexts(legAText, " "));
        lines.insert(lines.end(), legAText.begin(), legAText.end());
        // Runs even when leg A failed, so the report carries both legs' readings; the two results
        // are combined afterwards.
        const LegB legB = co_await runLegB(services, ledger, *window);
        const auto legBText = legBLines(legB);
        report.criterion("leg-B", legBPassed(legB), joinedTexts(legBText, " "));
        lines.insert(lines.end(), legBText.begin(), legBText.end());
        legsPassed = legAPassed(legA) && legBPassed(legB);
        co_await services.spawner.terminateDisposableProcess(window->pid);
    } else {
        lines.push_back("fixture=" + std::string(fixtures.front().bundleID));
        const SpawnDiagnosis diagnosis = co_await diagnose(services);
        lines.push_back("spawn=none");
        lines.push_back(diagnosisCause(diagnosis));
        lines.push_back("unmeasured=leg-A(the observation path), leg-B(the live drawing decision)");
    }
    lines.push_back(picturesLine(*evidence.folder));
    // Removed after the fixture instance has been ended, so the document is not taken away while
    // an editor has it open. A failed removal changes nothing in the result.
    if (marker) {
        std::error_code ignored;
        std::filesystem::remove(*marker, ignored);
    }
    // Stopped before the verdict is reported, since reporting ends the process and nothing after
    // it can be relied on to run.
    ledger->stop();
    const auto decided = verdict(lines, observed, legsPassed);
    report.endWith(decided.line, decided.status);
}

} // namespace

void runMinimizedWindowMarkProbe(const ProbeRun& run) {
    // The coroutine and a copy of the run go to the executor, and the detached task is awaited by
    // nobody: this returns to its caller while the check goes on.
    platform::spawn(*run.executor, &markMinimized, run).detach();
}

} // namespace vorlane::probes
