// The keep on the bar probe.
#include "Probes/ApplicationVerbs/ApplicationKeepProbe.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemFacts.h"
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/SupportDirectory.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Platform/Applications/DesktopEntryReader.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Text/UnicodeText.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeEvidence.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/ProbeReport.h"
#include "Probes/Kit/ProbeRun.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarLife.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/BarStateReadings.h"
#include "Sources/Applications/KeptApplications.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <utility>

namespace vorlane::probes {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

constexpr std::string_view keepRowTag = "APPLICATION-KEEP";
constexpr auto keepRowSettleWait = 400ms;
constexpr auto keepRowQuitDeadline = 6s;
constexpr auto keepRowQuitPoll = 50ms;
constexpr std::string_view spaceID = "probe.space.application-keep";
constexpr std::string_view keepRowAlreadyRunning =
    "a fixture editor is already running, and the application read every row makes would "
    "resolve to the developer's own instance";

const std::string& helperID() {
    static const std::string id(editorBundleID);
    return id;
}

std::string windowIdentity() {
    return "window:" + helperID() + ":1";
}

std::string launcherIdentity() {
    return "bundle:" + helperID();
}

// The desktop may spell the desktop-file id ("....desktop") where the probe names the bare one.
bool helperRuns(const platform::Workspace& workspace) {
    for (const auto& application : workspace.runningApplications()) {
        if (application.bundleID &&
            platform::withoutDesktopSuffix(*application.bundleID) == helperID()) {
            return true;
        }
    }
    return false;
}

ItemFacts factsFor(const std::string& identity, TextSet capabilityKeys) {
    ItemFacts facts;
    facts.id = "probe." + identity;
    facts.identity = ItemIdentity{identity};
    facts.section = "primary";
    facts.capabilityKeys = std::move(capabilityKeys);
    return facts;
}

ItemFacts windowFacts() {
    return factsFor(windowIdentity(),
                    TextSet{std::string(CapabilityKeys::activate), "app.vorlane.window.close",
                            "app.vorlane.window.minimize"});
}

ItemFacts keepRowLauncherFacts() {
    return factsFor(launcherIdentity(), TextSet{std::string(CapabilityKeys::activate)});
}

std::vector<inspection::MenuRowReading> keepRowItemMenu(const BarController& bar,
                                                        const ItemFacts& facts) {
    platform::assertMainThread("ApplicationKeepProbe.itemMenu");
    return inspection::itemMenu(bar, facts);
}

// Every row's title in menu order, separators included (their titles are empty).
std::vector<std::string> titlesOf(const std::vector<inspection::MenuRowReading>& menu) {
    return menuRowTitles(menu);
}

std::size_t separatorsOf(const std::vector<inspection::MenuRowReading>& menu) {
    return static_cast<std::size_t>(std::count_if(menu.begin(), menu.end(), [](const auto& row) {
        return row.kind == platform::MenuItem::Kind::separator;
    }));
}

bool isKeepTitle(const std::string& title) {
    return title == keepRowTitle || title == unkeepRowTitle;
}

bool press(BarController& bar, const ItemFacts& facts, std::string_view title) {
    return driving::chooseItemMenuRow(bar, facts, std::string(title));
}

bool isKept(BarController& bar) {
    const auto membership =
        inspection::membershipOverride(bar, builtin::launcherSource, ContextKey::everywhere());
    return KeptApplications::isKept(membership, helperID());
}

std::vector<std::string> drawnIdentities(const BarController& bar) {
    std::vector<std::string> identities;
    for (const auto& view : inspection::itemViews(bar)) {
        identities.push_back(view.identity);
    }
    return identities;
}

bool keepListContains(const std::vector<std::string>& list, const std::string& wanted) {
    return std::find(list.begin(), list.end(), wanted) != list.end();
}

platform::Task<void> settleBar(std::shared_ptr<BarController> bar) {
    if (!inspection::barDragActive(*bar)) {
        (void)co_await driving::refresh(*bar);
    }
}

std::optional<std::string> readText(const std::optional<fs::path>& file) {
    if (!file) {
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad() || !platform::isWellFormedUtf8(text)) {
        return std::nullopt;
    }
    return text;
}

struct KeepStage {
    ProbeRun run;
    ProbeReport report;
    platform::Executor* executor = nullptr;
    std::shared_ptr<platform::Workspace> workspace;
    std::vector<std::int32_t> pids;
    std::optional<DisposableWindowSpawner> spawner;
    std::shared_ptr<BarController> first;
    std::shared_ptr<BarController> second;

