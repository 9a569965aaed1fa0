// The bar end to end on a real X server with a window manager (scripts/with-x11-desktop): the
// live desktop feeds the world model, the window source and the resolution host, and the render
// coordinator draws one item per running application on the bar panel substrate along the bottom
// edge, each with its icon from the icon theme. A screenshot of the panel is kept under the build
// folder.
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Model/CapabilityKeys.h"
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
#include "Platform/UI/ToolkitConnection.h"
#include "Platform/X11/X11Desktop.h"
#include "Platform/X11/X11PanelWindowSystem.h"
#include "Sources/Common/SourceItemList.h"
#include "Sources/Windows/WindowSource.h"
#include "Vorlane/Render/BarPanelSubstrateAdapter.h"
#include "Vorlane/Render/BarRenderStages.h"
#include "Vorlane/Render/ItemMotion.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Support/TestApplication.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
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
    std::optional<std::vector<CompactionPipelineEntry>> compactionPipeline() const override {
        return pipeline;
    }

    // The user's compaction steps; none takes the default ones.
    std::optional<std::vector<CompactionPipelineEntry>> pipeline;

private:
    ScreenMetrics screen_;
};

// The drag as far as the render coordination reads it: no drag in flight, and the release origins
// a test sets, spent as their items glide.
class SettlingDrag final : public RenderDragPort {
public:
    bool isDragActive() const override { return false; }
    std::int64_t nextApplyTicket() override { return machine_.nextApplyTicket(); }
    bool admitsApplyTicket(std::int64_t ticket) const override {
        return machine_.admitsApplyTicket(ticket);
    }
    bool hasSettleOrigins() const override { return !origins.empty(); }
    bool hasDragRenderState() const override { return !origins.empty(); }
    void updateOverlapHover(platform::Point) override {}
    void performClick(const std::string&, BoxItemView&) override {}
    std::optional<DragRenderPlan> dragRenderSummary() const override {
        if (origins.empty()) {
            return std::nullopt;
        }
        DragRenderPlan plan;
        plan.settleOrigins = origins;
        return plan;
    }
    void spendSettleOrigins(const std::unordered_set<ItemIdentity>& identities) override {
        for (const auto& identity : identities) {
            origins.erase(identity);
        }
    }

    std::unordered_map<ItemIdentity, platform::Rect> origins;

private:
    DragMachine machine_;
};

class BarX11Test : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
        if (!QApplication::instance()) {
            application = test_support::makeTestApplication(argc, argv);
        }
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        platform::setMainExecutor(&executor);
        // As the program does: panels ask the window system through the X11 backend.
        platform::setPanelWindowSystem(
            platform::x11::X11PanelWindowSystem::over(platform::toolkitX11Connection()));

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
        screen = barScreen(ScreenMetrics{primary->frame, primary->frame});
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
        d.inputRouter = drag;
        d.chromeCoordinator = chrome;
        d.workspace = desktop;
        d.stages = stages;
        d.windows = windows;
        d.executor = &executor;
        d.settings = barSettings();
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
        platform::setPanelWindowSystem(nullptr);
        platform::setMainExecutor(nullptr);
    }

    // The screen the bar stands on: the primary one, unless a test narrows it.
    virtual ScreenMetrics barScreen(ScreenMetrics primary) { return primary; }
    // The settings the bar reads: none of the user's, unless a test stores some.
    virtual std::shared_ptr<SettingsStore> barSettings() { return nullptr; }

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

    // The panel as drawn once the glides and fades between passes are over.
    QImage screenshot(const std::string& name) {
        EXPECT_TRUE(runUntil([&] { return !test_support::itemViewsMove(*coordinator); }, 5s))
            << "still moving: " << name;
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
    std::shared_ptr<BarRenderStages> stages = std::make_shared<BarRenderStages>();
    std::shared_ptr<SettlingDrag> drag = std::make_shared<SettlingDrag>();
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
    const auto& views = coordinator->itemViews();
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

// An item source of the test's own: one item whose look carries a green count badge at the top
// trailing corner of its icon.
class BadgedItemSource final : public ItemSource {
public:
    static inline const CodableColor green{0.1, 0.75, 0.2, 1};

    explicit BadgedItemSource(ItemPlacement placement = ItemPlacement::end(),
                              BadgeCorner corner = BadgeCorner{BadgeCorner::AxisEnd::end,
                                                               BadgeCorner::AxisEnd::end})
        : placement_(std::move(placement)), corner_(corner) {}

    std::string id() const override { return "app.test.badges"; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        SourceItem item = SourceItem::forTest("badged", ItemIdentity{"bundle:org.example.Badged"},
                                              Placement{"primary", placement_}, {});
        RenderAttributes look;
        look.image = ImageRef::systemSymbol("macwindow");
        look.badges.emplace_back(corner_, false, "", CodableBadge::Value::text("3", green),
                                 BadgeLookDeclaration(BadgeLook::value));
        item.render = RenderSpec::composed(std::move(look));
        co_return std::vector<SourceItem>{std::move(item)};
    }

private:
    ItemPlacement placement_;
    BadgeCorner corner_;
};

// A rectangle of a view's own coordinates as pixels of the panel's screenshot (top-down rows).
QRect shotRect(const platform::View& view, const platform::Rect& rect, const QImage& shot) {
    const platform::Rect inWindow = view.convertToWindow(rect);
    return QRect(static_cast<int>(std::floor(inWindow.minX())),
                 static_cast<int>(std::floor(shot.height() - inWindow.maxY())),
                 static_cast<int>(std::ceil(inWindow.width())),
                 static_cast<int>(std::ceil(inWindow.height())));
}

// How many pixels of `area` (all of the shot when empty) pass the test.
int countPixels(const QImage& shot, QRect area, const std::function<bool(const QColor&)>& test) {
    area = area.isEmpty() ? shot.rect() : area.intersected(shot.rect());
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            count += test(shot.pixelColor(x, y));
        }
    }
    return count;
}

