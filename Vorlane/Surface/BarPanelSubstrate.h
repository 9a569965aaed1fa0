// The bar's window and the few containers inside it: a borderless, non-activating floating
// panel laid along one screen edge, grown toward the middle of the screen by a growth reserve
// so that items can swell past the bar's rectangle, hidden in three independent ways
// (withdrawn, transparent, slid off its edge), with its shadow in step, its surface painted (a
// background surface or a plain floor fill, a tint, an opacity, rounded corners) and read back,
// and the keyboard and accessibility settings forwarded to it. It decides nothing about when to
// hide or where the bar goes: the chrome logic calls it.
//
// Geometry is the system's: global coordinates with the origin at the bottom left of the
// primary screen, y up.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/PhysicalEdge.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Rendering/RenderSignature.h"
#include "Engine/Rendering/ResolvedRender.h"
#include "Engine/Surface/BarKeyboardCommand.h"
#include "Engine/Surface/PanelConcealment.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/View.h"
#include "Vorlane/Surface/BarKeyboardAccess.h"
#include "Vorlane/Surface/EntrySubstrateView.h"
#include "Vorlane/Surface/RightClickReinjector.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// A view of the content that draws nothing of its own: left out of the frames drawn above the
// background surface.
class DrawsNoPixels {
public:
    virtual ~DrawsNoPixels() = default;
};

// The container the item views live in: it draws nothing itself, so the backdrop between the
// items stays readable through a translucent surface.
class ItemLayoutContainerView final : public platform::View, public DrawsNoPixels {
public:
    using platform::View::View;
};

// A background surface that paints its own pixels into its layer, so they can be read back.
class SelfDrawnSurface {
public:
    virtual ~SelfDrawnSurface() = default;
    // Whether it shows what lies behind the bar (blurred, beneath its fill).
    virtual bool showsWhatIsBehind() const { return false; }
    // The view it shows hosted content (a canvas) in; null when it hosts none.
    virtual std::shared_ptr<platform::View> hostedContentView() const { return nullptr; }
};

// A self-drawn background surface: opaque exactly when its layer's background is.
class SelfDrawnSurfaceView : public platform::View, public SelfDrawnSurface {
public:
    explicit SelfDrawnSurfaceView(const platform::Rect& frame = platform::Rect::zero())
        : View(frame) {}
    bool isOpaque() const;
};

// The panel's content view: assistive programs see the bar as one container, and the bar takes
// clicks on its items even where they stick out of their container.
class BarContentView final : public platform::View {
public:
    explicit BarContentView(const platform::Rect& frame);

    void setItemLayoutContainer(std::weak_ptr<platform::View> container) {
        itemLayoutContainer_ = std::move(container);
    }
    // The standard answer when it is another view; otherwise the first of the item container's
    // subviews, front to back, that answers for the point; otherwise none.
    platform::View* hitTest(platform::Point pointInSuperview) override;

    // Explicit children when set, else the default.
    std::vector<std::shared_ptr<platform::View>> accessibilityChildren() const override;
    void setExplicitAccessibilityChildren(std::vector<std::shared_ptr<platform::View>> children) {
        explicitChildren_ = std::move(children);
    }

    void setAppearanceObserver(std::function<void()> observer) {
        appearanceObserver_ = std::move(observer);
    }
    void viewDidChangeEffectiveAppearance() override;

private:
    std::weak_ptr<platform::View> itemLayoutContainer_;
    std::optional<std::vector<std::shared_ptr<platform::View>>> explicitChildren_;
    std::function<void()> appearanceObserver_;
};

// The rounded, clipping container of the surface; its floor fill follows the appearance.
class SurfaceClipContainerView final : public platform::View {
public:
    using FloorFillProvider = std::function<platform::SRGBColor()>;

    explicit SurfaceClipContainerView(const platform::Rect& frame) : View(frame) {}
    void setFloorFillProvider(FloorFillProvider provider) {
        floorFillProvider_ = std::move(provider);
    }
    const FloorFillProvider& floorFillProvider() const { return floorFillProvider_; }
    void viewDidChangeEffectiveAppearance() override;

private:
    FloorFillProvider floorFillProvider_;
};

// The tint over the background surface; it never takes the mouse.
class TintOverlayView final : public platform::View {
public:
    explicit TintOverlayView(const platform::Rect& frame) : View(frame) {}
    platform::View* hitTest(platform::Point) override { return nullptr; }
};

