// The program's tower under the drag of one of its cells.
#include "Vorlane/Controller/ProgramTowerChildDrag.h"

#include "Vorlane/Controller/ProgramTowerCoordinator.h"
#include "Vorlane/ItemViews/BoxItemView.h"

#include <utility>

namespace vorlane {
namespace {

// Lets the drag of a tower's cell reach the program's tower without owning it. Each question locks
// the weak pointer and casts it to the program's own coordinator, so a tower that is gone or of
// another kind gives empty answers. In the other direction, a function below installs the handler
// that starts such a drag through the input router.
class ProgramTowerChildDragging final : public input::TowerChildDragging {
public:
    explicit ProgramTowerChildDragging(std::weak_ptr<TowerCoordinating> tower)
        : tower_(std::move(tower)) {}

    std::shared_ptr<SubSurfaceCoordinator> subSurfaces() const override {
        const auto program = programTower();
        return program ? program->subSurfaces() : nullptr;
    }
    // A hidden panel may still have a frame, so visibility is tested first and only a shown one is
    // reported.
    std::optional<platform::Rect> shownPanelFrame() const override {
        const auto program = programTower();
        if (!program || !program->tower()->panel().isVisible()) {
            return std::nullopt;
        }
        return program->tower()->panel().frame();
    }
    void takeDownTower() override {
        if (const auto program = programTower()) {
            program->dismissTower();
        }
    }
    std::optional<ItemIdentity> openParentIdentity() const override {
        const auto program = programTower();
        return program ? program->openGroupIdentity() : std::nullopt;
    }

private:
    std::shared_ptr<ProgramTowerCoordinator> programTower() const {
        return std::dynamic_pointer_cast<ProgramTowerCoordinator>(tower_.lock());
    }

    std::weak_ptr<TowerCoordinating> tower_;
};

} // namespace

std::shared_ptr<input::TowerChildDragging>
programTowerChildDragging(std::weak_ptr<TowerCoordinating> tower) {
    return std::make_shared<ProgramTowerChildDragging>(std::move(tower));
}

// Installs the handler once, for the tower and router present now; if either is missing, nothing
// is installed, so both must exist beforehand.
void bindTowerChildDrags(const std::weak_ptr<TowerCoordinating>& tower,
                         const std::shared_ptr<input::InputRouter>& router) {
    const auto program = std::dynamic_pointer_cast<ProgramTowerCoordinator>(tower.lock());
    if (!program || !router) {
        return;
    }
    // Held weakly so that the tower's handler does not keep the router alive.
    const std::weak_ptr<input::InputRouter> weak = router;
    program->setChildDragHandler([weak](BoxItemView& cell, const platform::MouseEvent& event) {
        if (const auto live = weak.lock()) {
            live->itemDrags().beginTowerChildDrag(cell.shared_from_this(), event);
        }
    });
}

} // namespace vorlane
