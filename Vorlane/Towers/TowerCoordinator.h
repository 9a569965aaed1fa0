// The hover tower of one bar: when the tower panel opens for an item, how the item's children
// are found, drawn and filled with pictures, how pointer samples keep it open or let it go, and
// what a click, a close or a drag on a cell does. The companion files hold the hover timing
// (TowerCoordinatorHover), the children and their routing (TowerCoordinatorChildren), the first
// paint (TowerCoordinatorRender), the deferred pictures (TowerCoordinatorPreviews), the live
// window streams (TowerCoordinatorStreams) and the nested column beside a row
// (TowerCoordinatorNested).
#pragma once

#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Contributions/ExpansionStrategyRegistry.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Resolution/ResolvedSlot.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Engine/Surface/GrantGateway.h"
#include "Hosting/Capture/LiveWindowStreamer.h"
#include "Hosting/Capture/WindowCaptureCache.h"
#include "Hosting/Previews/PreviewContext.h"
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Platform/UI/Events.h"
#include "Strategies/Towers/HoverTowerGeometry.h"
#include "Vorlane/Chrome/PointerPoll.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/Towers/TowerChild.h"
#include "Vorlane/Towers/TowerHost.h"
#include "Vorlane/Towers/TowerLiveStreams.h"
#include "Vorlane/Towers/TowerPanelGate.h"
#include "Vorlane/Towers/TowerPictures.h"
#include "Vorlane/Towers/TowerSurface.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemView;

// What one capture attempt of a window gave.
struct CaptureOutcome {
    enum class Kind { realFrame, placeholder, noWindowID, unavailable };
    Kind kind = Kind::unavailable;
    // realFrame only.
    PreviewPicture image;
    // realFrame and placeholder: the capture's size in pixels.
    int width = 0;
    int height = 0;
};

// Main thread only. Made through create(); every task it starts holds it weakly.
class TowerCoordinator final : public std::enable_shared_from_this<TowerCoordinator> {
public:
    struct Dependencies {
        platform::Executor* executor = nullptr;
        platform::EventMonitors* monitors = nullptr;
        std::shared_ptr<LiveWindowStreamer> streamer;
        // The live previews' streams; null: the streamer's own (none without a streamer).
        std::shared_ptr<TowerLiveStreams> liveStreams;
        std::shared_ptr<WindowCaptureCache> captureCache;
        std::shared_ptr<TowerSurface> tower;
        // Shows and hides the tower panel; the sub-surface coordinator's surface.
        std::shared_ptr<TowerPanelGate> panelGate;
        std::shared_ptr<SubSurfaceCoordinator> coordinator;
        std::shared_ptr<ResolutionHost> resolution;
        std::shared_ptr<ExpansionStrategyRegistry> expansion;
        std::shared_ptr<SettingsStore> settings;
        std::shared_ptr<RenderOverrideStore> renderOverrides;
        std::shared_ptr<const GrantPreflightReading> grants;
        std::shared_ptr<const HostImageProvider> images;
        std::shared_ptr<const WindowPreviewRealizerRegistry> previews;
        std::shared_ptr<input::VerbInvoking> verbs;
        std::shared_ptr<platform::WindowCapture> capture;
        std::shared_ptr<platform::WindowServer> windowServer;
        // Another application's activation closes the tower; null: nothing is observed.
        std::shared_ptr<platform::Workspace> workspace;
        // Calls the handler when this program stops being the active one, until the token is
        // disposed; empty: not observed.
        std::function<std::shared_ptr<platform::Disposable>(std::function<void()>)>
            observeResignActive;
    };

    // Throws std::invalid_argument when a required dependency is missing.
    static std::shared_ptr<TowerCoordinator> create(Dependencies dependencies);

    TowerCoordinator(const TowerCoordinator&) = delete;
    TowerCoordinator& operator=(const TowerCoordinator&) = delete;
    ~TowerCoordinator();

    void setHost(std::weak_ptr<TowerHost> host) { host_ = std::move(host); }

    // --- Opening, dismissal, reset ---
    void wireTowerCallbacks();
    void openTowerForItemView(const std::shared_ptr<BoxItemView>& view);
    using ItemResolver = std::function<platform::Task<std::optional<SourceItem>>()>;
    void openTower(const ItemIdentity& identity, const platform::Rect& anchor,
                   ItemResolver resolveItem);
    void dismissTower();
    void dismissTowerIfOpen();
    // The window roster changed: re-opens an open tower whose children changed, dismisses one
    // whose item or children are gone.
    void refreshOpenTower();
    void tearDownTower();

