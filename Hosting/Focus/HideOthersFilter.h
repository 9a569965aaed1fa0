// Which running applications a hide-others action hides: the other regular applications that are
// visible now, except those asked to be kept.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

namespace vorlane {

struct HideOthersCandidate {
    std::int32_t pid = 0;
    // The application has windows and a place among the running applications, unlike accessory
    // and background ones.
    bool isRegularActivationPolicy = false;
    bool isHidden = false;

    bool operator==(const HideOthersCandidate&) const = default;
};

namespace HideOthersFilter {

// In the candidates' order: regular applications that are neither the bar's own process, nor
// kept, nor hidden already.
std::vector<std::int32_t> targets(const std::vector<HideOthersCandidate>& candidates,
                                  std::int32_t selfPID, const std::set<std::int32_t>& keepPIDs);

} // namespace HideOthersFilter

} // namespace vorlane
