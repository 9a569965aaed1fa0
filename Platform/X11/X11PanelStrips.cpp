// Where other programs' panels, and the window manager's own, keep their strips of the screen:
// read through the one xcb layer for the panel window system.
#include "Platform/X11/X11PanelWindowSystem.h"

#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vorlane::platform::x11 {

std::optional<std::vector<PanelWindowStrip>> X11PanelWindowSystem::readStripsOfOthers() {
    stripsFrom_.clear();
    // What the window manager supports and the client list in one round trip.
    const auto rootValues = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::netSupported)},
         PropertyRequest{connection_->root(), connection_->atom(Atom::netClientList)},
         PropertyRequest{connection_->root(), connection_->atom(Atom::netSupportingWmCheck)}});
    if (!listsHint(rootValues[0], connection_->atom(Atom::netWmStrutPartial)) &&
        !listsHint(rootValues[0], connection_->atom(Atom::netWmStrut))) {
        return std::nullopt;
    }
    const auto& listed = rootValues[1];
    const auto root = rootFrame();
    if (!listed || !root) {
        return std::nullopt;
    }
    const Rect screen = *root;
    std::vector<WindowID> clients;
    for (const auto client : listed->cardinals()) {
        if (!declaredStrips_.contains(client)) {
            clients.push_back(client);
        }
    }
    // Asked for before the struts are read, so no change falls between.
    followClients(clients);
    std::vector<PropertyRequest> requests;
    for (const auto client : clients) {
        requests.push_back({client, connection_->atom(Atom::netWmStrutPartial)});
        requests.push_back({client, connection_->atom(Atom::netWmStrut)});
    }
    const auto values = connection_->properties(requests);
    std::vector<PanelWindowStrip> strips;
    for (std::size_t index = 0; index + 1 < values.size(); index += 2) {
        const std::size_t before = strips.size();
        std::vector<std::uint32_t> strut =
            values[index] ? values[index]->cardinals() : std::vector<std::uint32_t>{};
        if (strut.size() < 12) {
            // The older form runs along the whole edge.
            strut =
                values[index + 1] ? values[index + 1]->cardinals() : std::vector<std::uint32_t>{};
            if (strut.size() < 4) {
                continue;
            }
            const auto width = static_cast<std::uint32_t>(std::max(0.0, screen.width() - 1));
            const auto height = static_cast<std::uint32_t>(std::max(0.0, screen.height() - 1));
            strut = {strut[0], strut[1], strut[2], strut[3], 0, height,
                     0,        height,   0,        width,    0, width};
        }
        const auto along = [](std::uint32_t start, std::uint32_t end) {
            return std::pair{static_cast<double>(start), static_cast<double>(std::max(start, end)) +
                                                             1.0 - static_cast<double>(start)};
        };
        if (strut[0] > 0) {
            const auto [y, h] = along(strut[4], strut[5]);
            strips.push_back({PanelWindowStrip::Edge::left, Rect{{0, y}, {double(strut[0]), h}}});
        }
        if (strut[1] > 0) {
            const auto [y, h] = along(strut[6], strut[7]);
            strips.push_back({PanelWindowStrip::Edge::right,
                              Rect{{screen.maxX() - strut[1], y}, {double(strut[1]), h}}});
        }
        if (strut[2] > 0) {
            const auto [x, w] = along(strut[8], strut[9]);
            strips.push_back({PanelWindowStrip::Edge::top, Rect{{x, 0}, {w, double(strut[2])}}});
        }
        if (strut[3] > 0) {
            const auto [x, w] = along(strut[10], strut[11]);
            strips.push_back({PanelWindowStrip::Edge::bottom,
                              Rect{{x, screen.maxY() - strut[3]}, {w, double(strut[3])}}});
        }
        if (strips.size() > before) {
            stripsFrom_.insert(clients[index / 2]);
        }
    }
    const auto checks = rootValues[2] ? rootValues[2]->cardinals() : std::vector<WindowID>{};
    if (!checks.empty()) {
        const auto own = windowManagersPanels(screen, checks.front(), clients);
        strips.insert(strips.end(), own.begin(), own.end());
    }
    return strips;
}

std::vector<PanelWindowStrip>
X11PanelWindowSystem::windowManagersPanels(const Rect& screen, WindowID check,
                                           const std::vector<WindowID>& clients) {
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    if (!connection || check == 0) {
        return {};
    }
    // The window manager's own windows are told by the range of identifiers its check window
    // has; among those on the root, its frames hold the clients.
    const std::uint32_t mask = xcb_get_setup(connection)->resource_id_mask;
    std::vector<WindowID> candidates;
    for (const auto child : connection_->children(connection_->root())) {
        if (child != check && (child & ~mask) == (check & ~mask)) {
            candidates.push_back(child);
        }
    }
    if (candidates.empty()) {
        return {};
    }
    const auto placed = connection_->placements(candidates);
    std::vector<Rect> outer;
    std::vector<PanelWindowStrip> strips;
    for (const auto& placement : placed) {
        if (placement && placement->viewable) {
            const Rect rect = placement->rect.insetBy(-placement->border, -placement->border);
            if (const auto strip = stripAlongEdge(rect, screen)) {
                outer.push_back(rect);
                strips.push_back(*strip);
            }
        }
    }
    if (strips.empty()) {
        return {};
    }
    // The program's own panels, which `clients` leaves out, count among what a frame may hold: a
    // window manager that lists no dock among its clients (i3) holds the bar in a frame along the
    // edge, which is no panel of another's.
    std::vector<WindowID> held = clients;
    for (const auto own : declaredStrips_) {
        held.push_back(static_cast<WindowID>(own));
    }
    const auto framed = connection_->placements(held);
    std::vector<PanelWindowStrip> panels;
    for (std::size_t index = 0; index < strips.size(); ++index) {
        const bool frames = std::any_of(framed.begin(), framed.end(), [&](const auto& client) {
            return client && outer[index].intersection(client->rect) == client->rect;
        });
        if (!frames) {
            panels.push_back(strips[index]);
        }
    }
    return panels;
}

} // namespace vorlane::platform::x11
