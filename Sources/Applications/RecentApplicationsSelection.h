// The pure rule that picks the recent applications to offer.
#pragma once

#include "Engine/Model/TextSet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::RecentApplicationsSelection {

// The planted fault of the selection: it takes the candidates in name order, not in the order of
// their use.
inline constexpr std::string_view useOrderIgnoredFault = "recent-applications-use-order-ignored";

// The candidates in order, without repeats and without those already on the bar, cut at
// `limit`; empty for a limit of 0 or less.
std::vector<std::string> select(const std::vector<std::string>& candidates,
                                const TextSet& alreadyOnBar, std::int64_t limit);

} // namespace vorlane::RecentApplicationsSelection
