// The bar panel: its frames and growth reserve, concealment and shadow, the surface's fill,
// tint, opacity and corners, and the forwarding of keys and accessibility to the window.
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/HostImageResolving.h"
#include "Engine/Surface/PanelDisplayAccess.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Transaction.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane {

using platform::Point;
using platform::Rect;
using platform::SRGBColor;
using platform::View;

namespace {

constexpr unsigned kFillsBothWays = platform::kViewWidthSizable | platform::kViewHeightSizable;

// Asks the system appearance at each call and stores nothing, so a caller that asks again after a
// theme change gets the new colour.
SRGBColor controlBackground() {
    return platform::SystemAppearance::shared().color(platform::SystemColor::controlBackground);
}

// Puts `view` behind every other subview of `container`.
void addAtBack(View& container, const std::shared_ptr<View>& view) {
    // Copies the list first, because addSubview() changes the original. Adding a present subview
    // moves it to the front, so going through the old ones in order keeps their order: [a, b]
    // becomes [a, b, v], then [b, v, a], then [v, a, b].
    const auto others = container.subviews();
    container.addSubview(view);
    for (const auto& other : others) {
        container.addSubview(other);
    }
}

// Packs alpha, red, green and blue from the high byte down, each colour already multiplied by
// alpha. White at alpha 0.5 gives 0.5 * 255 = 127.5, rounded to 128 in all four bytes: 0x80808080.
std::uint32_t premultiplied(const SRGBColor& color) {
    const double a = platform::clampToBand(color.alpha, 0.0, 1.0);
    const auto byte = [](double v) {
        return std::uint32_t(std::lround(platform::clampToBand(v, 0.0, 1.0) * 255.0));
    };
    return (byte(a) << 24) | (byte(color.red * a) << 16) | (byte(color.green * a) << 8) |
           byte(color.blue * a);
}

// Paints every pixel with the colour, source over.
void paintOver(platform::Bitmap& bitmap, const SRGBColor& color) {
    // Each channel becomes the colour's share plus what is kept of the old pixel. Black at alpha
    // 0.25 over opaque red keeps 0.75: red falls from 255 to 191, and alpha stays 0.25 + 0.75 = 1.
    const double a = platform::clampToBand(color.alpha, 0.0, 1.0);
    const double r = color.red * a;
    const double g = color.green * a;
    const double b = color.blue * a;
    const auto byte = [](double v) {
        return std::uint32_t(std::lround(platform::clampToBand(v, 0.0, 1.0) * 255.0));
    };
    for (auto& pixel : bitmap.pixels) {
        const double keep = 1 - a;
        pixel = (byte(a + platform::alphaOf(pixel) / 255.0 * keep) << 24) |
                (byte(r + platform::redOf(pixel) / 255.0 * keep) << 16) |
                (byte(g + platform::greenOf(pixel) / 255.0 * keep) << 8) |
                byte(b + platform::blueOf(pixel) / 255.0 * keep);
    }
}

// Lays premultiplied pixels over a colour, source over: what they show with it beneath them.
void layOver(platform::Bitmap& bitmap, const SRGBColor& color) {
    const double a = platform::clampToBand(color.alpha, 0.0, 1.0);
    if (!(a > 0)) {
        return;
    }
    const auto byte = [](double v) {
        return std::uint32_t(std::lround(platform::clampToBand(v, 0.0, 1.0) * 255.0));
    };
    for (auto& pixel : bitmap.pixels) {
        // The share of the colour that shows through the pixel. An opaque pixel gives 0 and stays
        // as it is; a clear pixel over an opaque colour gives 1 and takes the colour whole.
        const double under = (1 - platform::alphaOf(pixel) / 255.0) * a;
        pixel = (byte(platform::alphaOf(pixel) / 255.0 + under) << 24) |
                (byte(platform::redOf(pixel) / 255.0 + color.red * under) << 16) |
                (byte(platform::greenOf(pixel) / 255.0 + color.green * under) << 8) |
                byte(platform::blueOf(pixel) / 255.0 + color.blue * under);
    }
}

// A view of any other class counts as not opaque, whatever it paints, and so keeps the window
// blending.
bool surfaceReportsOpaque(const View& surface) {
    const auto* selfDrawn = dynamic_cast<const SelfDrawnSurfaceView*>(&surface);
    return selfDrawn && selfDrawn->isOpaque();
}

} // namespace

// Needs a background colour that is set and has full alpha; without one the surface counts as
// translucent.
bool SelfDrawnSurfaceView::isOpaque() const {
    const auto& background = layer()->model().backgroundColor;
    return background &&
           (background->alpha >= 1.0 || platform::plantedFault(opacityIgnoresFillAlphaFault));
}

BarContentView::BarContentView(const Rect& frame) : View(frame) {
    setAccessibilityRole(platform::AccessibilityRole::group);
}

// Asks the standard hit test first, then the items directly. The second pass does not check
// whether the point lies in the item container's frame, so an item that reaches beyond the bar's
// strip can still be hit.
View* BarContentView::hitTest(Point pointInSuperview) {
    platform::assertMainThread("BarContentView.hitTest");
    View* standard = View::hitTest(pointInSuperview);
    // A hit on this view itself means that no subview took the point. It is not returned, so empty
    // space ends as null unless an item claims it.
    if (standard && standard != this) {
        return standard;
    }
    const auto container = itemLayoutContainer_.lock();
    if (!container) {
        return nullptr;
    }
    // Into the container's coordinates, through this view's.
    const Point inSelf{pointInSuperview.x - frame().origin.x - bounds().origin.x,
                       pointInSuperview.y - frame().origin.y - bounds().origin.y};
    // With the content view at the origin and the container at (0, 40), the point (10, 50) becomes
    // (10, 10), the form in which an item's hitTest() expects its superview's coordinates.
    const Point inContainer{inSelf.x - container->frame().origin.x - container->bounds().origin.x,
                            inSelf.y - container->frame().origin.y - container->bounds().origin.y};
    const auto& subviews = container->subviews();
    // The last subview is the frontmost, so the walk goes backwards and the topmost item wins
    // where two overlap.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (View* hit = (*it)->hitTest(inContainer)) {
            return hit;
        }
    }
    return nullptr;
}

