// A borderless top-level window that shows a view tree: the bar and its companions. Its frame is
// in global coordinates (bottom-left of the primary screen, y up), kept when another screen
// becomes the primary one or the primary one moves. On X11 it is a frameless tool window the
// window manager keeps on every desktop and out of the taskbar, pager and window cycling; one
// that ignores the mouse has an empty input shape; a clear one is blended only under a
// compositing manager, and without one is cut to the shape of what it draws.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowHitTest.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Lifetime/HandlerList.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {

class PanelWindowSystem;

enum class WindowLevel { normal, floating };

// The screen edges a strip along one can stand on.
enum class StripEdge { left, right, top, bottom };

// A strip of the screen along one edge that a panel keeps for itself, so that the window manager
// places and maximizes other windows beside it; the frame is in global coordinates as the
// panel's own.
struct ReservedStrip {
    StripEdge edge = StripEdge::bottom;
    Rect frame;

    bool operator==(const ReservedStrip&) const = default;
};

struct PanelStyle {
    // Clicks never take the keyboard focus from the application in front.
    bool nonActivating = true;
    WindowLevel level = WindowLevel::floating;
    bool onEveryDesktop = true;
    // Left out of window cycling, the taskbar and the pager.
    bool ignoredByCycling = true;
    // Opaque panels fill every pixel; clear ones show what lies behind where they draw nothing.
    bool opaque = false;
    bool hasShadow = false;
    bool ignoresMouse = false;
    // A non-activating panel that may still take the keyboard focus when asked (makeKey).
    bool canBecomeKey = false;
    // A bar of the desktop: the window manager stacks it above ordinary windows and keeps it
    // where it asks to be, past the screen's edge included (on X11 a dock-type window).
    bool isDock = false;
    // Stands above a full-screen window too. On X11 the window manager keeps the focused
    // full-screen window above every window it manages, docks and "above" windows included, so
    // such a panel is left out of its hands (it stays where it asks, on every desktop) and is
    // raised over the managed windows, which the manager restacks only among themselves.
    bool aboveFullScreen = false;

    bool operator==(const PanelStyle&) const = default;
};

// Where the window system is asked to put a window whose top-left corner (toolkit coordinates)
// is `origin`: each coordinate held within the 16 bits X11 carries, so a panel staged far off
// every screen stays far off instead of wrapping onto one. The panel's own frame keeps the
// position it was given.
Point windowSystemOrigin(Point origin);

// A rectangle in global coordinates (bottom-left of the primary screen, y up) in the toolkit's
// (top left, y down) as the primary screen stands now. Needs a QGuiApplication.
Rect toolkitRect(const Rect& globalRect);

class Panel final : public ViewHost {
public:
    // Needs a QGuiApplication. The panel starts ordered out.
    Panel(const PanelStyle& style, const Rect& frame);
    ~Panel() override;
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    const PanelStyle& style() const { return style_; }
    // The root view; it fills the panel and follows its size.
    const std::shared_ptr<View>& contentView() const { return contentView_; }

    Rect frame() const { return frame_; }
    void setFrame(const Rect& frame);
    void orderFront();
    void orderOut();
    bool isVisible() const;
    // Places the panel just above (below) another top-level window, named by its window
    // number.
    void orderAbove(std::uint64_t windowNumber);
    void orderBelow(std::uint64_t windowNumber);
    // Where drags over the panel go; tests drive it with a ScriptedDrag.
    DropRouter& dropRouter();
    // The native window's number (the X11 window id on X11).
    std::uint64_t windowNumber() const;

    void setIgnoresMouse(bool ignores);
    // PanelStyle::aboveFullScreen; a panel on screen is raised again at once.
    void setAboveFullScreen(bool above);
    void setOpaque(bool opaque);
    void setHasShadow(bool hasShadow);
    // The strip the window manager keeps other windows out of while the panel is managed; none
    // gives it back.
    void setReservedStrip(const std::optional<ReservedStrip>& strip);
    const std::optional<ReservedStrip>& reservedStrip() const { return reservedStrip_; }

    // The whole window's opacity, 0 to 1. Blending needs a compositing manager; at 0 the panel
    // shows nothing either way (without one it is cut to no shape at all) and lets clicks
    // through to what lies beneath, while the window manager keeps it.
    void setAlphaValue(double alpha);
    double alphaValue() const { return alpha_; }

    // Takes the keyboard focus for a panel whose style allows it, without activating the
    // program, so that its key events reach the local monitors; nothing for another panel. A
    // panel ordered out takes it too and stays out of sight (isVisible() false) until it is
    // ordered in.
    void makeKey();
    // Gives the keyboard focus back to the window that had it before makeKey(), when the panel
    // still has it.
    void resignKey();
    // Whether the panel holds the keyboard focus (as last asked for on the offscreen platform).
    bool isKey() const;
    // The view the panel's key events go to (the content view when null). False, changing
    // nothing, for a view outside this panel's tree.
    bool makeFirstResponder(const std::shared_ptr<View>& view);

