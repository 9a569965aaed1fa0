// Recording fakes of the render coordinator's neighbours and a fixture that builds a coordinator
// over a real resolution host with scripted sources, on virtual time.
#pragma once

#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/ItemViews/HostLeafMeasurer.h"
#include "Vorlane/Render/ItemTreeRefresh.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "tests/Engine/Resolution/ResolutionHostTestSupport.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class FakeSubstrate final : public BarPanelSubstratePort {
public:
    FakeSubstrate() {
        content->setFrame({{0, 0}, {1440, 44}});
        container->setFrame({{0, 0}, {1440, 44}});
        content->addSubview(container);
    }
    std::shared_ptr<platform::View> itemContainerView() const override {
        return hasContainer ? container : nullptr;
    }
    std::shared_ptr<platform::View> contentContainerView() const override { return content; }
    platform::Rect currentFrame() const override { return frame; }
    void setContainerAccessibilityChildren(
        const std::vector<std::shared_ptr<platform::View>>& children) override {
        accessibilityChildren = children;
    }
    void displayIfNeeded() override { ++displays; }
    double growthReserve() const override { return reserve; }
    void setGrowthReserve(double value) override {
        reserve = value;
        reserves.push_back(value);
    }

    std::shared_ptr<platform::View> surfaceContainerView() const override { return surface; }
    std::vector<platform::Rect> framesAboveBackgroundSurface() const override { return above; }
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rect) const override {
        pixelRequests.push_back(rect);
        return ownPixels;
    }
    PanelCornerShape cornerShape() const override { return corners; }
    PanelConcealment concealment() const override { return concealed; }
    bool isVisible() const override { return visible; }

    bool hasContainer = true;
    double reserve = 0;
    // What the legibility of the items reads: the surface's own pixels (none for a surface that
    // lets the screen show through), the requests for them, the surface view, the frames drawn
    // above it, the corners and the window's state.
    std::optional<platform::Bitmap> ownPixels;
    mutable std::vector<platform::Rect> pixelRequests;
    std::shared_ptr<platform::View> surface;
    std::vector<platform::Rect> above;
    PanelCornerShape corners = PanelCornerShape::square();
    PanelConcealment concealed{false, false, false};
    bool visible = false;
    // Every reserve set, in order.
    std::vector<double> reserves;
    std::shared_ptr<platform::View> content = std::make_shared<platform::View>();
    std::shared_ptr<platform::View> container = std::make_shared<platform::View>();
    platform::Rect frame{{0, 0}, {1440, 44}};
    std::vector<std::shared_ptr<platform::View>> accessibilityChildren;
    int displays = 0;
};

class RecordingChrome final : public ChromeCoordinatorPort {
public:
    bool applyChrome(std::optional<double> duration) override {
        appliedDurations.push_back(duration);
        return answersNewFrame;
    }
    void reapplyPresenceIfNeeded() override { ++presenceChecks; }
    std::optional<std::pair<double, double>> spanTransition() override { return span; }
    bool autoHideActive() const override { return autoHide; }
    std::shared_ptr<platform::View> autoHideLeaveTracker() const override { return tracker; }

    std::vector<std::optional<double>> appliedDurations;
    int presenceChecks = 0;
    bool answersNewFrame = false;
    std::optional<std::pair<double, double>> span;
    bool autoHide = false;
    std::shared_ptr<platform::View> tracker = std::make_shared<platform::View>();
};

class ScriptedDragState final : public RenderDragPort {
public:
    bool isDragActive() const override { return active; }
    std::int64_t nextApplyTicket() override { return ++latest; }
    bool admitsApplyTicket(std::int64_t ticket) const override { return ticket == latest; }
    bool hasSettleOrigins() const override { return settleOrigins; }
    bool hasDragRenderState() const override { return renderState; }
    void updateOverlapHover(platform::Point) override { ++overlapHovers; }
    void performClick(const std::string& verb, BoxItemView& view) override {
        clicks.emplace_back(verb, view.identity().token);
    }