// A list set explicitly replaces the view's own children as a whole; the two are not merged.
std::vector<std::shared_ptr<View>> BarContentView::accessibilityChildren() const {
    if (explicitChildren_) {
        return *explicitChildren_;
    }
    return View::accessibilityChildren();
}

void BarContentView::viewDidChangeEffectiveAppearance() {
    platform::assertMainThread("BarContentView.viewDidChangeEffectiveAppearance");
    if (appearanceObserver_) {
        appearanceObserver_();
    }
}

void SurfaceClipContainerView::viewDidChangeEffectiveAppearance() {
    platform::assertMainThread("SurfaceClipContainerView.viewDidChangeEffectiveAppearance");
    // The provider is called anew to get the colour for the new appearance. Without a provider the
    // layer keeps the fill it has.
    if (floorFillProvider_) {
        layer()->setBackgroundColor(floorFillProvider_());
    }
}

// Builds the panel and its views from back to front: the clip container with the surface parts,
// then the item container, both inside the content view. The panel is not shown here; show() does
// that.
BarPanelSubstrate::BarPanelSubstrate(const DockEdge& edge, const ScreenMetrics& screen,
                                     double thickness, Services services)
    : services_(std::move(services)), thickness_(thickness),
      appliedEdge_(BarGeometry::physicalEdge(edge)) {
    platform::assertMainThread("BarPanelSubstrate.init");
    // Filled in here because show() calls it without testing whether it is set.
    if (!services_.displayAllowed) {
        services_.displayAllowed = &PanelDisplayAccess::isAllowed;
    }
    // The fault: the panel sizes itself half a point beyond the thickness it was given.
    const double half = platform::plantedFault("panel-thickness-half-point-over") ? 0.5 : 0.0;
    const Rect frame = BarGeometry::barFrame(edge, screen, thickness + half);
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.onEveryDesktop = true;
    style.ignoredByCycling = true;
    // Starts without a shadow; synchroniseShadow() turns it on when the request and the
    // concealment state allow it.
    style.hasShadow = false;
    // enterKeyboardAccess() relies on this to make the panel the key window.
    style.canBecomeKey = true;
    style.isDock = true;
    panel_ = std::make_shared<platform::Panel>(style, frame);
    // Mirrors the window's flag from its real starting value, so that setWindowOpaque() can leave
    // out calls that change nothing.
    windowOpaque_ = style.opaque;

    const Rect whole{{0, 0}, frame.size};
    contentView_ = std::make_shared<BarContentView>(whole);
    contentView_->setAutoresizingMask(kFillsBothWays);
    panel_->contentView()->addSubview(contentView_);

    // This container and the item container get no autoresizing mask: with a growth reserve they
    // cover less than the window, so placeContainers() sets their frames.
    surfaceClipContainer_ = std::make_shared<SurfaceClipContainerView>(whole);
    contentView_->addSubview(surfaceClipContainer_);
    eventFloor_ = std::make_shared<View>(whole);
    eventFloor_->setAutoresizingMask(kFillsBothWays);
    // Nearly clear, so every pixel of the surface takes the mouse.
    eventFloor_->layer()->setBackgroundColor(SRGBColor{0.5, 0.5, 0.5, 1.0 / 255.0});
    surfaceClipContainer_->addSubview(eventFloor_);

    itemLayoutContainer_ = std::make_shared<ItemLayoutContainerView>(whole);
    contentView_->addSubview(itemLayoutContainer_);
    // Gives the content view's hit test its second way to the items; the view locks the reference
    // at each use, so it does not own the container.
    contentView_->setItemLayoutContainer(itemLayoutContainer_);
    contentView_->setAppearanceObserver([this] {
        // The window's own background is the floor just in this state. With a reserve, the clip
        // container's provider recolours the strip; with a surface, no floor is painted.
        if (!backgroundSurface_ && growthReserve_ <= 0) {
            setWindowOpaque(true, floorFillColor());
        }
    });

    chromeTargetFrame_ = frame;
    panelTarget_ = frame;
    // This layer stands in for the window's frame, so that a move can be animated as a layer
    // change; movePanel() copies its presented frame to the window.
    motion_ = platform::Layer::make();
    // Without this the first frame could itself start an animation.
    platform::Transaction::withoutActions([&] { motion_->setFrame(frame); });
    applyFloorFill();
    // A claimed reserve is clear where no item is drawn into it: clicks there belong to what
    // lies beneath the bar.
    panel_->setInputRegionSource([this] { return inputRegion(); });
}

// The planted fault of the input region: the whole window takes the pointer, the reserve too.
constexpr std::string_view inputRegionWholeWindowFault = "panel-input-region-whole-window";

