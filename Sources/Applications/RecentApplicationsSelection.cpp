// Selecting recent applications.
#include "Sources/Applications/RecentApplicationsSelection.h"

#include "Platform/Faults/PlantedFault.h"

#include <algorithm>

namespace vorlane::RecentApplicationsSelection {

std::vector<std::string> select(const std::vector<std::string>& candidates,
                                const TextSet& alreadyOnBar, std::int64_t limit) {
    std::vector<std::string> result;
    if (limit <= 0) {
        return result;
    }
    std::vector<std::string> ordered = candidates;
    if (platform::plantedFault(useOrderIgnoredFault)) {
        // The planted fault: the most recent use no longer decides, the names do.
        std::sort(ordered.begin(), ordered.end());
    }
    TextSet seen = alreadyOnBar;
    for (const std::string& candidate : ordered) {
        if (static_cast<std::int64_t>(result.size()) >= limit) {
            break;
        }
        if (textSetContains(seen, candidate)) {
            continue;
        }
        seen.insert(candidate);
        result.push_back(candidate);
    }
    return result;
}

} // namespace vorlane::RecentApplicationsSelection
