// The bar panel's chrome and presence: builds the chrome configuration from the live chrome and
// materials settings, applies what the active chrome strategy answers to the panel (frame, corner
// shape, shadow, opacity, tint), and runs the presence modes: always shown, withdrawn or
// transparent when never shown, and auto-hide, which slides the panel off its edge and brings it
// back while the pointer rests at the edge, sampled by 16 ms pointer polls. A hidden or
// transparent bar polls only while the pointer is in the band that brings it back, and a held
// one only while the linger runs. A hidden bar waits for the pointer on a thin strip along its
// edge where the window system offers one (the edge watch), which tells of a pointer that came
// to the edge and rests there and hears nothing of its motion elsewhere; else, and while held,
// the pointer's motion on the desktop wakes the watch. Either way a bar costs nothing while the
// pointer is still. Main thread only.
#pragma once

#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeStrategyRegistry.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Surface/DwellGate.h"
#include "Hosting/Interaction/RevealDwellGate.h"
#include "Hosting/Verbs/AutoHideLeavePolicy.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/EdgeWatch.h"
#include "Sources/Presence/PresenceRules.h"
#include "Sources/Windows/SpaceService.h"
#include "Vorlane/Chrome/BarLeaveTrackingView.h"
#include "Vorlane/Chrome/BarLengthMemory.h"
#include "Vorlane/Chrome/ChromeHost.h"
#include "Vorlane/Chrome/PointerPoll.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Surface/RegionPreview.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vorlane {

struct ChromeCoordinatorDependencies {
    std::shared_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<SettingsStore> settings;
    std::shared_ptr<ChromeStrategyRegistry> chrome;
    // The current Space and its full-screen windows; none means every context is normal.
    std::shared_ptr<SpaceService> spaces;
    platform::Executor* executor = nullptr;
    // The pointer in screen coordinates; the live one when empty.
    std::function<platform::Point()> pointer;
    // Makes the watch a hidden bar waits on for the pointer at its edge, given what to call when
    // the pointer comes into the strip; the window system's own when empty. None made: the
    // pointer's motion is followed instead.
    std::function<std::unique_ptr<platform::EdgeWatch>(std::function<void()>)> edgeWatch;
    // The length the items last settled at, from the start before; none lays a bar that has not
    // measured its items yet out at the empty length.
    std::shared_ptr<BarLengthMemory> lengthMemory;
};