// The planted fault of the alpha-hidden path: the transparent panel keeps its surface drawing.
inline constexpr std::string_view alphaHiddenSurfaceDrawsFault = "alpha-hidden-surface-draws";
// The planted fault of the withdrawn path: the withdrawn panel keeps its shadow.
inline constexpr std::string_view hideKeepsShadowFault = "panel-hide-keeps-shadow";
// The planted fault of the opacity rule: a rounded corner no longer keeps the panel blending.
inline constexpr std::string_view opacityIgnoresRoundingFault = "panel-opacity-ignores-rounding";
// The planted fault of the tint: a tinted surface counts as covering whatever its opacity.
inline constexpr std::string_view tintRedecidesOpacityFault = "tint-write-redecides-opacity";
// The planted fault of the opacity rule: any installed surface counts as covering the window,
// whether or not it draws itself opaque.
inline constexpr std::string_view opacityIgnoresSurfaceKindFault =
    "panel-opacity-ignores-surface-kind";
// The planted fault of a self-drawn surface: its fill counts as opaque whatever its alpha.
inline constexpr std::string_view opacityIgnoresFillAlphaFault = "panel-opacity-ignores-fill-alpha";
// The planted fault of the alpha-hidden path: coming back from alpha 0 leaves the surface hidden.
inline constexpr std::string_view alphaRevealKeepsSurfaceHiddenFault =
    "alpha-reveal-keeps-surface-hidden";
// The planted fault of the bare panel: with no surface, the panel still claims to blend.
inline constexpr std::string_view barePanelBlendsFault = "bare-panel-blends";

// Main thread only.
class BarPanelSubstrate final {
public:
    // What the substrate takes from its surroundings; the defaults are the program's.
    struct Services {
        // Whether bar panels may be ordered in yet (PanelDisplayAccess).
        std::function<bool()> displayAllowed;
        // Where the keyboard-access hotkey claims its combination desktop-wide; without it a
        // global monitor watches for it.
        std::shared_ptr<platform::GlobalHotkeys> hotkeys;
    };

    // The collection behaviours the panel takes: every Space, stationary, out of window
    // cycling; and with full-screen auxiliary.
    static constexpr std::uint64_t kCollectionBehavior = 81;
    static constexpr std::uint64_t kFullScreenAuxiliary = 256;

    // A withdrawn panel of `thickness` along the edge of the screen's visible frame.
    BarPanelSubstrate(const DockEdge& edge, const ScreenMetrics& screen, double thickness,
                      Services services = {});
    // Releases the panel and everything in it; does not order the panel out (owners hide
    // first).
    ~BarPanelSubstrate();
    BarPanelSubstrate(const BarPanelSubstrate&) = delete;
    BarPanelSubstrate& operator=(const BarPanelSubstrate&) = delete;

    double thickness() const { return thickness_; }

    // ---- Frames ----
    // Stores the bar's rectangle and edge and places the containers; moves the panel (through a
    // glide in the current transaction when animated) unless it is slid off its edge or the
    // grown frame differs by less than half a point. Whether the panel was moved.
    bool applyChromeFrame(const platform::Rect& frame, PhysicalEdge edge, bool animated);
    // A reserve ≥ 0 (negative and NaN count as 0) grows the panel toward the middle of the
    // screen; the bar's rectangle stays against the edge and the reserve is transparent.
    void setGrowthReserve(double reserve);
    double growthReserve() const { return growthReserve_; }
    bool growthReserveIsClaimed() const { return growthReserve_ > 0; }
    // The bar's rectangle as last applied, else the panel's frame; where the window manager keeps
    // the panel's window elsewhere than asked, moved with the panel's content to where it stands.
    platform::Rect currentFrame() const;
    platform::Rect revealedTargetFrame() const { return currentFrame(); }
    // The panel's frame, reserve included, as last set (a glide's destination while it runs),
    // moved as currentFrame() is.
    platform::Rect panelFrame() const;
    std::uint64_t windowNumber() const;
    PhysicalEdge appliedEdge() const { return appliedEdge_; }
    const std::optional<platform::Rect>& revealedFrame() const { return revealedFrame_; }

