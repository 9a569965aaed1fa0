// A tally of the items of a render pass, with the summary text the render pass writes to its
// debug log: items with a state mark, Space strip items, member-strip user groups with their
// sizes, and user groups drawn without the member strip.
#pragma once

#include "Engine/Resolution/SourceItem.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct RenderRosterTally {
    std::int64_t itemCount = 0;
    // Items carrying at least one state mark ("signify:") trait.
    std::int64_t signifiedCount = 0;
    // Items whose identifier begins with "item.space-strip.".
    std::int64_t spaceStripCount = 0;
    // One member count per member-strip user group item, in item order.
    std::vector<std::int64_t> manualGroupSizes;
    // User group items drawn without the member strip.
    std::int64_t loneMemberCount = 0;

    // Over the items in order; a member-strip group without a recorded count counts 0.
    static RenderRosterTally
    of(const std::vector<SourceItem>& items,
       const std::unordered_map<std::string, std::int64_t>& manualGroupMembers);

    // "2 signified, 1 space-strip, 2 manual-group [3, 2], 1 manual-lone"; the item count is not
    // part of it.
    std::string summary() const;

    bool operator==(const RenderRosterTally&) const = default;
};

} // namespace vorlane
