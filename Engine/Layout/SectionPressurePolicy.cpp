// The kinds of gaps between neighbours under width pressure.
#include "Engine/Layout/SectionPressurePolicy.h"

namespace vorlane::SectionPressurePolicy {

// Classifies a gap by the first rule that matches. Walls are tested first, so a container in a
// protected section still gets one; after that, one protected side is enough to freeze the gap.
PairGapKind kind(const PairSide& leading, const PairSide& trailing) {
    if (leading.section != trailing.section || leading.isContainer || trailing.isContainer) {
        return PairGapKind::wall;
    }
    if (leading.isProtected || trailing.isProtected) {
        return PairGapKind::frozen;
    }
    return PairGapKind::travelling;
}

bool isProtected(const std::string& section, const std::set<std::string>& protectedSections) {
    return protectedSections.contains(section);
}

} // namespace vorlane::SectionPressurePolicy
