// Driving a fixture bar's drags step by step.
#include "Probes/Kit/DragProbeDriving.h"

#include "Engine/Resolution/ResolutionHost.h"
#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProgramCoordinators.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"

#include <vector>

namespace vorlane::probes {

namespace {

std::shared_ptr<input::InputRouter> routerOf(const BarController& controller) {
    return programInputRouterOf(controller);
}

} // namespace

std::optional<std::string> probeSourceID(const BarController& controller,
                                         const std::string& identity) {
    platform::assertMainThread("probeSourceID");
    const auto& resolution = controller.readout().resolution;
    return resolution ? resolution->sourceID(ItemIdentity{identity}) : std::nullopt;
}

drag::DragSession* probeDragSession(const BarController& controller) {
    const auto router = routerOf(controller);
    return router ? &router->dragSession() : nullptr;
}

ProbeDragDriver::ProbeDragDriver(std::shared_ptr<BarController> controller, DroppedItemRef dragged)
    : controller_(std::move(controller)), dragged_(std::move(dragged)) {}

void ProbeDragDriver::setAnchor(const std::optional<std::string>& identity) {
    platform::assertMainThread("ProbeDragDriver.setAnchor");
    if (const auto router = controller_ ? routerOf(*controller_) : nullptr) {
        router->dragSession().itemDragAnchorIdentity =
            identity ? std::optional<ItemIdentity>(ItemIdentity{*identity}) : std::nullopt;
    }
}

void ProbeDragDriver::setImageSize(const std::optional<platform::Size>& size) {
    platform::assertMainThread("ProbeDragDriver.setImageSize");
    if (const auto router = controller_ ? routerOf(*controller_) : nullptr) {
        router->dragImageSize = size;
    }
}

void ProbeDragDriver::enter(platform::Point point) {
    platform::assertMainThread("ProbeDragDriver.enter");
    const auto target = controller_ ? dropTargetOf(*controller_) : nullptr;
    if (target && target->onDragEnter) {
        target->onDragEnter({}, {dragged_}, {}, point);
    }
}

void ProbeDragDriver::move(platform::Point point) {
    platform::assertMainThread("ProbeDragDriver.move");
    const auto target = controller_ ? dropTargetOf(*controller_) : nullptr;
    if (target && target->onDragMove) {
        target->onDragMove({}, {dragged_}, {}, point);
    }
}

bool ProbeDragDriver::drop(platform::Point point) {
    platform::assertMainThread("ProbeDragDriver.drop");
    const auto target = controller_ ? dropTargetOf(*controller_) : nullptr;
    return target && target->onDrop && target->onDrop({}, {dragged_}, {}, point);
}

void ProbeDragDriver::exit() {
    platform::assertMainThread("ProbeDragDriver.exit");
    const auto target = controller_ ? dropTargetOf(*controller_) : nullptr;
    if (target && target->onDragExit) {
        target->onDragExit();
    }
}

void ProbeDragDriver::end(platform::Point point) {
    platform::assertMainThread("ProbeDragDriver.end");
    const auto target = controller_ ? dropTargetOf(*controller_) : nullptr;
    if (target && target->onDragEnd) {
        target->onDragEnd(point);
    }
}

void seedProbeDragDraft(const BarController& controller, const std::string& dragged) {
    platform::assertMainThread("seedProbeDragDraft");
    if (const auto router = routerOf(controller)) {
        if (auto operations = router->draftOperations()) {
            operations->seedDraft(ItemIdentity{dragged});
        }
    }
}

void applyProbeDragDraftLive(const BarController& controller, const DragDraft& draft) {
    platform::assertMainThread("applyProbeDragDraftLive");
    if (const auto router = routerOf(controller)) {
        if (auto operations = router->draftOperations()) {
            operations->applyDraftLive(draft);
        }
    }
}

void commitProbeDragDraft(const BarController& controller) {
    platform::assertMainThread("commitProbeDragDraft");
    if (const auto router = routerOf(controller)) {
        if (auto operations = router->draftOperations()) {
            operations->commitDraft();
        }
    }
}

void revertProbeDragDraftLive(const BarController& controller, const DragDraft& live) {
    platform::assertMainThread("revertProbeDragDraftLive");
    if (const auto router = routerOf(controller)) {
        if (auto operations = router->draftOperations()) {
            operations->restoreSeedPins(live);
        }
    }
}

void clearProbeDragDraft(const BarController& controller) {
    platform::assertMainThread("clearProbeDragDraft");
    if (const auto router = routerOf(controller)) {
        router->dragSession().resetDraftState();
    }
}

} // namespace vorlane::probes