    // ---- Concealment and shadow ----
    // Orders the panel in when display is allowed, and clears the withdrawn flag either way.
    void show();
    void hide();
    // Transparent and passing the mouse through while set.
    void setAlphaHidden(bool hidden);
    // Slides the panel just outside the screen's visible frame across its edge.
    void enableAutoHide(const DockEdge& edge, const ScreenMetrics& screen, bool animated);
    // Slides it back to the revealed frame; nothing unless slid off with one stored.
    void revealForPointerAtEdge(bool animated);
    const PanelConcealment& concealment() const { return concealment_; }
    bool isHidden() const { return concealment_.isSlidOffEdge; }
    bool isAlphaHidden() const { return concealment_.isAlphaHidden; }
    void setCastsShadow(bool casts);
    bool castsShadow() const { return shadowRequested_; }
    // Whether the window has a shadow now.
    bool drawsShadow() const;
    PanelShadow shadowState() const { return PanelShadow{shadowRequested_, concealment_}; }
    // Whether the panel takes part in full screen: it then stands above a full-screen window.
    void setShowInFullscreen(bool shows);
    bool showsInFullscreen() const { return (collectionBehavior_ & kFullScreenAuxiliary) != 0; }
    std::uint64_t collectionBehavior() const { return collectionBehavior_; }

    // ---- Content ----
    // Makes the entry view on first use (neutral services, no image slot) and applies the
    // render to it.
    std::shared_ptr<EntrySubstrateView> render(const ResolvedRender& render,
                                               const RenderSignature& signature);
    const std::shared_ptr<EntrySubstrateView>& entryView() const { return entryView_; }
    std::shared_ptr<platform::View> contentContainerView() const;
    std::shared_ptr<platform::View> itemContainerView() const { return itemLayoutContainer_; }
    std::shared_ptr<platform::View> surfaceContainerView() const { return surfaceClipContainer_; }
    // The content view's hit test at a point in window coordinates.
    platform::View* hitTestContent(platform::Point point);

    // ---- Input and accessibility ----
    std::shared_ptr<RightClickReinjector>
    installRightClickReinjection(bool automationReinjection, RightClickReinjector::Handler handler);
    const std::shared_ptr<RightClickReinjector>& reinjector() const { return reinjector_; }
    // Removes the reinjector and its monitors when it is still the one installed; a later
    // installation stays.
    void removeRightClickReinjection(const RightClickReinjector& installed);
    std::shared_ptr<BarKeyboardNavigator>
    installKeyboardNavigation(BarKeyboardNavigator::Handler handler);
    void installKeyboardAccessHotkey(std::uint64_t modifierFlags, std::uint16_t keyCode,
                                     std::function<void()> handler);
    void removeKeyboardAccessHotkey();
    const std::shared_ptr<BarKeyboardAccessHotkey>& keyboardAccessHotkey() const {
        return keyboardAccessHotkey_;
    }
    // Makes the panel take the keyboard (once); gives it back on exit.
    void enterKeyboardAccess();
    void exitKeyboardAccess();
    bool isKeyboardAccessActive() const { return isKeyboardAccessActive_; }
    // The view that takes the panel's keys; false when it is in no tree of this panel.
    bool makeFirstResponder(const std::shared_ptr<platform::View>& view);
    void setAccessibilityName(std::string name);
    const std::string& accessibilityName() const;
    void setAccessibilityRole(platform::AccessibilityRole role) { panelRole_ = role; }
    platform::AccessibilityRole accessibilityRole() const { return panelRole_; }
    void setAccessibilitySubrole(std::string subrole) { panelSubrole_ = std::move(subrole); }
    const std::string& accessibilitySubrole() const { return panelSubrole_; }
    void setContainerAccessibilityRole(platform::AccessibilityRole role);
    void setContainerAccessibilityChildren(std::vector<std::shared_ptr<platform::View>> views);
    std::vector<std::shared_ptr<platform::View>> containerAccessibilityChildren() const;

