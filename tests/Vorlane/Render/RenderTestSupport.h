// Recording fakes of the render coordinator's neighbours and a fixture that builds a coordinator
// over a real resolution host with scripted sources, on virtual time. The bodies live in
// RenderTestSupport.cpp, compiled once rather than in each of the render tests' units.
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

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

class FakeSubstrate final : public BarPanelSubstratePort {
public:
    FakeSubstrate();
    std::shared_ptr<platform::View> itemContainerView() const override;
    std::shared_ptr<platform::View> contentContainerView() const override;
    platform::Rect currentFrame() const override;
    void setContainerAccessibilityChildren(
        const std::vector<std::shared_ptr<platform::View>>& children) override;
    void displayIfNeeded() override;
    double growthReserve() const override;
    void setGrowthReserve(double value) override;

    std::shared_ptr<platform::View> surfaceContainerView() const override;
    std::vector<platform::Rect> framesAboveBackgroundSurface() const override;
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rect) const override;
    PanelCornerShape cornerShape() const override;
    PanelConcealment concealment() const override;
    bool isVisible() const override;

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
    // How many times the reading order was given.
    int accessibilityOrders = 0;
    int displays = 0;
};

class RecordingChrome final : public ChromeCoordinatorPort {
public:
    bool applyChrome(std::optional<double> duration) override;
    void reapplyPresenceIfNeeded() override;
    std::optional<std::pair<double, double>> spanTransition() override;
    bool autoHideActive() const override;
    std::shared_ptr<platform::View> autoHideLeaveTracker() const override;

    std::vector<std::optional<double>> appliedDurations;
    int presenceChecks = 0;
    bool answersNewFrame = false;
    std::optional<std::pair<double, double>> span;
    bool autoHide = false;
    std::shared_ptr<platform::View> tracker = std::make_shared<platform::View>();
};

class ScriptedDragState final : public RenderDragPort {
public:
    bool isDragActive() const override;
    std::int64_t nextApplyTicket() override;
    bool admitsApplyTicket(std::int64_t ticket) const override;
    bool hasSettleOrigins() const override;
    bool hasDragRenderState() const override;
    void updateOverlapHover(platform::Point) override;
    void performClick(const std::string& verb, BoxItemView& view) override;

    bool active = false;
    std::int64_t latest = 0;
    bool settleOrigins = false;
    bool renderState = false;
    int overlapHovers = 0;
    std::vector<std::pair<std::string, std::string>> clicks;
};

class RecordingTower final : public TowerPort {
public:
    void clearWarmDeadline() override;
    void dismissTower() override;
    std::vector<std::string> events;
};

class RecordingFocus final : public FocusCursorPort {
public:
    void clearIndex() override;
    int clears = 0;
};

class FakeHost final : public RenderHostPort {
public:
    DockEdge edge() const override;
    bool groupedActive() const override;
    ScreenMetrics screen() const override;
    std::optional<std::string> userGroupName(const ItemIdentity& identity) const override;
    void settleLoadDissolutions() override;
    void refreshKeptPlaces() override;

    DockEdge dockEdge{Orientation::horizontal, CrossSide::end};
    bool grouped = false;
    ScreenMetrics metrics{{{0, 0}, {1440, 900}}, {{0, 0}, {1440, 875}}};
    std::map<std::string, std::string> userGroups;
    int settles = 0;
    // Run each time a refresh says it updated the kept places, to read the stores just then.
    std::function<void()> keptPlacesRefreshed;
};

// Labels ten points per character and 14 high.
class TenPointMetrics final : public LabelTextMetrics {
public:
    double labelFittingWidth(const std::string& text, const LeafFont&) const override;
    double lineHeight(const std::string&, const LeafFont&) const override;
    mutable int measured = 0;
};

class FixedChrome final : public ChromeStrategy {
public:
    ChromeConfig chrome() override;
    ChromeConfig config;
};

// Host images the tests name: "icon:" tokens resolve, everything else does not.
class ScriptedHostImages final : public HostImageSources {
public:
    std::optional<platform::Image> namedImage(platform::NamedImage) const override;
    std::optional<platform::Image> pathIcon(const std::string& path) const override;
    std::optional<platform::Image> runningApplicationIcon(const std::string&) const override;
    std::optional<platform::Image>
    installedApplicationIcon(const std::string& bundleID) const override;
    static platform::Image image();
    std::set<std::string> loaded;
};

// The group with that item id expanded into the members, as a refresh's expansion finds them; the
// other expansions kept.
void expandGroup(RenderCoordinator& coordinator, const std::string& id,
                 std::vector<SourceItem> members);

SourceItem iconItem(std::string id, std::string token, ImageRef image,
                    std::optional<std::string> title = std::nullopt, TextSet traits = {},
                    std::string section = "primary");

class RenderFixture : public GuiTestSuite {
protected:
    RenderFixture();
    ~RenderFixture() override;

    void SetUp() override;
    void TearDown() override;

    void build();

    // The coordinator's dependencies over this fixture's doubles, with the resting stages unless
    // `stages` is set.
    RenderCoordinatorDependencies dependencies();

    // Runs a refresh to its end on virtual time.
    bool refresh();

    void setChromeSetting(const std::string& key, std::string value);

    std::vector<std::string> viewTokens() const;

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
