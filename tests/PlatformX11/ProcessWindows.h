// The windows a program shows on the live desktop, read from the window manager's client list:
// the time-to-screen benchmark and the first-picture test read the same ones.
#pragma once

#include "Platform/X11/XcbConnection.h"

#include <cstdint>
#include <vector>

namespace vorlane::test_support {

// The client list the window manager publishes on the root window.
inline std::vector<std::uint32_t> listedWindows(platform::x11::XcbConnection& connection) {
    using platform::x11::Atom;
    const auto list = connection.properties(
        {platform::x11::PropertyRequest{connection.root(), connection.atom(Atom::netClientList)}});
    return list[0] ? list[0]->cardinals() : std::vector<std::uint32_t>{};
}

// Where the process's viewable listed windows stand now, in root coordinates. Every listed
// window's process is read afresh each time: the server hands the numbers of an ended program's
// windows to the next program, and the window manager may still list the ended one's for a
// moment.
inline std::vector<platform::Rect> viewableWindowsOf(platform::x11::XcbConnection& connection,
                                                     std::uint32_t pid) {
    using platform::x11::Atom;
    const auto listed = listedWindows(connection);
    std::vector<platform::x11::PropertyRequest> owners;
    for (const auto window : listed) {
        owners.push_back({window, connection.atom(Atom::netWmPid)});
    }
    const auto values = connection.properties(owners);
    std::vector<std::uint32_t> ours;
    for (std::size_t index = 0; index < listed.size(); ++index) {
        if (values[index] && values[index]->firstCardinal() == pid) {
            ours.push_back(listed[index]);
        }
    }
    std::vector<platform::Rect> shown;
    for (const auto& placement : connection.placements(ours)) {
        if (placement && placement->viewable) {
            shown.push_back(placement->rect);
        }
    }
    return shown;
}

} // namespace vorlane::test_support