bool badgeGreen(const QColor& pixel) {
    return pixel.alpha() > 200 && std::abs(pixel.red() - 26) < 16 &&
           std::abs(pixel.green() - 191) < 16 && std::abs(pixel.blue() - 51) < 16;
}

// The label colour of the light appearance, as the indicator draws it.
bool markInk(const QColor& pixel) {
    return pixel.alpha() > 150 && pixel.red() < 60 && pixel.green() < 60 && pixel.blue() < 60;
}

// The pixels of a drawn bitmap as an image (a copy).
QImage imageOf(const platform::Bitmap& drawn) {
    const QImage image(reinterpret_cast<const uchar*>(drawn.pixels.data()), drawn.width,
                       drawn.height, drawn.width * 4, QImage::Format_ARGB32_Premultiplied);
    return image.copy();
}

void keep(const QImage& image, const std::string& name) {
    std::filesystem::create_directories(artifactFolder);
    image.save(QString::fromStdString(artifactFolder + "/" + name), "PNG");
}

// The leftmost column showing the colour, if any.
std::optional<int> leftmostColumn(const QImage& image, const QColor& colour) {
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() > 200 && std::abs(pixel.red() - colour.red()) < 12 &&
                std::abs(pixel.green() - colour.green()) < 12 &&
                std::abs(pixel.blue() - colour.blue()) < 12) {
                return x;
            }
        }
    }
    return std::nullopt;
}

