// The live desktops as Spaces, and the screen with its work area.
#include "Platform/X11/X11Spaces.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/X11Monitors.h"
#include "Platform/X11/X11WindowStream.h"
#include "Platform/X11/XSettings.h"
#include "Platform/X11/XcbConnection.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace vorlane::platform::x11 {

using desktop_detail::allDesktops;

X11Spaces::X11Spaces(X11DesktopCache& cache) : cache_(cache) {}

std::vector<ScreenArea> X11Spaces::screenAreas() {
    const auto root = cache_.connection_->placements({cache_.connection_->root()});
    if (root.empty() || !root[0]) {
        return {};
    }
    const Rect screen = root[0]->rect;
    // The whole screen stands as the answer unless a usable work area is found: a missing
    // property, too few values or an area wholly off the screen leaves it unchanged.
    Rect visible = screen;
    const auto values = cache_.connection_->properties(
        {PropertyRequest{cache_.connection_->root(), cache_.connection_->atom(Atom::netWorkarea)}});
    if (!values.empty() && values[0]) {
        // x, y, width and height for each desktop.
        const auto areas = values[0]->cardinals();
        // An unknown current desktop reads the first group of four. Desktop 1 needs at least 8
        // values and uses those at 4 to 7.
        const std::size_t desktop = cache_.currentDesktop_.value_or(0);
        if (areas.size() >= (desktop + 1) * 4) {
            // Cardinals are unsigned, so x and y pass through a signed 32-bit type to keep a
            // negative position: 4294967295 becomes -1. Width and height stay unsigned.
            const Rect area{
                {static_cast<double>(static_cast<std::int32_t>(areas[desktop * 4])),
                 static_cast<double>(static_cast<std::int32_t>(areas[desktop * 4 + 1]))},
                {static_cast<double>(areas[desktop * 4 + 2]),
                 static_cast<double>(areas[desktop * 4 + 3])}};
            const Rect inside = area.intersection(screen);
            if (!inside.isEmpty()) {
                visible = inside;
            }
        }
    }
    // One area covers the whole root, however many monitors share it.
    return {ScreenArea{screen, visible}};
}

std::optional<std::vector<DisplaySpaces>> X11Spaces::managedDisplaySpaces() const {
    // A tick asks for the Space list once per desktop; it is made once per change of the cache.
    if (spacesMemo_.first == cache_.roundTrips_ && spacesMemo_.second) {
        return spacesMemo_.second;
    }
    const std::uint32_t count = cache_.desktopCount();
    // Falls back to the first desktop when the hint test fails, the current desktop is unknown or
    // its index is out of range, such as 4 with a count of 4.
    const std::uint32_t current = cache_.needs(DesktopHint::currentDesktop) &&
                                          cache_.currentDesktop_ && *cache_.currentDesktop_ < count
                                      ? *cache_.currentDesktop_
                                      : 0;
    DisplaySpaces display;
    display.spaces.emplace();
    for (std::uint32_t index = 0; index < count; ++index) {
        SpaceEntry entry;
        // Space IDs start at 1 while desktops start at 0, so desktop 0 is Space 1; switchToSpace
        // subtracts the one again.
        entry.managedSpaceID = static_cast<std::int64_t>(index) + 1;
        entry.type = 0;
        entry.id64 = static_cast<std::uint64_t>(index) + 1;
        entry.windows.emplace();
        for (const auto* found : cache_.frontToBack()) {
            // A window without a layer is listed in no Space, and so is missing from both lookups
            // below.
            if (!cache_.layerOf(*found)) {
                continue;
            }
            // With a single desktop every window belongs to it, whatever its own desktop value
            // says. Otherwise a window with no desktop, or on all of them, is entered in every
            // Space.
            const bool member = count == 1 || !found->desktop || *found->desktop == allDesktops ||
                                *found->desktop == index;
            if (member) {
                entry.windows->push_back(found->id);
            }
        }
        // The copy has to be taken before the entry is moved into the list on the next step.
        if (index == current) {
            display.currentSpace = entry;
        }
        display.spaces->push_back(std::move(entry));
    }
    spacesMemo_ = {cache_.roundTrips_, std::vector<DisplaySpaces>{std::move(display)}};
    return spacesMemo_.second;
}

std::optional<std::vector<std::int64_t>>
X11Spaces::windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const {
    const auto displays = managedDisplaySpaces();
    if (!displays) {
        return std::nullopt;
    }
    std::vector<std::int64_t> numbers;
    // Dereferencing without tests relies on managedDisplaySpaces, which returns exactly one
    // display and fills in the spaces, IDs and windows of every entry. The result follows desktop
    // order, then front to back within each, not the order of the IDs asked for; an unknown ID
    // adds nothing.
    for (const auto& entry : *displays->front().spaces) {
        if (std::find(id64s.begin(), id64s.end(), *entry.id64) == id64s.end()) {
            continue;
        }
        for (const auto number : *entry.windows) {
            // A window on all desktops appears under each Space: asked for Spaces 1 and 2, it is
            // still returned once.
            if (std::find(numbers.begin(), numbers.end(), number) == numbers.end()) {
                numbers.push_back(number);
            }
        }
    }
    return numbers;
}

std::optional<std::vector<std::int64_t>>
X11Spaces::spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const {
    const auto displays = managedDisplaySpaces();
    if (!displays) {
        return std::nullopt;
    }
    // Gathers one combined set for all the windows asked about, in desktop order, without telling
    // which window is on which Space. Unknown windows add nothing, so the result can be an empty
    // list, which differs from no answer.
    std::vector<std::int64_t> result;
    for (const auto& entry : *displays->front().spaces) {
        for (const auto number : *entry.windows) {
            const bool asked = std::find(windowNumbers.begin(), windowNumbers.end(), number) !=
                               windowNumbers.end();
            if (asked &&
                std::find(result.begin(), result.end(), *entry.managedSpaceID) == result.end()) {
                result.push_back(*entry.managedSpaceID);
            }
        }
    }
    return result;
}

bool X11Spaces::switchToSpace(std::int64_t managedSpaceID) {
    // The range is settled before the subtraction and the unsigned cast below, where an ID of 0
    // would wrap to 4294967295. With 4 desktops, IDs 1 to 4 pass.
    if (!cache_.needs(DesktopHint::currentDesktop) || managedSpaceID < 1 ||
        managedSpaceID > static_cast<std::int64_t>(cache_.desktopCount())) {
        return false;
    }
    // With this fault planted the call reports success although no request is sent.
    if (plantedFault(spaceSwitchSendsNothingFault)) {
        return true;
    }
    // Asks the window manager to switch, with the zero-based desktop first and a timestamp second:
    // Space 3 sends 2. True means that the request was issued, not that the switch has happened,
    // and the cached current desktop is not touched here.
    cache_.connection_->sendToRoot(cache_.connection_->root(),
                                   cache_.connection_->atom(Atom::netCurrentDesktop),
                                   {static_cast<std::uint32_t>(managedSpaceID - 1),
                                    cache_.connection_->lastTimestamp(), 0, 0, 0});
    return true;
}

std::optional<std::uint32_t> X11Spaces::fullScreenWindowOnCurrentSpace() const {
    return cache_.fullScreenOnCurrentDesktop();
}

} // namespace vorlane::platform::x11
