// A tower coordinator on virtual time over a recording panel, a scripted bar, the simulated
// desktop's windows and pictures, and a realizer that captures through the coordinator's context
// as the shipped "cached" one does.
#pragma once

#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Resolution/CoalescingWindow.h"
#include "Engine/Resolution/FlexLayoutManager.h"
#include "Engine/Resolution/NoArgs.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Hosting/Previews/WindowPreviewRealizer.h"
#include "Hosting/Previews/WindowPreviewRealizerUnionRegistry.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "Platform/UI/Panel.h"
#include "Sources/Common/SourceItemList.h"
#include "Strategies/Towers/HoverTowerStrategy.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Towers/TowerCoordinator.h"
#include "tests/Support/CapturedDebugLog.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::tower_test {

inline platform::Duration ms(std::int64_t value) {
    return std::chrono::milliseconds(value);
}

// Shows and hides as the sub-surface coordinator asks, and keeps what it was asked to draw.
class RecordingTowerPanel final : public TowerSurface, public SubSurfaceProvisioning {
public:
    SubSurfaceHandle provisionSubSurface() override {
        shown = true;
        calls.push_back("show");
        return {Orientation::vertical, 170};
    }
    void retractSubSurface() override {
        shown = false;
        rendered.clear();
        beside.clear();
        besideRows.clear();
        besideAnchor.reset();
        calls.push_back("hide");
    }
    void setFrameOfReference(const HoverTowerGeometry& g, const platform::Rect& anchorRect,
                             const DockEdge& dockEdge,
                             const std::optional<platform::Rect>& bar) override {
        geometry = g;
        anchor = anchorRect;
        edge = dockEdge;
        barRect = bar;
    }
    bool isShown() const override { return shown; }
    platform::Rect frame() const override { return panelFrame; }
    std::vector<ItemIdentity> renderedChildIdentities() const override { return rendered; }
    double presentGrid(const std::vector<TowerChild>& children) override {
        return present("grid", children);
    }
    double presentList(const std::vector<TowerChild>& children) override {
        return present("list", children);
    }
    void updateChildImage(const platform::Image& image, const ItemIdentity& identity) override {
        updates.emplace_back(identity.token, image);
    }
    void setCallbacks(Callbacks value) override { callbacks = std::move(value); }
    bool hasPrimaryRow(const ItemIdentity& identity) const override {
        return std::find(rendered.begin(), rendered.end(), identity) != rendered.end();
    }
    std::vector<ItemIdentity> besideRowIdentities() const override { return besideRows; }
    std::optional<ItemIdentity> besideAnchorIdentity() const override { return besideAnchor; }
    bool presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                             const ItemIdentity& anchor) override {
        calls.push_back(std::string(grid ? "beside grid " : "beside list ") + anchor.token);
        beside = children;
        besideRows.clear();
        for (const auto& child : children) {
            besideRows.push_back(child.identity);
        }
        besideAnchor = anchor;
        return true;
    }
    void closeBesideColumn() override {
        if (besideAnchor) {
            calls.push_back("close beside " + besideAnchor->token);
        }
        beside.clear();
        besideRows.clear();
        besideAnchor.reset();
    }

    std::vector<std::string> renderedTokens() const {
        std::vector<std::string> tokens;
        for (const auto& identity : rendered) {
            tokens.push_back(identity.token);
        }
        return tokens;
    }

    bool shown = false;
    std::vector<std::string> calls;
    std::vector<ItemIdentity> rendered;
    std::vector<TowerChild> presented;
    std::vector<std::pair<std::string, platform::Image>> updates;
    std::vector<TowerChild> beside;
    std::vector<ItemIdentity> besideRows;
    std::optional<ItemIdentity> besideAnchor;
    double contentScale = 1;
    // Above the item at x 100 ... 144 of a bar 44 high at the bottom, 4 points up.
    platform::Rect panelFrame{{50, 48}, {236, 186}};
    HoverTowerGeometry geometry;
    platform::Rect anchor;
    DockEdge edge;
    std::optional<platform::Rect> barRect;
    Callbacks callbacks;

private:
    double present(const char* how, const std::vector<TowerChild>& children) {
        calls.push_back(how);
        presented = children;
        rendered.clear();
        for (const auto& child : children) {
            rendered.push_back(child.identity);
        }
        return contentScale;
    }
};

