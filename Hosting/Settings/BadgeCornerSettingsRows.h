// The model behind the badge corner editor: which badge kind sits in each of an item's four
// corner wells, which kinds wait on the shelf, and the placement edits of dragging a kind into a
// well or back to the shelf.
#pragma once

#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Rendering/BadgePlacement.h"

#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane {

struct BadgeWellRow {
    BadgeCorner corner;
    std::optional<BadgeKindDescriptor> occupant;
    // With no kind pinned here: the kind the bar puts here of its own accord, if any.
    std::optional<BadgeKindDescriptor> automatic;

    bool operator==(const BadgeWellRow&) const = default;
};

struct BadgeCornerSettingsModel {
    std::vector<BadgeWellRow> wells;
    std::vector<BadgeKindDescriptor> shelf;

    bool operator==(const BadgeCornerSettingsModel&) const = default;
};

namespace BadgeCornerSettingsRows {

// Kind identifier to its placement.
using Placements = std::unordered_map<std::string, BadgePlacement>;

// One well per corner of the arbiter's rotation, holding the last kind (in `kinds` order) placed
// at it; the shelf holds the kinds that occupy no well, in order, a displaced kind included. A
// kind on the shelf that names its own corner is also shown, as the bar settles it, in the well
// of the first corner from its own onwards in the rotation that no kind holds: where the bar
// draws its badge while the user pins none. `drawn`, when given, leaves out of the wells the
// kinds the bar does not draw now (their visibility is off).
BadgeCornerSettingsModel model(const std::vector<BadgeKindDescriptor>& kinds,
                               const Placements& placements,
                               const std::function<bool(const BadgeKindDescriptor&)>& drawn = {});

// The kind placed at the corner; any other kind placed there becomes automatic (its entry stays),
// so a corner never holds two kinds.
Placements placing(const std::string& kind, const BadgeCorner& corner, Placements placements);

// The kind back to automatic (an entry added when it had none); nothing else changes.
Placements clearing(const std::string& kind, Placements placements);

// What a well draws for a kind: a badge at the corner, fallback allowed, showing "9" in the kind's
// default tint with the looks it permits.
CodableBadge sampleBadge(const BadgeKindDescriptor& descriptor, const BadgeCorner& corner);

} // namespace BadgeCornerSettingsRows

} // namespace vorlane
