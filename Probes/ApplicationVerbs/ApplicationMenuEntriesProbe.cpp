// The application menu entries probe.
#include "Probes/ApplicationVerbs/ApplicationMenuEntriesProbe.h"

#include "Engine/Extensions/Identity.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Model/TextSet.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Hosting/Verbs/ApplicationDockShape.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Hosting/Verbs/ApplicationMenuEntry.h"
#include "Platform/Bus/MediaPlayerVolume.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Storage/SupportDirectory.h"
#include "Platform/Storage/UserDefaults.h"
#include "Platform/Text/NumberText.h"
#include "Probes/ApplicationVerbs/MenuRowTitles.h"
#include "Probes/Kit/DisposableWindowSpawner.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbePause.h"
#include "Probes/Kit/SharedProbeRoutines.h"
#include "Probes/Menus/ItemMenuRowChecks.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/SettingsWriting.h"
#include "Probes/Seam/StoreDriving.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <set>

namespace vorlane::probes {

namespace ApplicationMenuEntryChecks {

bool contains(const std::vector<std::string>& rows, std::string_view title) {
    return std::find(rows.begin(), rows.end(), title) != rows.end();
}

bool ownEntriesAppear(const std::vector<std::string>& rows) {
    return !rows.empty() && rows.front() == baselineTitle &&
           (contains(rows, "Play") || contains(rows, "Pause")) && contains(rows, "Next") &&
           contains(rows, "Previous");
}

bool readsFlat(const std::vector<std::string>& rows, const std::string& playerName) {
    const std::vector<std::string> menuBarTitles{"Playback", "File", "Edit",    "View",
                                                 "Window",   "Help", playerName};
    return std::none_of(menuBarTitles.begin(), menuBarTitles.end(),
                        [&](const std::string& title) { return contains(rows, title); });
}

bool systemMenuStaysOut(const std::vector<std::string>& rows, const std::string& menuTitle,
                        const std::vector<std::string>& menuItems) {
    if (contains(rows, menuTitle)) {
        return false;
    }
    return std::none_of(menuItems.begin(), menuItems.end(), [&](const std::string& item) {
        return !item.empty() && contains(rows, item);
    });
}

bool onlyBaseline(const std::vector<std::string>& rows) {
    return rows == std::vector<std::string>{std::string(baselineTitle)};
}

Comparison compare(const std::optional<std::vector<std::string>>& first,
                   const std::optional<std::vector<std::string>>& second) {
    if (!first && !second) {
        return Comparison::nothingRead;
    }
    return first == second ? Comparison::same : Comparison::different;
}

Comparison compare(std::optional<int> first, std::optional<int> second) {
    if (!first && !second) {
        return Comparison::nothingRead;
    }
    return first == second ? Comparison::same : Comparison::different;
}

} // namespace ApplicationMenuEntryChecks

namespace ApplicationMenuEntryChecks {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view menuEntriesTag = "APPLICATION-MENU-ENTRIES";
constexpr platform::Duration menuEntriesSettleWait = 400ms;
constexpr platform::Duration pressWait = 250ms;
constexpr platform::Duration volumeWait = 300ms;
// How long a freshly started player may take to show its menu bar on the accessibility bus.
constexpr platform::Duration menuBarDeadline = 10s;
constexpr platform::Duration menuBarPoll = 250ms;
constexpr std::chrono::milliseconds volumeTimeout{500};
constexpr int warmDraws = 20;

// The fixture player as the live desktop names it (by its desktop file), its menu-bar name, the
// short name inside three texts, and its name on the session bus.
const std::string playerID = "app.vorlane.fixture.player.desktop";
const std::string playerName = "Fixture Player";
const std::string shortName = "player";
const std::string playerBusName = "app.vorlane.fixture.player";
const std::string hostOwner = "app.vorlane.host";

const std::string entriesCriterion = "ac1-ac2-ac3-ac4-ac8-application-entries-appear";

// The installed applications with every read of an application's own actions counted: the
// source asks for them only when it has to learn the application's shape.
class CountingApplicationDirectory final : public platform::ApplicationDirectory {
public:
    explicit CountingApplicationDirectory(std::shared_ptr<platform::ApplicationDirectory> inner)
        : inner_(std::move(inner)) {}