class RecordingVerbs final : public input::VerbInvoking {
public:
    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem> item) override {
        invoked.push_back(verb + " " + identity.token + (item ? " with item" : ""));
        co_return;
    }
    std::optional<bool> lastForceQuitSucceeded() const override { return std::nullopt; }
    std::string title(const std::string& key, const ItemIdentity&) const override { return key; }
    std::int64_t baselineOrder(const std::string&) const override { return 0; }
    bool trashIsEmpty() const override { return true; }

    std::vector<std::string> invoked;
};

class SwitchableGrants final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override {
        return kind == GrantKind::screenCapture ? screenCapture : true;
    }
    bool screenCapture = true;
};

// Answers application icons by identifier.
class IconSources final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage) const override {
        return std::nullopt;
    }
    std::optional<platform::Image> pathIcon(const std::string&) const override {
        return std::nullopt;
    }
    std::optional<platform::Image> runningApplicationIcon(const std::string& id) const override {
        const auto found = icons.find(id);
        return found == icons.end() ? std::nullopt : std::optional(found->second);
    }
    std::optional<platform::Image> installedApplicationIcon(const std::string&) const override {
        return std::nullopt;
    }
    std::map<std::string, platform::Image> icons;
};

// As the shipped "cached" realizer: the icon without the grant, else a capture, else the icon.
class CapturingRealizer final : public WindowPreviewRealizer {
public:
    std::set<std::string> keys() const override { return {"cached", "live"}; }
    platform::Task<PreviewResult> realize(PreviewContext context) override {
        ++realized;
        targets.push_back(context.targetSize);
        if (!context.grantGranted) {
            co_return PreviewResult{context.iconFallback(), nullptr, true};
        }
        PreviewPicture picture = co_await context.captureFrame();
        if (!picture) {
            co_return PreviewResult{context.iconFallback(), nullptr, true};
        }
        co_return PreviewResult{std::move(picture), nullptr, false};
    }
    int realized = 0;
    std::vector<platform::Size> targets;
};

