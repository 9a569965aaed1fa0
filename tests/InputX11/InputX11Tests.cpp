// Clicks and item menus of the input router against a real X server, window manager and real
// programs: clicking an xterm's item makes its window the active one; the item menu's Hide,
// Show, Quit and Force Quit act on the application; a launcher's item starts its application;
// an application's own commands (its desktop entry's actions) are found on its menu bar over
// the accessibility bus and pressed there. The items come from the live window source over the
// live desktop; the router and the verb router are the program's own. Runs under
// scripts/with-x11-desktop; every wait is for an event, with a time limit.
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/X11/X11Desktop.h"
#include "Sources/Applications/ApplicationItem.h"
#include "Sources/Windows/WindowSource.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane::input {
namespace {

using namespace std::chrono_literals;
using platform::x11::X11Desktop;
using vorlane::test_support::ChildProcess;
using Type = platform::EventType;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string menuPeer = VORLANE_X11_MENU_PEER;

// The test applications' desktop entries in a scratch data folder standing in for the system's
// (GIO reads the folders once per process, so they are set before any test runs).
class ScratchApplications : public ::testing::Environment {
public:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("vorlane-input-x11-" + std::to_string(::getpid()));
        const auto applications = root / "home" / "applications";
        std::filesystem::create_directories(applications);
        std::filesystem::create_directories(root / "system");
        write(applications / "org.example.Terminal.desktop",
              "[Desktop Entry]\nType=Application\nName=Example Terminal\nExec=xterm\n");
        write(applications / "org.example.Stubborn.desktop",
              "[Desktop Entry]\nType=Application\nName=Stubborn\nStartupWMClass=Stubborn\nExec=" +
                  testClient + " --class stubborn,Stubborn --ignore-close\n");
        write(applications / "org.example.MenuPeer.desktop",
              "[Desktop Entry]\nType=Application\nName=Menu Peer\nExec=" + menuPeer +
                  "\nActions=open;paste;nowhere;\n\n[Desktop Action "
                  "open]\nName=Open\nExec=/bin/true\n\n"
                  "[Desktop Action paste]\nName=Paste\nExec=/bin/true\n\n"
                  "[Desktop Action nowhere]\nName=Not On Its Menus\nExec=/bin/true\n");
        ::setenv("XDG_DATA_HOME", (root / "home").c_str(), 1);
        ::setenv("XDG_DATA_DIRS", (root / "system").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

private:
    static void write(const std::filesystem::path& path, const std::string& text) {
        std::ofstream(path) << text;
    }

public:
    std::filesystem::path root;
};

[[maybe_unused]] ScratchApplications* const scratch = static_cast<ScratchApplications*>(
    ::testing::AddGlobalTestEnvironment(new ScratchApplications()));

class AllGranted final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind) const override { return true; }
};

