#include "Hosting/Settings/SectionOrderEdit.h"

#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vorlane::SectionOrderEdit {

std::vector<std::string> merged(const std::vector<std::string>& liveOrder,
                                const std::vector<std::string>& storedOrder) {
    const std::unordered_set<std::string> live(liveOrder.begin(), liveOrder.end());
    std::unordered_set<std::string> seen;
    std::vector<std::string> head;
    std::unordered_map<std::string, std::vector<std::string>> followers;
    std::optional<std::string> lastLive;
    for (const auto& affinity : storedOrder) {
        if (!seen.insert(affinity).second) {
            continue;
        }
        if (live.contains(affinity)) {
            lastLive = affinity;
        } else if (lastLive) {
            followers[*lastLive].push_back(affinity);
        } else {
            head.push_back(affinity);
        }
    }
    std::vector<std::string> result = std::move(head);
    for (const auto& affinity : liveOrder) {
        result.push_back(affinity);
        if (const auto found = followers.find(affinity); found != followers.end()) {
            result.insert(result.end(), found->second.begin(), found->second.end());
        }
    }
    return result;
}

} // namespace vorlane::SectionOrderEdit
