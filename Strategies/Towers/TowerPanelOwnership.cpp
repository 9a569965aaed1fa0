// The ownership rule of the tower panel.
#include "Strategies/Towers/TowerPanelOwnership.h"

namespace vorlane {

bool TowerPanelOwnership::dismissalApplies(std::uint64_t dismissingGeneration,
                                           std::optional<std::uint64_t> panelOwnerGeneration) {
    return !panelOwnerGeneration || *panelOwnerGeneration <= dismissingGeneration;
}

} // namespace vorlane
