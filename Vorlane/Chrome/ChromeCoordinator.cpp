// The chrome coordinator: chrome from the settings, its application to the panel, and the
// presence modes with auto-hide.
#include "Vorlane/Chrome/ChromeCoordinator.h"

#include "Engine/Configuration/ChromeContentAssembly.h"
#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsWriter.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/AutoHideRegions.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/ChromeCornerShape.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Transaction.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"
#include "Strategies/Chrome/ChromeEdgeName.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace vorlane {
namespace {

using Chrome = BundledChromeStrategyExtension;
using Materials = BundledMaterialExtension;

// Decides the panel's part in full screen from the context on screen, not the configured mode.
constexpr std::string_view fullscreenBehaviorFromContextFault =
    "presence-fullscreen-behavior-from-context";
// Leaves the system solid surface without the shared tint.
constexpr std::string_view solidSystemUntintedFault = "surface-tint-skips-solid-system";

std::string key(std::string_view name) {
    return std::string(name);
}

// Runs `change` so the panel glides over `seconds`; at once for none or 0.
void glide(std::optional<double> seconds, const std::function<void()>& change) {
    // Written as a negation so that NaN, like zero or a negative duration, takes the path without
    // animation.
    if (!seconds || !(*seconds > 0)) {
        platform::Transaction::withoutActions(change);
        return;
    }
    platform::Transaction::begin();
    platform::Transaction::setAnimationDuration(platform::seconds(*seconds));
    platform::Transaction::setTimingFunction(platform::TimingFunction::easeInEaseOut());
    change();
    platform::Transaction::commit();
}

// A double as log lines write it: always with a fraction or an exponent ("0.0", "0.5").
std::string logNumber(double value) {
    return settingsValueText(SettingsValue::real(value));
}

// What a bar's length along its edge is summed from besides its items: a length kept under
// another name (the other orientation, other item sizes or gaps) is not this bar's.
std::string lengthLayout(const ChromeConfig& config) {
    std::string layout = config.orientation == Orientation::horizontal ? "horizontal" : "vertical";
    // The order and text of these measures are what a kept length is found by. Changing either
    // makes lengths kept by earlier starts unrecognised, and the bar then starts from the empty
    // length once. The name must stay free of newlines, since the memory refuses such a name.
    for (const double measure : {config.itemSize, config.effectiveGap(), config.endPad}) {
        layout += ' ' + platform::formatDouble(measure);
    }
    return layout;
}

} // namespace

std::shared_ptr<ChromeCoordinator>
ChromeCoordinator::create(ChromeCoordinatorDependencies dependencies) {
    // The callback is set here and not in the constructor, because a weak pointer to the
    // coordinator can be had once a shared one owns it. It is captured weakly as the coordinator
    // owns the tracker: a strong capture would keep both alive for good.
    auto coordinator =
        std::shared_ptr<ChromeCoordinator>(new ChromeCoordinator(std::move(dependencies)));
    const std::weak_ptr<ChromeCoordinator> weak = coordinator;
    coordinator->tracker_->onExit = [weak] {
        if (const auto self = weak.lock()) {
            self->pointerDidLeaveBar();
        }
    };
    return coordinator;
}

// The three watches take their executor out of `d_`, so `d_` has to stay declared before them in
// the class, and its executor must not be null.
ChromeCoordinator::ChromeCoordinator(ChromeCoordinatorDependencies dependencies)
    : d_(std::move(dependencies)), tracker_(std::make_shared<BarLeaveTrackingView>()),
      revealWatch_(*d_.executor), holdWatch_(*d_.executor), fullscreenRevealWatch_(*d_.executor) {}

// The monitors are registered with the shared EventMonitors, outside this object, so they are
// disposed of explicitly.
ChromeCoordinator::~ChromeCoordinator() {
    removeMotionMonitors();
}

// ---- Chrome ----

ChromeConfig ChromeCoordinator::chromeConfig() const {
    // The record is read from two places: the bar's own settings give everything but the surface's
    // opacity, tint color and tint strength, which come from the material settings. Nothing is
    // cached, so each call sees the settings as they are now.
    ChromeConfig config = Chrome::chromeRecord(*d_.settings->reader(builtin::chrome));
    const auto materials = d_.settings->reader(builtin::materials);
    config.surfaceOpacity =
        Materials::surfaceOpacity(materials->string(std::string(Materials::opacityConfigKey)));
    config.surfaceTintColor =
        Materials::tintColor(materials->string(std::string(Materials::tintColorConfigKey)));
    config.surfaceTintStrength =
        Materials::tintStrength(materials->string(std::string(Materials::tintStrengthConfigKey)));
    if (platform::plantedFault(solidSystemUntintedFault) &&
        materials->string(key(Materials::materialConfigKey)) ==
            std::string(BundledMaterialKey::solidSystem)) {
        config.surfaceTintStrength = 0;
    }
    return config;
}

// applyChrome takes its config from the active strategy and not from the settings, so changed
// settings are handed to the host here before they are applied.
void ChromeCoordinator::loadChromeExtension() {
    if (const auto host = host_.lock()) {
        host->loadChromeFeature(chromeConfig());
    }
}

