// The one place that talks to the X server: a connection with its atoms interned once, property
// reads batched so many windows cost one round trip, events decoded into plain values, the
// requests the desktop sends (client messages, map), and composite window pictures. Every reply
// is freed here; nothing outside Platform/X11 sees an xcb type.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Geometry/Geometry.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace vorlane::platform::x11 {

using WindowID = std::uint32_t;
using AtomID = std::uint32_t;

// The atoms the desktop reads and writes, interned together when the connection opens.
enum class Atom : std::size_t {
    netSupported,
    netSupportingWmCheck,
    netClientList,
    netClientListStacking,
    netNumberOfDesktops,
    netCurrentDesktop,
    netActiveWindow,
    netCloseWindow,
    netMoveResizeWindow,
    netWmName,
    netWmPid,
    netWmDesktop,
    netWmWindowType,
    netWmState,
    netWmPing,
    netFrameExtents,
    netWmStateHidden,
    netWmStateFullscreen,
    netWmStateAbove,
    netWmStateSkipTaskbar,
    netWmStateModal,
    netWmWindowTypeDesktop,
    netWmWindowTypeDock,
    netWmWindowTypeToolbar,
    netWmWindowTypeMenu,
    netWmWindowTypeUtility,
    netWmWindowTypeSplash,
    netWmWindowTypeDialog,
    netWmWindowTypeDropdownMenu,
    netWmWindowTypePopupMenu,
    netWmWindowTypeTooltip,
    netWmWindowTypeNotification,
    netWmWindowTypeCombo,
    netWmWindowTypeDnd,
    netWmWindowTypeNormal,
    utf8String,
    wmName,
    wmClass,
    wmProtocols,
    wmDeleteWindow,
    wmChangeState,
    wmState,
    wmTransientFor,
    gtkApplicationId,
    netStartupInfoBegin,
    netStartupInfo,
    netStartupId,
    netWmStateSticky,
    netWmStateSkipPager,
    netRestackWindow,
    netWmCmS0,
    netWmIcon,
    wmHints,
    xrootpmapId,
    wmNormalHints,
    netWmStateMaximizedVert,
    netWmStateMaximizedHorz,
    netWmStateShaded,
    netWorkarea,
    xsettingsS0,
    xsettingsSettings,
    netWmStrut,
    netWmStrutPartial,
    esetrootPmapId,
    kdeNetWmBlurBehindRegion,
    count,
};

// One property as read: its type, item size (8, 16 or 32 bits) and bytes; absent when the
// window has no such property or is gone.
// The most of a window's title that is kept: more than any bar, caption or menu row shows.
inline constexpr std::size_t longestTitleBytes = 4096;

struct PropertyValue {
    AtomID type = 0;
    std::uint8_t format = 0;
    std::vector<std::uint8_t> bytes;

    std::vector<std::uint32_t> cardinals() const;
    std::optional<std::uint32_t> firstCardinal() const;
    std::string text() const;
    // The text cut to at most `maximumBytes`, never inside a character: for what a client may
    // make as long as it likes (a title of a megabyte) and no one can show whole.
    std::string text(std::size_t maximumBytes) const;
    // The NUL-separated strings of a list property (WM_CLASS).
    std::vector<std::string> texts() const;
};

struct PropertyRequest {
    WindowID window = 0;
    AtomID property = 0;
};

// What the desktop needs of one event. Events of other kinds come back as `other`.
struct XEvent {
    enum class Kind {
        property,
        configure,
        map,
        unmap,
        create,
        destroy,
        reparent,
        clientMessage,
        other,
    };
    Kind kind = Kind::other;
    // The window the event is about (the changed, configured, mapped... window).
    WindowID window = 0;
    // The window whose event mask delivered it (the parent for substructure events).
    WindowID eventWindow = 0;
    AtomID atom = 0;
    // Reparent: the new parent.
    WindowID parent = 0;
    // Client messages: the message type's data as 32-bit items.
    std::array<std::uint32_t, 5> data{};
    // Client messages of 8-bit items (startup notification): their 20 bytes.
    std::array<std::uint8_t, 20> bytes{};
    std::uint8_t format = 0;
};

