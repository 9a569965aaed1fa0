// Hotkeys on X11: each claim is a passive grab of its key on the root window, made on a
// connection of our own and once more for every state of caps lock and num lock, so that the
// locks neither help nor hinder. A reader thread waits for the grabbed presses and hands them to
// the main thread.
#pragma once

#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/X11/ReaderWake.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vorlane::platform {
class Executor;
}

namespace vorlane::platform::x11 {

class XcbConnection;

// The X key code of a system key code, by the key's place on the keyboard (evdev's numbering
// plus 8): letters, digits and punctuation of the main block, space, return, tab, escape,
// keypad enter and the arrows. Absent for other keys.
std::optional<std::uint8_t> x11KeyCodeOfSystemKeyCode(std::uint16_t keyCode);

// The X modifier masks that stand for the system's modifiers on this server.
struct X11ModifierMasks {
    std::uint16_t shift = 1;
    std::uint16_t control = 4;
    std::uint16_t option = 8;   // Alt: mod1 on most keyboards
    std::uint16_t command = 64; // Super: mod4 on most keyboards
    std::uint16_t capsLock = 2;
    std::uint16_t numLock = 16; // mod2 on most keyboards

    // From the server's modifier mapping: the modifier holding Alt, Super and Num Lock by
    // their keys' places; the usual ones where the mapping says nothing.
    static X11ModifierMasks fromMapping(const std::vector<std::vector<std::uint8_t>>& mapping);

    // The X mask of shift, control, option and command flags; absent for any other flag.
    std::optional<std::uint16_t> maskOf(std::uint64_t modifierFlags) const;
    // The mask without the locks, to compare a press with a claim.
    std::uint16_t withoutLocks(std::uint16_t state) const {
        return std::uint16_t(state & ~(capsLock | numLock));
    }

    bool operator==(const X11ModifierMasks&) const = default;
};

class X11GlobalHotkeys final : public GlobalHotkeys,
                               public std::enable_shared_from_this<X11GlobalHotkeys> {
public:
    // Opens its own connection (DISPLAY when null) and starts reading; absent when the display
    // cannot be reached. Presses are posted to `executor`.
    static std::shared_ptr<X11GlobalHotkeys> start(Executor& executor,
                                                   const char* displayName = nullptr);
    // Releases every grab, stops the reader and waits for it (at most one read interval).
    ~X11GlobalHotkeys() override;
    X11GlobalHotkeys(const X11GlobalHotkeys&) = delete;
    X11GlobalHotkeys& operator=(const X11GlobalHotkeys&) = delete;

    std::shared_ptr<Disposable> claim(std::uint64_t modifierFlags, std::uint16_t keyCode,
                                      std::function<void()> pressed) override;

    const X11ModifierMasks& masks() const { return masks_; }

private:
    X11GlobalHotkeys(Executor& executor, std::unique_ptr<XcbConnection> connection);
    void read(std::weak_ptr<X11GlobalHotkeys> self);
    void dispatch(std::uint8_t keycode, std::uint16_t state);
    void release(std::uint64_t id);
    // The modifiers with every state of caps lock and num lock: what a claim grabs.
    std::vector<std::uint16_t> grabbedMasks(std::uint16_t modifiers) const;

    struct Claim {
        std::uint8_t keycode = 0;
        std::uint16_t modifiers = 0;
        std::function<void()> pressed;
    };

    Executor* executor_;
    // Requests from the main thread, events from the reader; xcb locks the connection itself.
    std::unique_ptr<XcbConnection> connection_;
    X11ModifierMasks masks_;
    std::atomic<bool> stopping_{false};
    ReaderWake wake_;
    std::thread reader_;
    // Main thread only.
    std::map<std::uint64_t, Claim> claims_;
    std::uint64_t nextClaim_ = 1;
};

} // namespace vorlane::platform::x11
