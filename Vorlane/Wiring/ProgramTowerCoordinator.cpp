// The program's hover towers over the controller's parts.
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Previews/BundledPreviewExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Images.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/ItemViews/HostLeafMeasurer.h"
#include "Vorlane/Render/RenderPassPort.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <stdexcept>
#include <utility>

namespace vorlane {
namespace {

// Builds the hover tower panel, its capture cache, the live streamer and the sub-surface
// coordinator, and hands them to one TowerCoordinator. That coordinator asks about the bar through
// Host, which it gets only when link() runs, so linking has to come before the tower is used. Host
// answers from the controller's parts and from weak links, with an empty or fallback answer when a
// link is gone. The control and the port at the end carry calls the other way, from the input
// router and the render pass to the tower, and lock a weak pointer on each call.
constexpr int captureCacheFloor = 32;
constexpr int captureCacheCeiling = 150;

} // namespace

// The bar as the tower reaches it: the controller's parts, and the controller and the coordinators
// it is linked to, held weakly.
class ProgramTowerCoordinator::Host final : public TowerHost {
public:
    Host(const TowerParts& parts, TowerCoordinatorLinks links, const ProgramTowerInputs& inputs,
         std::shared_ptr<const ChildDrag> childDrag)
        : parts_(parts), links_(std::move(links)), in_(inputs), childDrag_(std::move(childDrag)) {}

    // Not a coroutine itself: it passes on the controller's task, or the one from none() once the
    // controller is gone, so the caller awaits the same type either way.
    platform::Task<std::optional<SourceItem>> resolvedItem(ItemIdentity identity) override {
        const auto bar = parts_.bar.lock();
        if (!bar) {
            return none();
        }
        return bar->resolvedSourceItem(std::move(identity));
    }
    DockEdge edge() const override { return parts_.shape->edge; }
    // The panel's revealed target is preferred; the content window's frame stands in only when
    // there is no panel.
    std::optional<platform::Rect> barRevealedFrame() const override {
        if (const auto panel = parts_.substrate->barPanel()) {
            return panel->revealedTargetFrame();
        }
        return parts_.substrate->contentWindowFrame();
    }
    // The settings coordinator's model comes first. Once that link is gone the resolution host's
    // own model is used, so the tower still gets sections.
    SectionModel assembleSections() override {
        const auto settings = links_.settings.lock();
        return settings ? settings->assembleSections() : parts_.resolution->sectionModel();
    }
    // The four texts are read again on each call. The converted values share one type, so the
    // compiler will not notice if their order (open dwell, swap dwell, grace, re-entry window) is
    // mixed up.
    HoverTowerTiming hoverTowerTiming() const override {
        const auto reader = parts_.settings->reader(builtin::hoverTower);
        const auto milliseconds = [&reader](std::string_view key) {
            return HoverTowerTiming::milliseconds(reader->string(std::string(key)));
        };
        return HoverTowerTiming::make(milliseconds(HoverTowerTiming::openDwellKey),
                                      milliseconds(HoverTowerTiming::swapDwellKey),
                                      milliseconds(HoverTowerTiming::graceKey),
                                      milliseconds(HoverTowerTiming::reentryWindowKey));
    }
    // The stored mode is weighed against the known previews and the screen capture grant as they
    // stand at the call, so the key can change between calls without the setting being edited.
    std::string resolvedPreviewKey() const override {
        return BundledPreviewExtension::resolvePreviewKey(
            parts_.settings->reader(builtin::previews)
                ->string(std::string(BundledPreviewExtension::previewModeConfigKey)),
            *parts_.previews, parts_.grants->isGranted(GrantKind::screenCapture));
    }
    // Only the exact text "true" turns this on; "True", "1" or an empty value all count as off.
    bool keepLiveManyWindows() const override {
        return parts_.settings->reader(builtin::previews)
                   ->string(std::string(BundledPreviewExtension::keepLiveConfigKey)) == "true";
    }
    // Resolves system symbols and host image tokens; any other kind of reference gives no image.
    std::optional<platform::Image> image(const ImageRef& reference) const override {
        if (const auto* symbol = reference.as<ImageRef::SystemSymbol>()) {
            return platform::Symbols::image(symbol->name, 64, 2.0);
        }
        if (const auto* host = reference.as<ImageRef::HostImage>()) {
            return in_.images->image(host->token);
        }
        return std::nullopt;
    }
    std::vector<std::shared_ptr<BoxItemView>> itemViews() const override {
        const auto render = links_.renderPass.lock();
        return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
    }
    // The point is in screen coordinates, so each view's bounds are converted before the test.
    // Null views and views without a screen frame are skipped, and where two frames overlap the
    // earlier view in the render pass's list wins. Without a render pass the list is empty and the
    // answer is null.
    std::shared_ptr<BoxItemView> itemViewUnderPoint(platform::Point point) const override {
        for (const auto& view : itemViews()) {
            const auto frame = view ? view->convertToScreen(view->bounds()) : std::nullopt;
            if (frame && frame->contains(point)) {
                return view;
            }
        }
        return nullptr;
    }
    // If several running applications share the bundle identifier, the first one listed gives the
    // name.
    std::optional<std::string> runningApplicationName(const std::string& bundleID) const override {
        if (!in_.workspace) {
            return std::nullopt;
        }
        for (const auto& application : in_.workspace->runningApplications()) {
            if (application.bundleID == bundleID) {
                return application.localizedName;
            }
        }
        return std::nullopt;
    }
    std::vector<TowerScreen> screens() const override {
        std::vector<TowerScreen> screens;
        for (const auto& screen : in_.screens->screens()) {
            screens.push_back(TowerScreen{screen.frame, screen.backingScale});
        }
        return screens;
    }
    // The answer is the window's place in first-seen order, not a length of time. It is empty for
    // an identity that is not among the current windows, or when there is no window source.
    std::optional<std::uint64_t> windowAge(const ItemIdentity& identity) const override {
        if (!parts_.windows) {
            return std::nullopt;
        }
        for (const auto& window : parts_.windows->currentWindows()) {
            if (window.identity == identity) {
                return window.firstSeenOrder;
            }
        }
        return std::nullopt;
    }
    void towerDismissed() override {
        if (const auto chrome = links_.chrome.lock()) {
            chrome->towerDismissed();
        }
    }
    void markActiveItem() override {
        if (const auto render = links_.render.lock()) {
            render->markActiveItem();
        }
    }
    void refreshCoalesced() override {
        if (const auto render = links_.renderPass.lock()) {
            render->refreshCoalesced();
        }
    }
    // The slot is shared with the coordinator and read at the moment of the drag, so a handler set
    // or replaced after this host was made still takes effect.
    void beginTowerChildDrag(BoxItemView& cell, const platform::MouseEvent& event) override {
        if (*childDrag_) {
            (*childDrag_)(cell, event);
        }
    }

private:
    static platform::Task<std::optional<SourceItem>> none() { co_return std::nullopt; }

