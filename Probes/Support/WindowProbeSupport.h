// What probes read of the desktop's windows and Spaces, as plain values a probe compares and
// prints: the current Space's windows, the raw windows of an application, subroles, the windows
// of a Space, the keys of a Space's entry and the Spaces in order. Every reading goes through
// the program's window and Space enumeration, so a probe sees what the bar sees; nothing is
// read from the window system directly.
#pragma once

#include "Hosting/Services/WindowControl.h"
#include "Hosting/World/WindowEnumeration.h"
#include "Sources/Windows/SpaceService.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// A window as the probes list it.
struct ProbeWindow {
    std::uint32_t windowNumber = 0;
    std::string ownerBundleID;
    std::string title;

    bool operator==(const ProbeWindow&) const = default;
};

// One Space as the window server orders them.
struct ProbeSpaceEntry {
    std::string id;
    std::optional<std::int64_t> type;
    bool isFullscreen = false;
    std::optional<std::uint32_t> fullscreenWindowID;
    std::optional<std::int32_t> ownerPID;

    bool operator==(const ProbeSpaceEntry&) const = default;
};

// Main thread only; nothing throws: a reading that fails answers none, false or an empty list.
class WindowProbeSupport final {
public:
    WindowProbeSupport() = delete;

    // Whether window elements can be told by their window numbers at all: some window element of
    // an application on the window list answers its number. Without that every lookup of a
    // window by number fails, and a probe reports its window legs as unmeasured. False, too,
    // when no application lists a window, since nothing shows the mapping then.
    static bool axWindowBridgeAvailable(const LiveDesktop& live);

    // The windows the bar accepts on the current Space, ascending by window number whatever
    // their stacking order.
    static std::vector<ProbeWindow> currentSpaceWindows(const LiveDesktop& live);
    // Whether the window list holds an on-screen window of that application.
    static bool hasRawWindow(const LiveDesktop& live, const std::string& ownerBundleID);
    // The window numbers of that application's on-screen window-list records, in list order.
    static std::vector<std::uint32_t> rawWindowIDs(const LiveDesktop& live,
                                                   const std::string& ownerBundleID);
    // Window number to "AXSubrole" (none when the window has none) for every element-tree
    // window of the application whose number can be read.
    static std::map<std::uint32_t, std::optional<std::string>>
    windowSubroles(const LiveDesktop& live, std::int32_t pid);
    // Present and one of the helper-window subroles; false for none.
    static bool isHelperWindowSubrole(const std::optional<std::string>& subrole);
    // The "AXTitle" of the application's first window whose subrole is "AXStandardWindow", else
    // of its first window; none without windows or when the title cannot be read.
    static std::optional<std::string> axTitleOfFirstStandardWindow(const LiveDesktop& live,
                                                                   std::int32_t pid);
    // The Space's windows as the window server tells them now, else those its entry lists, in
    // the listed order and only those that fit 32 bits; empty for an unknown Space.
    static std::vector<std::uint32_t> windowIDs(const LiveDesktop& live,
                                                const std::string& spaceID);
    // The keys present in the Space's entry, in the window server's own names, ascending;
    // empty for an unknown Space.
    static std::vector<std::string> spaceEntryKeys(const LiveDesktop& live,
                                                   const std::string& spaceID);
    // The main display's Spaces in the window server's order.
    static std::vector<ProbeSpaceEntry> orderedSpaceEntries(const LiveDesktop& live);
    static std::optional<std::string> currentSpaceID(const LiveDesktop& live);
    // The Spaces that hold the window, as the Space service reads them.
    static std::vector<std::string> spaceIDs(const SpaceService& spaces, std::uint32_t windowID);
};

} // namespace vorlane
