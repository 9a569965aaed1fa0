// How the gap between two neighbouring items reacts when the bar runs short of width: a wall
// between sections and around containers, a frozen gap inside a protected section, a travelling
// gap elsewhere. The bar sizing decides what each kind does.
#pragma once

#include <set>
#include <string>

namespace vorlane {

// One side of a pair of neighbouring items.
struct PairSide {
    std::string section;
    // The item is a group container.
    bool isContainer = false;
    // Its section is one the user keeps out of compaction ("protectedSections").
    bool isProtected = false;

    bool operator==(const PairSide&) const = default;
};

enum class PairGapKind { wall, frozen, travelling };

namespace SectionPressurePolicy {

PairGapKind kind(const PairSide& leading, const PairSide& trailing);
bool isProtected(const std::string& section, const std::set<std::string>& protectedSections);

} // namespace SectionPressurePolicy

} // namespace vorlane
