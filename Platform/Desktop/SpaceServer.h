// The desktop's Spaces as the window server lists them, per display, with the windows of a Space
// and the request to switch. On X11 a Space is an EWMH desktop; full screen is a window state
// there, so that backend lists no full-screen Spaces, and a desktop without desktops reports one
// rather than none.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace vorlane::platform {

// One Space's entry. Every field is optional, and numbers are wide, so the readers decide what a
// missing or out-of-range value means.
struct SpaceEntry {
    // The Space's number; its decimal text is the Space identifier everywhere in the bar.
    std::optional<std::int64_t> managedSpaceID;
    // 0 for an ordinary desktop; anything else is a full-screen Space.
    std::optional<std::int64_t> type;
    // The window filling a full-screen Space.
    std::optional<std::int64_t> fullscreenWindowNumber;
    // The process owning a full-screen Space's window.
    std::optional<std::int64_t> ownerPID;
    // The number windowsOnSpaces() takes.
    std::optional<std::uint64_t> id64;
    // The window numbers the Space list itself carries.
    std::optional<std::vector<std::int64_t>> windows;

    bool operator==(const SpaceEntry&) const = default;
};

struct DisplaySpaces {
    // In the system's order.
    std::optional<std::vector<SpaceEntry>> spaces;
    std::optional<SpaceEntry> currentSpace;

    bool operator==(const DisplaySpaces&) const = default;
};

// Main thread only; nothing throws.
class SpaceServer {
public:
    virtual ~SpaceServer() = default;

    // One entry per display, the main display first; absent when the list cannot be read.
    virtual std::optional<std::vector<DisplaySpaces>> managedDisplaySpaces() const = 0;
    // The windows on the Spaces with these numbers, as the window server tells them now; absent
    // when it cannot be asked.
    virtual std::optional<std::vector<std::int64_t>>
    windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const = 0;
    // The Space numbers holding any of these windows; absent when it cannot be asked.
    virtual std::optional<std::vector<std::int64_t>>
    spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const = 0;
    // Asks to make the Space current; whether the request was accepted. The change shows in
    // later reads, and through the workspace's Space-change notification.
    virtual bool switchToSpace(std::int64_t managedSpaceID) = 0;
    // Where full screen is a state of a window that stays on its desktop (X11) rather than a
    // Space of its own: the window filling the screen of the current Space, that is its active
    // window while that window is full screen. A change of it is told as a Space change, since
    // the bar treats it as one. Absent when there is none, and where full-screen windows have
    // Spaces of their own (they are in the Space list).
    virtual std::optional<std::uint32_t> fullScreenWindowOnCurrentSpace() const {
        return std::nullopt;
    }
};

} // namespace vorlane::platform