// Takes the first length that is known: the one the host's items settled at, then the one kept
// from an earlier start under the same layout name, and last that of a bar without items. The
// measured length has to come first, or a stale kept one would override the items on screen.
double ChromeCoordinator::contentExtent(const ChromeConfig& config, const ChromeHost& host) const {
    if (const auto settled = host.settledContentExtent()) {
        return *settled;
    }
    if (d_.lengthMemory) {
        if (const auto kept = d_.lengthMemory->recall(lengthLayout(config))) {
            return *kept;
        }
    }
    return ChromeContentAssembly::settledContentExtent({}, config.effectiveGap(), config.endPad,
                                                       config.itemSize);
}

// Brings the panel to the frame and looks of the active strategy's config and tells whether the
// frame changed. Without a host or an active strategy nothing is touched and the answer is false.
// No duration means the frame is set at once.
bool ChromeCoordinator::applyChrome(std::optional<double> duration) {
    const auto host = host_.lock();
    if (!host) {
        return false;
    }
    const auto strategy = d_.chrome->active();
    if (!strategy) {
        platform::debugLog("no active chrome strategy, panel keeps its docked frame");
        return false;
    }
    const ChromeConfig config = strategy->chrome();
    // The host gets the edge before anything else, because hiding the bar further down reads it
    // back from the host.
    host->setEdge(DockEdge{config.orientation, config.crossSide});
    const double thickness = host->barThickness();
    // Just a measured length is kept. Storing what contentExtent returns instead would write a
    // recalled or empty-bar length back as if the items had settled at it.
    if (const auto settled = host->settledContentExtent(); settled && d_.lengthMemory) {
        d_.lengthMemory->keep(lengthLayout(config), *settled);
    }
    auto resolved =
        BarGeometry::resolveChrome(config, host->screen(), thickness, contentExtent(config, *host));
    // The gap of files dragged in from outside: the bar grows at its end for it, the rest of it
    // staying where it stands, so nothing moves from under the pointer that brings the files.
    if (const double growth = host->outsideDropGrowth(); growth > 0) {
        // The origin stays put and the far end stops at the screen's. With minX 700, width 500 and
        // a screen ending at 1440, a growth of 80 gives a width of 580, while a growth of 300 is
        // cut from 800 to 740.
        const platform::Rect screen = host->screen().frame;
        platform::Rect& frame = resolved.frame;
        if (config.orientation == Orientation::horizontal) {
            frame.size.width = std::min(frame.size.width + growth, screen.maxX() - frame.minX());
        } else {
            frame.size.height = std::min(frame.size.height + growth, screen.maxY() - frame.minY());
        }
    }
    auto& panel = *d_.substrate;
    // Set inside the closure and read after it, so glide has to run the closure before it returns.
    bool changed = false;
    glide(duration, [&] {
        changed = panel.applyChromeFrame(resolved.frame, resolved.edge, duration.has_value());
    });
    panel.applyCornerShape(panelCornerShape(config, thickness, resolved.edge));
    panel.setCastsShadow(config.panelCastsShadow);
    panel.setSurfaceOpacity(config.surfaceOpacity);
    panel.setSurfaceTint(config.surfaceTintColor, config.surfaceTintStrength);
    if (autoHideActive_ && panel.concealment().isSlidOffEdge) {
        // A hidden bar stays hidden, at the hidden place of its new frame.
        panel.enableAutoHide(host->edge(), hidingScreen(*host), false);
        // Starting the watch again also works out the edge strip anew, which depends on the frame
        // just applied.
        startRevealWatch();
    }
    // Told last, when the panel already has its new frame and, if it was hidden, its new hidden
    // place.
    if (changed) {
        host->dockedFrameChanged();
    }
    return changed;
}

// Gives the bar's length along its edge as it is now and as the current config would make it,
// without changing the panel. None without a host or an active strategy.
std::optional<std::pair<double, double>> ChromeCoordinator::spanTransition() {
    const auto host = host_.lock();
    const auto strategy = d_.chrome->active();
    if (!host || !strategy) {
        return std::nullopt;
    }
    const ChromeConfig config = strategy->chrome();
    const auto resolved = BarGeometry::resolveChrome(config, host->screen(), host->barThickness(),
                                                     contentExtent(config, *host));
    // The docked frame counts even while the bar is slid off, so a hidden bar compares like a
    // shown one.
    const platform::Rect current = d_.substrate->revealedTargetFrame();
    if (config.orientation == Orientation::horizontal) {
        return std::pair{current.size.width, resolved.frame.size.width};
    }
    return std::pair{current.size.height, resolved.frame.size.height};
}

// Resolves the frame on the given screen, which need not be the host's own, while the thickness
// and length still come from the host.
std::optional<platform::Rect> ChromeCoordinator::reservedScreenZone(const ScreenMetrics& screen) {
    const auto host = host_.lock();
    const auto strategy = d_.chrome->active();
    if (!host || !strategy) {
        return std::nullopt;
    }
    const ChromeConfig config = strategy->chrome();
    const auto resolved = BarGeometry::resolveChrome(config, screen, host->barThickness(),
                                                     contentExtent(config, *host));
    return BarGeometry::reservedZone(resolved.frame, config.edgeInset, screen);
}