// One raw input event of the whole server (XInput2), before any window saw it; or the end of
// a window the raw-input reader follows.
struct RawEvent {
    enum class Kind { keyDown, keyUp, buttonDown, buttonUp, motion, windowGone };
    Kind kind = Kind::keyDown;
    // The key code or button number; 0 for motion.
    std::uint32_t detail = 0;
    // Server time in milliseconds.
    std::uint32_t time = 0;
    // windowGone: the window destroyed.
    std::uint32_t window = 0;
};

// A request sent without waiting for its reply, which is collected later.
struct Question {
    unsigned int sequence = 0;
};

// One step down the window tree under the pointer.
struct PointerStep {
    // In root coordinates.
    Point location;
    // The child of the asked window that holds the pointer; 0 when none.
    std::uint32_t child = 0;
};

// A key press delivered to a grab of this connection.
struct KeyPress {
    std::uint8_t keycode = 0;
    // The modifier and button state at the press (X's masks: shift 1, lock 2, control 4,
    // mod1 8 ... mod5 128).
    std::uint16_t state = 0;
};

// Where a window sits, with its depth and whether it is viewable.
struct WindowPlacement {
    // In root coordinates.
    Rect rect;
    std::uint8_t depth = 0;
    bool viewable = false;
    // Mapped itself, whether or not its parents are (viewable needs them all).
    bool mapped = false;
};

// The server's monitor power management, as its extension reports it.
struct MonitorPower {
    // Whether the server manages the monitors' power at all.
    bool enabled = false;
    // Whether the monitors are at full power (neither standby, suspended nor off).
    bool poweredOn = true;
};

// One monitor of the root, as RandR 1.5 lists them (a physical screen, or an area a user defined
// with `xrandr --setmonitor`).
struct MonitorArea {
    // The monitor's name atom: unique among the listed monitors while they last.
    std::uint32_t name = 0;
    bool primary = false;
    // In root coordinates.
    Rect rect;

    bool operator==(const MonitorArea&) const = default;
};

class XcbConnection final {
public:
    // Absent when the display cannot be reached.
    static std::unique_ptr<XcbConnection> open(const char* displayName);
    // Over a connection another library opened and keeps (an xcb_connection_t): requests and
    // replies only, for its events are that library's to read; it is never closed here.
    static std::unique_ptr<XcbConnection> borrow(void* connection);
    ~XcbConnection();
    XcbConnection(const XcbConnection&) = delete;
    XcbConnection& operator=(const XcbConnection&) = delete;

    WindowID root() const { return root_; }
    // The names are interned together when the first is asked for: a connection that asks for
    // none (the hotkeys' own) waits for no answer about them.
    AtomID atom(Atom name) const;
    // The connection's file descriptor, readable when events arrive.
    int fileDescriptor() const;
    // Whether the connection broke (the server went away).
    bool hasError() const;
    void flush();

    // Properties of many windows in one round trip, in request order; each read up to
    // `maximumWords` 32-bit words (the default covers any title, class or window list).
    std::vector<std::optional<PropertyValue>>
    properties(const std::vector<PropertyRequest>& requests, std::uint32_t maximumWords = 1u << 16);
    // The pixels of a pixmap (an icon of WM_HINTS) as premultiplied RGBA; a 1-bit one is black
    // on white. Where `mask` (a 1-bit pixmap of the same size) is 0 the pixels are
    // clear. Absent when the pixmap is gone, of a depth not read here, or has a side longer
    // than `maximumSide` (checked before any pixel is asked for).
    std::optional<CapturedImage> pixmapImage(WindowID pixmap, WindowID mask, int maximumSide);
    // Selects property and structure events on each window (substructure too on the root).
    void watch(const std::vector<WindowID>& windows);
    // Selects the window's property events alone.
    void watchProperties(WindowID window);
    // The chain of parents of each window up to (not including) the root, nearest first; empty
    // for a window that is gone. One round trip per level, shared by all windows.
    std::vector<std::vector<WindowID>> ancestors(const std::vector<WindowID>& windows);
    // The children of a window, bottom of the stack first; empty for a window that is gone.
    std::vector<WindowID> children(WindowID window);
    // The monitors' power state; absent when the server has no power management extension or
    // does not answer.
    std::optional<MonitorPower> monitorPower();
    // The root's active monitors, waited for; absent when the server has no RandR 1.5.
    std::optional<std::vector<MonitorArea>> monitors();
    // Placement of each window in root coordinates; absent for a window that is gone.
    std::vector<std::optional<WindowPlacement>> placements(const std::vector<WindowID>& windows);

