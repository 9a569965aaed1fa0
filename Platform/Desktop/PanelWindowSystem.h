// What the bar's own panels ask of the window system beyond what the toolkit says for them: the
// states the window manager reads when it maps one, stacking beside another program's window,
// the keyboard focus taken and given back directly, whether a compositing manager blends clear
// pixels, and the strips of the screen a panel keeps for itself (and those other programs' panels
// keep). Window numbers are the toolkit's native ones (X window ids on X11).
//
// The UI kit reads the installed one; the X11 backend implements it over the toolkit's own
// connection (so requests about a panel's window follow the toolkit's creating it), and the
// program installs it at start. With none installed (offscreen), panels ask nothing of the
// window system.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {

struct PanelWindowStates {
    // On every desktop.
    bool sticky = false;
    // Out of the taskbar and the pager.
    bool skipsTaskbarAndPager = false;
    // Above ordinary windows.
    bool above = false;

    bool operator==(const PanelWindowStates&) const = default;
};

// A strip along one edge of the screen, in the window system's own pixels (top left, y down),
// which the toolkit's coordinates count in larger units at a scale above 1.
struct PanelWindowStrip {
    enum class Edge { left, right, top, bottom };
    Edge edge = Edge::bottom;
    Rect frame;

    bool operator==(const PanelWindowStrip&) const = default;
};

// The strip a window covers when it stands along one edge of `screen` as a panel does: its
// outer edge on the screen's edge, along at least half of that edge, and less than half the
// screen deep (both in one coordinate space, top left, y down). None for any other window: one
// off every edge, a short one (a popup in a corner), one that covers the screen.
std::optional<PanelWindowStrip> stripAlongEdge(const Rect& window, const Rect& screen);

// Main thread only; nothing throws. A request about a window that is gone does nothing.
class PanelWindowSystem {
public:
    virtual ~PanelWindowSystem() = default;

