// The hide-others targets.
#include "Hosting/Focus/HideOthersFilter.h"

#include <algorithm>

namespace vorlane::HideOthersFilter {

std::vector<std::int32_t> targets(const std::vector<HideOthersCandidate>& candidates,
                                  std::int32_t selfPID, const std::set<std::int32_t>& keepPIDs) {
    std::vector<std::int32_t> pids;
    for (const auto& candidate : candidates) {
        if (candidate.isRegularActivationPolicy && candidate.pid != selfPID &&
            !keepPIDs.contains(candidate.pid) && !candidate.isHidden &&
            // A process running several applications is listed once for each, hidden once.
            std::find(pids.begin(), pids.end(), candidate.pid) == pids.end()) {
            pids.push_back(candidate.pid);
        }
    }
    return pids;
}

} // namespace vorlane::HideOthersFilter