TEST_F(BarX11Test, AReleasedItemGlidesToItsPlaceBehindItsFlierInsteadOfJumping) {
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Bar test terminal"}));
    ASSERT_NE(startClient({"--title", "Probe one", "--class", "probe,Probe"}), 0u);
    ASSERT_TRUE(runUntil([&] {
        return bundles().size() == 2 && showsIcon("org.example.Probe.desktop") &&
               showsIcon("org.example.Terminal.desktop");
    })) << describe();
    std::shared_ptr<BoxItemView> released;
    for (const auto& view : coordinator->itemViews()) {
        if (view->identity().token.find("probe") != std::string::npos ||
            view->identity().token.find("Probe") != std::string::npos) {
            released = view;
        }
    }
    ASSERT_TRUE(released) << describe();
    const ItemIdentity identity = released->identity();
    const platform::Rect placed = released->frame();
    // Let go 400 points to the right of its place.
    const platform::Rect letGo = placed.offsetBy(400, 0);
    const auto onScreen = [&](const platform::Rect& frame) {
        return *released->superview()->convertToScreen(frame);
    };

    const auto prepared = coordinator->prepareSettleView(identity, letGo);
    ASSERT_EQ(prepared, released);
    coordinator->launchSettleFlight(prepared, identity);
    ASSERT_EQ(coordinator->settleCourier().flyingIdentity(), identity);
    const platform::Panel* courier = coordinator->settleCourier().panel();
    ASSERT_TRUE(courier);
    ASSERT_TRUE(courier->isVisible());
    drag->origins = {{identity, letGo}};

    // The pass after the release, over a glide long enough to be seen on its way even when a
    // loaded machine draws the courier only a few times a second.
    constexpr double glide = 4.0;
    ItemMotion::applyItemMotion(*coordinator, coordinator->placement().shownFrames(), glide,
                                coordinator->barThickness());
    EXPECT_TRUE(drag->origins.empty()) << "the origin is spent by the glide";
    const double letGoX = onScreen(letGo).minX() - courier->frame().minX();
    const double placedX = onScreen(placed).minX() - courier->frame().minX();

    // Two frames the courier drew at different moments: the flier between the two places, and
    // later nearer its own.
    std::vector<int> seen;
    ASSERT_TRUE(runUntil(
        [&] {
            const QImage drawn = imageOf(courier->lastDrawn());
            const auto column = leftmostColumn(drawn, test_support::probeColor);
            if (column && *column < letGoX - 20 && *column > placedX + 20 &&
                (seen.empty() || *column < seen.back() - 10)) {
                seen.push_back(*column);
                keep(drawn, "settle-flier-" + std::to_string(seen.size()) + ".png");
            }
            return seen.size() >= 2;
        },
        8s))
        << "the flier was seen at " << seen.size() << " places between " << placedX << " and "
        << letGoX;

    // On arrival the courier goes and the item stands at its place on the bar.
    ASSERT_TRUE(runUntil([&] { return !coordinator->settleCourier().flyingIdentity(); }, 8s));
    EXPECT_FALSE(courier->isVisible());
    EXPECT_FALSE(released->isHidden());
    EXPECT_EQ(released->frame(), placed);
    ASSERT_TRUE(runUntil([&] { return released->layer()->presentation().frame == placed; }, 5s));
    const QImage shot = screenshot("settle-arrived.png");
    const QRect place = shotRect(*released, released->bounds(), shot);
    EXPECT_GT(countPixels(shot, place,
                          [](const QColor& pixel) {
                              return std::abs(pixel.red() - test_support::probeColor.red()) < 12 &&
                                     std::abs(pixel.green() - test_support::probeColor.green()) <
                                         12 &&
                                     std::abs(pixel.blue() - test_support::probeColor.blue()) < 12;
                          }),
              100);
}

TEST_F(BarX11Test, AnApplicationTheIconThemeDoesNotKnowIsDrawnWithItsWindowsIcon) {
    // xclock has no desktop entry and no theme icon; its window carries a WM_HINTS bitmap.
    clients.push_back(std::make_unique<ChildProcess>(std::vector<std::string>{"xclock"}));
    ASSERT_TRUE(runUntil([&] {
        const auto shown = bundles();
        return std::find(shown.begin(), shown.end(), "xclock") != shown.end() &&
               showsIcon("xclock");
    })) << describe();
    // The window's own picture, not the dashed stand-in: black where the bitmap is set, clear
    // outside its mask.
    const RenderCoordinator& state = *coordinator;
    std::optional<platform::Image> drawn;
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        if (test_support::applicationOf(state.itemViewSourceItems()[i]) == "xclock") {
            drawn = state.itemViews()[i]->imageView()->image();
        }
    }
    ASSERT_TRUE(drawn);
    const auto& pixels = drawn->bitmap().pixels;
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(),
                            [](std::uint32_t argb) { return argb == 0xFF000000u; }));
    EXPECT_TRUE(std::any_of(pixels.begin(), pixels.end(),
                            [](std::uint32_t argb) { return (argb >> 24) == 0; }));
    screenshot("bar-window-icon.png");
}

