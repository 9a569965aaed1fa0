// The pure rule that picks the recent applications to offer.
#pragma once

#include "Engine/Model/TextSet.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vorlane::RecentApplicationsSelection {

// The candidates in order, without repeats and without those already on the bar, cut at
// `limit`; empty for a limit of 0 or less.
std::vector<std::string> select(const std::vector<std::string>& candidates,
                                const TextSet& alreadyOnBar, std::int64_t limit);

} // namespace vorlane::RecentApplicationsSelection