    // Read by the window manager when the window is mapped.
    virtual void declareStates(std::uint64_t window, const PanelWindowStates& states) = 0;
    // Just above (or below) `sibling`: through the window manager where it restacks on request.
    virtual void restack(std::uint64_t window, std::uint64_t sibling, bool above) = 0;
    // The window with the keyboard focus; 0 when none (or the pointer's root).
    virtual std::uint64_t focusedWindow() = 0;
    // Gives `window` the keyboard focus directly, not through the window manager.
    virtual void focus(std::uint64_t window) = 0;
    // Hands the focus back to `previous` (the window focus() took it from, which may be a child
    // window the window manager does not know) directly, while it is still shown; to the
    // pointer's root when `previous` is 0, gone or hidden.
    virtual void returnFocus(std::uint64_t previous) = 0;
    // Makes sure `window` is told of the keys typed while it has the focus: a toolkit that lets
    // the pointer through a window may stop listening to its keys as well.
    virtual void hearKeys(std::uint64_t window) = 0;
    // Whether a compositing manager runs on the first screen.
    virtual bool compositing() = 0;
    // Calls `changed` each time a compositing manager starts or stops on the first screen, where
    // the window system tells of it; disposing the token ends the calls. Nothing is told where it
    // cannot tell.
    virtual std::shared_ptr<Disposable> observeCompositing(std::function<void()> changed) {
        (void)changed;
        return std::make_shared<NullDisposable>();
    }
    // Each of the toolkit's native events (on X11 an xcb_generic_event_t), for what the system
    // follows from them rather than asking the window system each time (whether a compositing
    // manager runs). The toolkit handles each as well, but for those sparesToolkit() names.
    virtual void heard(const void* event) { (void)event; }
    // Whether the toolkit may be spared one of those events, heard() having seen it: one the
    // toolkit answers with a round trip a panel makes nothing of (on X11 the window manager's
    // change of a panel window's states, which the toolkit reads back at once for a window it
    // would minimise or put in full screen). Such a round trip waits while the window manager
    // holds the server, as it does while it takes in a window just mapped, and the bar's first
    // picture waited behind it.
    virtual bool sparesToolkit(const void* event) {
        (void)event;
        return false;
    }
    // From now on every such event is handed to heard(), the first ones still queued included.
    virtual void hearing() {}
    // Whether the window is mapped and no mapped window the window manager stacks above it
    // overlaps it (standsUncovered over its stacking list); none where the window system cannot
    // tell.
    virtual std::optional<bool> standsUncovered(std::uint64_t window) {
        (void)window;
        return std::nullopt;
    }
    // The symbol the key with the window system's own key code types when no modifier is held
    // (on X11 the key's first key symbol, whatever the layout): Shift and 1 then name the key
    // "1", not the "!" it types. None where the window system cannot tell.
    virtual std::optional<std::uint32_t> unshiftedKeySymbol(std::uint32_t nativeKeyCode) {
        (void)nativeKeyCode;
        return std::nullopt;
    }
    // The strip the window manager keeps other windows out of while it manages `window` (on X11
    // its struts); none gives it back.
    virtual void declareStrip(std::uint64_t window, const std::optional<PanelWindowStrip>& strip) {
        (void)window;
        (void)strip;
    }
    // The strips other programs' windows keep for themselves now, which the screens' visible
    // frames leave out; none where the window system cannot tell.
    virtual std::optional<std::vector<PanelWindowStrip>> stripsOfOthers() { return std::nullopt; }
    // Whether a compositing manager runs that blurs what lies behind the region a window names
    // (on X11 one that announces _KDE_NET_WM_BLUR_BEHIND_REGION on the root).
    virtual bool blursBehind() { return false; }
    // The region of `window` (in its own pixels, top left, y down) behind which the compositing
    // manager blurs; none asks for no blur.
    virtual void declareBlurBehind(std::uint64_t window,
                                   const std::optional<std::vector<Rect>>& region) {
        (void)window;
        (void)region;
    }
    // Where in `window` (its own pixels, top left, y down) pointer events go to it; none gives
    // the whole window back, an empty region lets every event through to what lies beneath.
    virtual void declareInputRegion(std::uint64_t window,
                                    const std::optional<std::vector<Rect>>& region) {
        (void)window;
        (void)region;
    }
    // A window that draws nothing and stands above every other over `frame` (the window
    // system's pixels, whole ones), made to hear the pointer come into it (on X11 an input-only
    // window told of the pointer's entering): it sees a pointer that comes to rest there
    // without hearing of the pointer's motion anywhere else. Placed again, it moves and is
    // raised; none takes it off the screen. It keeps the clicks that land on it from the
    // windows below, so it is only ever a thin strip. Returns the window, `sentinel` itself
    // when it was one already; 0 where the window system makes none (placesSentinels false).
    virtual bool placesSentinels() { return false; }
    virtual std::uint64_t placeSentinel(std::uint64_t sentinel, const std::optional<Rect>& frame) {
        (void)sentinel;
        (void)frame;
        return 0;
    }
    // Destroys a window placeSentinel made.
    virtual void removeSentinel(std::uint64_t sentinel) { (void)sentinel; }
    // Whether a window of another program lies over the sentinel, so that a pointer resting
    // there is told to that window and never to the sentinel (a notification, a full-screen
    // window a window manager's end left stacked over it); none where the window system cannot
    // tell. The toolkit's own windows do not count: the bar hears the pointer over them itself.
    virtual std::optional<bool> sentinelCovered(std::uint64_t sentinel) {
        (void)sentinel;
        return std::nullopt;
    }
    // Starts or stops hearing, on the toolkit's connection, of every change to what is stacked
    // over the screen (windows mapped, unmapped, moved or restacked among the root's children).
    virtual void hearStacking(bool on) { (void)on; }
    // Whether the toolkit's native event `event` is such a change. `toolkitAsked` then says
    // whether the toolkit hears them on its own; one it never asked for is not handed on to it.
    virtual bool stackingChanged(const void* event, bool& toolkitAsked) {
        (void)event;
        toolkitAsked = false;
        return false;
    }
    // The sentinel the pointer came into, when the toolkit's native event `event` (on X11 an
    // xcb_generic_event_t) says so; 0 for every other event.
    virtual std::uint64_t sentinelEntered(const void* event) {
        (void)event;
        return 0;
    }
    // Sends what the toolkit and these calls queued.
    virtual void flush() = 0;
};

// The installed window system, or null.
std::shared_ptr<PanelWindowSystem> panelWindowSystem();
// Null uninstalls.
void setPanelWindowSystem(std::shared_ptr<PanelWindowSystem> system);

} // namespace vorlane::platform
