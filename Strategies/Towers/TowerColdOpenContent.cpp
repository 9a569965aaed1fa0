// The content of a cell whose capture is still on its way.
#include "Strategies/Towers/TowerColdOpenContent.h"

namespace vorlane {

TowerCellContent TowerColdOpenContent::content(bool hasCachedSnapshot, bool captureArrived,
                                               bool graceElapsed) {
    if (hasCachedSnapshot || captureArrived) {
        return TowerCellContent::snapshot;
    }
    return graceElapsed ? TowerCellContent::icon : TowerCellContent::chromeOnly;
}

std::int64_t TowerColdOpenContent::remainingGraceMilliseconds(std::int64_t elapsedMilliseconds) {
    // Compared before subtracting, so no elapsed time can overflow the difference.
    return elapsedMilliseconds >= graceMilliseconds ? 0 : graceMilliseconds - elapsedMilliseconds;
}

} // namespace vorlane