// The result is in window coordinates: the bar's strip first, then the rectangle of each visible
// item, which may reach into the reserve.
std::optional<std::vector<Rect>> BarPanelSubstrate::inputRegion() const {
    if (platform::plantedFault(inputRegionWholeWindowFault)) {
        return std::nullopt;
    }
    // Both frames are targets rather than presented ones, so a glide does not disturb their
    // difference. A bar at y 1040 in a panel at y 1000 gives a strip starting at y 40.
    const Rect bar = askedFrame();
    std::vector<Rect> region{Rect{
        {bar.origin.x - panelTarget_.origin.x, bar.origin.y - panelTarget_.origin.y}, bar.size}};
    for (const auto& item : itemLayoutContainer_->subviews()) {
        // Tests the ancestors too, so an item inside a hidden container takes no clicks.
        if (!item->isHiddenOrHasHiddenAncestor()) {
            region.push_back(item->convertToWindow(item->bounds()));
        }
    }
    return region;
}

BarPanelSubstrate::~BarPanelSubstrate() {
    // The frame callback captures this object, so it must be gone before the members are.
    if (motionFrames_) {
        motionFrames_->dispose();
    }
    // The clip container's fill provider reads this substrate, and so does the panel's input
    // region.
    surfaceClipContainer_->setFloorFillProvider({});
    panel_->setInputRegionSource({});
}

// ---- Frames ----

// The planted fault of the growth reserve: the bar strip stays at the grown panel's origin, in
// the reserve on a top or right bar.
constexpr std::string_view innerOriginIgnoredFault = "panel-inner-origin-ignored";

Point BarPanelSubstrate::innerOrigin() const {
    if (platform::plantedFault(innerOriginIgnoredFault)) {
        return {};
    }
    // Just the origin is used, so an empty rectangle will do. It has to agree with
    // growPanelFrame(), or the strip would leave its asked place on the screen as the reserve
    // changes.
    return BarGeometry::contentSubRect({}, appliedEdge_, growthReserve_).origin;
}

// `base` is the bar's own rectangle. Passing a frame that is already grown would add the reserve a
// second time.
Rect BarPanelSubstrate::grownFrame(const Rect& base) const {
    return BarGeometry::growPanelFrame(base, appliedEdge_, growthReserve_);
}

// Both containers get the same rectangle, so the items stay aligned with the surface. The tint
// overlay comes last because it copies the clip container's new bounds.
void BarPanelSubstrate::placeContainers(platform::Size size) {
    const Rect placed{innerOrigin(), size};
    surfaceClipContainer_->setFrame(placed);
    itemLayoutContainer_->setFrame(placed);
    updateTintOverlay();
}

// The bar's rectangle without the reserve. It stays at the shown place while the panel is slid off
// the edge, when panelTarget_ holds the hidden place.
Rect BarPanelSubstrate::askedFrame() const {
    return chromeTargetFrame_ ? *chromeTargetFrame_ : panelTarget_;
}

// How far the window's actual place lies from the one asked for: asked at (0, 0) and placed at (0,
// 24) gives (0, 24). While slid off, the shift is zero, so currentFrame() gives the asked place.
Point BarPanelSubstrate::placementShift() const {
    if (concealment_.isSlidOffEdge) {
        return {};
    }
    const Rect placed = panel_->frameInScreen();
    const Rect asked = panel_->frame();
    return {placed.origin.x - asked.origin.x, placed.origin.y - asked.origin.y};
}

Rect BarPanelSubstrate::currentFrame() const {
    const Point shift = placementShift();
    return askedFrame().offsetBy(shift.x, shift.y);
}

// Unlike currentFrame(), this includes the reserve and follows the panel to its hidden place.
Rect BarPanelSubstrate::panelFrame() const {
    const Point shift = placementShift();
    return panelTarget_.offsetBy(shift.x, shift.y);
}

std::uint64_t BarPanelSubstrate::windowNumber() const {
    return panel_->windowNumber();
}

void BarPanelSubstrate::movePanel(const Rect& target, bool animated) {
    // Set before anything moves: the frame callback ends on this value, and callers compare new
    // frames with it even in the middle of a glide.
    panelTarget_ = target;
    if (!animated || platform::Transaction::disableActions()) {
        platform::Transaction::withoutActions([&] { motion_->setFrame(target); });
        // An earlier glide has to end here, animation and frame callback alike, or its next tick
        // would pull the window away from the target.
        motion_->removeAllAnimations();
        if (motionFrames_) {
            motionFrames_->dispose();
            motionFrames_.reset();
        }
        panel_->setFrame(target);
        return;
    }
    // The glide takes the duration and curve of the transaction the caller set up; every frame
    // tick carries the presented frame onto the window, and the last one the target.
    motion_->setFrame(target);
    // If the change started no animation, there is nothing to follow, so the window goes to the
    // target at once.
    if (!motion_->hasAnimations()) {
        panel_->setFrame(target);
        return;
    }
    // One subscription serves successive glides. A new target during a glide reuses it and is
    // picked up through motion_ and panelTarget_.
    if (!motionFrames_) {
        motionFrames_ = platform::AnimationDriver::shared().onFrame([this] {
            if (motion_->hasAnimations()) {
                panel_->setFrame(motion_->presentation().frame);
                return;
            }
            panel_->setFrame(panelTarget_);
            // Moving the token out empties the member, so the next glide subscribes again, while
            // the local keeps the token alive during dispose().
            const auto frames = std::move(motionFrames_);
            frames->dispose();
        });
    }
}

