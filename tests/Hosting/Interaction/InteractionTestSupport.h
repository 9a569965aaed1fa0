// Builders shared by the interaction tests: identities, drawn items and a three-item section
// followed by a one-item section.
#pragma once

#include "Hosting/Interaction/DropRepositionMapping.h"

#include <string>
#include <vector>

namespace vorlane::test_support {

inline ItemIdentity id(const std::string& token) {
    return ItemIdentity{token};
}

inline DropRepositionMapping::RenderedItem
drawn(const std::string& token, const std::string& section, double start, double end) {
    return DropRepositionMapping::RenderedItem{ItemIdentity{token}, section, start, end};
}

// "primary": A [0, 40], B [48, 88], C [96, 136]; "widgets": T [150, 190]. The gap is 8.
inline std::vector<DropRepositionMapping::RenderedItem> twoSections() {
    return {drawn("A", "primary", 0, 40), drawn("B", "primary", 48, 88),
            drawn("C", "primary", 96, 136), drawn("T", "widgets", 150, 190)};
}

inline constexpr double gap = 8.0;

} // namespace vorlane::test_support
