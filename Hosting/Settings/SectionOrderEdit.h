// Merging a newly edited live order of sections into the stored order, so that sections that are
// not on the bar now keep their place beside the live section they followed.
#pragma once

#include <string>
#include <vector>

namespace vorlane::SectionOrderEdit {

// The live order decides the order of the live sections; each stored section that is not live
// follows the live section it followed in the stored order, or leads when no live section came
// before it. Repeats in the stored order count once.
std::vector<std::string> merged(const std::vector<std::string>& liveOrder,
                                const std::vector<std::string>& storedOrder);

} // namespace vorlane::SectionOrderEdit