// Returns true when the window was told to move. False covers both a panel slid off the edge and a
// frame that needs no change; the containers are updated in either case.
bool BarPanelSubstrate::applyChromeFrame(const Rect& frame, PhysicalEdge edge, bool animated) {
    platform::assertMainThread("BarPanelSubstrate.applyChromeFrame");
    chromeTargetFrame_ = frame;
    // Stored before placeContainers() and grownFrame(), which both read the edge through the
    // members.
    appliedEdge_ = edge;
    placeContainers(frame.size);
    const Rect grown = grownFrame(frame);
    if (concealment_.isSlidOffEdge) {
        // The panel stays outside the screen; the reveal goes to the bar's new place.
        revealedFrame_ = grown;
        return false;
    }
    // Compares with the target, not the presented frame, so repeating the same layout during a
    // glide does not restart it.
    if (!BarGeometry::shouldSetFrame(panelTarget_, grown)) {
        return false;
    }
    movePanel(grown, animated);
    return true;
}

void BarPanelSubstrate::setGrowthReserve(double reserve) {
    platform::assertMainThread("BarPanelSubstrate.setGrowthReserve");
    // Negative values become 0, and so does NaN, because its comparison is false. A reserve of -5
    // therefore means no reserve.
    const double kept = reserve >= 0 ? reserve : 0.0;
    if (kept == growthReserve_) {
        return;
    }
    growthReserve_ = kept;
    const Rect base = askedFrame();
    placeContainers(base.size);
    const Rect grown = grownFrame(base);
    // The stored place must include the new reserve, or the next reveal would bring the panel back
    // at its old size.
    if (revealedFrame_) {
        revealedFrame_ = grown;
    }
    if (!concealment_.isSlidOffEdge && BarGeometry::shouldSetFrame(panelTarget_, grown)) {
        // Moved without animation because the containers have already jumped to their new origin.
        // A gliding window would make the bar wander on the screen until the two agreed again.
        movePanel(grown, false);
    }
    // The reserve takes part in the choice of an opaque window, so that choice is made again by
    // whichever rule applies.
    if (backgroundSurface_) {
        applyOpacityRule();
    } else {
        applyFloorFill();
    }
}

// ---- Concealment and shadow ----

void BarPanelSubstrate::show() {
    platform::assertMainThread("BarPanelSubstrate.show");
    // The shadow (a window flag) is settled before the window is mapped: flags changed on a
    // window just mapped each cost a round trip the server answers only once the window manager
    // has taken the window in, which held the bar's first picture by milliseconds.
    concealment_.isWithdrawn = false;
    synchroniseShadow();
    synchroniseBackgroundSurface();
    // When display is not allowed, the states above are still brought up to date, and just the
    // ordering front is left out.
    if (services_.displayAllowed()) {
        panel_->orderFront();
    }
}

void BarPanelSubstrate::hide() {
    platform::assertMainThread("BarPanelSubstrate.hide");
    // Set first, because synchroniseBackgroundSurface() reads it to decide whether the surface is
    // hidden.
    concealment_.isWithdrawn = true;
    if (panel_->style().hasShadow && !platform::plantedFault(hideKeepsShadowFault)) {
        panel_->setHasShadow(false);
    }
    synchroniseBackgroundSurface();
    panel_->orderOut();
}

void BarPanelSubstrate::setAlphaHidden(bool hidden) {
    platform::assertMainThread("BarPanelSubstrate.setAlphaHidden");
    if (concealment_.isAlphaHidden == hidden) {
        return;
    }
    // This flag is separate from withdrawal and sliding off: show() does not clear it, so a panel
    // hidden by alpha stays at alpha 0 through hide() and show().
    concealment_.isAlphaHidden = hidden;
    synchroniseShadow();
    // On a reveal the surface is brought back before the alpha rises, so the panel does not turn
    // visible without it.
    if (hidden || !platform::plantedFault(alphaRevealKeepsSurfaceHiddenFault)) {
        synchroniseBackgroundSurface();
    }
    // At alpha 0 the window also lets the mouse through.
    panel_->setAlphaValue(hidden ? 0.0 : 1.0);
}

void BarPanelSubstrate::enableAutoHide(const DockEdge& edge, const ScreenMetrics& screen,
                                       bool animated) {
    platform::assertMainThread("BarPanelSubstrate.enableAutoHide");
    appliedEdge_ = BarGeometry::physicalEdge(edge);
    // Worked out from the asked frame, not the panel's present one, so a second call while hidden
    // does not take the hidden place for the place to return to.
    const Rect revealed = grownFrame(askedFrame());
    revealedFrame_ = revealed;
    const Rect& visible = screen.visibleFrame;
    Rect hidden = revealed;
    // Moves the whole window, reserve included, just past the visible frame. On the left, a bar 60
    // wide with a reserve of 40 and minX 0 goes to x = -100, so its right side ends at 0. On the
    // right and at the top the origin itself goes to the far limit; y grows upwards.
    switch (appliedEdge_) {
    case PhysicalEdge::left:
        hidden.origin.x = visible.minX() - revealed.size.width;
        break;
    case PhysicalEdge::right:
        hidden.origin.x = visible.maxX();
        break;
    case PhysicalEdge::top:
        hidden.origin.y = visible.maxY();
        break;
    case PhysicalEdge::bottom:
        hidden.origin.y = visible.minY() - revealed.size.height;
        break;
    }
    // Raised before the calls below, which read it. While it is set, applyChromeFrame() and
    // setGrowthReserve() update the place to return to and leave the window where it is.
    concealment_.isSlidOffEdge = true;
    synchroniseShadow();
    synchroniseBackgroundSurface();
    if (BarGeometry::shouldSetFrame(panelTarget_, hidden)) {
        movePanel(hidden, animated);
    }
}

