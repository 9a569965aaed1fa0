// The probes' fixture bar on a real X server with a window manager (scripts/with-x11-desktop):
// built off-screen, its screen stays at (-300000, -300000) while the X server places its panel
// window nowhere on the screen (X11's 16-bit coordinates hold no such position, so the panel is
// asked for at the farthest one they hold); a simulated drag reorders two of its windows; and its
// teardown stops it and gives the stores back. Every wait is for the expected state, bounded by a
// time limit.
#include "Hosting/Stores/BarStateStore.h"
#include "Hosting/Stores/ConfigStore.h"
#include "Platform/Scheduling/QtExecutor.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/Screens.h"
#include "Platform/X11/DisplayPower.h"
#include "Platform/X11/XcbExtensions.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Kit/ProbeStoreRedirection.h"
#include "Probes/Seam/BarReadings.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>

namespace vorlane::probes {
namespace {

using namespace std::chrono_literals;
using platform::Point;
using platform::Rect;
using SteadyClock = std::chrono::steady_clock;

class ProbeBarX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
            << "run through scripts/with-x11-desktop";
        platform::setMainExecutor(&executor);
        display = XOpenDisplay(nullptr);
        ASSERT_NE(display, nullptr);
        root = DefaultRootWindow(display);
        width = DisplayWidth(display, DefaultScreen(display));
        height = DisplayHeight(display, DefaultScreen(display));
        BarStateStore::setTestOverrideURL(scratch.path() / "state.json");
        ConfigStore::setTestOverrideURL(scratch.path() / "config.vorlanepreset");
    }
    void TearDown() override {
        if (controller) {
            tearDownProbeBar(controller);
        }
        controller.reset();
        BarStateStore::setTestOverrideURL(std::nullopt);
        ConfigStore::setTestOverrideURL(std::nullopt);
        if (display) {
            XCloseDisplay(display);
        }
        platform::setMainExecutor(nullptr);
    }

    // Runs the program's event loop until `done` holds or the limit passes.
    bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10000ms) {
        const auto deadline = SteadyClock::now() + limit;
        // Wakes the wait now and then, so the limit holds when nothing else comes: a single
        // timer for the whole limit may fire a little early, and the wait would then never end.
        QTimer tick;
        tick.start(50);
        while (!done()) {
            if (SteadyClock::now() >= deadline) {
                return false;
            }
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return true;
    }
    template <class T> std::optional<T> await(platform::Task<T> task) {
        if (!waitUntil([&] { return task.isReady(); }, 30000ms)) {
            return std::nullopt;
        }
        return task.result();
    }

    ProbeBarStage stage() {
        ProbeBarStage staged;
        staged.executor = &executor;
        staged.screens = std::make_shared<platform::QtScreens>();
        staged.allowsOnscreen = false;
        staged.base = [this] {
            return std::optional<ProgramBarBase>(test_support::quietProgramBarBase(
                executor, worker, desktop, scratch.path() / "Extensions"));
        };
        return staged;
    }

    std::vector<std::string> order() const {
        std::vector<std::string> identities;
        for (const auto& view : inspection::itemViews(*controller)) {
            identities.push_back(view.identity);
        }
        return identities;
    }
    std::ptrdiff_t place(const std::string& identity) const {
        const auto identities = order();
        return std::find(identities.begin(), identities.end(), identity) - identities.begin();
    }

    // The X server's own view of a window: mapped or not, and where it stands on the root.
    struct ServerView {
        bool viewable = false;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };
    std::optional<ServerView> serverView(Window window) {
        XSync(display, False);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, window, &attributes)) {
            return std::nullopt;
        }
        ServerView view;
        view.viewable = attributes.map_state == IsViewable;
        Window child = 0;
        XTranslateCoordinates(display, window, root, 0, 0, &view.x, &view.y, &child);
        view.width = attributes.width;
        view.height = attributes.height;
        return view;
    }
    bool onScreen(const ServerView& view) const {
        return view.x < width && view.y < height && view.x + view.width > 0 &&
               view.y + view.height > 0;
    }

    platform::QtExecutor executor;
    platform::InlineWorker worker;
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    vorlane::test_support::ScratchFolder scratch;
    test_support::FixtureServices fixture;
    std::shared_ptr<BarController> controller;
    Display* display = nullptr;
    Window root = 0;
    int width = 0;
    int height = 0;
};

