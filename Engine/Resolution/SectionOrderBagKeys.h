// The settings keys under which the user's section order and protected sections are stored.
#pragma once

#include <string_view>

namespace vorlane::SectionOrderBagKeys {

inline constexpr std::string_view sectionOrder = "sectionOrder";
inline constexpr std::string_view protectedSections = "protectedSections";

} // namespace vorlane::SectionOrderBagKeys