void BarPanelSubstrate::revealForPointerAtEdge(bool animated) {
    platform::assertMainThread("BarPanelSubstrate.revealForPointerAtEdge");
    // Does nothing unless the panel is slid off and has a place to return to. Where the pointer is
    // remains the caller's matter.
    if (!concealment_.isSlidOffEdge || !revealedFrame_) {
        return;
    }
    concealment_.isSlidOffEdge = false;
    synchroniseShadow();
    synchroniseBackgroundSurface();
    // The place may be newer than the one the panel left, since layout changes during hiding are
    // stored in it.
    if (BarGeometry::shouldSetFrame(panelTarget_, *revealedFrame_)) {
        movePanel(*revealedFrame_, animated);
    }
}

void BarPanelSubstrate::setCastsShadow(bool casts) {
    platform::assertMainThread("BarPanelSubstrate.setCastsShadow");
    // The request is remembered while the panel is concealed, so a later synchroniseShadow() can
    // honour it.
    shadowRequested_ = casts;
    synchroniseShadow();
}

bool BarPanelSubstrate::drawsShadow() const {
    return panel_->style().hasShadow;
}

void BarPanelSubstrate::synchroniseShadow() {
    const bool draws = shadowState().draws();
    // Writes the flag just on a difference, since changing a window flag can cost a round trip to
    // the server.
    if (panel_->style().hasShadow != draws) {
        panel_->setHasShadow(draws);
    }
}

void BarPanelSubstrate::setShowInFullscreen(bool shows) {
    // The stored behaviour bits and the window's own flag are set together, so they describe the
    // same choice.
    collectionBehavior_ = shows ? kCollectionBehavior | kFullScreenAuxiliary : kCollectionBehavior;
    panel_->setAboveFullScreen(shows);
}

// ---- Content ----

std::shared_ptr<EntrySubstrateView> BarPanelSubstrate::render(const ResolvedRender& render,
                                                              const RenderSignature& signature) {
    platform::assertMainThread("BarPanelSubstrate.render");
    // The first render makes the view, in front of the surface and item containers. Later renders
    // update that same view, so a pointer returned earlier stays current.
    if (!entryView_) {
        entryView_ = std::make_shared<EntrySubstrateView>(
            contentView_->bounds(), std::make_shared<UnresolvedHostImages>(),
            std::make_shared<NoHostPixels>(), std::make_shared<UnmeasuredLeaves>(), std::nullopt);
        entryView_->setAutoresizingMask(kFillsBothWays);
        contentView_->addSubview(entryView_);
    }
    entryView_->apply(render, signature);
    return entryView_;
}

std::shared_ptr<View> BarPanelSubstrate::contentContainerView() const {
    return contentView_;
}

// The point is in the coordinates of the content view's superview, as BarContentView::hitTest()
// expects.
View* BarPanelSubstrate::hitTestContent(Point point) {
    return contentView_->hitTest(point);
}

// ---- Input and accessibility ----

std::shared_ptr<RightClickReinjector>
BarPanelSubstrate::installRightClickReinjection(bool automationReinjection,
                                                RightClickReinjector::Handler handler) {
    // The old reinjector is let go before the new one is made, so the two do not overlap. A caller
    // that still holds the returned pointer keeps the old one alive.
    reinjector_.reset();
    reinjector_ = RightClickReinjector::make(panel_, automationReinjection, std::move(handler));
    return reinjector_;
}

void BarPanelSubstrate::removeRightClickReinjection(const RightClickReinjector& installed) {
    // Compares identity, so a late removal by the owner of a replaced reinjector leaves its
    // successor in place.
    if (reinjector_.get() == &installed) {
        reinjector_.reset();
    }
}

std::shared_ptr<BarKeyboardNavigator>
BarPanelSubstrate::installKeyboardNavigation(BarKeyboardNavigator::Handler handler) {
    // Released first so that the old monitor is gone before the new one watches the same panel.
    // That holds if no caller kept the earlier pointer.
    keyboardNavigator_.reset();
    keyboardNavigator_ = BarKeyboardNavigator::make(panel_, std::move(handler));
    return keyboardNavigator_;
}

void BarPanelSubstrate::installKeyboardAccessHotkey(std::uint64_t modifierFlags,
                                                    std::uint16_t keyCode,
                                                    std::function<void()> handler) {
    // The earlier hotkey lets its combination go before the new one claims it.
    keyboardAccessHotkey_.reset();
    // With no hotkeys service, make() falls back to a global monitor; claimsCombination() tells
    // the two apart.
    keyboardAccessHotkey_ = BarKeyboardAccessHotkey::make(modifierFlags, keyCode,
                                                          std::move(handler), services_.hotkeys);
}

void BarPanelSubstrate::removeKeyboardAccessHotkey() {
    keyboardAccessHotkey_.reset();
}

void BarPanelSubstrate::enterKeyboardAccess() {
    platform::assertMainThread("BarPanelSubstrate.enterKeyboardAccess");
    // The flag, not the window's focus, decides, so repeated calls ask for the key state once
    // until exitKeyboardAccess() clears it.
    if (isKeyboardAccessActive_) {
        return;
    }
    isKeyboardAccessActive_ = true;
    panel_->makeKey();
}

void BarPanelSubstrate::exitKeyboardAccess() {
    platform::assertMainThread("BarPanelSubstrate.exitKeyboardAccess");
    if (!isKeyboardAccessActive_) {
        return;
    }
    isKeyboardAccessActive_ = false;
    panel_->resignKey();
}

bool BarPanelSubstrate::makeFirstResponder(const std::shared_ptr<View>& view) {
    return panel_->makeFirstResponder(view);
}