class ChromeCoordinator final : public ChromeCoordinatorPort,
                                public SettingsChrome,
                                public std::enable_shared_from_this<ChromeCoordinator> {
public:
    // Depth of the edge band that brings a transparent full-screen bar back.
    static constexpr double fullscreenBandDepth = 24.0;
    // Least depth of the band that reveals an auto-hidden bar.
    static constexpr double revealBandMinimum = 2.0;

    static std::shared_ptr<ChromeCoordinator> create(ChromeCoordinatorDependencies dependencies);
    // Takes its pointer monitors with it.
    ~ChromeCoordinator() override;
    ChromeCoordinator(const ChromeCoordinator&) = delete;
    ChromeCoordinator& operator=(const ChromeCoordinator&) = delete;

    // Held weakly; without it every operation that needs the bar does nothing.
    void setHost(std::weak_ptr<ChromeHost> host) { host_ = std::move(host); }

    // The configuration the stored settings describe; every missing or unreadable value its
    // default.
    ChromeConfig chromeConfig() const;
    void loadChromeExtension();

    // ChromeCoordinatorPort, and SettingsChrome: the render pass and a written chrome value lay
    // the panel through the same step.
    bool applyChrome(std::optional<double> duration) override;
    void reapplyPresenceIfNeeded() override;
    std::optional<std::pair<double, double>> spanTransition() override;
    bool autoHideActive() const override { return autoHideActive_; }
    std::shared_ptr<platform::View> autoHideLeaveTracker() const override { return tracker_; }

    // The screen zone the bar claims on `screen`; none without a host or a chrome strategy.
    std::optional<platform::Rect> reservedScreenZone(const ScreenMetrics& screen);

    // Presence.
    BarPresenceMode normalPresenceMode() const;
    BarPresenceMode fullscreenPresenceMode() const;
    PresenceContext presenceContext() const;
    // Reaches and bands as fractions of the bar's depth, times in seconds.
    AutoHideProfile autoHideProfile(PresenceContext context) const;
    void applyPresence();
    void stopRevealWatch();
    void stopHoldWatch();
    void stopFullscreenRevealWatch();
    void pointerDidLeaveBar();
    void towerDismissed();
    // Shows for 1.5 s, just below the bar, the regions that reveal the bar (teal) and hold it
    // (the accent colour) in the current context; nothing when the chrome's "region-preview" is
    // off. Called again, it shows the regions anew and the 1.5 s start over.
    void showRegionPreview();
    // Made on the first showing.
    const RegionPreview* regionPreview() const { return regionPreview_.get(); }

    // Launch values of interface-test launches: stored as they are, recording no undo step and
    // asking for no save. VORLANE_EDGE and VORLANE_SIZING pin the chrome, which is then loaded
    // and applied; VORLANE_LIVE chooses live or cached previews.
    using Environment = std::function<std::optional<std::string>(const std::string&)>;
    platform::Task<void> applyLaunchEnvironmentOverrides(Environment environment);
    platform::Task<void> applyLivePreviewOverride(Environment environment);

    // Whether the watch is on: polling, or waiting for the pointer to move into its band.
    bool isRevealWatchRunning() const { return revealWatchOn_; }
    bool isHoldWatchRunning() const { return holdWatchOn_; }
    bool isFullscreenRevealWatchRunning() const { return fullscreenRevealWatchOn_; }
    // Whether a watch waits for the pointer's motion (its monitors are installed).
    bool followsPointerMotion() const { return localMotion_ != nullptr; }
    // The strip along the edge a hidden bar waits on for the pointer now; none while the bar
    // shows, or where no edge watch serves.
    std::optional<platform::Rect> watchedEdgeStrip() const {
        return edgeWatch_ ? edgeWatch_->watched() : std::nullopt;
    }
    // Whether a watch samples the pointer on the clock now.
    bool pollsThePointer() const {
        return revealWatch_.isPolling() || holdWatch_.isPolling() ||
               fullscreenRevealWatch_.isPolling();
    }

private:
    explicit ChromeCoordinator(ChromeCoordinatorDependencies dependencies);
    static platform::Task<void> storeLaunchChrome(std::weak_ptr<ChromeCoordinator> weak,
                                                  std::shared_ptr<SettingsWriter> writer,
                                                  Environment environment);
    static platform::Task<void> storePreviewMode(std::shared_ptr<SettingsWriter> writer,
                                                 std::optional<std::string> mode);

    // The docked frame and depth geometry, for the host's screen.
    platform::Point pointer() const;
    double now() const;
    double revealDebounce() const;
    double revealReach() const;
    // The host's screen as the bar hides and is revealed on its edge: reaching the screen's own
    // edge past another program's panel the bar docks beside.
    ScreenMetrics hidingScreen(const ChromeHost& host) const;
    bool pointerInsideRevealRegion(const ChromeHost& host) const;
    // The hold tick reads its profile once and hands it here.
    bool pointerInsideHoldRegion(const ChromeHost& host, const AutoHideProfile& profile) const;
    bool pointerOverBar() const;
    bool pointerInFullscreenBand(const ChromeHost& host) const;
    double contentExtent(const ChromeConfig& config, const ChromeHost& host) const;

    // A poll's tick that calls `tick` while the coordinator lives and does nothing after.
    std::function<void()> tickHoldingWeakly(void (ChromeCoordinator::*tick)());
    void startRevealWatch();
    void startFullscreenRevealWatch();
    // Polls when the pointer is in the band of a watch that is on, else leaves it to the
    // pointer's next motion.
    void pollWhereThePointerIs();
    void followPointerMotion();
    // Places or lifts the edge strip and installs or removes the motion monitors, as the
    // watches that are on and the bar's concealment need them now.
    void watchForThePointer();
    // The strip a hidden bar's watch waits on; none while no watch waits for the pointer to
    // come to the edge.
    std::optional<platform::Rect> edgeStripWanted(const ChromeHost& host) const;
    void stopFollowingPointerMotionUnlessNeeded();
    void removeMotionMonitors();
    void revealTick();
    void reveal();
    void beginHolding();
    void holdTick();
    void rehide();
    void fullscreenRevealTick();
    void tellCanvasConcealed(bool concealed);
    void tellCanvasFromSurface();

    ChromeCoordinatorDependencies d_;
    std::shared_ptr<BarLeaveTrackingView> tracker_;
    std::weak_ptr<ChromeHost> host_;
    bool autoHideActive_ = false;
    std::optional<BarPresenceMode> lastAppliedPresenceMode_;
    std::optional<PresenceContext> lastAppliedPresenceContext_;
    PointerPoll revealWatch_;
    PointerPoll holdWatch_;
    PointerPoll fullscreenRevealWatch_;
    bool revealWatchOn_ = false;
    bool holdWatchOn_ = false;
    bool fullscreenRevealWatchOn_ = false;
    // Motion over our own windows and over the rest of the desktop, while a watch is on.
    std::shared_ptr<platform::Disposable> localMotion_;
    std::shared_ptr<platform::Disposable> globalMotion_;
    // Made when a hidden bar first waits for the pointer; null where none serves.
    std::unique_ptr<platform::EdgeWatch> edgeWatch_;
    bool edgeWatchAsked_ = false;
    AutoHideLeavePolicy::GateState lingerState_;
    DwellGate::State<RevealDwellGate::Candidate> revealDwellState_;
    DwellGate::State<RevealDwellGate::Candidate> fullscreenRevealDwellState_;
    bool fullscreenRevealActive_ = false;
    std::unique_ptr<RegionPreview> regionPreview_;
};

} // namespace vorlane