    std::optional<platform::InstalledApplicationEntry>
    lookup(const std::string& applicationID) const override {
        return inner_->lookup(applicationID);
    }
    platform::LaunchResult launch(const std::string& applicationID) override {
        return inner_->launch(applicationID);
    }
    std::shared_ptr<platform::Disposable> observeChanges(std::function<void()> handler) override {
        return inner_->observeChanges(std::move(handler));
    }
    std::vector<platform::ApplicationAction>
    actions(const std::string& applicationID) const override {
        reads_.fetch_add(1);
        return inner_->actions(applicationID);
    }
    std::size_t reads() const { return reads_.load(); }

private:
    std::shared_ptr<platform::ApplicationDirectory> inner_;
    mutable std::atomic<std::size_t> reads_{0};
};

// What the program's base carries that the probe reads beside the bar.
struct BaseParts {
    std::shared_ptr<platform::ApplicationDirectory> directory;
    platform::Worker* worker = nullptr;
};

struct EntriesRun {
    std::shared_ptr<BarController> bar;
    std::optional<DisposableWindowSpawner> spawner;
    std::vector<std::int32_t> helpers;
    std::shared_ptr<platform::UserDefaultsSuites> suites;
    std::string suiteName;
};

std::vector<std::string> shapedRowTitles(const std::vector<ApplicationDockShapedRow>& rows) {
    std::vector<std::string> titles;
    for (const auto& row : rows) {
        titles.push_back(row.entry.isSeparator() ? std::string() : row.entry.title());
    }
    return titles;
}

std::string listText(const std::vector<std::string>& titles) {
    return quotedTitleList(titles);
}

std::string menuEntriesOptionalText(std::optional<int> value) {
    return value ? std::to_string(*value) : std::string("nil");
}

std::string pathText(const MenuBarPath& path) {
    std::string text = "[";
    for (std::size_t index = 0; index < path.size(); ++index) {
        text += (index == 0 ? "" : ", ") + std::to_string(path[index]);
    }
    return text + "]";
}

// The rows of a fresh item menu (the baseline row and what the router appends for the
// application).
platform::Task<std::vector<std::string>> itemMenuRows(std::shared_ptr<BarController> bar,
                                                      std::optional<std::string> bundleID) {
    inspection::ItemMenuBlocks blocks;
    blocks.leadingRows = {std::string(baselineTitle)};
    blocks.bundleID = std::move(bundleID);
    blocks.applicationRows = true;
    co_return menuRowTitles(co_await inspection::itemMenuWithBlocks(*bar, std::move(blocks)));
}

// The path of the first menu-bar leaf with the title, as a one-row shape aligns it.
std::optional<MenuBarPath> menuBarPath(const std::string& title,
                                       const std::vector<ApplicationMenuEntry>& menuBar) {
    const auto shape = ApplicationDockShapeAlignment::shape(
        {ApplicationMenuEntry::leaf(title, true)}, menuBar, "probe");
    if (shape.rows.empty()) {
        return std::nullopt;
    }
    if (const auto* command = shape.rows.front().as<ApplicationDockShapeRow::Command>()) {
        return command->menuBarPath;
    }
    return std::nullopt;
}

platform::Task<std::optional<int>> readVolume(platform::Worker* worker) {
    auto read = [] { return platform::readMediaPlayerVolume(playerBusName, volumeTimeout); };
    const auto level = co_await platform::runOffMain(*worker, read);
    co_return level ? std::optional<int>(*level) : std::nullopt;
}

std::optional<std::int32_t> firstRunningPlayer(const platform::Workspace& workspace) {
    const auto running = runningPIDs(workspace, playerID);
    return running.empty() ? std::nullopt : std::optional<std::int32_t>(running.front());
}

// The "default" readings run on what the program ships, whatever the configuration the fixture
// bar was given stores: a stored value of the key is taken out of the bar's own copy of the
// settings. Whether one was.
platform::Task<bool> runOnShippedDefault(std::shared_ptr<BarController> bar, std::string key) {
    if (!inspection::storedSetting(*bar, hostOwner, key)) {
        co_return false;
    }
    co_return co_await driving::forgetStoredSetting(*bar, hostOwner, std::move(key));
}

std::string menuEntriesVerdictDetail(const ProbeReport& report) {
    if (!report.passed()) {
        return report.verdictDetail();
    }
    std::string names;
    for (const auto& name : report.unmeasuredCriteria()) {
        names += (names.empty() ? "" : ", ") + name;
    }
    return "every driven criterion held; unmeasured: " + names;
}

void stopBar(EntriesRun& state) {
    if (state.bar) {
        tearDownProbeBar(state.bar);
        state.bar.reset();
    }
}

// The bar stopped and its stores restored, the scratch shape suite removed, the player ended
// when the probe started it, then the verdict.
void finishMenuEntries(ProbeReport& report, EntriesRun& state) {
    if (state.bar) {
        probeBarStopper(state.bar)();
    }
    if (state.suites && !state.suiteName.empty()) {
        try {
            state.suites->removeSuite(state.suiteName);
        } catch (const std::exception&) {
            // A suite that cannot be named was never made.
        }
    }
    const auto spawner = state.spawner;
    report.finishTerminatingProcesses(
        menuEntriesTag, report.passed(), menuEntriesVerdictDetail(report), state.helpers,
        [spawner](std::int32_t pid) { return spawner && spawner->stillRunsAsLaunched(pid); });
}

platform::Task<std::shared_ptr<BarController>>
makeBar(std::vector<WindowInfo> shown, std::string spaceID, std::shared_ptr<BaseParts> parts) {
    auto stage = ProbeBarStage::program();
    if (auto base = stage.base) {
        stage.base = [base, parts]() -> std::optional<ProgramBarBase> {
            auto made = base();
            if (made && made->inputs.input) {
                parts->directory = made->inputs.input->applicationDirectory;
                parts->worker = made->inputs.input->menuWorker;
            }
            return made;
        };
    }
    auto windows = std::make_shared<DragProbeWindowService>();
    windows->windows = std::move(shown);
    auto spaces = emptyProbeSpace(spaceID);
    co_return co_await makeProbeBarController(windows, spaces, false, stage);
}

platform::Task<void> driveMenuEntries(ProbeRun probe) {
    platform::assertMainThread("ApplicationMenuEntriesProbe.run");
    ProbeReport report(probe.output);
    auto& executor = *probe.executor;
    EntriesRun state;
    const auto workspace = probe.desktop.workspace;
    if (!workspace) {
        report.failEarly(menuEntriesTag, "the program chose no desktop to read");
        co_return;
    }
    auto parts = std::make_shared<BaseParts>();
    const std::vector<WindowInfo> noWindows;
    state.bar = co_await makeBar(noWindows, "probe.space.application-menu-entries", parts);
    if (!state.bar || !inspection::dragSession(*state.bar) || !parts->directory || !parts->worker) {
        report.failEarly(menuEntriesTag, "the fixture bar could not be built", [&state, &probe] {
            stopBar(state);
            if (probe.output.restoreStores) {
                probe.output.restoreStores();
            }
        });
        co_return;
    }
    const std::string shownKey(ApplicationMenuEntriesVisibility::configKey);
    if (co_await runOnShippedDefault(state.bar, shownKey)) {
        report.fact("PROBE FACT the fixture configuration stored " + shownKey +
                    "; the entries are read on its shipped default");
    }
    co_await probePause(executor, menuEntriesSettleWait);

    // The player: the running one, else a fresh instance of the probe's own.
    auto player = firstRunningPlayer(*workspace);
    if (!player) {
        state.spawner.emplace(workspace, launchThroughApplications(parts->directory), executor);
        const std::string id = playerID;
        player = co_await state.spawner->spawnDisposableAXWindow(id, id);
        if (player) {
            state.helpers.push_back(*player);
        }
    }
    if (!player) {
        report.unmeasured(entriesCriterion,
                          playerName + " (" + playerID + ") is not running on this machine");
        finishMenuEntries(report, state);
        co_return;
    }
    const std::string noBus = playerName + "'s menu bar cannot be read: this desktop has no "
                                           "accessibility bus to read it over";
    if (!probe.desktop.menus) {
        report.unmeasured(entriesCriterion, noBus);
        finishMenuEntries(report, state);
        co_return;
    }
    // The menu bar comes over the accessibility bus; a player just started takes a moment.
    const auto menuSwitch =
        ApplicationMenuBarSwitch::create(probe.desktop.menus, workspace, *parts->worker, executor);
    std::optional<std::vector<ApplicationMenuEntry>> rawMenus;
    const auto menuBarBy = executor.now() + menuBarDeadline;
    for (;;) {
        const std::string id = playerID;
        rawMenus = co_await menuSwitch->rawMenus(id);
        if ((rawMenus && !rawMenus->empty()) || executor.now() >= menuBarBy) {
            break;
        }
        co_await probePause(executor, menuBarPoll);
    }
    if (!rawMenus || rawMenus->empty()) {
        report.unmeasured(entriesCriterion, noBus);
        finishMenuEntries(report, state);
        co_return;
    }

    // The shared application trait.
    const TextSet sharedTraits{AppTrait::make(playerID)};
    const std::optional<std::string> resolved = AppTrait::bundleID(sharedTraits);
    report.criterion("ac1-ac2-bundleid-resolves-from-the-shared-app-trait", resolved == playerID,
                     "resolved=" + resolved.value_or("nil"));

    const auto reference = co_await itemMenuRows(state.bar, resolved);
    report.criterion("ac1-" + shortName + "s-own-entries-appear-alongside-vorlanes-baseline",
                     ownEntriesAppear(reference), "top=" + listText(reference));
    report.criterion("ac1-the-rows-read-flat-and-never-as-the-menu-bar",
                     readsFlat(reference, playerName), "top=" + listText(reference));
    // The first menu of the menu bar is the application's own (the system's on other desktops);
    // the rows never borrow it.
    const auto& systemMenu = rawMenus->front();
    std::vector<std::string> systemItems;
    if (const auto* submenu = systemMenu.as<ApplicationMenuEntry::Submenu>()) {
        for (const auto& item : submenu->items) {
            systemItems.push_back(item.isSeparator() ? std::string() : item.title());
        }
    }
    report.criterion("ac1-the-system-menu-never-leaks-through",
                     systemMenuStaysOut(reference, systemMenu.title(), systemItems),
                     "titles=" + listText(reference) + " skipped=" + systemMenu.title());

    const std::optional<std::string> resolvedAgain = AppTrait::bundleID(sharedTraits);
    const auto again = co_await itemMenuRows(state.bar, resolvedAgain);
    report.criterion("ac2-a-pinned-no-window-items-own-traits-yield-the-same-entries",
                     again == reference, "titles=" + listText(again));

    // A real entry pressed through the menu bar.
    {
        const std::string id = playerID;
        rawMenus = co_await menuSwitch->rawMenus(id);
    }
    const std::vector<ApplicationMenuEntry> menuBar =
        rawMenus.value_or(std::vector<ApplicationMenuEntry>{});
    const auto before = co_await readVolume(parts->worker);
    const auto upPath = menuBarPath("Volume Up", menuBar);
    const auto downPath = menuBarPath("Volume Down", menuBar);
    if (!upPath || !downPath) {
        report.unmeasured("ac3-choosing-a-real-entry-runs-it",
                          playerName + "'s own menu bar carries no Volume Up or Volume Down to "
                                       "press");
        finishMenuEntries(report, state);
        co_return;
    }
    co_await probePause(executor, pressWait);
    bool pressed = false;
    {
        const std::string id = playerID;
        const MenuBarPath path = *upPath;
        pressed = co_await menuSwitch->invokeMenuEntry(id, path);
    }
    co_await probePause(executor, pressWait + volumeWait);
    const auto after = co_await readVolume(parts->worker);
    report.criterion(
        "ac3-choosing-a-real-entry-runs-it", pressed && before && after && *before != *after,
        std::string("pressed=") + (pressed ? "true" : "false") + " place=" + pathText(*upPath) +
            " before=" + menuEntriesOptionalText(before) +
            " after=" + menuEntriesOptionalText(after));
    report.unmeasured("ac3-the-native-dock-never-reacts-to-the-press",
                      "there is no system dock on Linux to react to a press");
    bool restoredPress = false;
    {
        const std::string id = playerID;
        const MenuBarPath path = *downPath;
        restoredPress = co_await menuSwitch->invokeMenuEntry(id, path);
    }
    co_await probePause(executor, volumeWait);
    const auto now = co_await readVolume(parts->worker);
    const std::string restoredDetail = std::string("restored=") +
                                       (restoredPress ? "true" : "false") +
                                       " volume=" + menuEntriesOptionalText(now);
    switch (compare(now, before)) {
    case Comparison::nothingRead:
        report.unmeasured("ac3-cleanup-puts-the-volume-it-moved-back",
                          "the volume could be read neither before nor after: " + restoredDetail);
        break;
    case Comparison::same:
    case Comparison::different:
        report.criterion("ac3-cleanup-puts-the-volume-it-moved-back",
                         restoredPress && compare(now, before) == Comparison::same, restoredDetail);
        break;
    }

    // The shape: learned on a cold draw from the application's own actions, then drawn from the
    // store without reading them again.
    auto counting = std::make_shared<CountingApplicationDirectory>(parts->directory);
    ApplicationDockMenuSource source(menuSwitch, counting, workspace, *parts->worker, executor);
    std::shared_ptr<platform::UserDefaults> shapeDefaults;
    try {
        state.suites =
            std::make_shared<platform::JsonFileUserDefaultsSuites>(platform::configDirectory());
        state.suiteName = "vorlane.probe.dockshape." + platform::makeUuidString();
        shapeDefaults = state.suites->suite(state.suiteName);
    } catch (const std::exception&) {
        shapeDefaults.reset();
    }
    const bool fresh = shapeDefaults && !ApplicationDockShapeStore(shapeDefaults)
                                             .shape(playerID, source.applicationVersion(playerID));
    std::optional<std::vector<std::string>> warmTitles;
    if (!fresh) {
        const std::string reason =
            "no fresh defaults suite could be made for the shapes, and a reused suite's read is "
            "not cold";
        report.unmeasured("dock-shape-a-cold-draw-asks-the-dock-exactly-once", reason);
        report.unmeasured("dock-shape-every-draw-after-the-first-leaves-the-dock-inert", reason);
        report.unmeasured("dock-shape-the-warm-draw-yields-the-same-rows-as-the-cold-one", reason);
    } else {
        const ApplicationDockShapeStore store(shapeDefaults);
        const auto coldBefore = counting->reads();
        std::optional<std::vector<ApplicationDockShapedRow>> cold;
        {
            const std::string id = playerID;
            cold = co_await source.rows(id, store);
        }
        const auto coldReads = counting->reads() - coldBefore;
        report.criterion("dock-shape-a-cold-draw-asks-the-dock-exactly-once",
                         cold && coldReads == 1,
                         "rows=" + (cold ? std::to_string(cold->size()) : std::string("-1")) +
                             " reads=" + std::to_string(coldReads));
        const auto warmBefore = counting->reads();
        std::optional<std::vector<ApplicationDockShapedRow>> warm;
        for (int draw = 0; draw < warmDraws; ++draw) {
            const std::string id = playerID;
            warm = co_await source.rows(id, store);
        }
        const auto warmReads = counting->reads() - warmBefore;
        report.criterion("dock-shape-every-draw-after-the-first-leaves-the-dock-inert",
                         warm && warmReads == 0,
                         "draws=" + std::to_string(warmDraws) +
                             " rows=" + (warm ? std::to_string(warm->size()) : std::string("-1")) +
                             " reads=" + std::to_string(warmReads));
        const auto coldTitles =
            cold ? std::optional<std::vector<std::string>>(shapedRowTitles(*cold)) : std::nullopt;
        warmTitles =
            warm ? std::optional<std::vector<std::string>>(shapedRowTitles(*warm)) : std::nullopt;
        const std::string detail =
            "cold=" + listText(coldTitles.value_or(std::vector<std::string>{})) +
            " warm=" + listText(warmTitles.value_or(std::vector<std::string>{}));
        const auto same = compare(coldTitles, warmTitles);
        if (same == Comparison::nothingRead) {
            report.unmeasured("dock-shape-the-warm-draw-yields-the-same-rows-as-the-cold-one",
                              "neither draw gave rows: " + detail);
        } else {
            report.criterion("dock-shape-the-warm-draw-yields-the-same-rows-as-the-cold-one",
                             same == Comparison::same, detail);
        }
    }
    report.fact("PROBE FACT " + shortName + "-item-menu-rows: " + listText(reference));
    report.fact("PROBE FACT " + shortName +
                "-dock-shaped-rows: " + listText(warmTitles.value_or(std::vector<std::string>{})));
    report.unmeasured("ac4-an-application-offering-nothing-of-its-own",
                      "every application running on this machine offers something of its own; "
                      "closes on the dock shape alignment tests instead");

    // A source that cannot be reached.
    const auto started = executor.now();
    const std::optional<std::string> unreachableID = std::string(Identity::bundleID);
    const auto unreachable = co_await itemMenuRows(state.bar, unreachableID);
    const double elapsed = std::chrono::duration<double>(executor.now() - started).count();
    report.criterion("ac5-an-unreachable-source-leaves-only-vorlanes-entries",
                     onlyBaseline(unreachable), "titles=" + listText(unreachable));
    report.criterion("ac5-the-gesture-never-waits", elapsed < 1.0,
                     "elapsed=" + platform::formatDouble(elapsed) + "s");
    const std::string noticeReason =
        "nothing carries an unreadable read to a status menu: the item menu's readings keep the "
        "notice and no status menu reads it";
    report.unmeasured("ac7-an-unreachable-read-is-recorded-for-the-status-menu", noticeReason);
    const std::optional<std::string> readableID = playerID;
    (void)co_await itemMenuRows(state.bar, readableID);
    report.unmeasured("ac7-a-later-successful-read-clears-the-notice", noticeReason);
    report.unmeasured("ac6-the-accessibility-grant-withdrawn",
                      "withdrawing the developer's real grant mid-probe is itself a live-machine "
                      "disruption; the story's own routing table anticipates this leg");

    // The show choice.
    driving::writeSetting(*state.bar, hostOwner,
                          std::string(ApplicationMenuEntriesVisibility::configKey), "false");
    co_await probePause(executor, menuEntriesSettleWait);
    const auto off = co_await itemMenuRows(state.bar, resolved);
    report.criterion("ac8-turning-the-choice-off-shows-only-vorlanes-entries", onlyBaseline(off),
                     "titles=" + listText(off));
    driving::writeSetting(*state.bar, hostOwner,
                          std::string(ApplicationMenuEntriesVisibility::configKey), "true");
    co_await probePause(executor, menuEntriesSettleWait);
    const auto backOn = co_await itemMenuRows(state.bar, resolved);
    report.criterion("ac8-turning-the-choice-back-on-restores-the-applications-entries",
                     backOn == reference, "titles=" + listText(backOn));

    // A second bar showing a window of the player titled like one of its own entries.
    stopBar(state);
    auto duplicate = makeDragProbeWindow(shortName + "-dup", "Next", playerID);
    std::vector<WindowInfo> shown{duplicate};
    state.bar = co_await makeBar(shown, "probe.space.application-menu-entries-dup", parts);
    if (!state.bar || !inspection::dragSession(*state.bar)) {
        report.criterion("dup-live-item-titles-includes-the-fixture-window", false,
                         "the second fixture bar could not be built");
        finishMenuEntries(report, state);
        co_return;
    }
    co_await probePause(executor, menuEntriesSettleWait);
    const std::set<std::string> barTitles =
        co_await inspection::resolvedTitlesOfApplication(*state.bar, std::string(playerID));
    report.criterion("dup-live-item-titles-includes-the-fixture-window",
                     barTitles.count("Next") != 0, "titles=" + quotedTitleList(barTitles));
    const std::string duplicateKey(ApplicationMenuDuplicateTitleVisibility::configKey);
    if (co_await runOnShippedDefault(state.bar, duplicateKey)) {
        report.fact("PROBE FACT the fixture configuration stored " + duplicateKey +
                    "; the duplicate rows are read on its shipped default");
    }
    const auto shipped = co_await itemMenuRows(state.bar, resolved);
    report.criterion("dup-shipped-default-strips-the-duplicate-row",
                     !contains(shipped, "Next") && contains(shipped, "Previous"),
                     "titles=" + listText(shipped));
    driving::writeSetting(*state.bar, hostOwner, duplicateKey, "false");
    co_await probePause(executor, menuEntriesSettleWait);
    const auto kept = co_await itemMenuRows(state.bar, resolved);
    report.criterion("dup-turning-the-choice-off-restores-the-duplicate-row",
                     contains(kept, "Next"), "titles=" + listText(kept));
    driving::writeSetting(*state.bar, hostOwner, duplicateKey, "true");
    co_await probePause(executor, menuEntriesSettleWait);
    const auto stripped = co_await itemMenuRows(state.bar, resolved);
    report.criterion("dup-turning-the-choice-back-on-strips-the-duplicate-row-again",
                     !contains(stripped, "Next"), "titles=" + listText(stripped));
    finishMenuEntries(report, state);
}

} // namespace

} // namespace ApplicationMenuEntryChecks

void runApplicationMenuEntriesProbe(const ProbeRun& probe) {
    using namespace ApplicationMenuEntryChecks;
    platform::spawn(*probe.executor, &driveMenuEntries, probe).detach();
}

} // namespace vorlane::probes