// ---- Presence ----

BarPresenceMode ChromeCoordinator::normalPresenceMode() const {
    return Chrome::chromeRecord(*d_.settings->reader(builtin::chrome)).effectiveNormalPresence();
}

BarPresenceMode ChromeCoordinator::fullscreenPresenceMode() const {
    return Chrome::chromeRecord(*d_.settings->reader(builtin::chrome))
        .effectiveFullscreenPresence();
}

PresenceContext ChromeCoordinator::presenceContext() const {
    // Without a source of spaces the context stays normal, so the full-screen mode is not the one
    // applied.
    if (!d_.spaces) {
        return PresenceContext::normal;
    }
    // The qualification is needed: inside this class the bare name finds the member function and
    // not the free one.
    return vorlane::presenceContext(d_.spaces->currentPhysicalSpace(),
                                    d_.spaces->fullscreenWindows());
}

// The context picks one of two sets of keys for the same five values. The reveal debounce and the
// reveal reach are not part of the profile: they are read apart and hold for both contexts.
// Callers fetch the profile anew for each decision, so a changed setting counts from the next
// tick.
AutoHideProfile ChromeCoordinator::autoHideProfile(PresenceContext context) const {
    const auto chrome = d_.settings->reader(builtin::chrome);
    const auto& keys = context == PresenceContext::fullscreen
                           ? Chrome::fullscreenAutoHideProfileKeys()
                           : Chrome::normalAutoHideProfileKeys();
    AutoHideProfile profile;
    profile.holdReach = Chrome::autoHideReach(chrome->string(keys.reach));
    profile.holdBand = Chrome::autoHideBand(chrome->string(keys.band));
    profile.linger = Chrome::autoHideLinger(chrome->string(keys.linger));
    profile.slideDuration = Chrome::autoHideSlideDuration(chrome->string(keys.slide));
    profile.revealDistance = Chrome::autoHideRevealThreshold(chrome->string(keys.revealDistance));
    return profile;
}

double ChromeCoordinator::revealDebounce() const {
    return Chrome::chromeRecord(*d_.settings->reader(builtin::chrome)).revealDebounce;
}

double ChromeCoordinator::revealReach() const {
    return Chrome::autoHideRevealReach(
        d_.settings->reader(builtin::chrome)->string(key(Chrome::autoHideRevealReachConfigKey)));
}

// The position is asked for at the moment of each test and not taken from the event that woke the
// watch, so polls and motion events judge by the same source.
platform::Point ChromeCoordinator::pointer() const {
    return d_.pointer ? d_.pointer() : platform::EventMonitors::shared().mouseLocation();
}

// Seconds on the executor's clock. The reveal dwell and the linger both take their time from here,
// so their stored states can be compared from one tick to the next.
double ChromeCoordinator::now() const {
    return std::chrono::duration<double>(d_.executor->now().time_since_epoch()).count();
}

void ChromeCoordinator::tellCanvasConcealed(bool concealed) {
    if (const auto host = host_.lock()) {
        host->setCanvasConcealed(concealed);
    }
}