// The bar as the coordinator sees it: items looked up by identity, views in a window along the
// bottom edge, and counters of what the coordinator asked of the other coordinators.
class ScriptedTowerHost final : public TowerHost {
public:
    platform::Task<std::optional<SourceItem>> resolvedItem(ItemIdentity identity) override {
        ++lookups;
        return answer(items.count(identity.token) ? std::optional(items.at(identity.token))
                                                  : std::nullopt,
                      lookupDelay);
    }
    static platform::Task<std::optional<SourceItem>> answer(std::optional<SourceItem> item,
                                                            platform::Duration delay) {
        if (delay > platform::Duration::zero()) {
            co_await platform::sleepFor(platform::mainExecutor(), delay);
        }
        co_return item;
    }
    DockEdge edge() const override { return DockEdge{}; }
    std::optional<platform::Rect> barRevealedFrame() const override {
        return platform::Rect{{0, 0}, {1440, 44}};
    }
    SectionModel assembleSections() override { return sections; }
    HoverTowerTiming hoverTowerTiming() const override { return timing; }
    std::string resolvedPreviewKey() const override { return previewKey; }
    bool keepLiveManyWindows() const override { return keepLive; }
    std::optional<platform::Image> image(const ImageRef& reference) const override {
        const auto found = images.find(reference);
        return found == images.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<std::shared_ptr<BoxItemView>> itemViews() const override { return views; }
    std::shared_ptr<BoxItemView> itemViewUnderPoint(platform::Point point) const override {
        for (const auto& view : views) {
            const auto frame = view->convertToScreen(view->bounds());
            if (frame && frame->contains(point)) {
                return view;
            }
        }
        return nullptr;
    }
    std::optional<std::string> runningApplicationName(const std::string& id) const override {
        const auto found = names.find(id);
        return found == names.end() ? std::nullopt : std::optional(found->second);
    }
    std::vector<TowerScreen> screens() const override { return screenList; }
    std::optional<std::uint64_t> windowAge(const ItemIdentity& identity) const override {
        const auto found = ages.find(identity.token);
        return found == ages.end() ? std::nullopt : std::optional(found->second);
    }
    void towerDismissed() override { ++dismissedNotices; }
    void markActiveItem() override { ++activeMarks; }
    void refreshCoalesced() override { ++coalescedRefreshes; }
    void beginTowerChildDrag(BoxItemView& cell, const platform::MouseEvent&) override {
        drags.push_back(cell.identity().token);
    }

    std::map<std::string, SourceItem> items;
    SectionModel sections{{SectionSpec{"primary", MainAlign::start}}, "primary"};
    platform::Duration lookupDelay{};
    int lookups = 0;
    HoverTowerTiming timing;
    std::string previewKey = "cached";
    bool keepLive = false;
    std::unordered_map<ImageRef, platform::Image> images;
    std::vector<std::shared_ptr<BoxItemView>> views;
    std::map<std::string, std::string> names;
    std::vector<TowerScreen> screenList{TowerScreen{{{0, 0}, {1440, 900}}, 2}};
    std::map<std::string, std::uint64_t> ages;
    int dismissedNotices = 0;
    int activeMarks = 0;
    int coalescedRefreshes = 0;
    std::vector<std::string> drags;
};

class ZeroMeasurer final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

// A window item of an application: "window:<bundle>:<number>" with the window verbs.
inline SourceItem windowItem(const std::string& bundleID, std::uint32_t number,
                             const std::string& title, TextSet extraTraits = {}) {
    SourceItem item;
    item.id = "w" + std::to_string(number);
    item.identity = WindowIdentity::identity(bundleID, number);
    item.placement = Placement{"primary", ItemPlacement::end()};
    RenderAttributes attributes;
    attributes.label = title;
    item.render = RenderSpec::composed(attributes);
    item.capabilities = CapabilitySet(
        TextSet{"activate", "app.vorlane.window.close", "app.vorlane.window.minimize"});
    item.traits = std::move(extraTraits);
    item.traits.insert(AppTrait::make(bundleID));
    return item;
}

inline platform::Task<std::vector<SourceItem>>
membersLater(std::shared_ptr<const std::vector<SourceItem>> members,
             std::shared_ptr<std::vector<platform::Duration>> delays) {
    platform::Duration delay{};
    if (!delays->empty()) {
        delay = delays->front();
        delays->erase(delays->begin());
    }
    if (delay > platform::Duration::zero()) {
        co_await platform::sleepFor(platform::mainExecutor(), delay);
    }
    co_return *members;
}

// An item whose "expandable" answers the members; each answer waits the next of `delays` (none:
// at once).
inline SourceItem expandableItem(const std::string& token, std::vector<SourceItem> members,
                                 TextSet traits = {}, std::vector<platform::Duration> delays = {}) {
    SourceItem item;
    item.id = token;
    item.identity = ItemIdentity{token};
    item.placement = Placement{"primary", ItemPlacement::end()};
    item.traits = std::move(traits);
    auto shared = std::make_shared<const std::vector<SourceItem>>(std::move(members));
    auto waits = std::make_shared<std::vector<platform::Duration>>(std::move(delays));
    item.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable,
        [shared, waits](NoArgs) { return membersLater(shared, waits); });
    return item;
}

inline platform::CapturedImage solidPicture(int width, int height, std::uint8_t red,
                                            std::uint8_t green, std::uint8_t blue,
                                            std::uint8_t alpha = 255) {
    platform::CapturedImage picture;
    picture.width = width;
    picture.height = height;
    picture.rgba.reserve(std::size_t(width) * std::size_t(height) * 4);
    for (int i = 0; i < width * height; ++i) {
        picture.rgba.insert(picture.rgba.end(), {red, green, blue, alpha});
    }
    return picture;
}

