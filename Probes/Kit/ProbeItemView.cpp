#include "Probes/Kit/ProbeItemView.h"
#include "Probes/Seam/BarStateReadings.h"

namespace vorlane::probes {

ProbeItemView::ProbeItemView(const BarController& bar, inspection::ItemViewReading reading)
    : bar_(inspection::heldWeakly(bar)), last_(std::move(reading)) {}

const inspection::ItemViewReading& ProbeItemView::now() const {
    if (const auto bar = bar_.lock()) {
        if (auto reading = inspection::itemView(*bar, last_.identity)) {
            last_ = std::move(*reading);
        }
    }
    return last_;
}

} // namespace vorlane::probes