    // ---- Surface ----
    // Installs (at the back of the clip container), keeps or (with null) removes the
    // background surface.
    void setBackgroundSurface(std::shared_ptr<platform::View> view);
    const std::shared_ptr<platform::View>& installedBackgroundSurface() const {
        return backgroundSurface_;
    }
    // The installed surface's own pixels, when it paints them: null while none is installed or
    // it is drawn some other way.
    const SelfDrawnSurface* installedSelfDrawnSurface() const;
    // The installed surface is a self-drawn surface view (opaque exactly when its layer is).
    bool installedSurfaceIsSelfDrawnView() const;
    // A surface is installed and neither it nor an ancestor is hidden.
    bool drawsBackgroundSurface() const;
    // Clamped to 0.1 … 1 (NaN gives 0.1).
    void setSurfaceOpacity(double opacity);
    double surfaceOpacity() const { return surfaceOpacity_; }
    // The strength is clamped to 0 … 1 (NaN gives 0).
    void setSurfaceTint(const CodableColor& color, double strength);
    const CodableColor& surfaceTintColor() const { return tintColor_; }
    double surfaceTintStrength() const { return tintStrength_; }
    void applyCornerShape(const PanelCornerShape& shape);
    const PanelCornerShape& cornerShape() const { return cornerShape_; }
    PanelOpacity panelOpacity() const;
    // The window is not opaque.
    bool blendsWithWhatIsBehind() const;
    // The colour of a bar without a background surface: the control background colour blended
    // toward the tint by its strength, in the present appearance.
    platform::SRGBColor floorFillColor() const;
    // The surface's pixels under a rectangle of the content view, tint included, laid over what
    // the bar paints beneath the surface (its floor fill, its window background) and, where the
    // screen cannot show through (an opaque window, no compositing manager), over black: only a
    // self-drawn surface at full opacity can be read. Without a surface, one pixel of the floor
    // fill colour.
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rectInContent) const;
    // Frames (content-view coordinates, subview order) of the visible content subviews other
    // than the clip container that draw pixels.
    std::vector<platform::Rect> framesAboveBackgroundSurface() const;

    // The window, for the chrome logic and tests.
    platform::Panel& panel() { return *panel_; }
    const platform::Panel& panel() const { return *panel_; }

private:
    platform::Point innerOrigin() const;
    platform::Rect grownFrame(const platform::Rect& base) const;
    // The bar's rectangle as last applied, else the panel's frame, as asked of the window.
    platform::Rect askedFrame() const;
    // How far the panel's content stands from its frame while it is on screen (the window
    // manager keeping the window elsewhere than asked).
    platform::Point placementShift() const;
    void placeContainers(platform::Size size);
    void movePanel(const platform::Rect& target, bool animated);
    void synchroniseShadow();
    void synchroniseBackgroundSurface();
    void applyFloorFill();
    void applyOpacityRule();
    void updateTintOverlay();
    void setWindowOpaque(bool opaque, std::optional<platform::SRGBColor> background);
    // Where the panel takes the pointer (window coordinates): the bar's rectangle and every
    // shown item, whatever the reserve holds beside them.
    std::optional<std::vector<platform::Rect>> inputRegion() const;

    Services services_;
    std::shared_ptr<platform::Panel> panel_;
    double thickness_;
    std::shared_ptr<EntrySubstrateView> entryView_;
    std::shared_ptr<platform::View> backgroundSurface_;
    std::shared_ptr<SurfaceClipContainerView> surfaceClipContainer_;
    std::shared_ptr<platform::View> itemLayoutContainer_;
    std::shared_ptr<platform::View> eventFloor_;
    std::shared_ptr<BarContentView> contentView_;
    double surfaceOpacity_ = 1.0;
    CodableColor tintColor_{0.0, 0.478, 1.0, 1.0};
    double tintStrength_ = 0.0;
    std::shared_ptr<RightClickReinjector> reinjector_;
    std::shared_ptr<BarKeyboardNavigator> keyboardNavigator_;
    std::shared_ptr<BarKeyboardAccessHotkey> keyboardAccessHotkey_;
    std::optional<platform::Rect> revealedFrame_;
    std::optional<platform::Rect> chromeTargetFrame_;
    PhysicalEdge appliedEdge_ = PhysicalEdge::bottom;
    double growthReserve_ = 0.0;
    PanelConcealment concealment_{true, false, false};
    bool shadowRequested_ = false;
    PanelCornerShape cornerShape_ = PanelCornerShape::square();
    bool isKeyboardAccessActive_ = false;
    std::uint64_t collectionBehavior_ = kCollectionBehavior;
    platform::AccessibilityRole panelRole_ = platform::AccessibilityRole::window;
    std::string panelSubrole_;
    // The window's opaqueness and background as last written, so each is written on change.
    bool windowOpaque_ = false;
    std::optional<platform::SRGBColor> windowBackground_;
    // The panel's frame as last set, and the free layer whose frame glides a move in a
    // transaction, with the frame observation that follows it onto the window.
    platform::Rect panelTarget_;
    std::shared_ptr<platform::Layer> motion_;
    std::shared_ptr<platform::Disposable> motionFrames_;
};

} // namespace vorlane