    void cancelPendingOpen();
    void resetTowerState();
    void clearFailedOpen(const ItemIdentity& identity);

    // --- Hover timing ---
    void resolveHover(platform::Point point);
    void installPointerMoveMonitors();
    void installFocusLossMonitors();
    void removeHoverMonitors();
    void scheduleOpen(const std::shared_ptr<BoxItemView>& view, std::int64_t delayMilliseconds);
    void startDismissGrace();
    void focusLossDismiss(const std::string& reason);
    bool pointerInKeepOpenUnion(platform::Point point) const;
    std::optional<platform::Rect> openGroupItemFrame() const;
    // Ends the warm period, so the next tower opens after the full dwell.
    void clearWarm() { warmUntil_.reset(); }

    // --- Children and their routing ---
    platform::Task<std::optional<SourceItem>> resolveLiveItem(ItemIdentity identity);
    static SourceItem expandingWrapper(const SourceItem& item,
                                       std::weak_ptr<TowerCoordinator> coordinator);
    // The name of the running application with a bundle identifier; none when none runs.
    using ApplicationNames = std::function<std::optional<std::string>(const std::string&)>;
    // The same wrapper over no coordinator, naming the tiles of windowless members through
    // `names`.
    static SourceItem passingWindowMembers(const SourceItem& item, ApplicationNames names);
    static SourceItem selfExpansion(const SourceItem& item);
    std::vector<SourceItem> flattenChildren(const SourceItem& child,
                                            const std::vector<SourceItem>& children) const;
    static std::vector<SourceItem> flattenChildren(const SourceItem& child,
                                                   const std::vector<SourceItem>& children,
                                                   const ApplicationNames& names);
    static SourceItem makeTowerChildItem(const SourceItem& child, const SourceItem& parent);
    SourceItem zeroWindowTile(const SourceItem& child) const;
    static SourceItem zeroWindowTile(const SourceItem& child, const ApplicationNames& names);
    std::optional<std::string> runningApplicationName(const std::string& bundleID) const;
    static TextSet signifyTraits(const TextSet& traits);
    void routeChildActivate(const ItemIdentity& identity);
    void routeChildDragOut(BoxItemView& cell, const platform::MouseEvent& event);
    void activateChild(const ItemIdentity& identity, std::optional<SourceItem> item);
    // "app.vorlane.window.close" and "app.vorlane.window.minimize".
    static const TextSet& windowVerbKeys();

    // --- First paint ---
    void renderTowerChildren(const std::vector<SourceItem>& members,
                             const std::vector<ResolvedSlot>& slots, std::uint64_t generation,
                             const HoverTowerGeometry& geometry);
    std::vector<SourceItem> sortedTowerChildren(const std::vector<SourceItem>& children,
                                                const HoverTowerGeometry& geometry) const;
    std::string appNameSortText(const SourceItem& child) const;
    // A child's cell as first painted: its last good capture, a blank awaiting one, or its icon;
    // and whether a decoration reshaped its picture (then no capture replaces it).
    std::pair<TowerChild, bool> towerChildEntry(TowerHost& host, const SourceItem& child,
                                                const std::optional<std::string>& token,
                                                const std::optional<platform::Size>& thumbnail,
                                                const HoverTowerGeometry& geometry);
    static std::optional<bool> expansionLayoutOverride(const std::vector<SourceItem>& children);

    // --- Pictures ---
    platform::Image iconFallback(const SourceItem& child) const;
    struct RealizedPicture {
        PreviewPicture image;
        bool isIconFallback = false;
    };
    platform::Task<RealizedPicture> realizePreview(SourceItem child, std::string token,
                                                   platform::Size targetSize);
    platform::Task<PreviewPicture> capturePreviewFrame(std::string token,
                                                       platform::Size targetSize);
    platform::Task<CaptureOutcome> captureOutcome(std::string token);
    platform::Task<PreviewPicture> streamFallbackFrame(std::string token,
                                                       platform::Size targetSize);

