// Recording observations and resolving homes.
#include "Hosting/World/FullscreenHomeLedger.h"

#include <algorithm>

namespace vorlane {

void FullscreenHomeLedger::record(const std::vector<std::uint32_t>& windowIDs,
                                  const std::string& spaceID) {
    for (const auto windowID : windowIDs) {
        std::erase_if(lastSeen, [windowID](const LastSeenEntry& entry) {
            return entry.windowID == windowID;
        });
        lastSeen.push_back(LastSeenEntry{windowID, spaceID});
    }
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
            resolved[windowID] = *fallback;
        }
    }
    homes = std::move(resolved);
    return homes;
}

} // namespace vorlane
