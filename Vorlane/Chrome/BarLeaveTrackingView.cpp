// The leave tracker over the auto-hidden bar's content.
#include "Vorlane/Chrome/BarLeaveTrackingView.h"

namespace vorlane {

BarLeaveTrackingView::BarLeaveTrackingView(const platform::Rect& frame) : View(frame) {
    updateTrackingAreas();
}

void BarLeaveTrackingView::updateTrackingAreas() {
    if (trackingArea_) {
        removeTrackingArea(*trackingArea_);
    }
    trackingArea_ = addTrackingArea(bounds());
}

void BarLeaveTrackingView::mouseExited(const platform::MouseEvent&) {
    if (onExit) {
        onExit();
    }
}

} // namespace vorlane