TEST_F(BarX11Test, ASourcesBadgeShowsAtItsCornerAndTheFrontmostWindowCarriesTheActiveMark) {
    const auto badges = std::make_shared<BadgedItemSource>();
    const auto registration = resolution->sources().registerSource(badges);
    clients.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{"xterm", "-title", "Bar test terminal"}));
    const std::uint32_t probe = startClient({"--title", "Probe one", "--class", "probe,Probe"});
    ASSERT_NE(probe, 0u);

    const auto viewOf = [this](const std::function<bool(const SourceItem&)>& match) {
        const RenderCoordinator& state = *coordinator;
        for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
            if (i < state.itemViewSourceItems().size() && match(state.itemViewSourceItems()[i])) {
                return state.itemViews()[i];
            }
        }
        return std::shared_ptr<BoxItemView>();
    };
    const auto applicationView = [&](const std::string& bundle) {
        return viewOf(
            [&](const SourceItem& item) { return test_support::applicationOf(item) == bundle; });
    };
    const auto badged = [&] {
        return viewOf([](const SourceItem& item) { return item.id == "badged"; });
    };
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        coordinator->refreshCoalesced();
        return badged() && showsIcon(test_support::probeEntry) &&
               showsIcon(test_support::terminalEntry);
    })) << describe();

    // The probe's window comes to the front, as a click on it would bring it: the world sees
    // the new focus and the mark moves to the probe's item, as the shell does on a tick.
    ChildProcess activate({"xdotool", "windowactivate", "--sync", std::to_string(probe)});
    ASSERT_EQ(activate.waitForExit(10s), std::optional<int>(0));
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        stages->markActiveItem(*coordinator);
        const auto view = applicationView(test_support::probeEntry);
        return view && view->isActive();
    })) << describe();
    const auto probeView = applicationView(test_support::probeEntry);
    const auto terminalView = applicationView(test_support::terminalEntry);
    ASSERT_TRUE(probeView && terminalView);
    EXPECT_FALSE(terminalView->isActive());
    EXPECT_FALSE(badged()->isActive());

    const QImage shot = screenshot("bar-badge-and-active-mark.png");

    // The badge: green fills its pill, which sits on the icon's top trailing corner, and no
    // green is drawn anywhere else.
    const auto item = badged();
    ASSERT_EQ(item->placedBadges().size(), 1u);
    const auto& badge = *item->placedBadges()[0].view;
    ASSERT_FALSE(badge.isHidden());
    const auto icon = item->imageView();
    ASSERT_NE(icon, nullptr);
    const QRect badgeArea = shotRect(badge, badge.bounds(), shot);
    const QRect iconArea = shotRect(*icon, icon->bounds(), shot);
    EXPECT_GT(badgeArea.center().x(), iconArea.center().x());
    EXPECT_LT(badgeArea.center().y(), iconArea.center().y()) << "above the icon's middle";
    EXPECT_GT(countPixels(shot, badgeArea, badgeGreen), badgeArea.width() * badgeArea.height() / 3);
    EXPECT_EQ(countPixels(shot, {}, badgeGreen),
              countPixels(shot, badgeArea.adjusted(-1, -1, 1, 1), badgeGreen));
    EXPECT_LT(badgeArea.right(), iconArea.right() + badgeArea.width());

    // The active mark: a dark dot in the band under the probe's icon, none under the terminal's.
    const auto& indicator = probeView->activeIndicatorLayer()->model();
    ASSERT_FALSE(indicator.hidden);
    const QRect markArea = shotRect(*probeView, indicator.frame, shot);
    EXPECT_GT(countPixels(shot, markArea, markInk), 0) << "the mark is drawn";
    const QRect underTerminal = shotRect(*terminalView, indicator.frame, shot);
    EXPECT_EQ(countPixels(shot, underTerminal.adjusted(-2, -2, 2, 2), markInk), 0);
    EXPECT_TRUE(terminalView->activeIndicatorLayer()->model().hidden);
}

// An item source of the test's own: one Space group whose two members fill orange behind their
// icons, after a plain item. The container's own box is empty and adds nothing to the bar's
// thickness: without the plain item the panel would be no thicker than its cross pads.
class MemberGroupSource final : public ItemSource {
public:
    static inline const CodableColor orange{0.95, 0.5, 0.05, 1};

    // With `withPlainItem` false, the group alone (on a bar whose other items give it its
    // thickness).
    explicit MemberGroupSource(ItemPlacement placement = ItemPlacement::end(),
                               bool withPlainItem = true)
        : placement_(std::move(placement)), withPlainItem_(withPlainItem) {}

    std::string id() const override { return "app.test.members"; }
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem>) override {
        SourceItem group = SourceItem::forTest("space9", ItemIdentity{"group:space:9"},
                                               Placement{"primary", placement_}, {});
        group.render = RenderSpec::icon(ImageRef::systemSymbol("square.grid.2x2"));
        CapabilitySet capabilities;
        capabilities.vend<NoArgs, std::vector<SourceItem>>(CapabilityKeys::expandable,
                                                           [](NoArgs) { return members(); });
        group.capabilities = std::move(capabilities);
        SourceItem plain = SourceItem::forTest("plain9", ItemIdentity{"app.test.plain"},
                                               Placement{"primary", ItemPlacement::end()}, {});
        plain.render = RenderSpec::icon(ImageRef::systemSymbol("macwindow"));
        if (!withPlainItem_) {
            co_return std::vector<SourceItem>{std::move(group)};
        }
        co_return std::vector<SourceItem>{std::move(plain), std::move(group)};
    }

private:
    static platform::Task<std::vector<SourceItem>> members() {
        std::vector<SourceItem> members;
        for (const char* token : {"window:org.example.One:1", "window:org.example.Two:1"}) {
            SourceItem member = SourceItem::forTest(token, ItemIdentity{token},
                                                    Placement{"primary", ItemPlacement::end()}, {});
            RenderAttributes look;
            look.image = ImageRef::systemSymbol("macwindow");
            look.background = orange;
            member.render = RenderSpec::composed(std::move(look));
            members.push_back(std::move(member));
        }
        co_return members;
    }

    ItemPlacement placement_;
    bool withPlainItem_;
};

