// The program's tower under the drag of one of its cells.
#include "Vorlane/Wiring/ProgramTowerChildDrag.h"

#include "Vorlane/ItemViews/BoxItemView.h"

#include <utility>

namespace vorlane {
namespace {

// Joins the drag of a tower's cell to the input router in both directions: an adapter answers the
// router from the tower, and a handler set on the tower passes the cell and its mouse event to the
// router, each side locking a weak pointer on every call.
class ProgramTowerChildDragging final : public input::TowerChildDragging {
public:
    explicit ProgramTowerChildDragging(std::weak_ptr<TowerCoordinating> tower)
        : tower_(std::move(tower)) {}

    std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const override {
        const auto tower = tower_.lock();
        return tower ? tower->subSurfaces() : nullptr;
    }
    std::optional<platform::Rect> shownPanelFrame() const override {
        const auto tower = tower_.lock();
        return tower ? tower->shownPanelFrame() : std::nullopt;
    }
    void takeDownTower() override {
        if (const auto tower = tower_.lock()) {
            tower->dismissTower();
        }
    }
    std::optional<ItemIdentity> openParentIdentity() const override {
        const auto tower = tower_.lock();
        return tower ? tower->openGroupIdentity() : std::nullopt;
    }

private:
    std::weak_ptr<TowerCoordinating> tower_;
};

} // namespace

std::shared_ptr<input::TowerChildDragging>
programTowerChildDragging(std::weak_ptr<TowerCoordinating> tower) {
    return std::make_shared<ProgramTowerChildDragging>(std::move(tower));
}

void bindTowerChildDrags(const std::weak_ptr<TowerCoordinating>& tower,
                         const std::shared_ptr<input::InputRouter>& router) {
    const auto towers = tower.lock();
    // Nothing is installed unless both sides exist, so a handler set earlier stays in place when
    // either is absent.
    if (!towers || !router) {
        return;
    }
    // The tower keeps the handler, so capturing the strong pointer would keep the router alive for
    // as long as the tower holds it.
    const std::weak_ptr<input::InputRouter> weak = router;
    towers->setChildDragHandler([weak](BoxItemView& cell, const platform::MouseEvent& event) {
        if (const auto live = weak.lock()) {
            live->itemDrags().beginTowerChildDrag(cell.shared_from_this(), event);
        }
    });
}

} // namespace vorlane