// Puts the panel into the presence mode of the current context. Both watches are stopped and the
// alpha hiding lifted first, so that every mode starts from the same state whichever one came
// before, and then arms no more than the watch it needs itself.
void ChromeCoordinator::applyPresence() {
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    stopRevealWatch();
    stopFullscreenRevealWatch();
    auto& panel = *d_.substrate;
    panel.setAlphaHidden(false);
    const PresenceContext context = presenceContext();
    const BarPresenceMode mode =
        context == PresenceContext::fullscreen ? fullscreenPresenceMode() : normalPresenceMode();
    lastAppliedPresenceMode_ = mode;
    const PresenceApplyAction action = presenceApplyAction(context, mode);
    // Both flags are set before any watch starts: the ticks and the edge strip test them, and a
    // reveal tick that finds auto-hide inactive disarms its own watch.
    autoHideActive_ = action == PresenceApplyAction::autoHide;
    fullscreenRevealActive_ = action == PresenceApplyAction::neverShownFullscreen;
    // A bar never shown in full screen still stands over the full-screen window while its edge
    // reveal is armed, or revealing it would show nothing.
    if (platform::plantedFault(fullscreenBehaviorFromContextFault)) {
        panel.setShowInFullscreen(context == PresenceContext::fullscreen &&
                                  mode != BarPresenceMode::neverShown);
    } else {
        // The configured full-screen mode decides this in the normal context too. With that mode
        // set to neverShown the panel stays out of full screen until the reveal there is armed,
        // which turns the answer to true.
        panel.setShowInFullscreen(fullscreenPresenceMode() != BarPresenceMode::neverShown ||
                                  fullscreenRevealActive_);
    }

    switch (action) {
    case PresenceApplyAction::autoHide: {
        if (const auto content = panel.contentContainerView()) {
            // The tracker tells at once when the pointer leaves the bar. Without a content view
            // there is no tracker, but the reveal watch's own polling still notices the pointer
            // leaving a revealed bar.
            content->addCoveringSubview(tracker_);
            tracker_->updateTrackingAreas();
        }
        panel.show();
        panel.revealForPointerAtEdge(false);
        panel.enableAutoHide(host->edge(), hidingScreen(*host), false);
        // Has to follow the slide: the strip is wanted, and polling held back, just when the panel
        // already counts as slid off.
        startRevealWatch();
        const AutoHideProfile profile = autoHideProfile(context);
        platform::debugLog([&] {
            return std::string("auto-hide enabled, bar slid off the ") +
                   (host->edge().orientation == Orientation::horizontal ? "horizontal"
                                                                        : "vertical") +
                   " edge, edge band watched";
        });
        platform::debugLog([&] {
            return std::string("auto-hide profile for ") +
                   (context == PresenceContext::fullscreen ? "fullscreen" : "normal") +
                   ": slideDuration=" + logNumber(profile.slideDuration) +
                   " revealDistance=" + logNumber(profile.revealDistance) +
                   " holdReach=" + logNumber(profile.holdReach) +
                   " holdBand=" + logNumber(profile.holdBand) +
                   " linger=" + logNumber(profile.linger) +
                   " revealDebounce=" + logNumber(revealDebounce());
        });
        break;
    }
    case PresenceApplyAction::alwaysShown:
        tracker_->removeFromSuperview();
        panel.show();
        panel.revealForPointerAtEdge(false);
        platform::debugLog("presence always shown, bar revealed at its docked frame, every "
                           "pointer watch stopped");
        break;
    case PresenceApplyAction::neverShownFullscreen: {
        tracker_->removeFromSuperview();
        panel.show();
        // An auto-hide applied before may have left the panel slid off; the edge band must
        // bring it back where it docks.
        panel.revealForPointerAtEdge(false);
        // The panel is made transparent and not withdrawn, so it keeps its docked place and a
        // reveal need only lift the alpha. This comes before the watch starts, since the strip is
        // wanted only for an alpha-hidden bar.
        panel.setAlphaHidden(true);
        startFullscreenRevealWatch();
        platform::debugLog(
            "presence never shown (fullscreen), bar alpha-hidden, edge dwell reveal armed");
        break;
    }
    case PresenceApplyAction::neverShownNormal:
        tracker_->removeFromSuperview();
        panel.hide();
        platform::debugLog("presence never shown, bar withdrawn, every pointer watch stopped");
        break;
    }
    // Asked of the panel after the switch, so the host hears the outcome of every mode from one
    // place. Later reveals and hides by the pointer tell the host themselves.
    host->setCanvasConcealed(!panel.drawsBackgroundSurface());
}

// Meant to be called freely: the presence is applied again just when the comparison with the last
// applied context and mode asks for it, so a needless call does not slide a revealed bar away.
void ChromeCoordinator::reapplyPresenceIfNeeded() {
    if (host_.expired()) {
        return;
    }
    // Copied before the member is overwritten below, since the decision needs the context of the
    // call before. It is empty on the first call.
    const auto previous = lastAppliedPresenceContext_;
    const PresenceContext context = presenceContext();
    if (!previous || *previous != context) {
        // Dwell time gathered in one context must not count towards a reveal in the other.
        revealDwellState_ = {};
        lastAppliedPresenceContext_ = context;
    }
    const BarPresenceMode mode =
        context == PresenceContext::fullscreen ? fullscreenPresenceMode() : normalPresenceMode();
    if (presenceShouldReapply(context, mode, previous, lastAppliedPresenceMode_)) {
        applyPresence();
    }
}

// A watch has two states. Its flag says that it is armed; its poller runs just while samples are
// needed. A tick may stop the poller and leave the flag set, so that the strip or a motion can
// start it again. Stopping the watch here clears both, and the hold that follows a reveal with
// them.
void ChromeCoordinator::stopRevealWatch() {
    stopHoldWatch();
    revealWatch_.stop();
    revealWatchOn_ = false;
    revealDwellState_ = {};
    // Comes after the flag is cleared, because what is still listened to is decided from the
    // flags.
    stopFollowingPointerMotionUnlessNeeded();
}

void ChromeCoordinator::stopHoldWatch() {
    holdWatch_.stop();
    holdWatchOn_ = false;
    // The next time the pointer leaves, the linger is counted from its beginning.
    lingerState_ = {};
    stopFollowingPointerMotionUnlessNeeded();
}

void ChromeCoordinator::stopFullscreenRevealWatch() {
    fullscreenRevealWatch_.stop();
    fullscreenRevealWatchOn_ = false;
    fullscreenRevealDwellState_ = {};
    stopFollowingPointerMotionUnlessNeeded();
}

// ---- Regions ----

ScreenMetrics ChromeCoordinator::hidingScreen(const ChromeHost& host) const {
    // The hidden place, the reveal and hold regions and the edge strip all use this screen, so
    // they agree on where the edge lies. Docking resolves against the host's screen as it is.
    return BarGeometry::reachingScreenEdge(host.screen(), BarGeometry::physicalEdge(host.edge()));
}

