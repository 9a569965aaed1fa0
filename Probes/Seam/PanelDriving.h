// The acts a check performs on a running bar's panel and its surface: the panel laid out, shown,
// concealed and revealed, its corners, frame and surface changed, the canvas it wears and the
// material it is given, Focus mode's acts on the frontmost window. Main thread only; on a bar the
// program's makers did not make, each does nothing.
#pragma once

#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Services/MaximizeFrame.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/Controller/BarControllerServices.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;
class HostedSurfaceContent;
struct DockEdge;
struct PanelCornerShape;
struct ScreenMetrics;

namespace platform {
class View;
} // namespace platform

namespace driving {

// The layout the bar's item content still owes run now, as the window runs it before it draws.
void layOutContent(BarController& bar);
// The bar window brought to the front of the others, as the window manager raises a window the
// user brings forward, so real pointer events at its items reach it.
void raisePanel(BarController& bar);
// The bar panel revealed at once, as the pointer reaching the screen edge reveals a hidden bar.
void revealPanelAtEdge(BarController& bar);
// The hover tower of the first top-level item view showing the identity opened, as the pointer
// resting on that item opens it once its dwell elapses; nothing without such a view or without
// the program's hover tower.
void openItemTower(BarController& bar, std::string_view identity);

// The focused window maximized into the bar's available area as Focus mode maximizes it when an
// application comes forward with maximizing on (its own guards included); nothing without Focus
// mode's window service.
void maximizeFocusedWindowAsFocusMode(BarController& bar, double widthFraction,
                                      double heightFraction, MaximizeFrame::XAlignment x,
                                      MaximizeFrame::YAlignment y);

// The bar's canvas page told that the bar is concealed (or shown again), as the bar's presence
// tells it when the panel slides off its edge or is alpha-hidden and when it comes back; nothing
// while the panel wears no canvas page, or on a bar without the program's canvas.
void tellCanvasConcealed(BarController& bar, bool concealed);

// The ways the bar panel leaves the screen, each taken and undone as the bar's presence takes it:
// withdrawn (ordered out) and shown again; alpha-hidden, as over a full-screen window, and shown
// again; slid off the bar's edge of its screen at once, as the auto-hide slides it, and revealed
// as the pointer reaching that edge reveals it. Nothing without the bar panel.
enum class PanelConcealPath { withdrawn, alphaHidden, slidOffEdge };
void concealPanel(BarController& bar, PanelConcealPath path);
void revealPanel(BarController& bar, PanelConcealPath path);

// The panel's outline given the corner shape, as the chrome's apply gives it the shape the
// corner settings make; nothing without the bar panel.
void shapePanelCorners(BarController& bar, const PanelCornerShape& shape);

// The background surface the bar panel wore before a check swapped it, held by the check to put
// back: it keeps that surface alive while held and gives no way into it. It holds nothing when
// the panel wore no surface, and a hold that put nothing aside puts nothing back.
class HeldBackgroundSurface {
public:
    HeldBackgroundSurface() = default;
    // The swap put the panel's earlier surface (or its lack of one) aside.
    bool holds() const { return taken_; }
    // For the driving port's own definitions alone.
    struct Access;

private:
    std::shared_ptr<platform::View> surface_;
    bool taken_ = false;
};
// The panel's background surface taken off, leaving the panel bare, as an apply that installs
// nothing leaves it; or a canvas the check made (through driving::makeProgramCanvasPort) worn
// in its place, in a surface view made and shown as the bar makes one for a canvas material.
// Either answers what the panel wore before; both hold nothing, doing nothing, without the bar
// panel, and wearing holds nothing for a null canvas.
HeldBackgroundSurface takeOffBackgroundSurface(BarController& bar);
HeldBackgroundSurface wearCanvasAsBackground(BarController& bar,
                                             std::shared_ptr<HostedSurfaceContent> canvas);
// What the panel wore before the swap put back in place of what it wears now.
void putBackBackgroundSurface(BarController& bar, HeldBackgroundSurface held);

// A bar panel made anew for a check, withdrawn along the edge of the screen's visible frame,
// `thickness` points thick, its display allowed, standing on no bar and held by the check: lent
// as a const panel to the inspection's readings of a panel, tinted as the chrome's apply tints
// the bar's panel, and read as values. Main thread only.
class HeldPanel final {
public:
    HeldPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness);
    ~HeldPanel();
    HeldPanel(const HeldPanel&) = delete;
    HeldPanel& operator=(const HeldPanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // The tint laid over the panel's surface, its strength from 0 to 1.
    void tint(const CodableColor& color, double strength);
    // The bounds of the panel's content (empty without it), its window's backing scale, the
    // background color of its content's own layer (none without content or a color), and how
    // many views its content holds.
    platform::Rect contentBounds() const;
    double backingScale() const;
    std::optional<platform::SRGBColor> contentBackground() const;
    std::size_t contentSubviewCount() const;

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};

// A material pinned over the settings' choice, as an adopted pick pins the file it kept (none:
// the settings decide again); the bar wears it once its material is applied.
void pinMaterial(BarController& bar, const std::optional<BarMaterial>& material);
// The bar's material applied again, as a change of the materials settings applies it.
void applyBarMaterial(BarController& bar);
// The canvas frame watchdog's loop stopped, so that only the readings a check takes itself
// (staging::tickCanvasWatchdog) are taken. Nothing without the program's watchdog.
void stopCanvasWatchdogLoop(BarController& bar);

// A bar panel made anew for a check's fixture bar, as a HeldPanel is, that the check shows at a
// frame, dresses in a surface and fills with item views of its own making; lent as a const panel
// to the inspection's readings of a panel and read as values. Main thread only.
class StagePanel final {
public:
    StagePanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness);
    ~StagePanel();
    StagePanel(const StagePanel&) = delete;
    StagePanel& operator=(const StagePanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // Orders the panel in and puts the bar's rectangle at `frame` along the bottom edge, not
    // animated; hiding orders it out.
    void showAt(const platform::Rect& frame);
    void hide();
    // The background surface: a self-drawn one whose layer is the colour (a solid), one whose
    // layer shows a picture of `size` filled with the colour (an image), a view the check made (a
    // material's), or none, so the panel shows its own fill.
    void wearSolid(const CodableColor& color);
    void wearImage(const CodableColor& color, platform::Size size);
    void wearView(std::shared_ptr<platform::View> surface);
    void wearNothing();
    // Whether a surface is installed and drawn.
    bool wearsSurface() const;
    // A view the check made put into the panel's content, above what is there; taking one out
    // removes it from whatever holds it.
    void addToContent(std::shared_ptr<platform::View> view);
    // The content lent to `read` for that call; false, calling nothing, without content.
    bool readContent(const std::function<void(const platform::View&)>& read) const;
    // The content's bounds (empty without it) and its window's backing scale.
    platform::Rect contentBounds() const;
    double backingScale() const;
    // The panel's own background pixels under a rectangle of its content, as an item view's
    // legibility pass reads them; none where the panel cannot vouch for them.
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rectInContent) const;
    // The colour of the bar without a surface in the present appearance, and the frames (content
    // coordinates) of the content's views above the surface that draw pixels.
    platform::SRGBColor floorFillColor() const;
    std::vector<platform::Rect> framesAboveBackgroundSurface() const;

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};
// An installed extension switched off or on, as the Extensions page's switch turns it (a built-in
// feature switched on again registers fresh contributions under its old names); nothing on a bar
// without a settings port.
void setExtensionEnabled(BarController& bar, const std::string& extensionID, bool enabled);
// A bar panel made anew for a check along the edge of the screen, `thickness` points thick and
// grown `reserve` points past its edge for growing items, shown with its display allowed and
// standing on no bar, held by the check: it wears a plain self-drawn surface of one color and
// plain item views of another at frames of its item container. Lent as a const panel to the
// inspection's readings of a panel. Main thread only.
class HeldGrownPanel final {
public:
    HeldGrownPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness,
                   double reserve);
    ~HeldGrownPanel();
    HeldGrownPanel(const HeldGrownPanel&) = delete;
    HeldGrownPanel& operator=(const HeldGrownPanel&) = delete;

    const BarPanelSubstrate& panel() const;
    // The surface worn and the items laid in; false, laying nothing in, without an item
    // container.
    bool wear(const platform::SRGBColor& surface, const std::vector<platform::Rect>& items,
              const platform::SRGBColor& itemColor);
    // The bounds of the panel's content; empty without it.
    platform::Rect contentBounds() const;
    // The panel's growth reserve set to `reserve`, as the render pass claims or releases it.
    void setGrowthReserve(double reserve);