    // Where the panel takes pointer events, asked at every display: rectangles in the window's
    // coordinates (bottom left, y up, points); none, or no source, takes them across the whole
    // window. What the panel lets through goes to what lies beneath it.
    using InputRegionSource = std::function<std::optional<std::vector<Rect>>()>;
    void setInputRegionSource(InputRegionSource source);

    // Lays the tree out, draws it and puts it on screen before returning.
    void display();
    // What the panel showed last.
    const Bitmap& lastDrawn() const { return drawn_; }
    // Whether the window is cut to the shape of what it draws (a clear panel without a
    // compositing manager).
    bool isShapeMasked() const;

    // Called after each placement of the window (a new frame, or the screens moving under the
    // same one), until the token is disposed; the panel's end ends it too.
    std::shared_ptr<Disposable> observePlacement(std::function<void()> observer);

    // Where the content stands on screen, in global coordinates: the frame, or, where the window
    // manager gave the window a place and size of its own (a tiling one's dock area), the frame
    // moved as little as keeps it inside that window. The panel draws and takes input there,
    // and its views convert to and from the screen through it.
    Rect frameInScreen() const override;
    // The content's place in its window, in the window's points from its top left.
    Rect contentInWindow() const;
    double backingScale() const override;
    // The screen under the middle of the panel's frame, as the toolkit lists its screens now:
    // another monitor made primary may show the panel at the same global frame.
    std::optional<Rect> screenFrame() const override;
    // Coalesces into one display on a later executor turn.
    void viewNeedsDisplay() override;

    // One of the program's panels on screen.
    struct Shown {
        std::uint64_t windowNumber = 0;
        Rect frame;
        bool operator==(const Shown&) const = default;
    };
    // Every panel of the program that is on screen now, in the order they were made.
    static std::vector<Shown> shownPanels();
    // What the program's panel on screen with that window number showed last, as a capture of
    // its window gives it (premultiplied RGBA, alpha kept, one pixel a point when asked); none
    // for any other window, or before the panel drew.
    static std::optional<CapturedImage> shownPicture(std::uint64_t windowNumber,
                                                     bool nominalResolution);
    // Every panel of the program, bottom of the stack first, as the panels stand among
    // themselves: a panel ordered front (or mapped again) goes to the top of its level (normal,
    // floating, above full screen), one ordered above or below another panel next to it. Each
    // with its frame in window-server coordinates, whether it is on screen, and where it takes
    // the pointer: nowhere when its window lets input through, its shape where it is cut to one.
    // What a window hit test of a desktop without a window server of its own reads.
    static std::vector<HitTestWindow> hitTestStack();

    struct Native;

private:
    friend class PanelWindow;
    // Where the window system says the window stands (toolkit coordinates), as it tells of a
    // change: the window manager's own place for it unless it is one the panel asked for.
    void windowReported(const Rect& geometry);
    // The window manager keeps the window where it chooses, yet the frame lies off every
    // screen: the window is unmapped instead, so nothing of the panel stays on screen.
    bool withholds() const;
    // Unmaps or maps the window again as withholds() says, while the panel is ordered in.
    void applyWithholding();
    void applyFlags();
    // Applies the flags, unmapping and mapping again a panel on screen.
    void remapWithFlags();
    void applyGeometry();
    // What the window manager reads when it maps the window: its states (a window manager drops
    // them, the desktop it is on among them, whenever the window is unmapped) and its strip.
    void declareWindowStates();
    void declareReservedStrip();
    // To the top of the panels of its level, in hitTestStack's order.
    void stackOnTop();
    // Maps the window, declaring its states first when it is not mapped.
    void showNative();
    // The source's region as the window system takes it, declared when it changed.
    void declareInputRegion(PanelWindowSystem* system, double scale);

    PanelStyle style_;
    Rect frame_;
    std::shared_ptr<View> contentView_;
    Bitmap drawn_;
    std::unique_ptr<Native> native_;
    std::shared_ptr<Disposable> frames_;
    std::shared_ptr<Disposable> screensChange_;
    std::shared_ptr<Disposable> registration_;
    std::shared_ptr<Disposable> appearance_;
    std::shared_ptr<bool> alive_;
    bool displayQueued_ = false;
    double alpha_ = 1.0;
    // Between makeKey() and resignKey().
    bool keyRequested_ = false;
    // The window that had the keyboard focus before makeKey(); 0 for none known.
    std::uint64_t previousFocus_ = 0;
    // From makeKey() on a panel ordered out to resignKey(): its window is mapped out of the
    // window manager's hands to hold the keys, out of sight while the panel is ordered out.
    bool holdsKeysUnmanaged_ = false;
    bool outOfSight_ = false;
    // Flags that take a remap came while the panel held the keys.
    bool remapPending_ = false;
    std::optional<ReservedStrip> reservedStrip_;
    HandlerList<> placementObservers_;
    InputRegionSource inputRegionSource_;
};

// The pixel rectangles (x, y from the top left, in pixels) covering every pixel that is not
// fully transparent, row runs merged down the rows: the shape a clear panel is cut to.
std::vector<Rect> drawnShape(const Bitmap& bitmap);

} // namespace vorlane::platform