    bool active = false;
    std::int64_t latest = 0;
    bool settleOrigins = false;
    bool renderState = false;
    int overlapHovers = 0;
    std::vector<std::pair<std::string, std::string>> clicks;
};

class RecordingTower final : public TowerPort {
public:
    void clearWarmDeadline() override { events.push_back("clear warm"); }
    void dismissTower() override { events.push_back("dismiss"); }
    std::vector<std::string> events;
};

class RecordingFocus final : public FocusCursorPort {
public:
    void clearIndex() override { ++clears; }
    int clears = 0;
};

class FakeHost final : public RenderHostPort {
public:
    DockEdge edge() const override { return dockEdge; }
    bool groupedActive() const override { return grouped; }
    ScreenMetrics screen() const override { return metrics; }
    std::optional<std::string> userGroupName(const ItemIdentity& identity) const override {
        const auto found = userGroups.find(identity.token);
        return found == userGroups.end() ? std::nullopt : std::optional(found->second);
    }
    void settleLoadDissolutions() override { ++settles; }

    DockEdge dockEdge{Orientation::horizontal, CrossSide::end};
    bool grouped = false;
    ScreenMetrics metrics{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    std::map<std::string, std::string> userGroups;
    int settles = 0;
};

// Labels ten points per character and 14 high.
class TenPointMetrics final : public LabelTextMetrics {
public:
    double labelFittingWidth(const std::string& text, const LeafFont&) const override {
        ++measured;
        return 10.0 * double(text.size());
    }
    double lineHeight(const std::string&, const LeafFont&) const override { return 14; }
    mutable int measured = 0;
};

class FixedChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override { return config; }
    ChromeConfig config;
};

// Host images the tests name: "icon:" tokens resolve, everything else does not.
class ScriptedHostImages final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage) const override {
        return image();
    }
    std::optional<platform::Image> pathIcon(const std::string& path) const override {
        return path == "/known" ? std::optional(image()) : std::nullopt;
    }
    std::optional<platform::Image> runningApplicationIcon(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<platform::Image>
    installedApplicationIcon(const std::string& bundleID) const override {
        return loaded.contains(bundleID) ? std::optional(image()) : std::nullopt;
    }
    static platform::Image image() {
        platform::Bitmap bitmap = platform::Bitmap::blank(8, 8, 1);
        std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), 0xFF336699u);
        return platform::Image(std::move(bitmap));
    }
    std::set<std::string> loaded;
};

// The group with that item id expanded into the members, as a refresh's expansion finds them; the
// other expansions kept.
inline void expandGroup(RenderCoordinator& coordinator, const std::string& id,
                        std::vector<SourceItem> members) {
    auto groups = coordinator.expansions().groups();
    groups[id] = std::move(members);
    ItemTreeRefresh::recordExpansions(coordinator, std::move(groups),
                                      coordinator.expansions().windowSets());
}

inline SourceItem iconItem(std::string id, std::string token, ImageRef image,
                           std::optional<std::string> title = std::nullopt, TextSet traits = {},
                           std::string section = "primary") {
    SourceItem item = sourceItem(std::move(id), std::move(token), std::move(section),
                                 ItemPlacement::end(), std::move(traits));
    item.render = RenderSpec::icon(std::move(image), std::move(title));
    return item;
}