    // The next event, without waiting; absent when none is queued. `readSocket` false looks
    // only at what an earlier read already queued, which costs no system call.
    std::optional<XEvent> pollEvent(bool readSocket = true);
    // Waits up to `milliseconds` for the connection to become readable; whether it did.
    bool waitReadable(int milliseconds) const;

    // A client message to the root, as the window manager expects requests (EWMH).
    void sendToRoot(WindowID window, AtomID type, std::array<std::uint32_t, 5> data);
    // A client message to the window itself (WM_PROTOCOLS).
    void sendToWindow(WindowID window, AtomID type, std::array<std::uint32_t, 5> data);
    void mapWindow(WindowID window);
    // Replaces a property of 32-bit items (`type` ATOM or CARDINAL, say).
    void setProperty(WindowID window, AtomID property, AtomID type,
                     const std::vector<std::uint32_t>& values);
    void deleteProperty(WindowID window, AtomID property);
    // Restacks just above or below `sibling` without the window manager.
    void configureStacking(WindowID window, WindowID sibling, bool above);
    // The window with the keyboard focus, waited for; 0 when none or the pointer's root.
    WindowID inputFocus();
    // Whether any pointer button is held now, waited for; false when the server cannot tell.
    bool pointerButtonHeld();
    // Where the pointer is on the root window, waited for; none when the server does not answer.
    std::optional<Point> pointerLocation();
    // Gives the window the keyboard focus at once; 0 gives it to the pointer's root.
    void setInputFocus(WindowID window);
    // Adds key presses and releases to the events this connection selects on the window, keeping
    // the others it selects; waited for.
    void selectKeys(WindowID window);
    // Whether some client owns the selection, waited for.
    bool selectionOwned(AtomID selection);
    // The window owning the selection, waited for; 0 when none.
    WindowID selectionOwner(AtomID selection);
    // Broadcasts a startup-notification message ("new: ID=...") to every client listening on
    // the root, in 20-byte pieces, the first of type _NET_STARTUP_INFO_BEGIN.
    void sendStartupMessage(const std::string& text);

    // ---- Posted input (XTEST) ----
    // A pointer motion to a root position, or a press or release of pointer button 1 to 5, as
    // though made by the real devices; false when the server has no XTEST or the request failed.
    bool fakePointerMotion(std::int16_t x, std::int16_t y);
    bool fakePointerButton(std::uint8_t button, bool press);
    // Moves the pointer to a root position at once (WarpPointer, no source window); sent without
    // waiting for the server.
    void warpPointer(std::int16_t x, std::int16_t y);

    // Names the off-screen pixmap the composite extension keeps for a top-level window and
    // reads `area` of it (window-relative pixels), clear outside the window's shape. Absent when
    // the window is not viewable, the extension is missing or the read fails. `opaque` forces
    // alpha to 255 (24-bit windows) inside the shape.
    std::optional<CapturedImage> captureTopLevel(WindowID frame, Rect area, bool opaque);

