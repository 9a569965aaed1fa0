// Groups the items of each Space into one group per Space, whose activation can switch to that
// Space.
#pragma once

#include "Sources/Grouping/GroupingStrategy.h"

#include <functional>
#include <string>

namespace vorlane {

class BySpaceGroupingStrategy final : public GroupingStrategy {
public:
    // Runs on the main thread, takes a Space identifier, does not fail.
    using SwitchToSpace = std::function<platform::Task<void>(std::string spaceID)>;

    // An empty `switchToSpace` means the groups have no action of their own.
    BySpaceGroupingStrategy(std::string id, std::string spaceTraitPrefix, std::string section,
                            SwitchToSpace switchToSpace);

    std::string id() const override { return id_; }
    // One group per Space trait, even for a single item, in order of first appearance, each
    // placed where its first member is and always drawn as an overlap.
    std::vector<GroupSpec> propose(const GroupingInput& input) const override;

    const std::string& spaceTraitPrefix() const { return spaceTraitPrefix_; }
    const std::string& section() const { return section_; }
    bool hasSwitchToSpace() const { return static_cast<bool>(switchToSpace_); }

private:
    std::string id_;
    std::string spaceTraitPrefix_;
    std::string section_;
    SwitchToSpace switchToSpace_;
};

} // namespace vorlane
