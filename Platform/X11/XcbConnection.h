// The connection to the X server every X11 part talks through: its atoms interned once, property
// reads batched so many windows cost one round trip, the window tree, events decoded into plain
// values, and the requests the desktop sends (client messages, map, focus, stacking). What needs
// an extension or a thread of its own has a part of its own over a connection: window pictures
// (XcbPictures), pointer posting (XcbPointer), the raw input reader (XcbRawInput), key grabs
// (XcbKeyboard), and the monitors' and clients' queries (XcbExtensions). Every reply is freed
// where it is read; nothing outside Platform/X11 sees an xcb type.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/X11/XcbAtoms.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct xcb_connection_t;

namespace vorlane::platform::x11 {

using WindowID = std::uint32_t;

// One property as read: its type, item size (8, 16 or 32 bits) and bytes; absent when the
// window has no such property or is gone.
// The most of a window's title that is kept: more than any bar, caption or menu row shows.
inline constexpr std::size_t longestTitleBytes = 4096;

struct PropertyValue {
    AtomID type = 0;
    std::uint8_t format = 0;
    std::vector<std::uint8_t> bytes;
    // What the property holds past the bytes read (its read stopped at the maximum asked).
    std::uint32_t bytesAfter = 0;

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
        // A window's damage (the damage extension): it drew over the rectangle in `data`
        // (x, y, width, height, window-relative).
        damage,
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

// Where a window sits, with its depth and whether it is viewable.
struct WindowPlacement {
    // In root coordinates, inside its border.
    Rect rect;
    // The border's width, outside `rect`.
    double border = 0;
    std::uint8_t depth = 0;
    bool viewable = false;
    // Mapped itself, whether or not its parents are (viewable needs them all).
    bool mapped = false;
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
    // The xcb connection itself, for the other X11 parts' requests (see the top of this file).
    xcb_connection_t* xcb() const { return connection_; }

    // Properties of many windows in one round trip, in request order; each read up to
    // `maximumWords` 32-bit words (the default covers any title, class or window list).
    std::vector<std::optional<PropertyValue>>
    properties(const std::vector<PropertyRequest>& requests, std::uint32_t maximumWords = 1u << 16);
    // Selects property and structure events on each window (substructure too on the root).
    void watch(const std::vector<WindowID>& windows);
    // Selects the window's property events alone.
    void watchProperties(WindowID window);
    // The chain of parents of each window up to (not including) the root, nearest first; empty
    // for a window that is gone. One round trip per level, shared by all windows.
    std::vector<std::vector<WindowID>> ancestors(const std::vector<WindowID>& windows);
    // From now on the damage extension's notices (its first event code) are read as damage.
    void readDamageEvents(std::uint8_t firstEvent) { damageEvent_ = firstEvent; }

    // The children of a window, bottom of the stack first; empty for a window that is gone.
    std::vector<WindowID> children(WindowID window);
    // Placement of each window in root coordinates; absent for a window that is gone.
    std::vector<std::optional<WindowPlacement>> placements(const std::vector<WindowID>& windows);
    // Whether each window is viewable and out of a window manager's hands (override-redirect),
    // in one round trip; absent for a window that is gone.
    std::vector<std::optional<std::pair<bool, bool>>>
    viewableAndUnmanaged(const std::vector<WindowID>& windows);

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

    // Asks the server to close the connection of the client that made the window (its windows
    // and resources go with it).
    void killClient(WindowID window);

    // The server's time now (one round trip, at most `milliseconds`); the latest time seen
    // when the server does not answer in time.
    std::uint32_t serverTime(int milliseconds);

    // The latest server time this connection saw in an event; 0 before any.
    std::uint32_t lastTimestamp() const { return lastTimestamp_; }

private:
    XcbConnection() = default;
    void ensureMessageWindow();

    void internAtoms() const;

    xcb_connection_t* connection_ = nullptr;
    // Borrowed connections are left open.
    bool owned_ = true;
    WindowID root_ = 0;
    std::optional<std::uint8_t> damageEvent_;
    mutable std::once_flag atomsInterned_;
    mutable std::array<AtomID, static_cast<std::size_t>(Atom::count)> atoms_{};
    std::uint32_t lastTimestamp_ = 0;
    // The window startup messages are sent from, made on first use.
    WindowID messageWindow_ = 0;
    // Events read while waiting for something else, handed out by pollEvent() first.
    // (xcb's event type cannot be declared ahead, so they are held untyped.)
    std::deque<void*> held_;
};

} // namespace vorlane::platform::x11