// Tests against the frame the bar docks at, not the one it has while slid off, so the region stays
// in place while the bar hides and returns.
bool ChromeCoordinator::pointerInsideRevealRegion(const ChromeHost& host) const {
    const AutoHideProfile profile = autoHideProfile(presenceContext());
    return BarGeometry::revealRegionContains(
        pointer(), d_.substrate->revealedTargetFrame(), BarGeometry::physicalEdge(host.edge()),
        hidingScreen(host), revealReach(), profile.revealDistance, revealBandMinimum);
}

// The profile is passed in so that a tick judges the region and the linger by one reading of the
// settings.
bool ChromeCoordinator::pointerInsideHoldRegion(const ChromeHost& host,
                                                const AutoHideProfile& profile) const {
    return BarGeometry::effectiveHoldRegionContains(
        pointer(), d_.substrate->revealedTargetFrame(), BarGeometry::physicalEdge(host.edge()),
        hidingScreen(host), profile.holdReach, profile.holdBand, revealReach(),
        profile.revealDistance, revealBandMinimum);
}

// During a slide the pointer already counts as over the bar where the bar will dock.
bool ChromeCoordinator::pointerOverBar() const {
    return d_.substrate->revealedTargetFrame().contains(pointer());
}

bool ChromeCoordinator::pointerInFullscreenBand(const ChromeHost& host) const {
    // Reach and distance are passed as 0, so the auto-hide settings do not widen this band; its
    // depth rests on the fixed minimum alone.
    return BarGeometry::revealRegionContains(pointer(), d_.substrate->revealedTargetFrame(),
                                             BarGeometry::physicalEdge(host.edge()),
                                             hidingScreen(host), 0, 0, fullscreenBandDepth);
}

// ---- Auto-hide ----

std::function<void()> ChromeCoordinator::tickHoldingWeakly(void (ChromeCoordinator::*tick)()) {
    // The pollers are members of the coordinator, so a strong capture would make it keep itself
    // alive. Locking inside holds it for the length of one tick, even if the tick's calls release
    // the last other owner.
    return [weak = weak_from_this(), tick] {
        if (const auto self = weak.lock()) {
            ((*self).*tick)();
        }
    };
}

// The flag comes first because both calls read it. The poll at the end serves a pointer that
// already rests at the edge: it may cause no entry and no motion that would start the dwell.
void ChromeCoordinator::startRevealWatch() {
    revealWatchOn_ = true;
    watchForThePointer();
    pollWhereThePointerIs();
}

void ChromeCoordinator::startFullscreenRevealWatch() {
    fullscreenRevealWatchOn_ = true;
    watchForThePointer();
    pollWhereThePointerIs();
}

// Gives the strip for a hidden bar that the edge may bring back, by slide or by alpha, and none
// for a shown one. Both cases cannot hold at once, since their active flags come from a single
// action.
std::optional<platform::Rect> ChromeCoordinator::edgeStripWanted(const ChromeHost& host) const {
    const auto& concealment = d_.substrate->concealment();
    const PhysicalEdge edge = BarGeometry::physicalEdge(host.edge());
    if (revealWatchOn_ && autoHideActive_ && concealment.isSlidOffEdge) {
        // The band that reveals the bar is all the strip needs to cover: the pointer that comes
        // into it is where the bar's dwell starts.
        const double depth = BarGeometry::revealTriggerDepth(
            d_.substrate->revealedTargetFrame(), edge, hidingScreen(host),
            autoHideProfile(presenceContext()).revealDistance, revealBandMinimum);
        return BarGeometry::edgeStripFrame(edge, hidingScreen(host), depth);
    }
    if (fullscreenRevealWatchOn_ && fullscreenRevealActive_ && concealment.isAlphaHidden) {
        // Over a full-screen window the strip keeps clicks from it, so it is the least band,
        // not the whole one: the pointer that reaches the edge starts the dwell, which then runs
        // while it stays anywhere in the band.
        return BarGeometry::edgeStripFrame(edge, hidingScreen(host), revealBandMinimum);
    }
    return std::nullopt;
}

// Chooses how the pointer is noticed, from the armed flags and the panel's present concealment: by
// the edge strip, by motion monitors, or by neither while a shown bar is polled. It works
// everything out anew, so it can be called after any change, and has to be called after one that
// hides or reveals the bar.
void ChromeCoordinator::watchForThePointer() {
    const auto host = host_.lock();
    const std::optional<platform::Rect> strip = host ? edgeStripWanted(*host) : std::nullopt;
    // The flag remembers the asking and not the result: a maker that returned null is not asked
    // again, and motion serves instead.
    if (strip && !edgeWatchAsked_) {
        edgeWatchAsked_ = true;
        auto entered = [weak = weak_from_this()] {
            if (const auto self = weak.lock()) {
                self->pollWhereThePointerIs();
            }
        };
        edgeWatch_ = d_.edgeWatch ? d_.edgeWatch(std::move(entered))
                                  : platform::makeEdgeWatch(std::move(entered));
    }
    // A reveal reach lets the pointer bring the bar back from beside its docked frame too,
    // which no strip along the edge covers: the motion tells of that.
    const bool stripServes =
        edgeWatch_ != nullptr && !(revealWatchOn_ && autoHideActive_ && revealReach() > 0);
    if (edgeWatch_) {
        edgeWatch_->watch(stripServes ? strip : std::nullopt);
    }
    const bool anyWatch = revealWatchOn_ || holdWatchOn_ || fullscreenRevealWatchOn_;
    // A shown bar's watch polls until the pointer leaves it; only a held one waits for motion.
    const bool motionNeeded = holdWatchOn_ || (anyWatch && !stripServes);
    if (motionNeeded) {
        followPointerMotion();
    } else {
        removeMotionMonitors();
    }
}

