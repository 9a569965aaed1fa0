// The hover tower panel behind the port its coordinator drives it through.
#pragma once

#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerSurface.h"

#include <memory>

namespace vorlane {

// Main thread only.
class HoverTowerSurface final : public TowerSurface {
public:
    // Throws std::invalid_argument for a null tower.
    explicit HoverTowerSurface(std::shared_ptr<HoverTower> tower);

    void setFrameOfReference(const HoverTowerGeometry& geometry,
                             const platform::Rect& anchorScreenRect, const DockEdge& edge,
                             const std::optional<platform::Rect>& barScreenRect) override;
    bool isShown() const override;
    // The whole panel's frame, which takes in the beside column while one is open.
    platform::Rect frame() const override;
    std::vector<ItemIdentity> renderedChildIdentities() const override;
    double presentGrid(const std::vector<TowerChild>& children) override;
    double presentList(const std::vector<TowerChild>& children) override;
    void updateChildImage(const platform::Image& image, const ItemIdentity& identity) override;
    void prepareNextChildImage(const platform::Image& image, const ItemIdentity& identity) override;
    // Replaces all four callbacks at once, so one left empty clears the earlier one. Call it
    // before presenting, since list rows use the callbacks their strip was built with.
    void setCallbacks(Callbacks callbacks) override;
    bool hasPrimaryRow(const ItemIdentity& identity) const override;
    std::vector<ItemIdentity> besideRowIdentities() const override;
    std::optional<ItemIdentity> besideAnchorIdentity() const override;
    // Returns false, with no column added, when the tower has no primary column to stand beside.
    bool presentBesideColumn(const std::vector<TowerChild>& children, bool grid,
                             const ItemIdentity& anchor) override;
    void closeBesideColumn() override;

    // Refers to the member itself: copy the pointer to keep the tower beyond this object's life.
    const std::shared_ptr<HoverTower>& tower() const { return tower_; }

private:
    // Not null once the constructor has returned, and shared, so the tower lives at least as long
    // as this object.
    std::shared_ptr<HoverTower> tower_;
};

} // namespace vorlane