bool memberOrange(const QColor& pixel) {
    return pixel.alpha() > 200 && std::abs(pixel.red() - 242) < 16 &&
           std::abs(pixel.green() - 128) < 16 && std::abs(pixel.blue() - 13) < 16;
}

TEST_F(BarX11Test, AGroupDrawnAsAContainerShowsItsMembersInsideIt) {
    const auto groups = std::make_shared<MemberGroupSource>();
    const auto registration = resolution->sources().registerSource(groups);
    const auto container = [this]() -> std::shared_ptr<BoxItemView> {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == "group:space:9") {
                return view;
            }
        }
        return nullptr;
    };
    const auto members = [&] {
        std::vector<std::shared_ptr<BoxItemView>> views;
        if (const auto view = container()) {
            for (const auto& subview : view->subviews()) {
                if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
                    views.push_back(std::move(member));
                }
            }
        }
        return views;
    };
    ASSERT_TRUE(runUntil([&] {
        coordinator->refreshCoalesced();
        return members().size() == 2;
    })) << describe();

    const QImage shot = screenshot("bar-group-members.png");
    const auto view = container();
    ASSERT_FALSE(view->isHidden());
    const QRect containerArea = shotRect(*view, view->bounds(), shot);
    const auto shown = members();
    // Each member draws its fill in its own cell inside the container (its icon covers much of
    // it), and no orange lies outside the container.
    for (const auto& member : shown) {
        const QRect cell = shotRect(*member, member->bounds(), shot);
        EXPECT_TRUE(containerArea.adjusted(-1, -1, 1, 1).contains(cell))
            << member->identity().token;
        EXPECT_GT(countPixels(shot, cell, memberOrange), cell.width() * cell.height() / 10)
            << member->identity().token;
    }
    EXPECT_LT(shotRect(*shown[0], shown[0]->bounds(), shot).right(),
              shotRect(*shown[1], shown[1]->bounds(), shot).left())
        << "side by side along the bar";
    EXPECT_EQ(countPixels(shot, {}, memberOrange),
              countPixels(shot, containerArea.adjusted(-1, -1, 1, 1), memberOrange));
}

// A bar far too narrow for its items at rest: thirty windows of the twelve numbered
// applications, with a badged item and a Space group of the test's own at its leading end.
class CrowdedBarX11Test : public BarX11Test {
protected:
    static constexpr double narrowWidth = 300;

    ScreenMetrics barScreen(ScreenMetrics primary) override {
        primary.frame.size.width = narrowWidth;
        primary.visibleFrame.size.width = narrowWidth;
        return primary;
    }
    // The tightest gap of the Crowding page turned below 0: neighbours overlap before their
    // icons shrink.
    std::shared_ptr<SettingsStore> barSettings() override {
        auto settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        SettingsBag bag;
        bag.values["gap-minimum"] = SettingsValue::text("-3.375");
        settings->seed(bag, builtin::compaction);
        return settings;
    }

    // One refresh that renders; a refresh overtaken by a coalesced one renders nothing and is
    // run again.
    bool renderedRefresh() {
        return runUntil([&] { return refreshOnce(); });
    }

    std::shared_ptr<BoxItemView> viewWithToken(const std::string& token) const {
        for (const auto& view : coordinator->itemViews()) {
            if (view->identity().token == token) {
                return view;
            }
        }
        return nullptr;
    }
    static std::vector<std::shared_ptr<BoxItemView>> memberViews(const BoxItemView& container) {
        std::vector<std::shared_ptr<BoxItemView>> views;
        for (const auto& subview : container.subviews()) {
            if (auto member = std::dynamic_pointer_cast<BoxItemView>(subview)) {
                views.push_back(std::move(member));
            }
        }
        return views;
    }
    // The indices of the window items on the bar.
    std::vector<std::size_t> windowIndices() const {
        std::vector<std::size_t> found;
        const auto& items = coordinator->itemViewSourceItems();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].identity.token.rfind("window:org.example.App", 0) == 0) {
                found.push_back(i);
            }
        }
        return found;
    }
};