    TowerParts parts_;
    TowerCoordinatorLinks links_;
    ProgramTowerInputs in_;
    std::shared_ptr<const ChildDrag> childDrag_;
};

ProgramTowerCoordinator::ProgramTowerCoordinator(const TowerParts& parts, ProgramTowerInputs inputs,
                                                 platform::Executor& executor)
    : parts_(parts), inputs_(std::move(inputs)) {
    // Checked before anything below dereferences them. The bar, the window source and the
    // workspace are left out because Host tests each before use, and the capture services because
    // they may be null.
    if (!parts_.shape || !parts_.substrate || !parts_.settings || !parts_.resolution ||
        !parts_.expansion || !parts_.renderOverrides || !parts_.grants || !parts_.previews ||
        !parts_.verbs || !inputs_.images || !inputs_.screens) {
        throw std::invalid_argument("the program's towers need their parts");
    }
    // Used when there is no panel yet. The scale is read once, here, and goes into the measurer.
    double backingScale = 2.0;
    if (const auto panel = parts_.substrate->barPanel()) {
        backingScale = panel->panel().backingScale();
    }
    const auto measure =
        std::make_shared<CountingLeafMeasurer>(HostLeafMeasurer::forBar(backingScale));
    tower_ = HoverTower::make(measure, HoverTowerGeometry::defaults(), inputs_.screens, executor);
    captureCache_ =
        std::make_shared<WindowCaptureCache>(executor, captureCacheFloor, captureCacheCeiling);
    streamer_ = LiveWindowStreamer::create(inputs_.screenCapture, executor);
    // One gate serves both as the coordinator's panel gate and as the surface of the sub-surface
    // coordinator, so both reach the panel through the same object.
    const auto gate = std::make_shared<TowerPanelGate>(tower_);

    TowerCoordinator::Dependencies d;
    d.executor = &executor;
    d.monitors = &platform::EventMonitors::shared();
    d.streamer = streamer_;
    d.captureCache = captureCache_;
    d.tower = std::make_shared<HoverTowerSurface>(tower_);
    d.panelGate = gate;
    // The two pointers made here share ownership of the resolution host while pointing at objects
    // inside it, so holding either keeps the whole host alive. The active layout manager is looked
    // up once, now, and that address is the one kept.
    d.coordinator = SubSurfaceCoordinator::make(
        std::shared_ptr<LayoutManager>(parts_.resolution,
                                       &parts_.resolution->activeLayoutManager()),
        std::shared_ptr<const OverrideStore>(parts_.resolution, &parts_.resolution->overrides()),
        gate);
    d.resolution = parts_.resolution;
    d.expansion = parts_.expansion;
    d.settings = parts_.settings;
    d.renderOverrides = parts_.renderOverrides;
    d.grants = parts_.grants;
    d.images = inputs_.images;
    d.previews = parts_.previews;
    d.verbs = parts_.verbs;
    d.capture = inputs_.capture;
    d.windowServer = inputs_.windowServer;
    d.workspace = inputs_.workspace;
    coordinator_ = TowerCoordinator::create(std::move(d));
}

ProgramTowerCoordinator::~ProgramTowerCoordinator() = default;

void ProgramTowerCoordinator::link(const TowerCoordinatorLinks& links) {
    platform::assertMainThread("ProgramTowerCoordinator.link");
    // Every link makes a fresh host over the new links, and host_ keeps it alive. The drag slot is
    // handed on rather than recreated, so a handler set before linking survives.
    host_ = std::make_shared<Host>(parts_, links, inputs_, childDrag_);
    coordinator_->setHost(host_);
}

// Both arguments are ignored because the coordinator knows its own open tower. Nothing is awaited;
// the co_return makes the body a coroutine and so gives the caller a task.
platform::Task<void> ProgramTowerCoordinator::reopenGroup(ItemIdentity, platform::Rect) {
    coordinator_->refreshOpenTower();
    co_return;
}

namespace {

class ProgramTowerControl final : public input::TowerControl {
public:
    ProgramTowerControl(std::weak_ptr<TowerCoordinating> tower,
                        std::shared_ptr<input::VerbInvoking> verbs, platform::Executor& executor)
        : tower_(std::move(tower)), verbs_(std::move(verbs)), executor_(&executor) {}

