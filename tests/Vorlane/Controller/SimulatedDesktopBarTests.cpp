// End to end on the simulated desktop: the controller as the program builds it (the built-in
// candidates that exist, the scanner, the section ledger, the bar panel substrate, the render
// coordinator and the interim coordinators) over the live window, Space and application services
// of a refreshed world model; its refresh draws the desktop's windows as the bar's items and
// writes their list into the debug log.
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Hosting/Extensions/ExtensionScanner.h"
#include "Hosting/Files/LiveFileProbe.h"
#include "Hosting/History/HistoryStore.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Services/MinimizedWindowLedger.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Hosting/Stores/StoreDamageLedger.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Scheduling/Worker.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Wiring/LivePanelSubstrate.h"
#include "Vorlane/Wiring/ProgramFactories.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/Vorlane/Controller/ControllerFakes.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"
#include "tests/Vorlane/Wiring/NoRecentApplications.h"

#include <gtest/gtest.h>

namespace vorlane {
namespace {

using test_support::NoRecentApplications;

// Builds the bar controller over a simulated desktop, with every permission answered as granted,
// and follows windows, settings and extensions through to the items on the bar. A change on the
// desktop arrives in two stages: refreshWorld brings the world model up to date and refreshBar
// then renders from it, so tests call them in that order. The fixture's start wraps three of the
// program's makers to keep handles to parts made inside the controller, and those handles are
// usable only after it has run. Queued work moves when the executor is driven, and saved files go
// into a scratch folder.
class GrantedDesktop final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind) const override { return true; }
};

class SimulatedDesktopBar : public test_support::GuiTestSuite {
protected:
    static constexpr std::int32_t editorPID = 10;
    static constexpr std::int32_t viewerPID = 20;

