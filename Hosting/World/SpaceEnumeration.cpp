// Reading the Space list into summaries, the current Space and the windows of a Space.
#include "Hosting/World/SpaceEnumeration.h"

#include "Platform/Scheduling/MainThread.h"

#include <limits>

namespace vorlane {
namespace {

// Numbers outside the unsigned 32-bit range are dropped, not wrapped: casting 4294967296 would
// give 0 and name a different window. The rest are appended in order, duplicates included.
void keepUnsigned32(const std::vector<std::int64_t>& numbers, std::vector<std::uint32_t>& out) {
    for (const auto number : numbers) {
        if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) {
            out.push_back(static_cast<std::uint32_t>(number));
        }
    }
}

} // namespace

// The server is used without a null test, so it must not be null.
SpaceEnumeration::SpaceEnumeration(std::shared_ptr<platform::SpaceServer> server)
    : server_(std::move(server)) {}

std::optional<std::vector<platform::DisplaySpaces>> SpaceEnumeration::managedDisplaySpaces() const {
    platform::assertMainThread("SpaceEnumeration.managedDisplaySpaces");
    return server_->managedDisplaySpaces();
}

// An entry without a managed id gives no summary, because that id, as decimal text, is what the
// lookups here go by.
std::optional<SpaceEntrySummary> SpaceEnumeration::summary(const platform::SpaceEntry& entry) {
    if (!entry.managedSpaceID) {
        return std::nullopt;
    }
    SpaceEntrySummary summary;
    summary.id = std::to_string(*entry.managedSpaceID);
    summary.type = entry.type;
    // An absent type counts as a desktop, just like 0; any other value counts as full screen.
    summary.isFullscreen = entry.type && *entry.type != 0;
    // An out-of-range number only leaves this field at its default; the entry still gets its
    // summary. The owner's process id below is treated the same way, within the signed 32-bit
    // range.
    if (entry.fullscreenWindowNumber && *entry.fullscreenWindowNumber >= 0 &&
        *entry.fullscreenWindowNumber <= std::numeric_limits<std::uint32_t>::max()) {
        summary.fullscreenWindowID = static_cast<std::uint32_t>(*entry.fullscreenWindowNumber);
    }
    if (entry.ownerPID && *entry.ownerPID >= std::numeric_limits<std::int32_t>::min() &&
        *entry.ownerPID <= std::numeric_limits<std::int32_t>::max()) {
        summary.ownerPID = static_cast<std::int32_t>(*entry.ownerPID);
    }
    return summary;
}

std::vector<SpaceEntrySummary> SpaceEnumeration::spaceSummaries() const {
    std::vector<SpaceEntrySummary> summaries;
    const auto displays = managedDisplaySpaces();
    // Each test guards the next dereference. Only the first display is read, while spaceDictionary
    // searches them all, so a Space on another display can be looked up by id without appearing
    // here.
    if (!displays || displays->empty() || !displays->front().spaces) {
        return summaries;
    }
    for (const auto& entry : *displays->front().spaces) {
        if (auto made = summary(entry)) {
            summaries.push_back(std::move(*made));
        }
    }
    return summaries;
}

std::vector<std::string> SpaceEnumeration::orderedDesktopSpaceIDs() const {
    std::vector<std::string> ids;
    // The summaries are a temporary that lives as long as the loop, so their ids can be moved out.
    for (auto& summary : spaceSummaries()) {
        if (!summary.isFullscreen) {
            ids.push_back(std::move(summary.id));
        }
    }
    return ids;
}

std::optional<std::string> SpaceEnumeration::currentSpaceID() const {
    const auto displays = managedDisplaySpaces();
    if (!displays || displays->empty()) {
        return std::nullopt;
    }
    const auto& current = displays->front().currentSpace;
    if (!current || !current->managedSpaceID) {
        return std::nullopt;
    }
    return std::to_string(*current->managedSpaceID);
}

// Compares decimal text, so the id must be written as std::to_string writes it: "7" finds Space 7,
// "07" does not. The entry is returned as a copy because the list it came from ends with this
// call.
std::optional<platform::SpaceEntry> SpaceEnumeration::spaceDictionary(const std::string& id) const {
    const auto displays = managedDisplaySpaces();
    if (!displays) {
        return std::nullopt;
    }
    for (const auto& display : *displays) {
        if (!display.spaces) {
            continue;
        }
        for (const auto& entry : *display.spaces) {
            if (entry.managedSpaceID && std::to_string(*entry.managedSpaceID) == id) {
                return entry;
            }
        }
    }
    return std::nullopt;
}

// The Space is found by its managed id, but the server is asked with id64, and an entry lacking
// that gives none. None means there was no answer, while an empty list means the server reported
// no windows; windowIDsWithFallback relies on the difference.
std::optional<std::vector<std::uint32_t>>
SpaceEnumeration::windowIDs(const std::string& spaceID) const {
    const auto entry = spaceDictionary(spaceID);
    if (!entry || !entry->id64) {
        return std::nullopt;
    }
    const auto answer = server_->windowsOnSpaces({*entry->id64});
    if (!answer) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> numbers;
    keepUnsigned32(*answer, numbers);
    return numbers;
}

// Uses the window list carried by the entry itself instead of asking windowsOnSpaces. An unknown
// Space, an entry without a list and an empty list all come out as an empty result.
std::vector<std::uint32_t> SpaceEnumeration::listedWindowIDs(const std::string& spaceID) const {
    std::vector<std::uint32_t> numbers;
    const auto entry = spaceDictionary(spaceID);
    if (entry && entry->windows) {
        keepUnsigned32(*entry->windows, numbers);
    }
    return numbers;
}

std::vector<std::uint32_t>
SpaceEnumeration::windowIDsWithFallback(const std::string& spaceID) const {
    // Only a missing answer leads to the fallback; an empty one is returned as it is. The fallback
    // looks the Space up again, so it may see a newer list than the first attempt did.
    if (auto answer = windowIDs(spaceID)) {
        return std::move(*answer);
    }
    return listedWindowIDs(spaceID);
}

} // namespace vorlane