class InputX11Test : public vorlane::test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        if (!std::getenv("DISPLAY")) {
            GTEST_SKIP() << "no DISPLAY: run under scripts/with-x11-desktop";
        }
        desktop = X11Desktop::connect();
        ASSERT_TRUE(desktop) << "no EWMH window manager on " << std::getenv("DISPLAY");
        services = desktop->services();
        live = LiveDesktop{services, std::make_shared<WindowEnumeration>(services),
                           std::make_shared<SpaceEnumeration>(services.spaces)};
        refresher = WorldRefresh::create(
            model, WorldRefreshServices{services, live.windows, live.spaces}, executor);
        const auto grants = std::make_shared<AllGranted>();
        spaceService = LiveSpaceService::create(grants, model, live, executor);
        windowService = LiveWindowService::create(grants, model, spaceService, live, nullptr);
        directory = platform::DesktopEntryDirectory::fromEnvironment();
        index = InstalledApplicationIndex::create(directory, inlineWorker, executor);
        apps = LiveAppService::create(index, services.workspace, directory, executor);
        windowSource =
            WindowSource::create("app.vorlane.windows.inner", windowService, spaceService, apps);
        behavior = ApplicationVerbBehavior::create(services.workspace, services.accessibility,
                                                   nullptr, ::getpid());
        verbs = VerbRouter::create(windowService, nullptr);
        verbs->liveItemResolver = [this](ItemIdentity identity) {
            return findItem(this, std::move(identity));
        };
        verbs->applicationVerb = applicationVerbsThrough(behavior);
        ownership->contributions = {std::make_shared<ApplicationVerbsMenu>(
            [this](const std::string& bundleID) { return behavior->state(bundleID); })};
        dockMenus = std::make_shared<ApplicationDockMenuSource>(
            ApplicationMenuBarSwitch::create(services.menus, services.workspace, menuWorkers,
                                             executor),
            directory, services.workspace, menuWorkers, executor);
        router = InputRouter::create(routerServices(), test_support::portsOf(host));
    }
    void TearDown() override {
        router.reset();
        refresher.reset();
        clients.clear();
        ExecutorFixture::TearDown();
    }

    static platform::Task<std::optional<SourceItem>> findItem(InputX11Test* self,
                                                              ItemIdentity identity) {
        co_return self->host->items.count(identity.token) != 0
            ? std::optional(self->host->items.at(identity.token))
            : std::nullopt;
    }

    InputRouterServices routerServices() {
        InputRouterServices s;
        s.resolution = ownership;
        s.verbs = verbs;
        s.bindings = bindings;
        s.gestureBindings = std::make_shared<GestureBindingUnionRegistry>();
        s.barSurfaceBindings = std::make_shared<BarSurfaceBindingUnionRegistry>();
        s.windows = windowService;
        s.focusRouter = std::make_shared<FocusRouter>(verbs);
        s.commands = std::make_shared<CommandRegistryHost>("app.vorlane");
        s.towers = std::make_shared<test_support::RecordingTowers>();
        s.views = std::make_shared<test_support::FakeViewReader>();
        s.barFrame = [] { return std::optional(platform::Rect{{0, 0}, {1280, 64}}); };
        s.monitors = &platform::EventMonitors::shared();
        s.executor = &executor;
        s.menuPresenter = menus;
        s.alertPresenter = alerts;
        s.dockMenus = dockMenus;
        s.dockShapeDefaults = std::make_shared<platform::InMemoryUserDefaults>();
        s.runningApplicationName =
            [this](const std::string& bundleID) -> std::optional<std::string> {
            for (const auto& application : desktop->runningApplications()) {
                if (application.bundleID == bundleID) {
                    return application.localizedName;
                }
            }
            return std::nullopt;
        };
        return s;
    }

    // Waits for the X server until `condition` holds, at most `limit`, running the bar's main
    // thread work in between; whether it came to hold.
    bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 10s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            executor.runUntilIdle();
            if (condition()) {
                return true;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return false;
            }
            desktop->waitForEvents(std::min<std::chrono::milliseconds>(left, 50ms));
        }
    }

    // The program's next line, running the bar's main-thread work while it waits.
    std::optional<std::string> nextLine(ChildProcess& process, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            executor.runUntilIdle();
            if (auto line = process.readLine(50ms)) {
                return line;
            }
        }
        return std::nullopt;
    }

    struct Started {
        ChildProcess* process = nullptr;
        std::uint32_t window = 0;
    };
    Started start(std::vector<std::string> arguments) {
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        Started started{clients.back().get(), 0};
        const auto line = started.process->readLine(20s);
        if (line && line->rfind("window ", 0) == 0) {
            started.window = static_cast<std::uint32_t>(std::stoull(line->substr(7)));
        }
        return started;
    }
    // A program that says nothing; its process identifier.
    std::int32_t launch(std::vector<std::string> arguments) {
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        return clients.back()->pid();
    }
    // The window's item of the live window source, once the world model lists it; its view
    // stands on the bar at `x`.
    std::optional<SourceItem> showItem(std::int32_t pid, double x) {
        std::optional<SourceItem> found;
        waitUntil([&] {
            refresher->refreshTick(executor.wallNow());
            refresher->noteEdge(executor.wallNow());
            executor.runUntilIdle();
            for (const auto& item : finish(windowSource->items({}))) {
                const auto parts = WindowIdentity::parse(item.identity.token);
                const auto owner =
                    parts ? desktop->windowList(platform::WindowListScope::all) : std::nullopt;
                if (!owner) {
                    continue;
                }
                for (const auto& entry : *owner) {
                    if (entry.number == static_cast<std::int64_t>(parts->windowNumber) &&
                        entry.ownerPID == pid) {
                        found = item;
                    }
                }
            }
            return found.has_value();
        });
        if (found) {
            place(*found, x);
        }
        return found;
    }
    void place(const SourceItem& item, double x) {
        host->items[item.identity.token] = item;
        ownership->owners[item.identity.token] = "app.vorlane.windows";
        ItemViewFacts facts;
        facts.identity = item.identity;
        facts.section = "primary";
        facts.capabilityKeys.assign(item.capabilities.keys().begin(),
                                    item.capabilities.keys().end());
        facts.traits = item.traits;
        host->container->addSubview(
            std::make_shared<test_support::FakeItemView>(facts, platform::Rect{{x, 4}, {48, 48}}));
    }
    platform::Event at(Type type, double x) const {
        platform::Event event;
        event.type = type;
        event.locationInWindow = {x + 20, 20};
        return event;
    }
    void clickAt(double x) {
        router->routeClickMonitorEvent(at(Type::leftMouseDown, x));
        router->routeClickMonitorEvent(at(Type::leftMouseUp, x));
    }
    // Right-clicks the item at `x` and chooses the row at `path`.
    void chooseFromMenu(double x, std::vector<std::string> path) {
        menus->chooseNext(std::move(path));
        router->handleRightClick(at(Type::rightMouseDown, x));
    }
    std::vector<std::string> lastMenu() const {
        std::vector<std::string> titles;
        if (menus->shown().empty()) {
            return titles;
        }
        for (const auto& item : menus->shown().back().menu.items()) {
            titles.push_back(item.kind == platform::MenuItem::Kind::separator ? "-" : item.title);
        }
        return titles;
    }

    std::shared_ptr<X11Desktop> desktop;
    platform::DesktopServices services;
    LiveDesktop live;
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    std::shared_ptr<WorldRefresh> refresher;
    std::shared_ptr<LiveSpaceService> spaceService;
    std::shared_ptr<LiveWindowService> windowService;
    platform::InlineWorker inlineWorker;
    platform::WorkerPool menuWorkers{2};
    std::shared_ptr<platform::DesktopEntryDirectory> directory;
    std::shared_ptr<InstalledApplicationIndex> index;
    std::shared_ptr<LiveAppService> apps;
    std::shared_ptr<WindowSource> windowSource;
    std::shared_ptr<ApplicationVerbBehavior> behavior;
    std::shared_ptr<VerbRouter> verbs;
    std::shared_ptr<ApplicationDockMenuSource> dockMenus;
    std::shared_ptr<test_support::FakeHost> host = std::make_shared<test_support::FakeHost>();
    std::shared_ptr<test_support::FakeOwnership> ownership =
        std::make_shared<test_support::FakeOwnership>();
    std::shared_ptr<InputBindingUnionRegistry> bindings = [] {
        auto registry = std::make_shared<InputBindingUnionRegistry>();
        (void)registry->registerBindings(
            {InputBinding{PointerButton::primary, ModifierSet{}, "activate", std::nullopt}});
        return registry;
    }();
    std::shared_ptr<platform::ScriptedMenuPresenter> menus =
        std::make_shared<platform::ScriptedMenuPresenter>();
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::shared_ptr<InputRouter> router;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(InputX11Test, ClickingAnXtermItemMakesItsWindowTheActiveOne) {
    const auto pid = launch({"xterm", "-T", "Clicked"});
    const auto other = start({testClient, "--title", "In front"});
    ASSERT_NE(other.window, 0u);
    const auto item = showItem(pid, 10);
    ASSERT_TRUE(item) << "the xterm never reached the window source";
    const auto parts = WindowIdentity::parse(item->identity.token);
    ASSERT_TRUE(parts);
    // The desktop acts only on windows the window manager lists, which can come a moment after
    // the client shows its window.
    ASSERT_TRUE(waitUntil([&] { return desktop->activateWindow(other.window); }));
    ASSERT_TRUE(waitUntil([&] { return desktop->activeWindow() == other.window; }));

    clickAt(10);
    EXPECT_TRUE(waitUntil([&] { return desktop->activeWindow() == parts->windowNumber; }))
        << "the active window stayed " << desktop->activeWindow().value_or(0);
}