TEST_F(CrowdedBarX11Test, ThirtyWindowsCompactFoldPastTheCapAndKeepMembersMarkAndBadge) {
    using test_support::numberedClass;
    using test_support::numberedEntry;
    const auto badges = std::make_shared<BadgedItemSource>(
        ItemPlacement::start(),
        BadgeCorner{BadgeCorner::AxisEnd::start, BadgeCorner::AxisEnd::end});
    const auto badgeRegistration = resolution->sources().registerSource(badges);
    const auto groups = std::make_shared<MemberGroupSource>(
        ItemPlacement::after(ItemIdentity{"bundle:org.example.Badged"}), false);
    const auto groupRegistration = resolution->sources().registerSource(groups);

    // Thirty windows: three each of the first six applications, two each of the other six.
    std::vector<std::vector<std::uint32_t>> windowsOf(test_support::numberedApplicationCount + 1);
    std::size_t windowCount = 0;
    for (int number = 1; number <= test_support::numberedApplicationCount; ++number) {
        const int count = number <= 6 ? 3 : 2;
        clients.push_back(std::make_unique<ChildProcess>(
            std::vector<std::string>{testClient, "--class", numberedClass(number), "--title",
                                     "Crowd " + test_support::numberedApplication(number),
                                     "--count", std::to_string(count)}));
        for (int k = 0; k < count; ++k) {
            const auto line = clients.back()->readLine(10s);
            ASSERT_TRUE(line && line->rfind("window ", 0) == 0) << numberedClass(number);
            windowsOf[static_cast<std::size_t>(number)].push_back(
                static_cast<std::uint32_t>(std::stoul(line->substr(7))));
            ++windowCount;
        }
    }
    ASSERT_EQ(windowCount, 30u);

    const auto everyIconShown = [&] {
        for (int number = 1; number <= test_support::numberedApplicationCount; ++number) {
            if (!showsIcon(numberedEntry(number))) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(runUntil(
        [&] {
            world->refreshTick(executor.wallNow());
            coordinator->refreshCoalesced();
            const auto group = viewWithToken("group:space:9");
            return windowIndices().size() == 30 && viewWithToken("bundle:org.example.Badged") &&
                   group && memberViews(*group).size() == 2 && everyIconShown();
        },
        60s))
        << describe();
    ASSERT_TRUE(renderedRefresh());

    // Cap off (the default steps): every item stays on the bar, the gaps have turned into
    // overlap and the icons have shrunk below the resting side.
    const RenderCoordinator& state = *coordinator;
    ASSERT_EQ(state.itemViews().size(), 32u) << describe();
    EXPECT_TRUE(state.sizingOutcome().foldedGridIndices().empty());
    EXPECT_TRUE(state.sizingOutcome().barOverlapActive());
    const double resting = RenderCoordinator::defaultThickness();
    ASSERT_TRUE(state.sizingOutcome().settledIconSide());
    const double crowdedSide = *state.sizingOutcome().settledIconSide();
    EXPECT_LT(crowdedSide, resting);
    for (const std::size_t index : windowIndices()) {
        const auto degradation =
            state.sizingOutcome().degradations().find(static_cast<std::int64_t>(index));
        ASSERT_NE(degradation, state.sizingOutcome().degradations().end()) << index;
        ASSERT_TRUE(degradation->second.iconSide) << index;
        EXPECT_LT(*degradation->second.iconSide, resting) << index;
        const auto& view = state.itemViews()[index];
        EXPECT_FALSE(view->isHidden()) << index;
        EXPECT_LT(view->frame().size.width, resting) << view->identity().token;
        const auto icon = view->imageView();
        ASSERT_NE(icon, nullptr);
        EXPECT_LT(icon->frame().size.width, resting) << view->identity().token;
    }
    QImage shot = screenshot("bar-crowded.png");
    for (int number = 1; number <= test_support::numberedApplicationCount; ++number) {
        EXPECT_TRUE(test_support::showsColour(shot, test_support::numberedColor(number)))
            << numberedEntry(number);
    }

    // The Space group draws its two members inside its container.
    {
        const auto group = viewWithToken("group:space:9");
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(group->isHidden());
        const QRect containerArea = shotRect(*group, group->bounds(), shot);
        const auto members = memberViews(*group);
        ASSERT_EQ(members.size(), 2u);
        for (const auto& member : members) {
            EXPECT_FALSE(member->isHidden());
            EXPECT_TRUE(containerArea.adjusted(-1, -1, 1, 1)
                            .contains(shotRect(*member, member->bounds(), shot)))
                << member->identity().token;
        }
    }

    // The badge on the leading top corner of the first item: nothing overlaps that side.
    {
        const auto item = viewWithToken("bundle:org.example.Badged");
        ASSERT_EQ(item->placedBadges().size(), 1u);
        const auto& badge = *item->placedBadges()[0].view;
        ASSERT_FALSE(badge.isHidden());
        const auto icon = item->imageView();
        ASSERT_NE(icon, nullptr);
        const QRect badgeArea = shotRect(badge, badge.bounds(), shot);
        const QRect iconArea = shotRect(*icon, icon->bounds(), shot);
        EXPECT_LT(badgeArea.center().x(), iconArea.center().x()) << "on the leading side";
        EXPECT_LT(badgeArea.center().y(), iconArea.center().y()) << "above the icon's middle";
        EXPECT_GT(countPixels(shot, badgeArea, badgeGreen),
                  badgeArea.width() * badgeArea.height() / 3);
        EXPECT_EQ(countPixels(shot, {}, badgeGreen),
                  countPixels(shot, badgeArea.adjusted(-1, -1, 1, 1), badgeGreen));
    }

    // The second window of the third application comes to the front: its item carries the
    // mark, and no other item does.
    const std::uint32_t front = windowsOf[3][1];
    const std::string frontToken = "window:" + numberedEntry(3) + ":" + std::to_string(front);
    ChildProcess activate({"xdotool", "windowactivate", "--sync", std::to_string(front)});
    ASSERT_EQ(activate.waitForExit(10s), std::optional<int>(0));
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        stages->markActiveItem(*coordinator);
        const auto view = viewWithToken(frontToken);
        // The view lays its mark out on its next layout pass.
        return view && view->isActive() && !view->activeIndicatorLayer()->model().hidden;
    })) << describe();
    for (const auto& view : state.itemViews()) {
        EXPECT_EQ(view->isActive(), view->identity().token == frontToken) << view->identity().token;
    }
    {
        const auto view = viewWithToken(frontToken);
        const auto& indicator = view->activeIndicatorLayer()->model();
        ASSERT_FALSE(indicator.hidden);
        shot = screenshot("bar-crowded-active.png");
        EXPECT_GT(countPixels(shot, shotRect(*view, indicator.frame, shot), markInk), 0)
            << "the mark is drawn";
    }

    // Cap on. The step list is not part of what the bar compares to skip a pass, so the fold
    // comes with the next change of items: applications 4 to 12 quit, leaving the nine windows
    // of the first three and eleven items. The items from the ninth on (the third
    // application's windows, the frontmost among them) fold into the ninth, which shows them
    // as its members in a footprint of its own, and the eight before it have room to grow.
    barHost->pipeline =
        std::vector<CompactionPipelineEntry>{{"app.vorlane.compaction.overlap", true},
                                             {"app.vorlane.compaction.shrink-icons", true},
                                             {"app.vorlane.compaction.remove-labels", true},
                                             {"app.vorlane.compaction.hard-item-cap", true}};
    clients.resize(3);
    ASSERT_TRUE(runUntil([&] {
        world->refreshTick(executor.wallNow());
        coordinator->refreshCoalesced();
        return state.itemViews().size() == 11 && !state.sizingOutcome().foldedGridIndices().empty();
    })) << describe();
    EXPECT_EQ(state.sizingOutcome().foldedGridIndices(), (std::vector<std::int64_t>{8, 9, 10}));
    const auto& host = state.itemViews()[8];
    ASSERT_TRUE(host->foldHostFootprint) << describe();
    EXPECT_FALSE(host->isHidden());
    EXPECT_NEAR(host->frame().size.width, host->foldHostFootprint->width, 0.5);
    EXPECT_NEAR(host->frame().size.height, host->foldHostFootprint->height, 0.5);
    const auto plan = state.memberPlans().foldHost().find(host->identity());
    ASSERT_NE(plan, state.memberPlans().foldHost().end());
    EXPECT_EQ(plan->second.members.size(), 3u);
    for (std::size_t index = 9; index < 11; ++index) {
        EXPECT_TRUE(state.itemViews()[index]->isHidden())
            << state.itemViews()[index]->identity().token;
    }
    for (std::size_t index = 0; index <= 8; ++index) {
        EXPECT_FALSE(state.itemViews()[index]->isHidden())
            << state.itemViews()[index]->identity().token;
    }
    ASSERT_TRUE(state.sizingOutcome().settledIconSide());
    EXPECT_GT(*state.sizingOutcome().settledIconSide(), crowdedSide)
        << "nine items press less than 32";

    shot = screenshot("bar-folded.png");
    const QRect hostArea = shotRect(*host, host->bounds(), shot);
    const auto folded = memberViews(*host);
    ASSERT_EQ(folded.size(), 3u);
    EXPECT_EQ(
        std::count_if(folded.begin(), folded.end(),
                      [&](const auto& member) { return member->identity().token == frontToken; }),
        1);
    for (const auto& member : folded) {
        EXPECT_FALSE(member->isHidden()) << member->identity().token;
        EXPECT_TRUE(
            hostArea.adjusted(-1, -1, 1, 1).contains(shotRect(*member, member->bounds(), shot)))
            << member->identity().token;
        // The frontmost window's member carries the mark inside the host, no other does.
        EXPECT_EQ(member->isActive(), member->identity().token == frontToken)
            << member->identity().token;
    }
    const auto badged = viewWithToken("bundle:org.example.Badged");
    ASSERT_EQ(badged->placedBadges().size(), 1u);
    const auto& badge = *badged->placedBadges()[0].view;
    EXPECT_GT(countPixels(shot, shotRect(badge, badge.bounds(), shot), badgeGreen), 0);
}