    // ---- Raw input (a connection of its own, read on a worker thread) ----
    // Asks for raw key, button and motion events of every device; false when the server has
    // no XInput 2.
    bool selectRawInput();
    // The next raw event, or the end of a followed window, without waiting; other events are
    // dropped. `readSocket` false looks only at what an earlier read already queued.
    std::optional<RawEvent> pollRawEvent(bool readSocket);
    // Questions the reader asks without waiting. Their answers: absent while the reply has not
    // come; then the answer, absent inside when the server refused it (a window gone).
    // The pointer's child of `window` (one step down from the root toward the deepest window).
    Question askPointer(WindowID window);
    std::optional<std::optional<PointerStep>> pointerAnswer(Question question);
    // The window with the keyboard focus (0 inside when none).
    Question askFocus();
    std::optional<std::optional<WindowID>> focusAnswer(Question question);
    // The process of the client that created the window (X-Resource extension).
    Question askCreatorPid(WindowID window);
    std::optional<std::optional<std::int32_t>> creatorPidAnswer(Question question);
    // The window's destruction is reported by pollRawEvent() as windowGone.
    void followDestruction(WindowID window);
    // The process of the client that created the window (X-Resource extension), waited for;
    // absent when the server cannot tell.
    std::optional<std::int32_t> creatorPid(WindowID window);
    // creatorPid() of each window, in one round trip.
    std::vector<std::optional<std::int32_t>> creatorPids(std::span<const WindowID> windows);
    // Asks the server to close the connection of the client that made the window (its windows
    // and resources go with it).
    void killClient(WindowID window);

    // ---- Key grabs (a connection of its own, read on a worker thread) ----
    // The key codes held by each of the eight modifiers (shift, lock, control, mod1 ... mod5);
    // empty when the server does not answer.
    std::vector<std::vector<std::uint8_t>> modifierMapping();
    // The key symbol the key of that code types with no modifier held (the first of its
    // symbols in the server's keyboard map); absent when it has none or the server does not
    // answer.
    std::optional<std::uint32_t> unshiftedKeySymbol(std::uint8_t keycode);
    // A passive grab of the key with exactly these modifiers on the root window, so that its
    // presses come to this connection wherever the focus is. False when the server refuses it
    // (another client holds the same grab).
    bool grabKey(std::uint8_t keycode, std::uint16_t modifiers);
    // Returns once the server has let the grab go.
    void ungrabKey(std::uint8_t keycode, std::uint16_t modifiers);
    // The next key press of a grab, waiting at most `milliseconds`; other events are dropped.
    // Absent on time-out or a broken connection. Safe beside grabKey() on another thread.
    std::optional<KeyPress> nextKeyPress(int milliseconds);

    // The server's time now (one round trip, at most `milliseconds`); the latest time seen
    // when the server does not answer in time.
    std::uint32_t serverTime(int milliseconds);

    // The latest server time this connection saw in an event; 0 before any.
    std::uint32_t lastTimestamp() const { return lastTimestamp_; }

private:
    XcbConnection() = default;
    bool ensureComposite();
    // Clears the pixels of a picture of `area` of a top-level window that lie outside the
    // window's bounding shape; nothing for an unshaped window.
    void clearOutsideShape(WindowID frame, Rect area, CapturedImage& image);
    bool ensureXtest();
    void ensureMessageWindow();

    void internAtoms() const;

    xcb_connection_t* connection_ = nullptr;
    // Borrowed connections are left open.
    bool owned_ = true;
    WindowID root_ = 0;
    mutable std::once_flag atomsInterned_;
    mutable std::array<AtomID, static_cast<std::size_t>(Atom::count)> atoms_{};
    std::uint32_t lastTimestamp_ = 0;
    std::optional<bool> composite_;
    std::optional<bool> xtest_;
    std::uint8_t inputOpcode_ = 0;
    // The window startup messages are sent from, made on first use.
    WindowID messageWindow_ = 0;
    // Events read while waiting for something else, handed out by pollEvent() first.
    // (xcb's event type cannot be declared ahead, so they are held untyped.)
    std::deque<void*> held_;
};

} // namespace vorlane::platform::x11