    void clearWarm() override {
        if (const auto tower = tower_.lock()) {
            tower->clearWarm();
        }
    }
    void dismissTowerIfOpen() override {
        if (const auto tower = tower_.lock()) {
            tower->dismissTowerIfOpen();
        }
    }
    // The tower is tried first, and the "activate" verb runs only if it is gone or answers false.
    // ProgramTowerCoordinator answers true every time, so with it the verb is reached only after
    // the tower has been destroyed.
    void activateChild(const ItemIdentity& identity) override {
        if (const auto tower = tower_.lock(); tower && tower->activateChild(identity)) {
            return;
        }
        // Detached because this call returns nothing to wait on; the verb's outcome is not
        // reported back to the router.
        platform::spawn(*executor_, &input::VerbInvoking::invoke, verbs_, std::string("activate"),
                        identity, std::optional<SourceItem>())
            .detach();
    }
    // A hidden panel has no shown frame, so it covers no point, just as when the tower is gone.
    bool towerCovers(platform::Point screenLocation) const override {
        const auto tower = tower_.lock();
        const auto frame = tower ? tower->shownPanelFrame() : std::nullopt;
        return frame && frame->contains(screenLocation);
    }

private:
    std::weak_ptr<TowerCoordinating> tower_;
    std::shared_ptr<input::VerbInvoking> verbs_;
    // A plain pointer that owns nothing: the executor must outlive this control.
    platform::Executor* executor_;
};

} // namespace

std::shared_ptr<input::TowerControl> programTowerControl(std::weak_ptr<TowerCoordinating> tower,
                                                         std::shared_ptr<input::VerbInvoking> verbs,
                                                         platform::Executor& executor) {
    return std::make_shared<ProgramTowerControl>(std::move(tower), std::move(verbs), executor);
}

// Before link() the weak pointer is empty and locks to null, so an early call needs no separate
// flag to be ignored.
void ProgramTowerPort::clearWarmDeadline() {
    if (const auto tower = tower_.lock()) {
        tower->clearWarm();
    }
}

// Asks for the dismissal outright, where the router's control goes through dismissTowerIfOpen.
void ProgramTowerPort::dismissTower() {
    if (const auto tower = tower_.lock()) {
        tower->dismissTower();
    }
}

} // namespace vorlane