TEST_F(InputX11Test, TheItemMenusHideShowAndQuitActOnTheApplication) {
    const auto pid = launch({"xterm", "-T", "Menued"});
    const auto item = showItem(pid, 10);
    ASSERT_TRUE(item);
    const auto window = WindowIdentity::parse(item->identity.token)->windowNumber;
    ASSERT_TRUE(waitUntil([&] { return !desktop->isMinimized(window); }));

    chooseFromMenu(10, {"Hide"});
    ASSERT_TRUE(waitUntil([&] { return desktop->isMinimized(window); }));
    // Hidden, the menu offers Show in Hide's place; Show brings the window back.
    chooseFromMenu(10, {"Show"});
    ASSERT_TRUE(waitUntil([&] { return !desktop->isMinimized(window); }));
    const auto hiddenMenu = lastMenu();
    EXPECT_NE(std::find(hiddenMenu.begin(), hiddenMenu.end(), "Show"), hiddenMenu.end());
    EXPECT_EQ(std::find(hiddenMenu.begin(), hiddenMenu.end(), "Hide"), hiddenMenu.end());

    chooseFromMenu(10, {"Quit"});
    EXPECT_TRUE(waitUntil([&] { return !desktop->runningApplication(pid).has_value(); }));
    EXPECT_TRUE(alerts->shown().empty());
}

