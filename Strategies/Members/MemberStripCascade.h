// The fit test and the grouping by application behind the strip layout of a group's members.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlane {

// Every member side by side, or one member per application.
enum class MemberStripStage { sideBySide, fusedSameApp };

class MemberStripCascade final {
public:
    MemberStripCascade() = delete;

    // sideBySide when `memberCount` cells of `naturalCellExtent` with gaps between them fit in
    // the available extent, else fusedSameApp. No members: fusedSameApp only for a negative
    // available extent. The traits are not consulted.
    static MemberStripStage stage(std::int64_t memberCount,
                                  const std::vector<std::string>& appTraits,
                                  double naturalCellExtent, double availableExtent, double gap);
    // cellCount cells and the gaps between them; 0 for no cells.
    static double rowExtent(std::int64_t cellCount, double cellExtent, double gap);
    // The member indices grouped by equal trait (exact text), groups in the order of their
    // trait's first appearance, indices ascending within a group.
    static std::vector<std::vector<std::size_t>>
    fusedGroups(const std::vector<std::string>& appTraits);
};

} // namespace vorlane
