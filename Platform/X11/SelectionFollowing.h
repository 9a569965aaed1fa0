// A selection's owner followed through the XFixes extension's notices, as a compositing manager
// or a window manager comes and goes, instead of asking the server each time.
#pragma once

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace vorlane::platform::x11 {

struct FollowedSelection {
    // The code of the extension's notices on the connection; 0 where the server cannot tell.
    std::uint8_t notifyEvent = 0;
    // Whether the selection is owned now; none where the server cannot tell.
    std::optional<bool> owned;
};

// Asks for the notices of `selection`'s owner on `root` and reads the owner, in one round trip.
FollowedSelection followSelection(xcb_connection_t* connection, std::uint32_t root,
                                  std::uint32_t selection);

// Whether the event is such a notice for `selection`, and then whether it leaves it owned.
std::optional<bool> selectionNotice(const void* event, const FollowedSelection& followed,
                                    std::uint32_t selection);

} // namespace vorlane::platform::x11