void BarPanelSubstrate::setAccessibilityName(std::string name) {
    // The window speaks with its root view's label, and the bar container inside it, where a
    // screen reader lands to list the items, with the same name.
    contentView_->setAccessibilityLabel(name);
    // Moves the name out, so this call has to follow the one that copies it.
    panel_->contentView()->setAccessibilityLabel(std::move(name));
}

const std::string& BarPanelSubstrate::accessibilityName() const {
    return panel_->contentView()->accessibilityLabel();
}

void BarPanelSubstrate::setContainerAccessibilityRole(platform::AccessibilityRole role) {
    contentView_->setAccessibilityRole(role);
}

void BarPanelSubstrate::setContainerAccessibilityChildren(
    std::vector<std::shared_ptr<View>> views) {
    contentView_->setExplicitAccessibilityChildren(std::move(views));
}

std::vector<std::shared_ptr<View>> BarPanelSubstrate::containerAccessibilityChildren() const {
    return contentView_->accessibilityChildren();
}

// ---- Surface ----

SRGBColor BarPanelSubstrate::floorFillColor() const {
    const SRGBColor base = controlBackground();
    // Without tint the plain control background is used; the negated test also sends a NaN
    // strength this way.
    if (!(tintStrength_ > 0)) {
        return base;
    }
    const double t = tintStrength_;
    // Moves each channel, alpha included, from the background towards the tint by the strength:
    // from 0.2 to 1.0 at 0.25 gives 0.4.
    const auto blend = [t](double from, double to) { return from + (to - from) * t; };
    return SRGBColor{blend(base.red, tintColor_.red), blend(base.green, tintColor_.green),
                     blend(base.blue, tintColor_.blue), blend(base.alpha, tintColor_.alpha)};
}

// An empty `background` clears the window's fill. Flag and fill are compared separately, so a new
// colour on an already opaque window is still applied.
void BarPanelSubstrate::setWindowOpaque(bool opaque, std::optional<SRGBColor> background) {
    if (windowOpaque_ != opaque) {
        windowOpaque_ = opaque;
        panel_->setOpaque(opaque);
    }
    if (windowBackground_ != background) {
        windowBackground_ = background;
        panel_->contentView()->layer()->setBackgroundColor(background);
        panel_->contentView()->setNeedsDisplay();
    }
}

namespace {

// The planted fault of the floor: a grown panel without a surface paints its floor fill over the
// whole window, the reserve included.
constexpr std::string_view floorOverReserveFault = "panel-floor-over-reserve";

} // namespace

void BarPanelSubstrate::applyFloorFill() {
    // Painting the window's background here would colour the reserve as well, so the fill moves to
    // the clip container, which covers the bar's strip.
    if (growthReserve_ > 0 && !platform::plantedFault(floorOverReserveFault)) {
        // Only the bar's own rectangle is painted; the reserve stays clear.
        setWindowOpaque(false, std::nullopt);
        surfaceClipContainer_->setFloorFillProvider([this] { return floorFillColor(); });
        // Painted now as well, because the provider is first asked when the appearance changes.
        surfaceClipContainer_->layer()->setBackgroundColor(floorFillColor());
    } else {
        // The provider has to go along with the fill, or the next appearance change would paint
        // the container again.
        surfaceClipContainer_->setFloorFillProvider({});
        surfaceClipContainer_->layer()->setBackgroundColor(std::nullopt);
        setWindowOpaque(!platform::plantedFault(barePanelBlendsFault), floorFillColor());
    }
    surfaceClipContainer_->setNeedsDisplay();
}

PanelOpacity BarPanelSubstrate::panelOpacity() const {
    // The surface covers the panel when it is installed, visible, opaque by its own account and at
    // full opacity. Tint has no say, since colour laid over an opaque surface leaves it opaque.
    const bool covers = backgroundSurface_ && !backgroundSurface_->isHiddenOrHasHiddenAncestor() &&
                        (surfaceReportsOpaque(*backgroundSurface_) ||
                         platform::plantedFault(opacityIgnoresSurfaceKindFault)) &&
                        (surfaceOpacity_ >= 1.0 ||
                         (tintStrength_ > 0 && platform::plantedFault(tintRedecidesOpacityFault)));
    // Rounded corners are passed on separately, because the clipped corners show what lies behind
    // even when the surface covers the rest.
    return PanelOpacity{covers, cornerShape_.roundsAnyCorner() &&
                                    !platform::plantedFault(opacityIgnoresRoundingFault)};
}

bool BarPanelSubstrate::blendsWithWhatIsBehind() const {
    return !windowOpaque_;
}

// Applies with a surface installed; without one, applyFloorFill() decides about the window.
void BarPanelSubstrate::applyOpacityRule() {
    if (!backgroundSurface_) {
        return;
    }
    if (!panelOpacity().isOpaque()) {
        // Dropping the window's background along with the flag lets the translucent parts show
        // what is behind the panel.
        if (windowOpaque_) {
            setWindowOpaque(false, std::nullopt);
        }
        return;
    }
    // The reserve is clear, so a window that has one must blend even if the surface fills the
    // bar's strip completely.
    const bool opaque = growthReserve_ <= 0;
    if (windowOpaque_ == opaque) {
        return;
    }
    // The background is the untinted control colour, unlike the floor fill: an opaque surface
    // covers it, and the tint lies in the overlay.
    setWindowOpaque(opaque, opaque ? std::optional(controlBackground()) : std::nullopt);
}

