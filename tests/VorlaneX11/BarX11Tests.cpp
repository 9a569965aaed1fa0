// The bar end to end on a real X server with a window manager (scripts/with-x11-desktop): the
// live desktop feeds the world model, the window source and the resolution host, and the render
// coordinator draws one item per running application on the bar panel substrate along the bottom
// edge, each with its icon from the icon theme. A screenshot of the panel is kept under the build
// folder.
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Services/LiveAppService.h"
#include "Hosting/Services/LiveSpaceService.h"
#include "Hosting/Services/LiveWindowService.h"
#include "Hosting/World/SpaceEnumeration.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Hosting/World/WorldRefresh.h"
#include "Platform/Applications/DesktopEntryDirectory.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/Scheduling/WorkerPool.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Platform/X11/X11Desktop.h"
#include "Sources/Windows/WindowSource.h"
#include "Vorlane/Render/BarPanelSubstrateAdapter.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;

const std::string testClient = VORLANE_X11_TEST_CLIENT;
const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

[[maybe_unused]] const auto* const scratch = ::testing::AddGlobalTestEnvironment(
    new test_support::ScratchApplications("vorlane-bar-x11-tests", testClient));

// Frames the bar along the bottom edge of the primary screen, as thick as its items.
class BottomEdgeChrome final : public ChromeCoordinatorPort {
public:
    BottomEdgeChrome(std::shared_ptr<BarPanelSubstrate> substrate, ScreenMetrics screen)
        : substrate_(std::move(substrate)), screen_(screen) {}
    void setCoordinator(std::weak_ptr<RenderCoordinator> coordinator) {
        coordinator_ = std::move(coordinator);
    }
    bool applyChrome(std::optional<double>) override {
        const auto coordinator = coordinator_.lock();
        if (!coordinator) {
            return false;
        }
        return substrate_->applyChromeFrame(
            BarGeometry::barFrame(DockEdge{}, screen_, coordinator->barThickness()),
            PhysicalEdge::bottom, false);
    }
    void reapplyPresenceIfNeeded() override {}
    std::optional<std::pair<double, double>> spanTransition() override { return std::nullopt; }
    bool autoHideActive() const override { return false; }
    std::shared_ptr<platform::View> autoHideLeaveTracker() const override { return nullptr; }

private:
    std::shared_ptr<BarPanelSubstrate> substrate_;
    ScreenMetrics screen_;
    std::weak_ptr<RenderCoordinator> coordinator_;
};

class BottomEdgeHost final : public RenderHostPort {
public:
    explicit BottomEdgeHost(ScreenMetrics screen) : screen_(screen) {}
    DockEdge edge() const override { return DockEdge{}; }
    bool groupedActive() const override { return false; }
    ScreenMetrics screen() const override { return screen_; }
    std::optional<std::string> userGroupName(const ItemIdentity&) const override {
        return std::nullopt;
    }
    void settleLoadDissolutions() override {}

private:
    ScreenMetrics screen_;
};

