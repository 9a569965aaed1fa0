#include "Probes/Kit/ProbeItemView.h"

#include "Vorlane/Controller/BarController.h"

namespace vorlane::probes {

ProbeItemView::ProbeItemView(const BarController& bar, inspection::ItemViewReading reading)
    : bar_(bar.weak_from_this()), last_(std::move(reading)) {}

const inspection::ItemViewReading& ProbeItemView::now() const {
    if (const auto bar = bar_.lock()) {
        if (auto reading = inspection::itemView(*bar, last_.identity)) {
            last_ = std::move(*reading);
        }
    }
    return last_;
}

} // namespace vorlane::probes
