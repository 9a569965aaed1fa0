// The bar's live picture of the desktop's ordinary application windows, keyed by identity, and
// of the windows that fill full-screen Spaces. The refresher feeds it; the live services read it.
#pragma once

#include "Hosting/World/WindowEntity.h"
#include "Hosting/World/WindowIdentityKey.h"
#include "Hosting/World/WindowQuality.h"
#include "Platform/Scheduling/Clock.h"
#include "Sources/Windows/FullscreenWindow.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vorlane {

// Main thread only; nothing fails: a key, number or Space the model does not hold is not found.
// Every list it returns is in ascending window number.
class WorldModel final {
public:
    std::unordered_map<WindowIdentityKey, WindowEntity> windows;
    // Replaced whole by the refresher on every tick.
    std::vector<FullscreenWindow> fullscreen;

    // ---- By Space ----
    // Members of the Space, whatever their grade.
    std::size_t windowCount(const std::string& spaceID) const;
    std::set<std::uint32_t> standardWindowIDs(const std::string& spaceID) const;
    std::vector<WindowEntity> admittedWindows(const std::string& spaceID) const;
    std::set<std::uint32_t> admittedWindowIDs(const std::string& spaceID) const;
    // Where two windows share a number, the first in window order wins.
    std::unordered_map<std::uint32_t, std::string>
    admittedOwnersByWindowID(const std::string& spaceID) const;
    // The member with the latest activity; on equal dates the one met first in window order.
    std::optional<WindowIdentityKey> mostRecentlyActiveWindow(const std::string& spaceID) const;

    // ---- Whole model ----
    std::set<std::uint32_t> windowIDs() const;
    // Admitted windows on any Space or none, on screen or not.
    std::unordered_set<WindowIdentityKey> admittedIdentities() const;
    std::vector<WindowEntity> admittedOnScreenWindows() const;
    // The home desktop of a full-screen Space; any other Space is its own home.
    std::string homeSpaceID(const std::string& spaceID) const;
    // The Space to switch to before raising the window: none when the window is unknown, on no
    // Space, or on the current Space or its home; otherwise the smallest of its Spaces in text
    // order.
    std::optional<std::string> switchTargetSpaceID(std::uint32_t windowID,
                                                   const std::string& currentSpaceID) const;

    // ---- Updates ----
    // Folds one refresh in: observed windows are (re)made with what they learned carried over;
    // a window missed once is kept, missed twice in a row removed.
    void
    applyObservations(const std::vector<CGWindowObservation>& observations,
                      const std::unordered_map<std::uint32_t, std::set<std::string>>& membership,
                      platform::WallInstant now);
    void applyQuality(const std::unordered_map<WindowIdentityKey, WindowQuality>& grades,
                      platform::WallInstant now);
    void markActive(const std::optional<WindowIdentityKey>& key, platform::WallInstant now);
    // On-screen, ungraded, not yet capture-verified plausible windows, the first `limit`.
    std::vector<WindowEntity> captureCandidates(std::size_t limit) const;
    // Whether the admitted set changed.
    bool
    applyCaptureVerdicts(const std::unordered_map<WindowIdentityKey, CaptureVerdict>& verdicts);

private:
    // The entities passing `keep`, in window order.
    template <class Keep> std::vector<const WindowEntity*> sortedWhere(Keep keep) const;
};

} // namespace vorlane