    void SetUp() override {
        GuiTestSuite::SetUp();
        // The state is saved into the scratch folder, never the tester's own.
        BarStateStore::setTestOverrideURL(statePath());
        // These overrides are static and would outlast the fixture, so the teardown sets each of
        // them back to nullopt.
        ConfigStore::setTestOverrideURL(scratch.path() / "config.vorlanepreset");
        HistoryStore::setTestOverrideDirectoryURL(scratch.path() / "History");
        desktop->addDesktopSpace();
        desktop->addApplication(editorPID, std::string("org.example.Editor"));
        desktop->addApplication(viewerPID, std::string("org.example.Viewer"));
        // Two windows for the editor and one for the viewer: with grouping on, the pair becomes
        // one group item while the single window stays an item of its own.
        addWindow(editorPID, 1, "Notes");
        addWindow(editorPID, 2, "Draft");
        addWindow(viewerPID, 3, "Photo");
        const auto services = desktop->services();
        // The same enumerations serve the refresher here and the window and Space services made in
        // start, so both look at one desktop.
        live = LiveDesktop{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
        refresher = WorldRefresh::create(
            model, WorldRefreshServices{services, live.windows, live.spaces}, executor);
        // The model is filled before a controller exists, so the first refresh already finds the
        // three windows.
        refreshWorld();
    }
    void TearDown() override {
        if (controller) {
            controller->stop();
        }
        // Work left queued by stopping runs now, while the controller, the model and the scratch
        // overrides are still in place.
        executor.runUntilIdle();
        controller.reset();
        // The handles taken in start may share ownership of the controller's parts, so they are
        // let go along with it.
        forgetParts();
        refresher.reset();
        BarStateStore::setTestOverrideURL(std::nullopt);
        ConfigStore::setTestOverrideURL(std::nullopt);
        HistoryStore::setTestOverrideDirectoryURL(std::nullopt);
        GuiTestSuite::TearDown();
    }

    // The number is what a window's identity ends in, as in window:org.example.Viewer:3, and what
    // removeWindow takes, so it must differ between windows.
    void addWindow(std::int32_t pid, std::uint32_t number, std::string title) {
        platform::SimulatedWindowDescription description;
        description.pid = pid;
        description.number = number;
        description.title = std::move(title);
        desktop->addWindow(description);
    }
    // Used for the store's override and again for the host lifetime services, so saving, loading
    // and the tests' own reads meet at one file.
    std::filesystem::path statePath() const { return scratch.path() / "state.json"; }
    void refreshWorld() {
        // Reports a tick and an edge at the executor's present time and then drains the work they
        // cause, so the model is current on return. The bar itself is not refreshed here.
        refresher->refreshTick(executor.wallNow());
        refresher->noteEdge(executor.wallNow());
        executor.runUntilIdle();
    }

    // The variables stand in for the launch environment. A test may call this again after letting
    // the first controller go, to act out a second launch over the same files.
    void start(std::map<std::string, std::string> variables = {}) {
        // One ledger goes to both the Space and the window service, so neither keeps a record that
        // the other does not see.
        auto ledger = MinimizedWindowLedger::create(desktop->services(), 1);
        auto spaces = LiveSpaceService::create(grants, model, live, executor, ledger);
        auto windows = LiveWindowService::create(grants, model, spaces, live, ledger);
        auto directory = platform::SimulatedApplicationDirectory::create();
        // The application service and the program's factories below share this one index.
        auto index = InstalledApplicationIndex::create(directory, worker, executor);
        auto apps = LiveAppService::create(index, desktop, directory, executor);

        BarControllerServices services;
        services.windows = windows;
        services.spaces = spaces;
        services.apps = apps;
        services.grants = grants;
        // From here on come fakes for services these tests do not examine; windows, Spaces and
        // applications above are the live implementations.
        services.links = std::make_shared<test_support::QuietLinks>();
        services.trash = std::make_shared<test_support::QuietTrash>();
        services.documents = std::make_shared<test_support::QuietDocuments>();
        services.folders = std::make_shared<test_support::QuietFolders>();
        services.volumes = std::make_shared<test_support::ListedVolumes>();
        services.volumeEjecter = std::make_shared<test_support::AnsweringEjecter>();
        services.notificationBadges = std::make_shared<test_support::FakeNotificationBadges>();
        services.browserProfiles = std::make_shared<test_support::FakeBrowserProfiles>();
        services.unresponsiveness = std::make_shared<test_support::FakeUnresponsiveness>();
        services.defaults = std::make_shared<platform::InMemoryUserDefaults>();
        // Points into the scratch folder, so extensions installed on the tester's machine do not
        // join the bar.
        services.extensionsDirectory = scratch.path() / "Extensions";
        services.executor = &executor;

        auto factories = programFactories(
            ProgramFactoryInputs{std::make_shared<LiveFileProbe>(),
                                 std::make_shared<NoRecentApplications>(), index, desktop,
                                 BarPanelSubstrate::Services{[] { return true; }, nullptr}},
            executor);
        // This maker is replaced outright, where the three below are wrapped: it ties the bar
        // state to the scratch file and to the test's executor.
        factories.hostLifetime = [this](const std::shared_ptr<SpaceService>& spaceService) {
            return makeHostLifetimeServices(spaceService, std::make_shared<StoreDamageLedger>(),
                                            statePath(), executor);
        };
        // What the program's makers are handed and make, for the tests to read.
        forgetParts();
        // The capture moves the program's maker into the lambda before the lambda takes its place.
        // Calling factories.scanner by name inside would reach the wrapper instead of the maker.
        factories.scanner = [this, make = std::move(factories.scanner)](const ScannerInputs& in) {
            loader = in.loader;
            auto made = make(in);
            // The cast gives null if the maker returns another kind of scanner, so a test that
            // uses the handle asserts it first.
            scanner = std::dynamic_pointer_cast<ExtensionScanner>(made);
            return made;
        };
        factories.render = [this, make = std::move(factories.render)](const RenderParts& parts) {
            renderParts = parts;
            // The controller and the fixture end up sharing the same coordinator, which is how
            // render can read the items that were drawn.
            return madeRender = make(parts);
        };
        factories.inputRouter = [this,
                                 make = std::move(factories.inputRouter)](const InputParts& parts) {
            // Only noted in passing; the router itself is still made by the program's own maker.
            inputBarPort = parts.bar;
            return make(parts);
        };
        controller = BarController::create(
            ScreenMetrics{platform::Rect{{0, 0}, {1440, 900}}, platform::Rect{{0, 0}, {1440, 875}}},
            std::move(services), std::move(factories), [] {}, [] {},
            [variables](const std::string& name) -> std::optional<std::string> {
                // The map was captured by value because the controller may keep this lookup after
                // start has returned. A name that is not in the map reads as unset, which is
                // different from an empty value.
                const auto found = variables.find(name);
                return found == variables.end() ? std::nullopt
                                                : std::optional<std::string>(found->second);
            });
        controller->start();
        // The first refresh is among the work queued by starting, so the bar can be read as soon
        // as this returns.
        executor.runUntilIdle();
    }

    // Needs a started controller. The cast is to a reference, so a coordinator of another type
    // throws instead of giving a null that could be used by mistake.
    RenderCoordinatorAdapter& render() {
        return dynamic_cast<RenderCoordinatorAdapter&>(*madeRender);
    }
    // The identities of the bar's list, "section identity", in bar order.
    std::vector<std::string> bar() {
        std::vector<std::string> list;
        for (const auto& item : render().items()) {
            list.push_back(item.section + " " + item.identity);
        }
        return list;
    }
    // The bar as the input coordinator reaches it.
    std::shared_ptr<InputBarControl> inputBar() const { return inputBarPort.lock(); }
    // Refreshes the bar and insists that the refresh finished and took place. A failed ASSERT
    // leaves only this helper, and the test that called it carries on.
    void refreshBar() {
        auto refreshed = controller->refreshUnlessDragging();
        executor.runUntilIdle();
        // The result can be read only from a finished task, hence this check before the next.
        ASSERT_TRUE(refreshed.isReady());
        ASSERT_TRUE(refreshed.result());
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<GrantedDesktop> grants = std::make_shared<GrantedDesktop>();
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    LiveDesktop live;
    std::shared_ptr<WorldRefresh> refresher;
    platform::InlineWorker worker;
    test_support::ScratchFolder scratch;
    // Runs before the makers are wrapped on every start and again in the teardown, so a handle
    // from an earlier controller is never taken for one of the present one.
    void forgetParts() {
        loader.reset();
        scanner.reset();
        renderParts.reset();
        madeRender.reset();
        inputBarPort.reset();
    }

    std::shared_ptr<BarController> controller;
    std::shared_ptr<ExtensionLoader> loader;
    std::shared_ptr<ExtensionScanner> scanner;
    // Empty until the render maker has been called; tests dereference it without a check, so start
    // has to come first.
    std::optional<RenderParts> renderParts;
    std::shared_ptr<RenderCoordinating> madeRender;
    // Held weakly so that the fixture does not keep the port alive; inputBar returns null once it
    // has gone.
    std::weak_ptr<InputBarControl> inputBarPort;
};

TEST_F(SimulatedDesktopBar, TheFirstRefreshPutsTheDesktopsWindowsOnTheBar) {
    // Installed before start, because the refresh whose lines are checked happens inside it.
    test_support::CapturedDebugLog log;
    start();
    // The parts carry the substrate by its interface; the cast reaches the live one, whose panel
    // and views can be counted.
    const auto& panel = dynamic_cast<LivePanelSubstrate&>(*renderParts->substrate).substrate();
    EXPECT_TRUE(panel->panel().isVisible());
    EXPECT_EQ(panel->itemContainerView()->subviews().size(), 3u) << "one view per item";
    // Windows 1 and 2 belong to the editor and fold into one group item, window 3 is alone and
    // keeps its window identity, and the trash closes the list: three items for the three views
    // above.
    EXPECT_EQ(bar(), (std::vector<std::string>{"primary group:app:org.example.Editor",
                                               "primary window:org.example.Viewer:3",
                                               "widgets type:trash"}));
    // The number in an item's line is its place within its section and starts again at 0 in the
    // next, so the viewer is primary 1 and the trash widgets 0.
    EXPECT_EQ(test_support::linesStartingWith(log.lines, "[vorlane] bar "),
              (std::vector<std::string>{"[vorlane] bar refresh resolved 3 items",
                                        "[vorlane] bar item primary 0 group:app:org.example.Editor",
                                        "[vorlane] bar item primary 1 window:org.example.Viewer:3",
                                        "[vorlane] bar item widgets 0 type:trash"}));
}

TEST_F(SimulatedDesktopBar, WithGroupingOffAtLaunchEveryWindowIsAnItem) {
    // Grouping is switched off through the launch variables, so the editor's two windows are
    // listed separately, each under its own number.
    start({{"VORLANE_GROUPED", "0"}});
    EXPECT_EQ(bar(), (std::vector<std::string>{"primary window:org.example.Editor:1",
                                               "primary window:org.example.Editor:2",
                                               "primary window:org.example.Viewer:3",
                                               "widgets type:trash"}));
}

TEST_F(SimulatedDesktopBar, ANewWindowJoinsAndAClosedOneLeavesWithTheNextRefresh) {
    start({{"VORLANE_GROUPED", "0"}});
    addWindow(viewerPID, 4, "Album");
    // The model has to learn of the window first; a bar refresh alone would draw the old list
    // again.
    refreshWorld();
    refreshBar();
    EXPECT_EQ(bar(), (std::vector<std::string>{"primary window:org.example.Editor:1",
                                               "primary window:org.example.Editor:2",
                                               "primary window:org.example.Viewer:3",
                                               "primary window:org.example.Viewer:4",
                                               "widgets type:trash"}));
    desktop->removeWindow(2);
    // A window that vanished is dropped once it has been missed on a few ticks, a second apart.
    for (int tick = 0; tick < 4; ++tick) {
        // Each round moves 1100 milliseconds, just over the second that has to lie between ticks,
        // so the four rounds count as four separate misses.
        executor.advanceBy(std::chrono::milliseconds(1100));
        refreshWorld();
        refreshBar();
    }
    EXPECT_EQ(bar(), (std::vector<std::string>{"primary window:org.example.Editor:1",
                                               "primary window:org.example.Viewer:3",
                                               "primary window:org.example.Viewer:4",
                                               "widgets type:trash"}));
}

TEST_F(SimulatedDesktopBar, KeepingAnApplicationPutsItsLauncherOnTheBarAndSavesTheState) {
    start({{"VORLANE_GROUPED", "0"}});
    // No state file exists before the change, so what is read back later can only come from
    // keeping the application.
    ASSERT_FALSE(std::filesystem::exists(statePath()));
    inputBar()->setKeptInBar("org.example.Mail", true);
    executor.runUntilIdle();
    // The kept application has no window and was never added to the desktop, yet its launcher
    // appears, in a section that stands ahead of the windows.
    EXPECT_EQ(bar(), (std::vector<std::string>{
                         "launchers bundle:org.example.Mail", "primary window:org.example.Editor:1",
                         "primary window:org.example.Editor:2",
                         "primary window:org.example.Viewer:3", "widgets type:trash"}));
    // A fresh store reads the file, so the check covers what was written and not what the
    // controller still holds in memory.
    BarStateStore reread(std::make_shared<StoreDamageLedger>());
    const BarState saved = reread.load(statePath());
    // Stops the test if the override is missing, since the next line indexes into the list.
    ASSERT_EQ(saved.membershipOverrides.size(), 1u);
    EXPECT_EQ(saved.membershipOverrides[0].added,
              (std::vector<ItemIdentity>{ItemIdentity{"bundle:org.example.Mail"}}));
}

TEST_F(SimulatedDesktopBar, AKeptApplicationComesBackOnTheNextLaunch) {
    start({{"VORLANE_GROUPED", "0"}});
    inputBar()->setKeptInBar("org.example.Mail", true);
    executor.runUntilIdle();
    // The first launch is ended completely, with its queued work run before the controller is let
    // go, so the second finds the state on disk.
    controller->stop();
    executor.runUntilIdle();
    controller.reset();

    start({{"VORLANE_GROUPED", "0"}});
    // Nothing is kept a second time here, so the launcher at the head of the list has to come from
    // the saved state.
    EXPECT_EQ(bar().front(), "launchers bundle:org.example.Mail");
}

TEST_F(SimulatedDesktopBar, TheChromeAnswersTheLaunchsEdge) {
    start({{"VORLANE_UITEST", "1"}, {"VORLANE_EDGE", "right"}});
    const auto strategy = renderParts->chrome->active();
    ASSERT_NE(strategy, nullptr) << "the chrome feature registers its strategy";
    // A bar along the right edge runs vertically, and the edge it clings to is the end side of its
    // cross axis, which is horizontal.
    EXPECT_EQ(strategy->chrome().orientation, Orientation::vertical);
    EXPECT_EQ(strategy->chrome().crossSide, CrossSide::end);
    EXPECT_NE(loader->host()->expansion().active(), nullptr)
        << "the hover tower registers its expansion strategy";
}

TEST_F(SimulatedDesktopBar, TheChromeAnswersTheReservedZoneAndThePresenceOnScreen) {
    start();
    const auto& panel = dynamic_cast<LivePanelSubstrate&>(*renderParts->substrate).substrate();
    const auto strategy = renderParts->chrome->active();
    ASSERT_NE(strategy, nullptr);
    // Taken from the controller itself, so both sides of the comparison below work from the same
    // screen.
    const ScreenMetrics screen = BarControllerTestAccess::shape(*controller).screen;
    // The strip the panel stands in, beyond its inset from the edge.
    EXPECT_EQ(
        controller->chromeCoordinator()->reservedScreenZone(screen),
        BarGeometry::reservedZone(panel->currentFrame(), strategy->chrome().edgeInset, screen));
    // Nothing has been stored under autoHide yet, so this is the mode the bar has by default.
    EXPECT_EQ(controller->chromeCoordinator()->currentPresenceMode(), BarPresenceMode::alwaysShown);
    // The task is held in a local until the executor has drained, because the new mode is expected
    // only after that.
    auto written =
        renderParts->settings->writer()->setString("autoHide", "normal-presence", builtin::chrome);
    executor.runUntilIdle();
    EXPECT_EQ(controller->chromeCoordinator()->currentPresenceMode(), BarPresenceMode::autoHide);
}

TEST_F(SimulatedDesktopBar, EveryBuiltInFeatureLoadsItsExtension) {
    start();
    // at throws for an identifier that has no status, so an extension that was never loaded fails
    // the test as surely as one in the wrong state.
    EXPECT_EQ(loader->statuses().at(builtin::focus), ActivationStatus::active());
    EXPECT_EQ(loader->statuses().at(builtin::trash), ActivationStatus::active());
    EXPECT_EQ(loader->statuses().at(builtin::spaces), ActivationStatus::active());
    for (const auto* id : {&builtin::compaction, &builtin::groupMembership, &builtin::shortcuts,
                           &builtin::hoverTower, &builtin::flexLayout, &builtin::chrome,
                           &builtin::previews, &builtin::materials}) {
        // The identifier goes into the message because the loop shares one expectation among eight
        // extensions.
        EXPECT_EQ(loader->statuses().at(*id), ActivationStatus::active()) << *id;
    }
}

// Turning the desktops' extension off and on again from the Extensions page takes its sections
// away and brings them back: the sections the bar then places into keep the stored order and the
// justify setting, not the built-in order centred.
TEST_F(SimulatedDesktopBar, TheStoredSectionOrderAndJustifySurviveTurningDesktopsOffAndOn) {
    start();
    // The handle is null if the maker's scanner was of another type, and it is dereferenced
    // further down.
    ASSERT_NE(scanner, nullptr);
    const auto& settings = BarControllerTestAccess::settings(*controller);
    const auto& resolution = BarControllerTestAccess::resolution(*controller);
    std::vector<std::string> order;
    for (const auto& section : resolution->sectionModel().sections) {
        order.push_back(section.affinity);
    }
    // With three or more sections the reversed order cannot pass for the built-in one, and there
    // is something left to examine while one extension is off.
    ASSERT_GE(order.size(), 3u);
    std::reverse(order.begin(), order.end());
    // Stores the order and the justify setting together under the layout extension, which is where
    // a later rebuild of the sections has to find them.
    settings->mergeIntoBag(
        {{std::string(SectionOrderStorage::sectionOrderKey),
          SettingsValue::text(SectionOrderStorage::encode(order))},
         {std::string(FlexLayoutManagerExtension::justifyConfigKey), SettingsValue::text("end")}},
        builtin::flexLayout);
    // Storing the order is one step and putting it into effect for the running bar is another.
    settings->restoreSectionOrder(order);
    // A copy and not a reference, as the live model changes when the extension is switched off and
    // this one is compared at the end.
    const SectionModel stored = resolution->sectionModel();
    // Makes sure the sections in use match a fresh assembly from the settings before anything is
    // switched, so a later difference is due to the switching.
    ASSERT_EQ(stored, settings->assembleSections());
    ASSERT_FALSE(stored.sections.empty());
    ASSERT_EQ(stored.sections.front().affinity, order.front());
    ASSERT_EQ(stored.sections.front().justify, MainAlign::end);

    ASSERT_TRUE(scanner->disable(builtin::spaces));
    executor.runUntilIdle();
    for (const auto& section : resolution->sectionModel().sections) {
        // Only the justify setting is compared here, since the set of sections is smaller while
        // the extension is off.
        EXPECT_EQ(section.justify, MainAlign::end) << "with desktops off: " << section.affinity;
    }
    scanner->enable(builtin::spaces);
    executor.runUntilIdle();
    EXPECT_EQ(loader->statuses().at(builtin::spaces), ActivationStatus::active());
    // Compares the whole model, so the sections that return must stand in their stored places and
    // justify as before.
    EXPECT_EQ(resolution->sectionModel(), stored);
}

TEST_F(SimulatedDesktopBar, TheWindowPreviewsDrawEveryBuiltInKeyAndDeclareTheirPage) {
    start();
    const auto& previews = BarControllerTestAccess::previews(*controller);
    for (const char* key : {"icon", "cached", "live"}) {
        // The key is added to the message, as one expectation covers all three.
        EXPECT_TRUE(previews->isRealizable(key)) << key;
    }
    const auto pane = loader->host()->settingsPanes().pane(builtin::previews);
    // Guards the dereference on the next line, which is undefined for an empty optional.
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->page.title, "Window Previews");
}

TEST_F(SimulatedDesktopBar, TheBackgroundOffersTheBuiltInMaterialsAndTheHostsCanvases) {
    start();
    const auto pane = loader->host()->settingsPanes().pane(builtin::materials);
    ASSERT_TRUE(pane.has_value());
    EXPECT_EQ(pane->page.title, "Background");
    // This and the next check come before the calls to front, which must not be made on an empty
    // list.
    ASSERT_FALSE(pane->page.sections.empty());
    ASSERT_FALSE(pane->page.sections.front().rows.empty());
    // The control is asked for by type, and the pointer is null if the first row holds something
    // other than a picker.
    const auto* picker = pane->page.sections.front().rows.front().control<SettingsPicker>();
    ASSERT_NE(picker, nullptr);
    std::vector<std::string> values;
    for (const auto& option : picker->options) {
        values.push_back(option.value);
    }
    // The built-in materials in their order, Liquid Glass first.
    EXPECT_EQ(values, (std::vector<std::string>{"default", "liquidGlass", "frosted", "solid-system",
                                                "solid", "media", "no-surface"}));
}

} // namespace
} // namespace vorlane
