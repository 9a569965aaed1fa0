// The leave tracker over the auto-hidden bar's content.
#include "Vorlane/Chrome/BarLeaveTrackingView.h"

#include "Platform/Faults/PlantedFault.h"

namespace vorlane {

BarLeaveTrackingView::BarLeaveTrackingView(const platform::Rect& frame) : View(frame) {
    // The base class already has its frame here, so the exit is tracked before any layout has run.
    updateTrackingAreas();
}

void BarLeaveTrackingView::updateTrackingAreas() {
    // The held area goes first, so repeated calls leave a single one behind.
    if (trackingArea_) {
        removeTrackingArea(*trackingArea_);
    }
    trackingArea_ = addTrackingArea(bounds());
}

void BarLeaveTrackingView::layout() {
    if (platform::plantedFault(leaveTrackerIgnoresReserveFault)) {
        return;
    }
    updateTrackingAreas();
}

void BarLeaveTrackingView::mouseExited(const platform::MouseEvent&) {
    if (onExit) {
        onExit();
    }
}

} // namespace vorlane
