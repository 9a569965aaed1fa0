// Groups the items of each application that has two or more of them: the bar's default automatic
// grouping.
#pragma once

#include "Sources/Grouping/GroupingStrategy.h"

#include <string>

namespace vorlane {

class ByAppGroupingStrategy final : public GroupingStrategy {
public:
    ByAppGroupingStrategy(std::string id, std::string appTraitPrefix, std::string section,
                          GroupFlavour flavour);

    std::string id() const override { return id_; }
    // One group per application trait held by two or more items, in order of first appearance,
    // members in input order; items without the trait are neither grouped nor counted.
    std::vector<GroupSpec> propose(const GroupingInput& input) const override;

    const std::string& appTraitPrefix() const { return appTraitPrefix_; }
    const std::string& section() const { return section_; }
    GroupFlavour flavour() const { return flavour_; }

private:
    std::string id_;
    std::string appTraitPrefix_;
    std::string section_;
    GroupFlavour flavour_;
};

} // namespace vorlane