class BarX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        if (!QApplication::instance()) {
            application = std::make_unique<QApplication>(argc, argv);
        }
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        platform::setMainExecutor(&executor);

        desktop = platform::x11::X11Desktop::connect();
        ASSERT_TRUE(desktop) << "no EWMH window manager on " << std::getenv("DISPLAY");
        const platform::DesktopServices services = desktop->services();
        const LiveDesktop live{services, std::make_shared<WindowEnumeration>(services),
                               std::make_shared<SpaceEnumeration>(services.spaces)};
        world = WorldRefresh::create(
            model, WorldRefreshServices{services, live.windows, live.spaces}, executor);
        directory = platform::DesktopEntryDirectory::fromEnvironment();
        installed = InstalledApplicationIndex::create(directory, worker, executor);
        const auto grants = std::make_shared<LiveGrantReader>();
        apps = LiveAppService::create(installed, desktop, directory, executor);
        spaces = LiveSpaceService::create(grants, model, live, executor);
        windows = LiveWindowService::create(grants, model, spaces, live, nullptr);
        source = WindowSource::create("app.vorlane.windows.source", windows, spaces, apps);

        resolution = ResolutionHost::create(
            std::make_shared<FlexLayoutManager>(),
            SectionModel{{SectionSpec{"primary", MainAlign::center}}, "primary"},
            std::make_shared<CoalescingWindow>());
        source->registerIn(resolution->sourceRegistry());

        const auto primary = platform::QtScreens().primary();
        ASSERT_TRUE(primary);
        screen = ScreenMetrics{primary->frame, primary->frame};
        substrate = std::make_shared<BarPanelSubstrate>(
            DockEdge{}, screen, RenderCoordinator::defaultThickness(),
            BarPanelSubstrate::Services{[] { return true; }, nullptr});
        chrome = std::make_shared<BottomEdgeChrome>(substrate, screen);
        barHost = std::make_shared<BottomEdgeHost>(screen);

        leafMeasurer = HostLeafMeasurer::forBar(substrate->panel().backingScale());
        RenderCoordinatorDependencies d;
        d.substrate = std::make_shared<BarPanelSubstrateAdapter>(substrate);
        d.resolution = resolution;
        d.images = std::make_shared<HostImageProvider>(
            std::make_shared<LiveHostImageSources>(installed, desktop, 64, 2));
        d.measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
        d.leafMeasurer = leafMeasurer;
        d.renderOverrideStore = std::make_shared<RenderOverrideStore>();
        d.inputRouter = std::make_shared<NoBarDrag>();
        d.chromeCoordinator = chrome;
        d.workspace = desktop;
        d.stages = std::make_shared<RestingRenderStages>();
        d.executor = &executor;
        coordinator = RenderCoordinator::create(std::move(d));
        coordinator->setHost(barHost);
        chrome->setCoordinator(coordinator);

        const std::weak_ptr<RenderCoordinator> weak = coordinator;
        installed->onResolve = [weak] {
            if (const auto bar = weak.lock()) {
                bar->noteHostImagesChanged();
            }
        };
        world->onRosterChanged = [weak] {
            if (const auto bar = weak.lock()) {
                bar->refreshCoalesced();
            }
        };
        world->onActiveWindowChanged = world->onRosterChanged;
        world->start();
        substrate->show();
    }

    void TearDown() override {
        clients.clear();
        if (world) {
            world->stop();
        }
        if (coordinator) {
            coordinator->tearDown();
        }
        coordinator.reset();
        if (substrate) {
            substrate->hide();
        }
        substrate.reset();
        platform::setMainExecutor(nullptr);
    }

    // Runs the event loop until `condition` holds, at most `limit`.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            desktop->waitForEvents(20ms);
        }
        return true;
    }

    // Runs one refresh to its end.
    bool refreshOnce() {
        auto task = coordinator->refresh();
        return runUntil([&] { return task.isReady(); }) && task.result();
    }

    std::vector<std::string> bundles() const { return test_support::applicationsOn(*coordinator); }
    std::string describe() const { return test_support::describe(*coordinator); }
    bool showsIcon(const std::string& bundle) const {
        return test_support::showsIcon(*coordinator, bundle);
    }

    // The first window the test client reports, after the world model has listed it.
    std::uint32_t startClient(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), testClient);
        clients.push_back(std::make_unique<ChildProcess>(std::move(arguments)));
        const auto line = clients.back()->readLine(10s);
        if (!line || line->rfind("window ", 0) != 0) {
            return 0;
        }
        return static_cast<std::uint32_t>(std::stoul(line->substr(7)));
    }
    bool modelLists(std::uint32_t window) const {
        for (const auto& [key, entity] : model->windows) {
            if (key.cgWindowID == window) {
                return true;
            }
        }
        return false;
    }

    QImage screenshot(const std::string& name) {
        return test_support::panelScreenshot(*substrate, artifactFolder, name);
    }

    static inline int argc = 1;
    static inline char name[] = "VorlaneX11Tests";
    static inline char* argv[] = {name, nullptr};
    std::unique_ptr<QApplication> application;
    platform::QtExecutor executor;
    platform::WorkerPool worker{1};
    std::shared_ptr<platform::x11::X11Desktop> desktop;
    std::shared_ptr<WorldModel> model = std::make_shared<WorldModel>();
    std::shared_ptr<WorldRefresh> world;
    std::shared_ptr<platform::DesktopEntryDirectory> directory;
    std::shared_ptr<InstalledApplicationIndex> installed;
    std::shared_ptr<LiveAppService> apps;
    std::shared_ptr<LiveSpaceService> spaces;
    std::shared_ptr<LiveWindowService> windows;
    std::shared_ptr<WindowSource> source;
    std::shared_ptr<ResolutionHost> resolution;
    ScreenMetrics screen;
    std::shared_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<BottomEdgeChrome> chrome;
    std::shared_ptr<BottomEdgeHost> barHost;
    std::shared_ptr<HostLeafMeasurer> leafMeasurer;
    std::shared_ptr<RenderCoordinator> coordinator;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

TEST_F(BarX11Test, TheBarShowsOneItemPerRunningApplicationWithItsIconAndFollowsWindows) {
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Bar test terminal"}));
    const std::uint32_t probe = startClient({"--title", "Probe one", "--class", "probe,Probe"});
    ASSERT_NE(probe, 0u);

    const std::vector<std::string> both{"org.example.Probe.desktop",
                                        "org.example.Terminal.desktop"};
    ASSERT_TRUE(runUntil([&] {
        return bundles() == both && showsIcon("org.example.Probe.desktop") &&
               showsIcon("org.example.Terminal.desktop");
    })) << describe();

    // The panel stands on the bottom edge, as thick as its items and their cross pads.
    const platform::Rect frame = substrate->panel().frame();
    EXPECT_EQ(frame.minY(), screen.visibleFrame.minY());
    EXPECT_EQ(frame.width(), screen.visibleFrame.width());
    EXPECT_EQ(frame.height(), 36 + 2 * 4);
    EXPECT_TRUE(substrate->panel().isVisible());
    const auto& views = coordinator->state().itemViews;
    ASSERT_EQ(views.size(), 2u);
    for (const auto& view : views) {
        EXPECT_FALSE(view->isHidden());
        EXPECT_EQ(view->frame().size, (platform::Size{36, 36}));
    }
    const QImage shot = screenshot("bar-two-applications.png");
    EXPECT_TRUE(test_support::showsColour(shot, test_support::terminalColor));
    EXPECT_TRUE(test_support::showsColour(shot, test_support::probeColor));

    // A second application's window: once the world lists it, one refresh shows it.
    const std::uint32_t second = startClient({"--title", "Probe two", "--class", "probe,Probe"});
    ASSERT_NE(second, 0u);
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        return modelLists(second);
    }));
    ASSERT_TRUE(refreshOnce());
    const auto shown = bundles();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "org.example.Probe.desktop"), 2)
        << "the new window is on the bar after one refresh";

    // Closing it: once the world no longer lists it, one refresh removes its item.
    clients.back().reset();
    clients.pop_back();
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        return !modelLists(second);
    }));
    ASSERT_TRUE(refreshOnce());
    EXPECT_EQ(bundles(), both);
    screenshot("bar-after-close.png");
}

} // namespace
} // namespace vorlane
