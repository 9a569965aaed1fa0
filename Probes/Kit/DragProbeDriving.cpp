// Driving a fixture bar's drags step by step.
#include "Probes/Kit/DragProbeDriving.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Seam/BarDriving.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/StagedSteps.h"

#include <vector>

namespace vorlane::probes {

std::optional<std::string> probeSourceID(const BarController& controller,
                                         const std::string& identity) {
    platform::assertMainThread("probeSourceID");
    return inspection::itemSourceID(controller, ItemIdentity{identity});
}

std::optional<drag::DragSession> probeDragSession(const BarController& controller) {
    return inspection::dragSession(controller);
}

ProbeDragDriver::ProbeDragDriver(std::shared_ptr<BarController> controller, DroppedItemRef dragged)
    : controller_(std::move(controller)), dragged_(std::move(dragged)) {}

void ProbeDragDriver::setAnchor(const std::optional<std::string>& identity) {
    if (controller_) {
        driving::markItemDragAnchor(*controller_, identity);
    }
}

void ProbeDragDriver::setImageSize(const std::optional<platform::Size>& size) {
    if (controller_) {
        driving::markItemDragImageSize(*controller_, size);
    }
}

void ProbeDragDriver::enter(platform::Point point) {
    if (controller_) {
        driving::dragEnter(*controller_, {{}, {dragged_}, {}}, point);
    }
}

void ProbeDragDriver::move(platform::Point point) {
    if (controller_) {
        driving::dragMove(*controller_, {{}, {dragged_}, {}}, point);
    }
}

bool ProbeDragDriver::drop(platform::Point point) {
    return controller_ && driving::drop(*controller_, {{}, {dragged_}, {}}, point);
}

void ProbeDragDriver::exit() {
    if (controller_) {
        driving::dragExit(*controller_);
    }
}

void ProbeDragDriver::end(platform::Point point) {
    if (controller_) {
        driving::dragEnd(*controller_, point);
    }
}

void seedProbeDragDraft(BarController& controller, const std::string& dragged) {
    staging::seedDragDraft(controller, dragged);
}

void applyProbeDragDraftLive(BarController& controller, const DragDraft& draft) {
    staging::applyDragDraftLive(controller, draft);
}

void commitProbeDragDraft(BarController& controller) {
    staging::commitDragDraft(controller);
}

void revertProbeDragDraftLive(BarController& controller, const DragDraft& live) {
    staging::restoreDragDraftSeed(controller, live);
}

void clearProbeDragDraft(BarController& controller) {
    staging::forgetDragDraft(controller);
}

} // namespace vorlane::probes
