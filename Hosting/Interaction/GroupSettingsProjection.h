// The rows of the saved-groups list: every group the user made, with how many of its members are
// on the bar now.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Sources/Composition/UserGroupRecord.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace vorlane {

namespace GroupSettingsProjection {

struct Row {
    std::string identityToken;
    std::string name;
    // The members the group records.
    std::int64_t memberCount = 0;
    // Those members now on the bar.
    std::int64_t presentCount = 0;

    // A group shows on the bar only with two members present.
    bool isRendered() const { return presentCount > 1; }

    bool operator==(const Row&) const = default;
};

// One row per record, in record order.
std::vector<Row> rows(const std::vector<UserGroupRecord>& records,
                      const std::unordered_set<ItemIdentity>& presentIdentities);

} // namespace GroupSettingsProjection

} // namespace vorlane
