// A tower coordinator on virtual time over a recording panel, a scripted bar, the simulated
// desktop's windows and pictures, and a realizer that captures through the coordinator's context
// as the shipped "cached" one does. The bodies live in TowerCoordinatorTestSupport.cpp, compiled
// once rather than in each of the tower tests' units.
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
    SubSurfaceHandle provisionSubSurface() override;
    void retractSubSurface() override;
    void setFrameOfReference(const HoverTowerGeometry& g, const platform::Rect& anchorRect,
                             const DockEdge& dockEdge,
                             const std::optional<platform::Rect>& bar) override;
    bool isShown() const override;
    platform::Rect frame() const override;
    std::vector<ItemIdentity> renderedChildIdentities() const override;
    double presentGrid(const std::vector<TowerChild>& children) override;
    double presentList(const std::vector<TowerChild>& children) override;
    void updateChildImage(const platform::Image& image, const ItemIdentity& identity) override;
    void setCallbacks(Callbacks value) override;
    bool hasPrimaryRow(const ItemIdentity& identity) const override;
    std::vector<ItemIdentity> besideRowIdentities() const override;
    std::optional<ItemIdentity> besideAnchorIdentity() const override;
    bool presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                             const ItemIdentity& anchor) override;
    void closeBesideColumn() override;

    std::vector<std::string> renderedTokens() const;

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
    double present(const char* how, const std::vector<TowerChild>& children);
};

class RecordingVerbs final : public input::VerbInvoking {
public:
    platform::Task<void> invoke(std::string verb, ItemIdentity identity,
                                std::optional<SourceItem> item) override;
    std::optional<bool> lastForceQuitSucceeded() const override;
    std::string title(const std::string& key, const ItemIdentity&) const override;
    std::int64_t baselineOrder(const std::string&) const override;
    // An empty trash: its Empty Trash row cannot be chosen.
    bool rowEnabled(const std::string& key) const override;

    std::vector<std::string> invoked;
};

class SwitchableGrants final : public GrantPreflightReading {
public:
    bool isGranted(GrantKind kind) const override;
    bool screenCapture = true;
};

// Answers application icons by identifier.
class IconSources final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage) const override;
    std::optional<platform::Image> pathIcon(const std::string&) const override;
    std::optional<platform::Image> runningApplicationIcon(const std::string& id) const override;
    std::optional<platform::Image> installedApplicationIcon(const std::string&) const override;
    std::map<std::string, platform::Image> icons;
};

// As the shipped "cached" realizer: the icon without the grant, else a capture, else the icon.
class CapturingRealizer final : public WindowPreviewRealizer {
public:
    std::set<std::string> keys() const override;
    platform::Task<PreviewResult> realize(PreviewContext context) override;
    int realized = 0;
    std::vector<platform::Size> targets;
};

// The bar as the coordinator sees it: items looked up by identity, views in a window along the
// bottom edge, and counters of what the coordinator asked of the other coordinators.
class ScriptedTowerHost final : public TowerHost {
public:
    platform::Task<std::optional<SourceItem>> resolvedItem(ItemIdentity identity) override;
    static platform::Task<std::optional<SourceItem>> answer(std::optional<SourceItem> item,
                                                            platform::Duration delay);
    DockEdge edge() const override;
    std::optional<platform::Rect> barRevealedFrame() const override;
    SectionModel assembleSections() override;
    HoverTowerTiming hoverTowerTiming() const override;
    std::string resolvedPreviewKey() const override;
    bool keepLiveManyWindows() const override;
    std::optional<platform::Image> image(const ImageRef& reference) const override;
    std::vector<std::shared_ptr<BoxItemView>> itemViews() const override;
    std::shared_ptr<BoxItemView> itemViewUnderPoint(platform::Point point) const override;
    std::optional<std::string> runningApplicationName(const std::string& id) const override;
    std::vector<TowerScreen> screens() const override;
    std::optional<std::uint64_t> windowAge(const ItemIdentity& identity) const override;
    void towerDismissed() override;
    void markActiveItem() override;
    void refreshCoalesced() override;
    void beginTowerChildDrag(BoxItemView& cell, const platform::MouseEvent&) override;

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
    ExtentDeclaration extent(const Leaf&, Axis) const override;
};

// A window item of an application: "window:<bundle>:<number>" with the window verbs.
SourceItem windowItem(const std::string& bundleID, std::uint32_t number, const std::string& title,
                      TextSet extraTraits = {});

platform::Task<std::vector<SourceItem>>
membersLater(std::shared_ptr<const std::vector<SourceItem>> members,
             std::shared_ptr<std::vector<platform::Duration>> delays);

// An item whose "expandable" answers the members; each answer waits the next of `delays` (none:
// at once).
SourceItem expandableItem(const std::string& token, std::vector<SourceItem> members,
                          TextSet traits = {}, std::vector<platform::Duration> delays = {});

platform::CapturedImage solidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                     std::uint8_t blue, std::uint8_t alpha = 255);

class TowerFixture : public test_support::GuiTestSuite {
protected:
    TowerFixture();
    ~TowerFixture() override;

    void SetUp() override;
    void TearDown() override;

    // Lets a suite replace parts before the coordinator is made.
    virtual void adjustDependencies(TowerCoordinator::Dependencies&) {}

    // Three windows of the terminal with pictures, and their application item.
    SourceItem terminalWithWindows(int count = 3);

    // Bar item views in a window along the bottom of the screen, 44 points apart from x 100.
    void showViews(const std::vector<SourceItem>& items);

    // Opens the tower for an item the host knows and lets the opening finish.
    void openFor(const SourceItem& item, platform::Rect anchor = {{100, 0}, {44, 44}});

    // Moves the pointer and takes one sample, as a move monitor would.
    void moveTo(platform::Point at);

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
