// The desktop's Spaces as plain values: each Space with its kind, the current Space, the
// system's order, and the windows of one Space. Every oddity of the Space list (a missing
// number, a value out of range, no list at all) becomes an empty or absent answer, so the bar
// degrades to knowing no Spaces rather than failing.
#pragma once

#include "Platform/Desktop/SpaceServer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// One Space of the main display. A Space identifier is the decimal text of the Space's number.
struct SpaceEntrySummary {
    std::string id;
    // Absent when the entry has none.
    std::optional<std::int64_t> type;
    // `type` present and not 0 (0 is an ordinary desktop).
    bool isFullscreen = false;
    // The window filling a full-screen Space; absent when missing or outside 0 to 4294967295.
    std::optional<std::uint32_t> fullscreenWindowID;
    // The process owning a full-screen Space; absent when missing or outside the signed 32-bit
    // range.
    std::optional<std::int32_t> ownerPID;

    bool operator==(const SpaceEntrySummary&) const = default;
};

// Main thread only; nothing throws. Every call reads the Space list afresh.
class SpaceEnumeration final {
public:
    explicit SpaceEnumeration(std::shared_ptr<platform::SpaceServer> server);

    // Absent when the list cannot be read.
    std::optional<std::vector<platform::DisplaySpaces>> managedDisplaySpaces() const;
    // The Spaces of the first display, in order; entries without a number are left out.
    std::vector<SpaceEntrySummary> spaceSummaries() const;
    // The identifiers of the first display's desktops (not full screen), in order.
    std::vector<std::string> orderedDesktopSpaceIDs() const;
    std::optional<std::string> currentSpaceID() const;
    // The entry, on any display, whose number's decimal text is `id`.
    std::optional<platform::SpaceEntry> spaceDictionary(const std::string& id) const;
    // The Space's windows as the window server tells them now; absent when it cannot be asked
    // (no query, or no id64 for the Space). Numbers outside 32 bits are dropped.
    std::optional<std::vector<std::uint32_t>> windowIDs(const std::string& spaceID) const;
    // The window numbers the Space list carries for the Space; empty when unavailable.
    std::vector<std::uint32_t> listedWindowIDs(const std::string& spaceID) const;
    // windowIDs() when there is an answer, else listedWindowIDs().
    std::vector<std::uint32_t> windowIDsWithFallback(const std::string& spaceID) const;

    // The summary of one entry; absent when it has no number.
    static std::optional<SpaceEntrySummary> summary(const platform::SpaceEntry& entry);

private:
    std::shared_ptr<platform::SpaceServer> server_;
};

} // namespace vorlane