// A caption too long for its cell scrolls while the real pointer rests on the cell and comes back
// once it leaves. The cell is built as the hover towers build theirs (labels fitted to their
// field, hover from its own tracking), in a panel of its own over the screen's middle.
TEST_F(BarX11Test, ALongTitleScrollsWhileThePointerRestsOnItsCell) {
    const std::string title = "Quarterly figures, second draft, with every appendix.txt";
    platform::PanelStyle style;
    style.opaque = true;
    const platform::Rect frame{{screen.frame.midX() - 80, screen.frame.midY() - 30}, {160, 60}};
    platform::Panel panel(style, frame);
    panel.contentView()->layer()->setBackgroundColor(platform::SRGBColor{0.92, 0.92, 0.92, 1});

    BoxItemView::Parameters parameters;
    parameters.identity = ItemIdentity{"window:org.example.Probe:1"};
    parameters.measurer = leafMeasurer;
    parameters.fitsLabelsToField = true;
    const auto cell = BoxItemView::make(std::move(parameters));
    cell->setFrame({{10, 10}, {140, 40}});
    // Its own hover tracking covers its bounds as they are now.
    cell->updateTrackingAreas();
    FlexBox box;
    box.align = CrossAlign::center;
    box.justify = MainAlign::start;
    box.children.push_back(FlexChild{0, FlexContent::leaf(Leaf::label(title))});
    cell->applyResolvedBox(ResolvedBox{box, BoxDecoration{}, std::nullopt, std::nullopt});
    panel.contentView()->addSubview(cell);
    cell->layoutSubtreeIfNeeded();
    panel.orderFront();
    ASSERT_TRUE(runUntil([&] { return panel.isVisible(); }, 5s));
    // A pointer moved before the window manager has shown the panel passes over nothing.
    ASSERT_TRUE(runUntil([&] { return test_support::windowViewable(panel.windowNumber()); }, 10s));
    const auto field = std::dynamic_pointer_cast<platform::Label>(cell->leafViews().at(0));
    ASSERT_NE(field, nullptr);
    const platform::Rect fieldFrame = field->frame();
    ASSERT_LT(fieldFrame.width(), field->fittingSize().width);
    test_support::panelScreenshot(panel, artifactFolder, "caption-at-rest.png");

    // X's pointer is placed from the top left of the screen.
    const int x = int(frame.midX());
    const int y = int(screen.frame.maxY() - frame.midY());
    const auto move = [](int toX, int toY) {
        ChildProcess process({"xdotool", "mousemove", std::to_string(toX), std::to_string(toY)});
        (void)process.waitForExit(3s);
    };
    // The pointer comes in from outside so the cell sees it cross its edge, wherever an earlier
    // test left it.
    move(x, y - 200);
    move(x, y);
    ASSERT_TRUE(runUntil([&] { return cell->marqueeRun().has_value(); }, 10s))
        << "the cell never saw the pointer";
    EXPECT_EQ(field->superview(), cell->marqueeRun()->clip.get());
    // Under way: the caption has slid a few points left and keeps moving.
    ASSERT_TRUE(runUntil([&] { return field->layer()->presentation().translation.x < -10; }, 10s));
    const QImage scrolled =
        test_support::panelScreenshot(panel, artifactFolder, "caption-scrolling.png");
    EXPECT_FALSE(scrolled.isNull());
    const double earlier = field->layer()->presentation().translation.x;
    ASSERT_TRUE(
        runUntil([&] { return field->layer()->presentation().translation.x < earlier - 5; }, 10s));

    move(x, y - 200);
    ASSERT_TRUE(runUntil([&] { return !cell->marqueeRun().has_value(); }, 10s))
        << "the cell never saw the pointer leave";
    EXPECT_EQ(field->superview(), cell->contentView().get());
    EXPECT_EQ(field->frame(), fieldFrame);
    EXPECT_EQ(field->layer()->presentation().translation.x, 0);
    panel.orderOut();
}

} // namespace
} // namespace vorlane