    explicit KeepStage(ProbeRun probe) : run(std::move(probe)), report(run.output) {}
};

ScreenMetrics stageMetrics(const ProbeRun& run) {
    auto screen = primaryScreenMetrics();
    if (!probeAllowsOnscreen(run.launch)) {
        screen = offscreenProbeMetrics(screen);
    }
    return screen;
}

// A fixture bar over its own stand-ins, started and given its first pass.
platform::Task<std::shared_ptr<BarController>>
buildBar(std::shared_ptr<KeepStage> stage, std::shared_ptr<DragProbeWindowService> windows,
         std::shared_ptr<DragProbeSpaceService> spaces) {
    auto base = makeProgramBarBase();
    if (!base) {
        co_return nullptr;
    }
    if (!base->services.executor) {
        base->services.executor = stage->executor;
    }
    auto bar = initForDragProbeServices(
        std::move(*base), stageMetrics(stage->run), windows, spaces,
        std::make_shared<DragProbeAppService>(), [] {}, [] {});
    if (!bar) {
        co_return nullptr;
    }
    driving::startBar(*bar);
    co_await probePause(*stage->executor, keepRowSettleWait);
    co_await settleBar(bar);
    co_return bar;
}

// The copies of the two written files, into the evidence folder when one is asked for.
void writeKeepRowEvidence(KeepStage& stage) {
    if (!stage.run.launch.has(keepEvidenceVariable)) {
        return;
    }
    const auto evidence =
        probeEvidenceFolder(stage.run.launch, keepEvidenceVariable, "vorlane-probe-keep");
    std::string refusal = evidence.refusal;
    std::vector<fs::path> protectedFolders{SupportDirectory::url()};
    if (const auto root = SupportDirectory::testOverrideURL()) {
        protectedFolders.push_back(*root);
    }
    if (const auto scratch = ConfigStore::testOverrideURL()) {
        protectedFolders.push_back(scratch->parent_path());
    }
    if (evidence.folder && refusal.empty()) {
        refusal = evidenceFolderRefusal(*evidence.folder, protectedFolders);
    }
    if (!evidence.folder || !refusal.empty()) {
        stage.report.fact("PROBE FACT evidence refused: " +
                          (refusal.empty() ? std::string("no folder could be made") : refusal));
        return;
    }
    for (const auto& source : {ConfigStore::testOverrideURL(), BarStateStore::testOverrideURL()}) {
        if (!source) {
            continue;
        }
        const auto destination = *evidence.folder / source->filename();
        std::error_code error;
        fs::remove(destination, error);
        fs::copy_file(*source, destination, error);
        if (!error) {
            stage.report.fact("PROBE FACT evidence: " + destination.string());
        }
    }
}

void finishKeepRow(const std::shared_ptr<KeepStage>& stage) {
    // Both bars stop before the stores are restored, so no late save lands outside the scratch
    // folder.
    for (const auto& bar : {stage->first, stage->second}) {
        if (bar) {
            driving::stopBar(*bar);
        }
    }
    auto& report = stage->report;
    if (!report.measuredAnything()) {
        if (stage->run.output.restoreStores) {
            stage->run.output.restoreStores();
        }
        report.finishUnmeasured(keepRowTag, "nothing of the keep row could be driven");
        return;
    }
    const auto line = applicationKeepVerdictLine(report.failures(), report.unmeasuredCriteria());
    const bool passed = report.passed();
    const std::string prefix =
        std::string(passed ? "OK " : "FAIL ") + std::string(keepRowTag) + " ";
    // Only the helper the spawner launched, while its identifier still names it, is ended, and
    // through the desktop, whose identifiers may be no process's at all (a simulated one's).
    const auto spawner = stage->spawner;
    for (const auto pid : stage->pids) {
        if (spawner) {
            (void)spawner->forceTerminateLaunched(pid);
        }
    }
    report.finishTerminatingProcesses(
        keepRowTag, passed, line.substr(prefix.size()), stage->pids,
        [spawner](std::int32_t pid) { return spawner && spawner->stillRunsAsLaunched(pid); });
}

platform::Task<void> driveKeepRow(ProbeRun probeRun) {
    platform::assertMainThread("ApplicationKeepProbe.run");
    auto stage = std::make_shared<KeepStage>(std::move(probeRun));
    stage->executor = stage->run.executor;
    auto& executor = *stage->executor;
    auto& report = stage->report;
    auto probeBase = makeProgramBarBase();
    stage->workspace = stage->run.desktop.workspace;
    if (!stage->workspace && probeBase) {
        stage->workspace = probeBase->inputs.workspace;
    }
    if (!probeBase || !probeBase->applications || !stage->workspace) {
        report.failEarly(keepRowTag, "the fixture bar could not be built");
        co_return;
    }
    if (helperRuns(*stage->workspace)) {
        report.unmeasuredWithReason("every-live-leg", keepRowAlreadyRunning);
        report.finishUnmeasured(keepRowTag, keepRowAlreadyRunning);
        co_return;
    }
    isolateProbeStores(false);

    stage->spawner.emplace(stage->workspace, launchThroughApplications(probeBase->applications),
                           executor);
    auto spawner = *stage->spawner;
    const std::string helper = helperID();
    const auto pid = co_await spawner.spawnDisposableAXWindow(helper, helper);
    if (!pid) {
        report.criterion("spawn", false, "could not launch a disposable helper");
        finishKeepRow(stage);
        co_return;
    }
    stage->pids.push_back(*pid);
    report.precondition("spawn", "pid " + std::to_string(*pid));

    WindowInfo window;
    window.identity = ItemIdentity{windowIdentity()};
    window.ownerBundleID = helperID();
    window.title = "Fixture Editor Probe";
    auto windows = std::make_shared<DragProbeWindowService>();
    // The window item lasts exactly as long as the helper runs.
    windows->spaceAwareProvider = [workspace = stage->workspace, window] {
        return helperRuns(*workspace) ? std::vector<WindowInfo>{window} : std::vector<WindowInfo>{};
    };
    auto spaces = std::make_shared<DragProbeSpaceService>();
    spaces->currentSpaceID = std::string(spaceID);
    spaces->rosterBySpace[spaces->currentSpaceID] = {window};
    stage->first = co_await buildBar(stage, windows, spaces);
    if (!stage->first || !inspection::dragSession(*stage->first)) {
        report.criterion("the-fixture-bar-was-built", false, "the first fixture bar has no router");
        finishKeepRow(stage);
        co_return;
    }
    auto& bar = *stage->first;

    const auto runningTitles = titlesOf(keepRowItemMenu(bar, windowFacts()));
    report.criterion("ac1-a-running-applications-menu-carries-the-keep-row",
                     offersOnly(runningTitles, keepRowTitle, unkeepRowTitle),
                     "titles=" + quotedTitleList(runningTitles));

    const bool firstPress = press(bar, windowFacts(), keepRowTitle);
    co_await probePause(executor, keepRowSettleWait);
    co_await settleBar(stage->first);
    report.criterion("ac1-choosing-it-adds-the-application-to-the-launchers-membership",
                     firstPress && isKept(bar),
                     "fired=" + truthText(firstPress) + " kept=" + truthText(isKept(bar)) +
                         " identity=" + launcherIdentity());

    const auto keptTitles = titlesOf(keepRowItemMenu(bar, windowFacts()));
    report.criterion("ac8-a-kept-applications-row-names-taking-it-off-in-the-keep-rows-place",
                     offersOnly(keptTitles, unkeepRowTitle, keepRowTitle),
                     "titles=" + quotedTitleList(keptTitles));
    std::vector<std::string> states;
    for (const auto& item : keepRowItemMenu(bar, windowFacts())) {
        if (item.kind != platform::MenuItem::Kind::separator && isKeepTitle(item.title)) {
            states.push_back(item.checked ? "1" : item.mixed ? "-1" : "0");
        }
    }
    std::string stateList;
    for (const auto& state : states) {
        stateList += (stateList.empty() ? "" : ", ") + state;
    }
    report.criterion("ac8-the-row-carries-no-state-mark-a-person-would-have-to-read",
                     states.size() == 1 && states.front() == "0",
                     "rows=" + std::to_string(states.size()) + " states=[" + stateList + "]");

    co_await spawner.terminateDisposableProcess(*pid);
    const auto deadline = executor.now() + keepRowQuitDeadline;
    while (executor.now() < deadline && helperRuns(*stage->workspace)) {
        co_await probePause(executor, keepRowQuitPoll);
    }
    const bool quit = !helperRuns(*stage->workspace);
    co_await settleBar(stage->first);
    co_await probePause(executor, keepRowSettleWait);
    co_await settleBar(stage->first);
    if (!quit) {
        report.unmeasuredWithReason("ac2-the-kept-application-stays-on-the-bar-after-it-quits",
                                    "the helper would not terminate inside the settle window");
    } else {
        const auto drawn = drawnIdentities(bar);
        report.criterion("ac2-the-kept-application-stays-on-the-bar-after-it-quits",
                         keepListContains(drawn, launcherIdentity()) &&
                             !keepListContains(drawn, windowIdentity()),
                         "drawn=" + quotedTitleList(drawn));
    }

    const auto launcherTitles = titlesOf(keepRowItemMenu(bar, keepRowLauncherFacts()));
    report.criterion("ac3-a-kept-applications-item-carries-the-counterpart-row",
                     offersOnly(launcherTitles, unkeepRowTitle, keepRowTitle),
                     "titles=" + quotedTitleList(launcherTitles));
    const bool secondPress = press(bar, keepRowLauncherFacts(), unkeepRowTitle);
    co_await probePause(executor, keepRowSettleWait);
    co_await settleBar(stage->first);
    report.criterion("ac3-choosing-it-removes-the-pin", secondPress && !isKept(bar),
                     "fired=" + truthText(secondPress) + " kept=" + truthText(isKept(bar)));
    co_await settleBar(stage->first);
    const auto drawnAfter = drawnIdentities(bar);
    report.criterion("ac4-the-application-no-longer-kept-leaves-the-bar",
                     !keepListContains(drawnAfter, launcherIdentity()),
                     "drawn=" + quotedTitleList(drawnAfter));

    const bool thirdPress = press(bar, keepRowLauncherFacts(), keepRowTitle);
    co_await probePause(executor, keepRowSettleWait);
    co_await settleBar(stage->first);
    driving::saveConfigurationNow(bar);
    co_await probePause(executor, keepRowSettleWait);

    auto relaunchWindows = std::make_shared<DragProbeWindowService>();
    auto relaunchSpaces = emptyProbeSpace(std::string(spaceID));
    stage->second = co_await buildBar(stage, relaunchWindows, relaunchSpaces);
    const bool keptAgain = stage->second && isKept(*stage->second);
    const auto drawnAgain =
        stage->second ? drawnIdentities(*stage->second) : std::vector<std::string>{};
    report.criterion("ac5-the-pin-survives-a-relaunch-of-vorlane-itself",
                     thirdPress && keptAgain && keepListContains(drawnAgain, launcherIdentity()),
                     "kept=" + truthText(keptAgain) + " drawn=" + quotedTitleList(drawnAgain));

    const auto menuOn = keepRowItemMenu(bar, keepRowLauncherFacts());
    const auto titlesOn = titlesOf(menuOn);
    driving::writeSetting(bar, builtin::applicationVerbs,
                          std::string(ApplicationKeepVisibility::configKey), "false");
    co_await probePause(executor, keepRowSettleWait);
    const auto menuOff = keepRowItemMenu(bar, keepRowLauncherFacts());
    const auto titlesOff = titlesOf(menuOff);
    report.criterion("ac7-the-row-turned-off-leaves-no-row",
                     keepListContains(titlesOn, std::string(unkeepRowTitle)) &&
                         std::none_of(titlesOff.begin(), titlesOff.end(), isKeepTitle),
                     "on=" + quotedTitleList(titlesOn) + " off=" + quotedTitleList(titlesOff));
    report.criterion("ac7-and-no-gap-where-it-was",
                     leavesNoGap(titlesOn, titlesOff, separatorsOf(menuOn), separatorsOf(menuOff)),
                     "separators on=" + std::to_string(separatorsOf(menuOn)) +
                         " off=" + std::to_string(separatorsOf(menuOff)));
    co_await probePause(executor, keepRowSettleWait);

    const auto configuration = readText(ConfigStore::testOverrideURL());
    if (!configuration) {
        report.unmeasuredWithReason("the-kept-application-reaches-no-written-configuration",
                                    "the redirected configuration file could not be read back "
                                    "as text");
    } else {
        report.criterion("the-kept-application-reaches-no-written-configuration",
                         configuration->find("bundle:") == std::string::npos,
                         "bytes=" + std::to_string(configuration->size()));
    }
    const auto state = readText(BarStateStore::testOverrideURL());
    if (!state) {
        report.unmeasuredWithReason("the-kept-application-reaches-the-bars-own-state-file",
                                    "the redirected state file could not be read back as text");
    } else {
        report.criterion("the-kept-application-reaches-the-bars-own-state-file",
                         state->find(launcherIdentity()) != std::string::npos,
                         "bytes=" + std::to_string(state->size()));
    }
    writeKeepRowEvidence(*stage);
    finishKeepRow(stage);
}

bool within(const fs::path& inner, const fs::path& outer) {
    const auto relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

bool offersOnly(const std::vector<std::string>& titles, std::string_view wanted,
                std::string_view unwanted) {
    return std::find(titles.begin(), titles.end(), wanted) != titles.end() &&
           std::find(titles.begin(), titles.end(), unwanted) == titles.end();
}

bool leavesNoGap(const std::vector<std::string>& titlesOn,
                 const std::vector<std::string>& titlesOff, std::size_t separatorsOn,
                 std::size_t separatorsOff) {
    std::vector<std::string> expected;
    std::copy_if(titlesOn.begin(), titlesOn.end(), std::back_inserter(expected),
                 [](const std::string& title) { return !isKeepTitle(title); });
    return expected == titlesOff && separatorsOn == separatorsOff;
}

std::string evidenceFolderRefusal(const fs::path& folder,
                                  const std::vector<fs::path>& protectedFolders) {
    std::error_code error;
    const auto canonicalFolder = fs::weakly_canonical(folder, error);
    const auto target = error ? folder.lexically_normal() : canonicalFolder;
    for (const auto& each : protectedFolders) {
        std::error_code eachError;
        const auto canonical = fs::weakly_canonical(each, eachError);
        const auto guarded = eachError ? each.lexically_normal() : canonical;
        if (within(target, guarded)) {
            return "the evidence folder " + target.string() +
                   " would replace the stores' own "
                   "files in " +
                   guarded.string();
        }
    }
    return {};
}

std::string applicationKeepVerdictLine(const std::vector<std::string>& failures,
                                       const std::vector<std::string>& unmeasured) {
    const auto joined = [](const std::vector<std::string>& names) {
        std::string text;
        for (const auto& name : names) {
            text += (text.empty() ? "" : ", ") + name;
        }
        return text;
    };
    if (!failures.empty()) {
        return "FAIL " + std::string(keepRowTag) + " failed: " + joined(failures);
    }
    return "OK " + std::string(keepRowTag) + " every driven criterion held. unmeasured: " +
           (unmeasured.empty() ? std::string("none") : joined(unmeasured));
}

void runApplicationKeepProbe(const ProbeRun& probe) {
    platform::spawn(*probe.executor, &driveKeepRow, probe).detach();
}

} // namespace vorlane::probes