    // --- Live streams ---
    // More streamable children than this keep their still pictures unless the user keeps them
    // live.
    static constexpr std::size_t liveStreamBudget = 6;
    static constexpr int liveStreamFramesPerSecond = 12;
    // A stream refreshes a child's capture cache entry at most this often.
    static constexpr platform::Duration liveFrameCacheInterval = std::chrono::seconds(5);
    // After the first paint: streams the shown window children that have a target (pixels) and
    // a window token, unless their picture is reshaped.
    void startLiveStreams(std::uint64_t generation, const std::string& previewKey,
                          const std::unordered_map<ItemIdentity, platform::Size>& targets,
                          const std::unordered_map<ItemIdentity, std::string>& tokens);
    void stopLiveStreams();
    static void acceptLiveFrame(LiveWindowStreamer::Frame frame,
                                const std::weak_ptr<TowerCoordinator>& weak,
                                std::uint64_t generation, const ItemIdentity& identity,
                                const std::string& token);

    // --- Nested column ---
    // The hovered row changed (none: no row): a row of its own contents opens a column beside
    // after the swap dwell; another row of the primary column closes the one shown.
    void scheduleBesideColumn(const std::optional<ItemIdentity>& identity);

    // --- State, read by the bar and by tests ---
    const std::optional<ItemIdentity>& openGroupIdentity() const { return openGroupIdentity_; }
    const std::optional<platform::Rect>& openGroupItemScreenFrame() const {
        return openGroupItemScreenFrame_;
    }
    const std::optional<ItemIdentity>& dwellingGroup() const { return dwellingGroup_; }
    bool isOpenDwellRunning() const { return isRunning(pendingOpen_); }
    bool isDismissGraceRunning() const { return isRunning(pendingDismiss_); }
    std::uint64_t towerOpenGeneration() const { return towerOpenGeneration_; }
    const std::optional<platform::MonotonicInstant>& warmUntil() const { return warmUntil_; }
    bool isDismissalSuspended() const { return d_.coordinator->isDismissalSuspended(); }
    bool isDismissPollRunning() const { return dismissPoll_.isPolling(); }
    bool isNestedColumnPending() const { return isRunning(pendingNestedColumn_); }
    std::size_t liveStreamCount() const { return liveStreamHandles_.size(); }
    // The live frames that reached a cell since the coordinator was made.
    std::uint64_t liveFramesPainted() const { return liveFramesPainted_; }
    const std::unordered_set<ItemIdentity>& towerLiveFramePainted() const {
        return towerLiveFramePainted_;
    }
    const std::unordered_map<ItemIdentity, SourceItem>& towerChildItems() const {
        return towerChildItems_;
    }
    const std::unordered_set<ItemIdentity>& towerReshapedImageIdentities() const {
        return towerReshapedImageIdentities_;
    }
    bool hasMoveMonitors() const { return moveMonitor_ != nullptr; }
    std::size_t focusLossTokenCount() const { return focusLossTokens_.size(); }
    const std::shared_ptr<SubSurfaceCoordinator>& subSurfaces() const { return d_.coordinator; }

private:
    explicit TowerCoordinator(Dependencies dependencies);

    static bool isRunning(const platform::TaskHandle<void>& handle) {
        return handle.isValid() && !handle.isFinished() && !handle.isCancelled();
    }
    HoverTowerGeometry readGeometry() const;
    platform::MonotonicInstant now() const { return d_.executor->now(); }
    // Hides the panel for the opening of `generation`, unless a newer opening holds it.
    void signalDismissalFor(std::uint64_t generation);

