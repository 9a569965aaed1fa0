// What a check may read of the bar panel and its surface: its frames, window, picture, shadow,
// corners and presence, the background surface it installed and what it draws, its growth
// reserve and the leave tracker, keyboard access and Focus mode's peek. Values taken when asked
// for; a drawn view is lent as a const reference for one call. Main thread only.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/SurfaceComposite.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Engine/Trust/Classification.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/View.h"
#include "Probes/Seam/ItemReadings.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;
class BarPanelSubstrate;

namespace inspection {

// The panel's frame on the screen; none without the bar panel.
std::optional<platform::Rect> panelFrame(const BarController& bar);
// The panel's content as drawn, at the panel's backing scale, over the window background; none
// without the bar panel or while it has no area.
std::optional<platform::Bitmap> panelPicture(const BarController& bar);

// The bar window's frame on the screen as the window stands now (the panel frame above is
// where the bar places it), its window number, and the bounds of its content; none without the
// bar panel.
std::optional<platform::Rect> panelWindowFrame(const BarController& bar);
std::optional<std::uint64_t> panelWindowNumber(const BarController& bar);
std::optional<platform::Rect> panelContentBounds(const BarController& bar);
// Where the panel's content stands on the screen, its bounds in screen coordinates; none without
// the bar panel, its content or a window it can be placed by.
std::optional<platform::Rect> panelContentScreenFrame(const BarController& bar);
// The bar window is shown (mapped), covered or not; false without the bar panel.
bool panelWindowVisible(const BarController& bar);
// The panel draws its background surface: one is installed and neither it nor a view above it is
// hidden; false without the bar panel.
bool drawsBackgroundSurface(const BarController& bar);
// The frames, in the content's coordinates and subview order, of the panel's visible content
// views other than the surface's container that draw pixels; empty without the bar panel.
std::vector<platform::Rect> framesAboveBackgroundSurface(const BarController& bar);
// Where the panel's background surface and its items stand among its content's direct subviews:
// the place of the container that clips the installed surface, and of the item container, each
// none when the content does not hold it. None without the bar panel, its content or either
// container, or while no surface is installed inside the surface container.
struct PanelLayeringReading {
    std::optional<std::size_t> surfaceContainerIndex;
    std::optional<std::size_t> itemContainerIndex;
};
std::optional<PanelLayeringReading> panelLayering(const BarController& bar);
// A rectangle of the item container's coordinates in its window's; none without the container.
std::optional<platform::Rect> contentRectInWindow(const BarController& bar,
                                                  const platform::Rect& rect);

// The room past its edge the bar panel holds for growing items now, the panel's frame with it
// as last set (a glide's destination while it runs), and the bar's thickness across its edge
// as the render pass works it out; none without the bar panel (or the program's render pass).
std::optional<double> growthReserve(const BarController& bar);
std::optional<platform::Rect> panelTargetFrame(const BarController& bar);
std::optional<double> barThickness(const BarController& bar);
// Lends the view that tells the auto-hiding bar the pointer left it, with the panel's item
// container, to `read`, for that call only; false, calling nothing, without either.
bool readLeaveTracker(const BarController& bar,
                      const std::function<void(const platform::View& tracker,
                                               const platform::View& container)>& read);

// The bar's panel is on the screen, not slid off its edge; false without the bar panel.
bool panelShown(const BarController& bar);

// The same picture of a bar panel a check holds: none while the panel has no content or no area.
std::optional<platform::Bitmap> panelPicture(const BarPanelSubstrate& panel);
// The panel's own background pixels under its content bounds, as its material draws them; none
// without content, with empty bounds, or when the panel cannot vouch for those pixels.
std::optional<platform::Bitmap> panelBackgroundPixels(const BarPanelSubstrate& panel);
// What the panel draws for a self-drawn surface over its whole content filled with `fill`, at the
// panel's backing scale: the surface stands in the content for the drawing alone and leaves it
// after. None without content, with empty bounds, or when nothing was drawn.
std::optional<platform::Bitmap> selfDrawnFillPicture(const BarPanelSubstrate& panel,
                                                     platform::SRGBColor fill);

// Whether the background surface the bar panel installed stands in the panel's view tree; none
// while the panel has installed none (or without the bar panel).
std::optional<bool> backgroundSurfaceInViewTree(const BarController& bar);
// The view the bar panel lays its items out in stands in a window; false without either.
bool itemContainerInWindow(const BarController& bar);
// The keyboard access entry as it stands: whether its shortcut is installed and whether a
// session is open; none without the bar panel.
struct KeyboardAccessReading {
    bool shortcutInstalled = false;
    bool sessionOpen = false;
};
std::optional<KeyboardAccessReading> keyboardAccess(const BarController& bar);
// Focus mode's peek as it stands: whether Focus is on, whether a monitor watches for the peek
// trigger, whether a held-modifier peek runs, and the process a hover peek reveals; none on a bar
// without Focus mode.
struct FocusPeekReading {
    bool enabled = false;
    bool watchesTrigger = false;
    bool peeking = false;
    std::optional<std::int32_t> hoverPeekPID;
};
std::optional<FocusPeekReading> focusPeek(const BarController& bar);

// The bar window as the window server holds it: its number, whether it is mapped, its whole
// opacity, whether it asks the window server for a shadow now, its frame (the reserve included)
// and the pixels it showed last; none without the bar panel.
struct PanelWindowState {
    std::uint64_t windowNumber = 0;
    bool mapped = false;
    double alpha = 1.0;
    bool hasShadow = false;
    platform::Rect frame;
    platform::Bitmap drawn;
};
std::optional<PanelWindowState> panelWindowState(const BarController& bar);
// The shadow as the bar panel keeps it: whether the owner's choice asks for one, and whether the
// window has one now; none without the bar panel.
struct PanelShadowReading {
    bool requested = false;
    bool draws = false;
};
std::optional<PanelShadowReading> panelShadow(const BarController& bar);
// The corner radius the panel's outline was last given; none without the bar panel.
std::optional<double> panelCornerRadius(const BarController& bar);

// The fill the background surface the bar panel has installed draws now: none without a surface;
// an empty fill where the surface draws none (what is behind the bar shows through).
std::optional<std::optional<platform::SRGBColor>> installedSurfaceFill(const BarController& bar);
// The corner shape the bar panel keeps, the screen edge the bar stands on, and what the
// container clipping the panel's surface wears of the shape: its radius, its rounded corners as
// the layer's corner bits, its curve and whether it clips what it holds. The clip is none
// without that container; the whole reading none without the bar panel.
struct PanelClipCorners {
    double radius = 0;
    std::uint8_t maskedCorners = 0;
    bool continuous = false;
    bool masksToBounds = false;
};
struct PanelCornerReading {
    PanelCornerShape stored;
    PhysicalEdge edge = PhysicalEdge::bottom;
    std::optional<PanelClipCorners> clip;
};
std::optional<PanelCornerReading> panelCorners(const BarController& bar);
// Whether a bar panel's content view and its item container clip what they hold, once the panel
// wears `shape`: a panel made along the screen's edge for this reading alone, never shown, and
// released before the answer returns. Each none without its container or its layer.
struct PanelContainerClips {
    std::optional<bool> content;
    std::optional<bool> items;
};
PanelContainerClips panelContainerClips(const DockEdge& edge, const ScreenMetrics& screen,
                                        double thickness, const PanelCornerShape& shape);
// A bar panel's frames and reserve as they stand: its window's frame, the reserve included; the
// bar's own rectangle; the growth reserve; and its window's number.
struct PanelFrameReading {
    platform::Rect panelFrame;
    platform::Rect currentFrame;
    double growthReserve = 0;
    std::uint64_t windowNumber = 0;
};
PanelFrameReading panelFrames(const BarPanelSubstrate& panel);
// The same of the bar's own panel; none without the bar panel.
std::optional<PanelFrameReading> panelFrames(const BarController& bar);
// How far the content of the first top-level item view showing the identity reaches past the
// item's own band across the bar, on the side away from the screen edge (a badge overhanging its
// item, say), as the render pass counts it when it claims the growth reserve: 0 when nothing
// does; none when no view shows the identity.
std::optional<double> itemContentCrossOverhang(const BarController& bar,
                                               const std::string& identity);

// Whether the bar panel lets what lies behind it show through (false while it claims to be
// opaque); none without the bar panel.
std::optional<bool> panelBlendsWithWhatIsBehind(const BarController& bar);
// The bar panel's own background pixels over `rectInContent`, as its material draws them; none
// without the bar panel or when the panel cannot vouch for those pixels.
std::optional<platform::Bitmap> panelBackgroundPixelsIn(const BarController& bar,
                                                        const platform::Rect& rectInContent);
// The same over the panel's content bounds (empty bounds without its content).
std::optional<platform::Bitmap> panelBackgroundPixelsUnderContent(const BarController& bar);
// The installed self-drawn surface's own drawing over its bounds, before the window's blend
// decision lays anything beneath it: its translucent pixels are what would reach the eye from
// behind the bar were the window to blend. None without a self-drawn surface.
std::optional<platform::Bitmap> panelSurfaceOwnPixels(const BarController& bar);
// What the bar panel draws for a self-drawn surface over its content filled with `fill`, as
// selfDrawnFillPicture draws it for a held panel; none without the bar panel or its content.
std::optional<platform::Bitmap> barSelfDrawnFillPicture(const BarController& bar,
                                                        platform::SRGBColor fill);
// What the installed background surface is: one that draws its own pixels, and of those the
// panel's own self-drawn view, with the fill its layer wears; none without a surface.
struct InstalledSurfaceKind {
    bool selfDrawn = false;
    bool selfDrawnView = false;
    std::optional<platform::SRGBColor> fill;
    // A material's surface that shows what lies behind the bar, blurred beneath its fill.
    bool showsWhatIsBehind = false;
};
std::optional<InstalledSurfaceKind> installedSurfaceKind(const BarController& bar);

// What the presence apply left on the panel: whether its window takes part in full screen, and
// how it is concealed (slid off its edge, made transparent, ordered out); none without a panel.
struct PanelPresenceReading {
    bool showsInFullscreen = false;
    bool slidOffEdge = false;
    bool alphaHidden = false;
    bool withdrawn = false;
};
std::optional<PanelPresenceReading> panelPresence(const BarController& bar);

// The frames, in screen coordinates, of the views the panel's item container holds and shows, in
// its order; empty without an item container or one in a window.
std::vector<platform::Rect> itemFramesOnScreen(const BarPanelSubstrate& panel);

// The bar's reading of the colors behind its strip as its surface composite reader keeps it: the
// last composite (its darkest and lightest colors), when that was stored on the executor's
// monotonic clock, and whether the reader polls; none before the reader was first made, or on a
// bar without the program's render pass.
struct SurfaceCompositeReading {
    std::optional<SurfaceComposite> composite;
    std::optional<platform::MonotonicInstant> readAt;
    bool polling = false;
};
std::optional<SurfaceCompositeReading> surfaceCompositeReading(const BarController& bar);

} // namespace inspection

} // namespace vorlane