private:
    std::unique_ptr<BarPanelSubstrate> panel_;
};
// A plain mark placed at `frame` of the content of the first top-level item view showing the
// identity (its content view's coordinates), as a badge stands over its item, until
// `removeContentMarks` takes every such mark of that item away. No act of a user does this alone:
// it stands in for a badge whose overhang a check knows. False without the view.
bool addContentMark(BarController& bar, const std::string& identity, const platform::Rect& frame);
void removeContentMarks(BarController& bar, const std::string& identity);

// The installed self-drawn surface view's fill set to `fill` and the view installed again, so the
// panel takes its opacity decision anew as a material's update installing its surface makes it;
// nothing without such a surface.
void refillInstalledSurface(BarController& bar, const platform::SRGBColor& fill);
// A self-drawn surface view the check makes, worn as the panel's background: filled with `fill`
// when given, showing the system symbol `symbol` over its whole area (aspect fill) when given.
// Answers what the panel wore before; holds nothing, doing nothing, without the bar panel.
HeldBackgroundSurface wearSelfDrawnSurface(BarController& bar,
                                           std::optional<platform::SRGBColor> fill,
                                           std::optional<std::string> symbol);
// The panel's surface opacity (0 to 1) set directly, as the chrome's apply sets it from the
// opacity setting; nothing without the bar panel.
void setPanelSurfaceOpacity(BarController& bar, double opacity);

// The presence brought in line with the desktop now on screen, as the render pass after a
// desktop change brings it: applied again when the context or its mode changed since the last
// apply; nothing on a bar the program's chrome coordinator does not run.
void reapplyPresenceAfterDesktopChange(BarController& bar);

// The bar's reading of the colors behind its strip started (made first when it is not yet), as
// the items' first look at a backdrop the panel cannot draw itself starts it; a reader that
// polls already goes on. Nothing on a bar without the program's render pass.
void startSurfaceCompositeReading(BarController& bar);

} // namespace driving

} // namespace vorlane
