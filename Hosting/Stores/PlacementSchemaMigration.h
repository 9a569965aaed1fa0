// Brings the flex layout's settings bag to placement schema version 1: a bag written before
// sections could be ordered gets the legacy section order, and one written by a newer schema is
// brought back to what this build understands.
#pragma once

#include "Engine/Configuration/SettingsBag.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace vorlane {

// The planted fault of the walk: a bag with no step on its way keeps its section order.
inline constexpr std::string_view placementWalkKeepsOrderFault =
    "placement-walk-keeps-section-order";

class PlacementSchemaMigration final {
public:
    PlacementSchemaMigration() = delete;

    static constexpr std::int64_t targetVersion = 1;
    // The section order of bags from before schema 1.
    static constexpr std::array<std::string_view, 5> legacySeedOrder{
        "widgets", "spaces.before", "primary", "spaces.after", "launchers"};

    // Nothing when the bag is at the target version (an integer under "placementSchemaVersion";
    // a missing key or another kind counts as 0). Otherwise the bag walked there step by step:
    // up to 1 it gains the legacy order when it holds no readable one (an existing order stays)
    // and the version; down from 1 both keys go. A version with no step on the way (0, or above
    // 1) ends the walk with the order removed and the target version stored.
    static std::optional<SettingsBag> walk(const SettingsBag& bag);
};

} // namespace vorlane