// The common way in for a strip entry, a pointer motion and the start of a watch. It starts the
// pollers of armed watches and decides nothing more; the ticks judge the pointer and stop their
// pollers themselves. A poller already running is left alone, so a stream of motions does not keep
// restarting it.
void ChromeCoordinator::pollWhereThePointerIs() {
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    const auto& concealment = d_.substrate->concealment();
    // A shown bar's watch samples until the pointer leaves it; a hidden one's only while the
    // pointer is where it could bring the bar back.
    if (revealWatchOn_ && !revealWatch_.isPolling() &&
        (!concealment.isSlidOffEdge || pointerInsideRevealRegion(*host))) {
        revealWatch_.start(tickHoldingWeakly(&ChromeCoordinator::revealTick));
    }
    // Held inside the hold region, only a move can change what the next sample decides.
    if (holdWatchOn_ && !holdWatch_.isPolling()) {
        holdWatch_.start(tickHoldingWeakly(&ChromeCoordinator::holdTick));
    }
    if (fullscreenRevealWatchOn_ && !fullscreenRevealWatch_.isPolling() &&
        (!concealment.isAlphaHidden || pointerInFullscreenBand(*host))) {
        fullscreenRevealWatch_.start(tickHoldingWeakly(&ChromeCoordinator::fullscreenRevealTick));
    }
}

void ChromeCoordinator::followPointerMotion() {
    // The local monitor stands for both, as they are added and removed together.
    if (localMotion_) {
        return;
    }
    using platform::EventType;
    // Motion with a button held arrives as a drag and not as a move, so the drags are needed for a
    // pointer that carries something to the edge.
    constexpr std::uint64_t motion = platform::eventMask(EventType::mouseMoved) |
                                     platform::eventMask(EventType::leftMouseDragged) |
                                     platform::eventMask(EventType::rightMouseDragged) |
                                     platform::eventMask(EventType::otherMouseDragged);
    const auto moved = [weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            self->pollWhereThePointerIs();
        }
    };
    auto& monitors = platform::EventMonitors::shared();
    // The local monitor sees the events sent to this program, the global one those sent to others.
    // The local one must hand its event back, or the program's own views would not get it.
    localMotion_ = monitors.addLocalMonitor(
        motion, [moved](const platform::Event& event) -> std::optional<platform::Event> {
            moved();
            return event;
        });
    globalMotion_ = monitors.addGlobalMonitor(motion, [moved](const platform::Event&) { moved(); });
}

// Decides everything anew, so it can also begin to follow motion or put the strip back.
void ChromeCoordinator::stopFollowingPointerMotionUnlessNeeded() {
    watchForThePointer();
}

void ChromeCoordinator::removeMotionMonitors() {
    for (auto* monitor : {&localMotion_, &globalMotion_}) {
        if (*monitor) {
            (*monitor)->dispose();
            // The empty pointer is what lets followPointerMotion add the monitors again.
            monitor->reset();
        }
    }
}

// Does two jobs by the bar's state: while it is slid off, it counts the dwell in the reveal
// region; once it is shown, it waits for the pointer to leave. The poller runs on across the
// reveal, so the same watch goes from the first job to the second.
void ChromeCoordinator::revealTick() {
    const auto host = host_.lock();
    if (!autoHideActive_ || !host) {
        revealWatch_.stop();
        revealWatchOn_ = false;
        stopFollowingPointerMotionUnlessNeeded();
        return;
    }
    const bool inside = pointerInsideRevealRegion(*host);
    if (d_.substrate->concealment().isSlidOffEdge) {
        if (!inside) {
            // Away from the edge the dwell starts anew, and the pointer's next motion wakes
            // the watch.
            revealDwellState_ = {};
            // Just the poller stops. The watch stays armed, and the strip or the motion monitors
            // start it again.
            revealWatch_.stop();
            return;
        }
        revealDwellState_ =
            RevealDwellGate::advance(revealDwellState_, inside, now(), revealDebounce());
        if (revealDwellState_.engaged) {
            // Cleared so that after the next hide a full dwell is needed again.
            revealDwellState_ = {};
            reveal();
        }
        return;
    }
    if (!inside) {
        // The watch is disarmed before the leave is reported. The report can hide the bar at once
        // and arm this same watch anew for the hidden state; disarming afterwards would leave a
        // hidden bar that the edge cannot bring back.
        revealWatch_.stop();
        revealWatchOn_ = false;
        stopFollowingPointerMotionUnlessNeeded();
        pointerDidLeaveBar();
    }
}