void BarPanelSubstrate::synchroniseBackgroundSurface() {
    if (!backgroundSurface_) {
        return;
    }
    bool hidden = concealment_.concealsPanel();
    if (concealment_.isAlphaHidden && !concealment_.isWithdrawn && !concealment_.isSlidOffEdge &&
        platform::plantedFault(alphaHiddenSurfaceDrawsFault)) {
        hidden = false;
    }
    // Touches the view just on a change, while the canvas hold and the opacity rule below are
    // applied every time.
    if (backgroundSurface_->isHidden() != hidden) {
        backgroundSurface_->setHidden(hidden);
    }
    // A hidden canvas would go on running its page's frames, shader and clocks unseen.
    platform::holdCanvasFrames(*backgroundSurface_, hidden);
    // Comes after the hiding, because a hidden surface covers nothing and the window may have to
    // turn translucent.
    applyOpacityRule();
}

void BarPanelSubstrate::setBackgroundSurface(std::shared_ptr<View> view) {
    platform::assertMainThread("BarPanelSubstrate.setBackgroundSurface");
    // Installing the same view again just brings its state up to date. If the view has since been
    // moved to another superview, it goes through the full installation.
    if (view && view == backgroundSurface_ && view->superview() == surfaceClipContainer_.get()) {
        synchroniseBackgroundSurface();
        return;
    }
    if (backgroundSurface_) {
        backgroundSurface_->removeFromSuperview();
        backgroundSurface_.reset();
    }
    if (!view) {
        // With the surface gone, the overlay drops to alpha 0 and applyFloorFill() mixes the tint
        // into the floor instead.
        updateTintOverlay();
        applyFloorFill();
        return;
    }
    // The floor is cleared so that a translucent surface blends with what is behind the panel and
    // not with the bar's fill.
    surfaceClipContainer_->setFloorFillProvider({});
    surfaceClipContainer_->layer()->setBackgroundColor(std::nullopt);
    view->setFrame(surfaceClipContainer_->bounds());
    view->setAutoresizingMask(kFillsBothWays);
    // An opacity set earlier, even before any surface existed, carries over to the new one.
    view->setAlpha(surfaceOpacity_);
    // The surface goes behind the event floor and the tint overlay, so the floor still takes the
    // mouse and the tint still covers the surface.
    addAtBack(*surfaceClipContainer_, view);
    // Stored before the next two calls, which read the member: the overlay would otherwise stay at
    // alpha 0, and the hidden state would not be applied.
    backgroundSurface_ = std::move(view);
    updateTintOverlay();
    synchroniseBackgroundSurface();
}

bool BarPanelSubstrate::drawsBackgroundSurface() const {
    return backgroundSurface_ && !backgroundSurface_->isHiddenOrHasHiddenAncestor();
}

void BarPanelSubstrate::setSurfaceOpacity(double opacity) {
    platform::assertMainThread("BarPanelSubstrate.setSurfaceOpacity");
    // Keeps the surface at least faintly visible: 0 becomes 0.1, and 3 becomes 1.
    surfaceOpacity_ = platform::clampToBand(opacity, 0.1, 1.0);
    if (backgroundSurface_) {
        backgroundSurface_->setAlpha(surfaceOpacity_);
    }
    // The overlay's alpha contains the surface's opacity, and the opacity rule asks whether it is
    // full, so both follow the change.
    updateTintOverlay();
    applyOpacityRule();
}

void BarPanelSubstrate::setSurfaceTint(const CodableColor& color, double strength) {
    platform::assertMainThread("BarPanelSubstrate.setSurfaceTint");
    tintColor_ = color;
    tintStrength_ = platform::clampToBand(strength, 0.0, 1.0);
    updateTintOverlay();
    // With a surface the overlay carries the tint. Without one the tint is part of the floor fill,
    // which has to be painted again.
    if (!backgroundSurface_) {
        applyFloorFill();
    }
}

// Looks for the overlay among the subviews by type and makes one if there is none, so repeated
// calls reuse a single view.
void BarPanelSubstrate::updateTintOverlay() {
    std::shared_ptr<TintOverlayView> overlay;
    for (const auto& subview : surfaceClipContainer_->subviews()) {
        if (auto found = std::dynamic_pointer_cast<TintOverlayView>(subview)) {
            overlay = std::move(found);
            break;
        }
    }
    if (!overlay) {
        overlay = std::make_shared<TintOverlayView>(surfaceClipContainer_->bounds());
        overlay->setAutoresizingMask(kFillsBothWays);
    }
    const auto& subviews = surfaceClipContainer_->subviews();
    // The overlay has to be frontmost to tint what lies in the container, and a newly added view
    // may have taken that place.
    if (subviews.empty() || subviews.back() != overlay) {
        // Adding moves it to the front.
        surfaceClipContainer_->addSubview(overlay);
    }
    overlay->setFrame(surfaceClipContainer_->bounds());
    overlay->layer()->setBackgroundColor(
        SRGBColor{tintColor_.red, tintColor_.green, tintColor_.blue, tintColor_.alpha});
    // The overlay fades with the surface: strength 0.5 at opacity 0.8 gives 0.4. Without a surface
    // it is 0, since floorFillColor() already contains the tint and would otherwise be tinted
    // twice.
    overlay->setAlpha(backgroundSurface_ ? tintStrength_ * surfaceOpacity_ : 0.0);
}

namespace {

// The planted fault of the corners: the clip container keeps the circular curve whatever the
// shape asks.
constexpr std::string_view cornerCurveNotAppliedFault = "panel-corner-curve-not-applied";
// The planted fault of the item container: it clips its views to its bounds once the corners
// round, so a lifted item is cut off at the bar's edge.
constexpr std::string_view itemContainerClipsFault = "panel-item-container-clips";

} // namespace

