// Which opening of a hover tower owns its panel. Every opening raises the tower's generation,
// and an opening whose work finishes late (its children resolved after a newer opening began)
// asks for a dismissal of the panel it showed. By then a newer opening may have shown the same
// panel again; that opening owns it, and the late dismissal must leave it alone.
#pragma once

#include <cstdint>
#include <optional>

namespace vorlane {

class TowerPanelOwnership final {
public:
    TowerPanelOwnership() = delete;

    // Whether a dismissal asked for by the opening of `dismissingGeneration` may hide the panel,
    // given the generation of the opening that showed it last (none while it is hidden): only
    // when no newer opening owns it. An opening that began but has not shown the panel yet owns
    // nothing, so the older opening's panel still goes.
    static bool dismissalApplies(std::uint64_t dismissingGeneration,
                                 std::optional<std::uint64_t> panelOwnerGeneration);
};

} // namespace vorlane