class TowerFixture : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        platform::EventMonitors::shared().setMouseLocationReader([this] { return pointer; });
        desktop->setStreamsAvailable(false);
        desktop->addApplication(10, std::string("org.term"));
        desktop->addApplication(20, std::string("org.other"));
        resolution =
            ResolutionHost::create(std::make_shared<FlexLayoutManager>(), host->assembleSections(),
                                   std::make_shared<CoalescingWindow>());
        settings = std::make_shared<SettingsStore>(resolution->sourceRegistry());
        expansion->registerStrategy(std::make_shared<HoverTowerStrategy>());
        previews->registerRealizer(realizer);
        cache = std::make_shared<WindowCaptureCache>(executor, 32, 150);
        streamer = LiveWindowStreamer::create(desktop, executor);
        gate = std::make_shared<TowerPanelGate>(panel);
        TowerCoordinator::Dependencies d;
        d.executor = &executor;
        d.monitors = &platform::EventMonitors::shared();
        d.streamer = streamer;
        d.captureCache = cache;
        d.tower = panel;
        d.panelGate = gate;
        d.coordinator = SubSurfaceCoordinator::make(
            std::shared_ptr<LayoutManager>(resolution, &resolution->activeLayoutManager()),
            std::shared_ptr<const OverrideStore>(resolution, &resolution->overrides()), gate);
        d.resolution = resolution;
        d.expansion = expansion;
        d.settings = settings;
        d.renderOverrides = renderOverrides;
        d.grants = grants;
        d.images = std::make_shared<HostImageProvider>(iconSources);
        d.previews = previews;
        d.verbs = verbs;
        d.capture = desktop;
        d.windowServer = desktop;
        d.workspace = desktop;
        adjustDependencies(d);
        tower = TowerCoordinator::create(std::move(d));
        tower->setHost(host);
        tower->wireTowerCallbacks();
    }

    void TearDown() override {
        if (tower) {
            tower->removeHoverMonitors();
            tower->tearDownTower();
        }
        tower.reset();
        executor.runUntilIdle();
        window.reset();
        platform::EventMonitors::shared().setMouseLocationReader({});
        GuiTestSuite::TearDown();
    }

    // Lets a suite replace parts before the coordinator is made.
    virtual void adjustDependencies(TowerCoordinator::Dependencies&) {}

    // Three windows of the terminal with pictures, and their application item.
    SourceItem terminalWithWindows(int count = 3) {
        std::vector<SourceItem> windows;
        for (int i = 1; i <= count; ++i) {
            const std::uint32_t number = desktop->addWindow(platform::SimulatedWindowDescription{
                .pid = 10, .title = "Term " + std::to_string(i)});
            desktop->setPicture(number, solidPicture(80, 60, std::uint8_t(40 * i), 0, 0));
            windows.push_back(windowItem("org.term", number, "Term " + std::to_string(i)));
        }
        SourceItem app = expandableItem("group:app:org.term", windows, {"app:org.term"});
        host->items[app.identity.token] = app;
        return app;
    }

    // Bar item views in a window along the bottom of the screen, 44 points apart from x 100.
    void showViews(const std::vector<SourceItem>& items) {
        window = std::make_unique<platform::Panel>(platform::PanelStyle{},
                                                   platform::Rect{{0, 0}, {1440, 44}});
        double x = 100;
        for (const auto& item : items) {
            BoxItemView::Parameters p;
            p.identity = item.identity;
            const TextSet& keys = item.capabilities.keys();
            p.capabilityKeys.assign(keys.begin(), keys.end());
            p.measurer = std::make_shared<ZeroMeasurer>();
            auto view = BoxItemView::make(std::move(p));
            view->setFrame(platform::Rect{{x, 0}, {44, 44}});
            window->contentView()->addSubview(view);
            host->views.push_back(view);
            x += 100;
        }
    }

    // Opens the tower for an item the host knows and lets the opening finish.
    void openFor(const SourceItem& item, platform::Rect anchor = {{100, 0}, {44, 44}}) {
        const auto token = item.identity.token;
        tower->openTower(item.identity, anchor,
                         [this, token] { return tower->resolveLiveItem(ItemIdentity{token}); });
        executor.runUntilIdle();
    }

    // Moves the pointer and takes one sample, as a move monitor would.
    void moveTo(platform::Point at) {
        pointer = at;
        tower->resolveHover(at);
    }

    platform::Point pointer{700, 600};
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<RecordingTowerPanel> panel = std::make_shared<RecordingTowerPanel>();
    std::shared_ptr<ScriptedTowerHost> host = std::make_shared<ScriptedTowerHost>();
    std::shared_ptr<RecordingVerbs> verbs = std::make_shared<RecordingVerbs>();
    std::shared_ptr<SwitchableGrants> grants = std::make_shared<SwitchableGrants>();
    std::shared_ptr<IconSources> iconSources = std::make_shared<IconSources>();
    std::shared_ptr<CapturingRealizer> realizer = std::make_shared<CapturingRealizer>();
    std::shared_ptr<WindowPreviewRealizerUnionRegistry> previews =
        WindowPreviewRealizerUnionRegistry::create();
    std::shared_ptr<ExpansionStrategyRegistry> expansion =
        std::make_shared<ExpansionStrategyRegistry>();
    std::shared_ptr<RenderOverrideStore> renderOverrides = std::make_shared<RenderOverrideStore>();
    std::shared_ptr<ResolutionHost> resolution;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<WindowCaptureCache> cache;
    std::shared_ptr<LiveWindowStreamer> streamer;
    std::shared_ptr<TowerPanelGate> gate;
    std::shared_ptr<TowerCoordinator> tower;
    std::unique_ptr<platform::Panel> window;
};

} // namespace vorlane::tower_test