// Slides the bar in and ends a hold still under way. A slide duration of 0 is passed on as no
// animation, both to the panel and to the glide around it.
void ChromeCoordinator::reveal() {
    if (!autoHideActive_) {
        return;
    }
    stopHoldWatch();
    platform::debugLog("pointer reached the edge band, revealing the auto-hidden bar");
    const AutoHideProfile profile = autoHideProfile(presenceContext());
    glide(profile.slideDuration,
          [&] { d_.substrate->revealForPointerAtEdge(profile.slideDuration > 0); });
    tellCanvasConcealed(false);
    // The shown bar's poll follows the pointer now; the strip would keep its clicks.
    watchForThePointer();
}

// Reached from the tracker's exit and from the reveal watch, which may both report the same leave.
// A bar already slid off ignores it.
void ChromeCoordinator::pointerDidLeaveBar() {
    const auto host = host_.lock();
    if (!autoHideActive_ || d_.substrate->concealment().isSlidOffEdge || !host) {
        return;
    }
    if (host->openTowerGroup()) {
        // No poll waits for the tower: towerDismissed takes the hiding up again.
        stopHoldWatch();
        platform::debugLog(
            "pointer left the bar but a tower is open, deferring auto-hide to the tower dismiss");
        return;
    }
    beginHolding();
}

// Call it once the host no longer reports the tower as open, because a hold tick that still finds
// one ends the hold.
void ChromeCoordinator::towerDismissed() {
    if (!autoHideActive_ || d_.substrate->concealment().isSlidOffEdge || host_.expired()) {
        return;
    }
    platform::debugLog("tower dismissed, re-testing the pointer against the hold region");
    beginHolding();
}

// Samples once at once, which may already hide the bar, and keeps watching only if the bar is
// still shown and the pointer is not over it. The sample comes first since it may disarm the hold
// watch, which would undo the lines below.
void ChromeCoordinator::beginHolding() {
    holdTick();
    if (!d_.substrate->concealment().isSlidOffEdge && autoHideActive_ && !pointerOverBar()) {
        holdWatchOn_ = true;
        followPointerMotion();
        holdWatch_.start(tickHoldingWeakly(&ChromeCoordinator::holdTick));
    }
}

// One sample of the hold: the policy gets where the pointer is, the state of the sample before and
// the time, and its decision tells whether to go on. A tower opened meanwhile ends the hold, so
// the bar does not hide beneath it.
void ChromeCoordinator::holdTick() {
    const auto host = host_.lock();
    if (!autoHideActive_ || d_.substrate->concealment().isSlidOffEdge || !host) {
        stopHoldWatch();
        return;
    }
    if (host->openTowerGroup()) {
        stopHoldWatch();
        return;
    }
    const AutoHideProfile profile = autoHideProfile(presenceContext());
    const auto [decision, state] =
        AutoHideLeavePolicy::sample(pointerOverBar(), pointerInsideHoldRegion(*host, profile),
                                    lingerState_, now(), profile.linger);
    lingerState_ = state;
    switch (decision) {
    case AutoHideLeavePolicy::Decision::standDown:
        // The hold is over with the bar still shown, and the reveal watch was not armed again, so
        // the next leave is told by the tracker.
        stopHoldWatch();
        break;
    case AutoHideLeavePolicy::Decision::hold:
        // Inside the hold region nothing is counted: the next move samples again.
        holdWatch_.stop();
        break;
    // The poller has to go on here: a pointer at rest sends no motion, yet the linger must still
    // run out.
    case AutoHideLeavePolicy::Decision::counting:
        break;
    case AutoHideLeavePolicy::Decision::hide:
        platform::debugLog("pointer outside the hold region for the linger, re-hiding");
        rehide();
        break;
    }
}

// Slides the bar off and arms the edge again. The watch starts after the slide is ordered, because
// the strip is given just for a bar that counts as slid off.
void ChromeCoordinator::rehide() {
    stopHoldWatch();
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    const AutoHideProfile profile = autoHideProfile(presenceContext());
    glide(profile.slideDuration, [&] {
        d_.substrate->enableAutoHide(host->edge(), hidingScreen(*host), profile.slideDuration > 0);
    });
    host->setCanvasConcealed(true);
    startRevealWatch();
}

// Like the reveal tick, but the bar is shown and hidden by its alpha, without a slide, and goes
// again on the first sample outside the band, with no hold and no linger.
void ChromeCoordinator::fullscreenRevealTick() {
    const auto host = host_.lock();
    if (!fullscreenRevealActive_ || !host) {
        fullscreenRevealWatch_.stop();
        fullscreenRevealWatchOn_ = false;
        stopFollowingPointerMotionUnlessNeeded();
        return;
    }
    const bool inside = pointerInFullscreenBand(*host);
    auto& panel = *d_.substrate;
    if (panel.concealment().isAlphaHidden) {
        if (!inside) {
            fullscreenRevealDwellState_ = {};
            // The watch stays armed, so the next entry at the edge begins a new dwell.
            fullscreenRevealWatch_.stop();
            return;
        }
        fullscreenRevealDwellState_ =
            RevealDwellGate::advance(fullscreenRevealDwellState_, inside, now(), revealDebounce());
        if (fullscreenRevealDwellState_.engaged) {
            fullscreenRevealDwellState_ = {};
            panel.setAlphaHidden(false);
            host->setCanvasConcealed(false);
            platform::debugLog("fullscreen reveal dwell elapsed, bar alpha-revealed");
            // With the bar visible this withdraws the strip, while the poller runs on to notice
            // the pointer leaving.
            watchForThePointer();
        }
        return;
    }
    if (!inside) {
        panel.setAlphaHidden(true);
        fullscreenRevealDwellState_ = {};
        host->setCanvasConcealed(true);
        platform::debugLog("pointer left the fullscreen-hidden bar's edge band, re-hiding");
        // The bar is hidden again by now, so polling can rest and the next line puts the strip
        // back at the edge.
        fullscreenRevealWatch_.stop();
        watchForThePointer();
    }
}

