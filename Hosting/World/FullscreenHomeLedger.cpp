// Recording observations and resolving homes.
#include "Hosting/World/FullscreenHomeLedger.h"

#include <algorithm>

namespace vorlane {

void FullscreenHomeLedger::record(const std::vector<std::uint32_t>& windowIDs,
                                  const std::string& spaceID) {
    // One pass over the observations, however many windows there are: each window's old entry
    // goes, and the window comes back at the recent end where it was last named.
    std::unordered_map<std::uint32_t, std::size_t> lastNamed;
    // Later positions overwrite earlier ones. For windows 7, 9, 7 the map ends with 7 at 2 and 9
    // at 1, so the second loop skips the first 7 and appends 9, then 7.
    for (std::size_t index = 0; index < windowIDs.size(); ++index) {
        lastNamed[windowIDs[index]] = index;
    }
    std::erase_if(lastSeen,
                  [&](const LastSeenEntry& entry) { return lastNamed.count(entry.windowID) != 0; });
    for (std::size_t index = 0; index < windowIDs.size(); ++index) {
        if (lastNamed.at(windowIDs[index]) == index) {
            lastSeen.push_back(LastSeenEntry{windowIDs[index], spaceID});
        }
    }
    // Clamped before the cast, since a negative capacity would become a huge size and evict
    // nothing. With capacity 2 and three entries, the one at the front goes.
    const auto kept = static_cast<std::size_t>(std::max<std::int64_t>(capacity, 0));
    if (lastSeen.size() > kept) {
        lastSeen.erase(lastSeen.begin(),
                       lastSeen.begin() + static_cast<std::ptrdiff_t>(lastSeen.size() - kept));
    }
}

const std::unordered_map<std::uint32_t, std::string>&
FullscreenHomeLedger::resolveHomes(const std::vector<std::uint32_t>& fullscreenWindowIDs,
                                   const std::optional<std::string>& fallback) {
    std::unordered_map<std::uint32_t, std::string> resolved;
    for (const auto windowID : fullscreenWindowIDs) {
        // A home already held wins over newer observations, so recording the window on another
        // Space later does not move its home.
        if (const auto kept = homes.find(windowID); kept != homes.end()) {
            resolved[windowID] = kept->second;
            continue;
        }
        const auto seen = std::find_if(
            lastSeen.rbegin(), lastSeen.rend(),
            [windowID](const LastSeenEntry& entry) { return entry.windowID == windowID; });
        if (seen != lastSeen.rend()) {
            resolved[windowID] = seen->spaceID;
        } else if (fallback) {
            // A fallback is stored like any other home, so the next call keeps it for this window
            // even if given a different fallback.
            resolved[windowID] = *fallback;
        }
    }
    // Replaced only after the loop, which still reads the old homes. The returned reference is to
    // this member, so the next call changes what it shows.
    homes = std::move(resolved);
    return homes;
}

} // namespace vorlane