    static platform::Task<void> runOpen(std::weak_ptr<TowerCoordinator> weak,
                                        ItemResolver resolveItem, ItemIdentity identity,
                                        std::uint64_t generation, HoverTowerGeometry geometry);
    static platform::Task<void> runRefresh(std::weak_ptr<TowerCoordinator> weak,
                                           ItemIdentity identity, platform::Rect anchor);
    static platform::Task<void> runOpenDwell(std::weak_ptr<TowerCoordinator> weak,
                                             std::weak_ptr<BoxItemView> view, ItemIdentity identity,
                                             platform::Executor* executor,
                                             platform::Duration delay);
    static platform::Task<void> runDismissGrace(std::weak_ptr<TowerCoordinator> weak,
                                                platform::Executor* executor,
                                                platform::Duration delay);
    void openDwellElapsed(const std::shared_ptr<BoxItemView>& view, const ItemIdentity& identity);
    void dismissGraceElapsed();
    static platform::Task<std::vector<SourceItem>> answerSingle(SourceItem item);
    static platform::Task<std::optional<SourceItem>> noItem();
    static platform::Task<std::shared_ptr<LiveStreamHandle>> noStream();
    static platform::Task<std::optional<SourceItem>> knownItem(SourceItem item);
    static platform::Task<std::optional<SourceItem>>
    runResolveLiveItem(std::weak_ptr<TowerCoordinator> weak,
                       platform::Task<std::optional<SourceItem>> lookup);
    // The names a wrapper's expansion reads once its awaits are done; none: the coordinator it
    // was made for is gone, and it answers no child.
    using NamesWhenExpanded = std::function<std::optional<ApplicationNames>()>;
    static SourceItem wrapperOver(const SourceItem& item, NamesWhenExpanded names);
    static platform::Task<std::vector<SourceItem>> runWrapperExpansion(SourceItem inner,
                                                                       NamesWhenExpanded names);
    static platform::Task<void> runActivate(std::weak_ptr<TowerCoordinator> weak,
                                            ItemIdentity identity, std::optional<SourceItem> item);
    static platform::Task<void> runClose(std::weak_ptr<TowerCoordinator> weak,
                                         ItemIdentity identity);
    static platform::Task<void> runDeferredContent(std::weak_ptr<TowerCoordinator> weak,
                                                   std::uint64_t generation, SourceItem child,
                                                   std::string token, platform::Size target,
                                                   ItemIdentity identity);
    static platform::Task<RealizedPicture> runRealize(std::weak_ptr<TowerCoordinator> weak,
                                                      SourceItem child, std::string token,
                                                      platform::Size targetSize);
    static platform::Task<PreviewPicture>
    runCapturePreviewFrame(std::weak_ptr<TowerCoordinator> weak, std::string token,
                           platform::Size targetSize);
    static platform::Task<CaptureOutcome> runCaptureOutcome(std::weak_ptr<TowerCoordinator> weak,
                                                            std::string token);
    static platform::Task<PreviewPicture> runStreamFallback(std::weak_ptr<TowerCoordinator> weak,
                                                            std::string token,
                                                            platform::Size targetSize);
    static platform::Task<void> runStreamStart(std::weak_ptr<TowerCoordinator> weak,
                                               std::uint64_t generation, std::uint32_t windowNumber,
                                               platform::Size target, ItemIdentity identity,
                                               std::string token);
    static platform::Task<void> openBesideColumn(std::weak_ptr<TowerCoordinator> weak,
                                                 platform::Executor* executor,
                                                 std::int64_t delayMilliseconds, SourceItem child,
                                                 std::uint64_t generation);
    // Whether a nested column task of `generation` may still act.
    bool besideColumnStillCurrent(std::uint64_t generation) const;
    std::vector<TowerChild> besideColumnChildren(const std::vector<SourceItem>& entries,
                                                 const HoverTowerGeometry& geometry) const;
    std::string childTitle(const SourceItem& child) const;
    // The child's look as the tower draws it: its title over the host image of its identity,
    // decorated, with the user's override applied.
    RenderSpec composedChildRender(const SourceItem& child) const;

    Dependencies d_;
    std::weak_ptr<TowerHost> host_;
    std::optional<ItemIdentity> openGroupIdentity_;
    std::optional<platform::Rect> openGroupItemScreenFrame_;
    std::optional<ItemIdentity> dwellingGroup_;
    platform::TaskHandle<void> pendingOpen_;
    platform::TaskHandle<void> pendingNestedColumn_;
    platform::TaskHandle<void> pendingDismiss_;
    std::optional<platform::MonotonicInstant> warmUntil_;
    std::uint64_t towerOpenGeneration_ = 0;
    std::unordered_map<ItemIdentity, SourceItem> towerChildItems_;
    std::unordered_set<ItemIdentity> towerReshapedImageIdentities_;
    // The capture cache's pictures as the panel draws them, for the next openings.
    tower_pictures::KeptImages keptImages_;
    std::unordered_set<ItemIdentity> towerLiveFramePainted_;
    std::vector<std::shared_ptr<LiveStreamHandle>> liveStreamHandles_;
    std::uint64_t liveFramesPainted_ = 0;
    std::shared_ptr<platform::Disposable> moveMonitor_;
    std::shared_ptr<platform::Disposable> globalMoveMonitor_;
    PointerPoll dismissPoll_;
    std::vector<std::shared_ptr<platform::Disposable>> focusLossTokens_;
};

} // namespace vorlane