TEST_F(InputX11Test, ForceQuitEndsAProgramThatRefusesToQuitOnlyOnceConfirmed) {
    auto stubborn = start({testClient, "--class", "stubborn,Stubborn", "--ignore-close"});
    ASSERT_NE(stubborn.window, 0u);
    const auto pid = stubborn.process->pid();
    ASSERT_TRUE(showItem(pid, 10));

    chooseFromMenu(10, {"Quit"});
    EXPECT_EQ(nextLine(*stubborn.process, 10s), "ignored close")
        << testing::PrintToString(lastMenu());
    waitUntil([] { return false; }, 300ms);
    EXPECT_TRUE(desktop->runningApplication(pid).has_value());

    alerts->answerNext(0);
    chooseFromMenu(10, {"Force Quit"});
    waitUntil([] { return false; }, 300ms);
    EXPECT_FALSE(stubborn.process->waitForExit(0ms).has_value());
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].messageText.rfind("Force quit ", 0), 0u);

    alerts->answerNext(1);
    chooseFromMenu(10, {"Force Quit"});
    EXPECT_TRUE(waitUntil([&] { return !desktop->runningApplication(pid).has_value(); }));
    EXPECT_TRUE(stubborn.process->waitForExit(10s).has_value());
    // The system ended it: no refusal is reported.
    EXPECT_EQ(alerts->shown().size(), 2u);
}

TEST_F(InputX11Test, ClickingALauncherStartsItsApplication) {
    auto launcher = finish(ApplicationItem::make(
        apps, "org.example.Terminal", "bundle:org.example.Terminal",
        ItemIdentity{"bundle:org.example.Terminal"}, Placement{"primary", ItemPlacement::end()}));
    place(launcher, 200);
    const auto terminals = [&] {
        std::set<std::int32_t> pids;
        for (const auto& application : desktop->runningApplications()) {
            if (application.bundleID &&
                application.bundleID->find("org.example.Terminal") != std::string::npos) {
                pids.insert(application.pid);
            }
        }
        return pids;
    };
    const auto before = terminals();
    clickAt(200);
    std::set<std::int32_t> started;
    EXPECT_TRUE(waitUntil(
        [&] {
            started.clear();
            for (const auto pid : terminals()) {
                if (before.count(pid) == 0) {
                    started.insert(pid);
                }
            }
            return !started.empty();
        },
        20s));
    for (const auto pid : started) {
        desktop->forceTerminateApplication(pid);
    }
}

TEST_F(InputX11Test, AnApplicationsOwnCommandsArePressedOnItsMenuBar) {
    if (!std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        GTEST_SKIP() << "no session bus: run through ctest (dbus-run-session)";
    }
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{
        "env", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1", "QT_QPA_PLATFORM=xcb", menuPeer}));
    auto& peer = *clients.back();
    const auto shown = peer.readLine(20s);
    ASSERT_TRUE(shown && shown->rfind("window ", 0) == 0);
    ASSERT_TRUE(showItem(peer.pid(), 10));

    // The toolkit joins the accessibility bus a moment after it shows its window: right-click
    // until the menu carries the application's own command.
    std::vector<std::string> rows;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (std::find(rows.begin(), rows.end(), "Open") == rows.end() &&
           std::chrono::steady_clock::now() < deadline) {
        const auto before = menus->shown().size();
        menus->chooseNext({});
        router->handleRightClick(at(Type::rightMouseDown, 10));
        ASSERT_TRUE(waitUntil([&] { return menus->shown().size() > before; }, 5s));
        rows = lastMenu();
        desktop->waitForEvents(100ms);
    }
    ASSERT_NE(std::find(rows.begin(), rows.end(), "Open"), rows.end())
        << "rows: " << testing::PrintToString(rows);
    // The action with no counterpart on the menu bar is left out; one whose menu-bar command
    // cannot be chosen now shows disabled.
    EXPECT_EQ(std::count(rows.begin(), rows.end(), "Not On Its Menus"), 0);
    const auto& menu = menus->shown().back().menu;
    ASSERT_NE(menu.item("Paste"), nullptr);
    EXPECT_FALSE(menu.isEnabled(*menu.item("Paste")));
    EXPECT_TRUE(menu.isEnabled(*menu.item("Open")));

    chooseFromMenu(10, {"Open"});
    EXPECT_EQ(nextLine(peer, 10s), "chose Open");
}

} // namespace
} // namespace vorlane::input
