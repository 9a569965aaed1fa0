// Where each full-screen window came from. A window made full screen leaves its desktop for a
// Space of its own and the desktop does not say which one it left; the ledger remembers on which
// desktop each window was last seen and derives every full-screen window's home from that.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct LastSeenEntry {
    std::uint32_t windowID = 0;
    std::string spaceID;

    bool operator==(const LastSeenEntry&) const = default;
};

struct FullscreenHomeLedger {
    // The most observations kept; a negative capacity keeps none.
    std::int64_t capacity = 0;
    // Oldest first; at most one entry per window.
    std::vector<LastSeenEntry> lastSeen;
    // The current home of every full-screen window that has one.
    std::unordered_map<std::uint32_t, std::string> homes;

    bool operator==(const FullscreenHomeLedger&) const = default;

    // Moves each window to the most recent end with the given Space, then evicts the oldest
    // observations beyond the capacity.
    void record(const std::vector<std::uint32_t>& windowIDs, const std::string& spaceID);
    // Each window's home: its home so far, else the Space it was last seen on, else the
    // fallback; a window with none of the three gets no home. Windows not asked about lose
    // theirs. Returns the new homes.
    const std::unordered_map<std::uint32_t, std::string>&
    resolveHomes(const std::vector<std::uint32_t>& fullscreenWindowIDs,
                 const std::optional<std::string>& fallback);
};

} // namespace vorlane