class RenderFixture : public GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        host = ResolutionHost::create(layout, HostFixture::sections(), window);
        source = std::make_shared<ScriptedSource>("app.test.source", false);
        tokens.push_back(host->sources().registerSource(source));
        chromeRegistry = ChromeStrategyRegistry::create();
        chromeToken = chromeRegistry->registerStrategy(chromeStrategy);
        settings = std::make_shared<SettingsStore>(host->sourceRegistry());
        build();
    }
    void TearDown() override {
        coordinator.reset();
        GuiTestSuite::TearDown();
    }

    void build() {
        leafMeasurer = std::make_shared<HostLeafMeasurer>(LeafFont{"Sans", 11}, 2, metrics);
        measure = std::make_shared<CountingLeafMeasurer>(leafMeasurer);
        coordinator = RenderCoordinator::create(dependencies());
        coordinator->setHost(barHost);
    }

    // The coordinator's dependencies over this fixture's doubles, with the resting stages unless
    // `stages` is set.
    RenderCoordinatorDependencies dependencies() {
        RenderCoordinatorDependencies d;
        d.substrate = substrate;
        d.resolution = host;
        d.images = std::make_shared<HostImageProvider>(hostImages);
        d.measure = measure;
        d.leafMeasurer = leafMeasurer;
        d.settings = settings;
        d.chrome = chromeRegistry;
        d.focusRouter = focus;
        d.dragDestination = dragDestination;
        d.renderOverrideStore = renderOverrides;
        d.inputRouter = drag;
        d.chromeCoordinator = chrome;
        d.towerController = tower;
        d.badgeKinds = std::make_shared<BadgeKindUnionRegistry>();
        d.inputBindings = std::make_shared<InputBindingUnionRegistry>();
        d.stages = stages ? stages : std::make_shared<RestingRenderStages>();
        d.windows = windows;
        d.executor = &executor;
        return d;
    }

    // Runs a refresh to its end on virtual time.
    bool refresh() {
        auto task = coordinator->refresh();
        executor.runUntilIdle();
        EXPECT_TRUE(task.isReady());
        return task.isReady() && task.result();
    }

    void setChromeSetting(const std::string& key, std::string value) {
        auto bag = settings->bag("app.vorlane.chrome");
        bag.values[key] = SettingsValue::text(std::move(value));
        settings->seed(bag, "app.vorlane.chrome");
    }

    std::vector<std::string> viewTokens() const {
        std::vector<std::string> tokens;
        for (const auto& view : coordinator->itemViews()) {
            tokens.push_back(view->identity().token);
        }
        return tokens;
    }

    std::shared_ptr<RecordingLayout> layout = std::make_shared<RecordingLayout>();
    std::shared_ptr<CoalescingWindow> window = std::make_shared<CoalescingWindow>();
    std::shared_ptr<ResolutionHost> host;
    std::shared_ptr<ScriptedSource> source;
    std::vector<std::shared_ptr<platform::Disposable>> tokens;
    std::shared_ptr<FixedChrome> chromeStrategy = std::make_shared<FixedChrome>();
    std::shared_ptr<ChromeStrategyRegistry> chromeRegistry;
    std::shared_ptr<platform::Disposable> chromeToken;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<TenPointMetrics> metrics = std::make_shared<TenPointMetrics>();
    std::shared_ptr<HostLeafMeasurer> leafMeasurer;
    std::shared_ptr<CountingLeafMeasurer> measure;
    std::shared_ptr<FakeSubstrate> substrate = std::make_shared<FakeSubstrate>();
    std::shared_ptr<RecordingFocus> focus = std::make_shared<RecordingFocus>();
    std::shared_ptr<platform::View> dragDestination = std::make_shared<platform::View>();
    std::shared_ptr<RenderOverrideStore> renderOverrides = std::make_shared<RenderOverrideStore>();
    std::shared_ptr<ScriptedDragState> drag = std::make_shared<ScriptedDragState>();
    std::shared_ptr<RecordingChrome> chrome = std::make_shared<RecordingChrome>();
    std::shared_ptr<RecordingTower> tower = std::make_shared<RecordingTower>();
    std::shared_ptr<ScriptedHostImages> hostImages = std::make_shared<ScriptedHostImages>();
    std::shared_ptr<FakeHost> barHost = std::make_shared<FakeHost>();
    std::shared_ptr<RenderCoordinator> coordinator;
    // Set before build(): the stages (resting when null) and the window list the active mark
    // follows (none when null).
    std::shared_ptr<RenderStages> stages;
    std::shared_ptr<WindowService> windows;
};

} // namespace vorlane::test_support