void BarPanelSubstrate::applyCornerShape(const PanelCornerShape& shape) {
    platform::assertMainThread("BarPanelSubstrate.applyCornerShape");
    const auto& clip = surfaceClipContainer_->layer();
    clip->setCornerRadius(shape.radius);
    clip->setCornerCurve(shape.curve == PanelCornerCurve::continuous &&
                                 !platform::plantedFault(cornerCurveNotAppliedFault)
                             ? platform::CornerCurve::continuous
                             : platform::CornerCurve::circular);
    clip->setMaskedCorners(shape.corners.layerCornerMask());
    // Clips just when some corner is rounded. The items live in another container, so this mask
    // does not cut them.
    clip->setMasksToBounds(shape.roundsAnyCorner());
    if (platform::plantedFault(itemContainerClipsFault)) {
        itemLayoutContainer_->layer()->setMasksToBounds(shape.roundsAnyCorner());
    }
    // Stored before applyOpacityRule(), which reads the shape through panelOpacity(): rounding a
    // corner can turn an opaque window into a blending one.
    cornerShape_ = shape;
    surfaceClipContainer_->setNeedsDisplay();
    applyOpacityRule();
}

// Null when there is no surface or it is of another kind. The pointer is not owning and is good
// while the surface stays alive.
const SelfDrawnSurface* BarPanelSubstrate::installedSelfDrawnSurface() const {
    return dynamic_cast<const SelfDrawnSurface*>(backgroundSurface_.get());
}

bool BarPanelSubstrate::installedSurfaceIsSelfDrawnView() const {
    return dynamic_cast<const SelfDrawnSurfaceView*>(backgroundSurface_.get()) != nullptr;
}

// Gives the pixels shown beneath a rectangle of the content view: a single pixel for the plain
// floor, a rendered bitmap for a self-drawn surface, and nothing where the surface cannot be read
// this way.
std::optional<platform::Bitmap>
BarPanelSubstrate::backgroundPixels(const Rect& rectInContent) const {
    if (!backgroundSurface_) {
        // The floor is one even colour, so one pixel stands for the whole rectangle, whatever its
        // size.
        platform::Bitmap pixel = platform::Bitmap::blank(1, 1, 1.0);
        pixel.setPixel(0, 0, premultiplied(floorFillColor()));
        return pixel;
    }
    // Below full opacity the surface's own pixels are not what appears on the screen, so no bitmap
    // is offered.
    if (!installedSelfDrawnSurface() || surfaceOpacity_ < 1.0) {
        return std::nullopt;
    }
    const Rect clip = surfaceClipContainer_->frame();
    const Rect surface = backgroundSurface_->frame();
    // Goes from the content view to the clip container and on to the surface by taking off each
    // origin: x 100 with the clip at 20 and the surface at 0 gives 80.
    const Rect inSurface{{rectInContent.origin.x - clip.origin.x - surface.origin.x,
                          rectInContent.origin.y - clip.origin.y - surface.origin.y},
                         rectInContent.size};
    // Cut to the surface, so the bitmap may cover less than was asked for; with no overlap there
    // is no result.
    const Rect wanted = inSurface.intersection(backgroundSurface_->bounds());
    if (wanted.isNull() || wanted.isEmpty()) {
        return std::nullopt;
    }
    const bool wasHidden = backgroundSurface_->isHidden();
    // A concealed surface is shown just for the rendering and hidden again afterwards.
    // concealment_ stays untouched, so the panel's own state does not change.
    if (wasHidden) {
        backgroundSurface_->setHidden(false);
    }
    platform::Bitmap bitmap = platform::Renderer::renderLayerContents(
        *backgroundSurface_->layer(), wanted, panel_->backingScale());
    if (wasHidden) {
        backgroundSurface_->setHidden(true);
    }
    // The rendering takes in the surface's layer alone, so the overlay's tint is added here. Its
    // strength needs no opacity factor, as the opacity is 1 at this point.
    if (tintStrength_ > 0) {
        paintOver(bitmap, SRGBColor{tintColor_.red, tintColor_.green, tintColor_.blue,
                                    tintColor_.alpha * tintStrength_});
    }
    // Where the surface is translucent, what the bar paints beneath it shows through: the floor
    // fill of the clip container, then the window's own background. An opaque window, and any
    // window without a compositing manager (nothing blends it with the screen; it is cut to
    // what it draws), shows what is still clear over black.
    if (const auto& floor = surfaceClipContainer_->layer()->model().backgroundColor) {
        // layOver() puts a colour beneath what is already there, so the layers follow from the
        // nearest to the farthest: floor, window background, black.
        layOver(bitmap, *floor);
    }
    if (windowBackground_) {
        layOver(bitmap, *windowBackground_);
    }
    const auto system = platform::panelWindowSystem();
    // `system` may be null; then just the window's own opacity decides.
    if (windowOpaque_ || (system && !system->compositing())) {
        layOver(bitmap, SRGBColor{0, 0, 0, 1});
    }
    return bitmap;
}

std::vector<Rect> BarPanelSubstrate::framesAboveBackgroundSurface() const {
    std::vector<Rect> frames;
    for (const auto& subview : contentView_->subviews()) {
        // Leaves out the surface's own container, hidden subviews and those marked as drawing
        // nothing. The frames that remain are in the content view's coordinates, the same as
        // backgroundPixels() takes.
        if (subview == surfaceClipContainer_ || subview->isHidden() ||
            dynamic_cast<const DrawsNoPixels*>(subview.get())) {
            continue;
        }
        frames.push_back(subview->frame());
    }
    return frames;
}

} // namespace vorlane
