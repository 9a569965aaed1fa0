// The hit test of a tower's rows and close chips.
#include "Strategies/Towers/TowerHoverProbe.h"

namespace vorlane {

TowerHoverHit TowerHoverProbe::hit(platform::Point point, const std::vector<TowerHoverRow>& rows) {
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const TowerHoverRow& row = rows[index];
        if (!row.frame.contains(point)) {
            continue;
        }
        if (row.chipFrame && row.chipFrame->contains(point)) {
            return TowerHoverHit::chip(index);
        }
        return TowerHoverHit::row(index);
    }
    return TowerHoverHit::none();
}

} // namespace vorlane
