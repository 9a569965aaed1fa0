// Stands between the sub-surface coordinator and the tower panel and remembers which opening
// showed the panel last, so a hide asked for by an older opening (whose work finished after a
// newer one showed the panel again) leaves the newer tower alone.
#pragma once

#include "Engine/Surface/SubSurfaceProvisioning.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace vorlane {

// Main thread only.
class TowerPanelGate final : public SubSurfaceProvisioning {
public:
    // Throws std::invalid_argument for a null panel.
    explicit TowerPanelGate(std::shared_ptr<SubSurfaceProvisioning> panel);

    // The opening on whose behalf the next calls are made.
    void setActingGeneration(std::uint64_t generation) { acting_ = generation; }

    // Shows the panel; the acting opening owns it.
    SubSurfaceHandle provisionSubSurface() override;
    // Hides the panel unless a newer opening than the acting one owns it.
    void retractSubSurface() override;

    // The opening that showed the panel, while it is shown.
    std::optional<std::uint64_t> ownerGeneration() const { return owner_; }

private:
    std::shared_ptr<SubSurfaceProvisioning> panel_;
    std::uint64_t acting_ = 0;
    std::optional<std::uint64_t> owner_;
};

} // namespace vorlane