// ---- Region preview ----

void ChromeCoordinator::showRegionPreview() {
    const auto chrome = d_.settings->reader(builtin::chrome);
    // A missing value counts as true, so the preview is left out just when the setting says no.
    if (!chrome->boolValue(key(Chrome::regionPreviewConfigKey)).value_or(true)) {
        return;
    }
    const auto host = host_.lock();
    if (!host) {
        return;
    }
    const AutoHideProfile profile = autoHideProfile(presenceContext());
    // The drawn regions come from the same docked frame, edge and screen as the pointer tests, so
    // a change to those inputs has to be made in both places.
    const platform::Rect docked = d_.substrate->revealedTargetFrame();
    const PhysicalEdge edge = BarGeometry::physicalEdge(host->edge());
    const ScreenMetrics screen = hidingScreen(*host);
    const auto regions = [](const std::vector<RoundedRegion>& rounded) {
        std::vector<RegionPreviewRegion> shown;
        shown.reserve(rounded.size());
        for (const auto& region : rounded) {
            shown.push_back(RegionPreviewRegion{region.rect, region.cornerRadius});
        }
        return shown;
    };
    // Made at the first showing and used again after that.
    if (!regionPreview_) {
        regionPreview_ = std::make_unique<RegionPreview>();
    }
    regionPreview_->show(
        screen.frame,
        regions(BarGeometry::revealRegions(docked, edge, screen, revealReach(),
                                           profile.revealDistance, revealBandMinimum)),
        regions(
            BarGeometry::holdRegions(docked, edge, screen, profile.holdReach, profile.holdBand)),
        d_.substrate->panel().windowNumber());
}

// ---- Launch values ----

platform::Task<void> ChromeCoordinator::applyLaunchEnvironmentOverrides(Environment environment) {
    // The task gets the writer itself and a weak coordinator, so both settings can still be
    // written if the coordinator goes away meanwhile.
    return storeLaunchChrome(weak_from_this(), d_.settings->writer(), std::move(environment));
}

platform::Task<void> ChromeCoordinator::storeLaunchChrome(std::weak_ptr<ChromeCoordinator> weak,
                                                          std::shared_ptr<SettingsWriter> writer,
                                                          Environment environment) {
    const Environment read = std::move(environment);
    // An unset variable or an unknown name writes nothing and leaves the stored setting as it was.
    if (const auto edge = read("VORLANE_EDGE"); edge && parseChromeEdgeName(*edge)) {
        co_await writer->setString(*edge, std::string(builtin::chromeEdgeKey), builtin::chrome);
    }
    if (const auto sizing = read("VORLANE_SIZING");
        sizing && (*sizing == Chrome::sizingFullAxis || *sizing == Chrome::sizingContentHugging)) {
        co_await writer->setString(*sizing, key(Chrome::sizingConfigKey), builtin::chrome);
    }
    // The coordinator is locked after the writes, as it may be gone by then. Loading precedes
    // applying, so that the strategy can have the new values when the frame is resolved from it.
    if (const auto self = weak.lock()) {
        self->loadChromeExtension();
        self->applyChrome(std::nullopt);
    }
}

// Reads the variable before any task runs. "YES" is lowered to "yes" and gives "live", "Off" gives
// "cached"; an unset variable or any other word gives no mode, and the setting is left alone.
platform::Task<void> ChromeCoordinator::applyLivePreviewOverride(Environment environment) {
    const auto value = environment("VORLANE_LIVE");
    std::string lowered = value.value_or("");
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::optional<std::string> mode;
    if (lowered == "1" || lowered == "true" || lowered == "yes" || lowered == "on") {
        mode = "live";
    } else if (lowered == "0" || lowered == "false" || lowered == "no" || lowered == "off") {
        mode = "cached";
    }
    return storePreviewMode(d_.settings->writer(), std::move(mode));
}

// Holds the writer and no coordinator, so the write does not depend on the coordinator's lifetime.
platform::Task<void> ChromeCoordinator::storePreviewMode(std::shared_ptr<SettingsWriter> writer,
                                                         std::optional<std::string> mode) {
    if (mode) {
        co_await writer->setString(*mode, std::string(builtin::previewModeKey), builtin::previews);
    }
}

} // namespace vorlane