TEST(ProbeBarStaging, AFarPositionIsAskedForAtTheFarthestOneX11Holds) {
    EXPECT_EQ(platform::windowSystemOrigin(Point{-300000, 300852}), (Point{-32768, 32767}));
    EXPECT_EQ(platform::windowSystemOrigin(Point{40000, -40000}), (Point{32767, -32768}));
    EXPECT_EQ(platform::windowSystemOrigin(Point{100, -20}), (Point{100, -20}));
}

// Xvfb offers no monitor power management: the reading is absent and the displays never count
// as asleep, rather than asleep for want of an answer.
TEST(ProbeBarDisplayPower, AServerWithoutPowerManagementTellsNothingAndIsNotAsleep) {
    const auto connection = platform::x11::XcbConnection::open(nullptr);
    ASSERT_NE(connection, nullptr);
    EXPECT_FALSE(platform::x11::XcbExtensions(*connection).monitorPower().has_value());
    EXPECT_FALSE(platform::x11::allDisplaysAsleep());
    EXPECT_FALSE(allDisplaysAsleep());
}

TEST_F(ProbeBarX11Test, AnOffScreenFixtureBarMapsNothingOntoTheScreen) {
    auto built = await(makeProbeBarController(fixture.windows, fixture.spaces, false, stage()));
    ASSERT_TRUE(built);
    controller = *built;
    ASSERT_NE(controller, nullptr);

    const auto& screen = inspection::barScreen(*controller);
    EXPECT_EQ(screen.frame.origin, (Point{-300000, -300000}));
    EXPECT_EQ(screen.frame.size, (platform::Size{double(width), double(height)}));
    const auto frame = inspection::panelWindowFrame(*controller);
    ASSERT_TRUE(frame);
    EXPECT_LT(frame->maxX(), -299000);

    const auto number = inspection::panelWindowNumber(*controller);
    ASSERT_TRUE(number);
    const auto window = Window(*number);
    ASSERT_NE(window, 0u);
    // Shown, as a started bar's panel is, and placed as far off as X11 can say.
    ASSERT_TRUE(waitUntil([&] {
        const auto view = serverView(window);
        return view && view->viewable && view->x <= -30000;
    })) << "the panel was never mapped far off the screen";
    const auto view = serverView(window);
    ASSERT_TRUE(view);
    EXPECT_FALSE(onScreen(*view)) << view->x << "," << view->y << " " << view->width << "x"
                                  << view->height;
    // The bar's own frame stays the far one.
    EXPECT_EQ(inspection::barScreen(*controller).frame.origin, (Point{-300000, -300000}));
}

TEST_F(ProbeBarX11Test, ASimulatedDragReordersTwoWindowsAndTeardownRestoresTheStores) {
    auto built = await(makeProbeBarController(fixture.windows, fixture.spaces, false, stage()));
    ASSERT_TRUE(built);
    controller = *built;
    ASSERT_NE(controller, nullptr);
    ASSERT_LT(place("probe.drag.a"), place("probe.drag.c"));
    const auto first = draggedItemFrame(*controller, "probe.drag.a");
    const auto third = draggedItemFrame(*controller, "probe.drag.c");
    ASSERT_TRUE(first && third);
    const Point from{first->midX(), first->midY()};
    const std::vector<Point> path{
        from, {from.x + 10, from.y}, {third->midX(), from.y}, {third->maxX() - 2, from.y}};
    const auto taken =
        await(simulateBarDrag(controller, "probe.drag.a", "probe.drag.a", path, true, executor));
    ASSERT_TRUE(taken);
    EXPECT_TRUE(*taken);
    ASSERT_TRUE(await(controller->renderCoordinator()->refresh()));
    EXPECT_GT(place("probe.drag.a"), place("probe.drag.c")) << ::testing::PrintToString(order());

    const auto scratchRoot = probeScratchRoot();
    ASSERT_TRUE(scratchRoot);
    tearDownProbeBar(controller);
    controller.reset();
    EXPECT_EQ(BarStateStore::url(), scratch.path() / "state.json");
    EXPECT_EQ(ConfigStore::url(), scratch.path() / "config.vorlanepreset");
    EXPECT_FALSE(std::filesystem::exists(*scratchRoot));
}

} // namespace
} // namespace vorlane::probes
