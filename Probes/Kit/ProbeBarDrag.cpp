// Synthetic drags over a fixture bar, one callback at a time.
#include "Probes/Kit/ProbeBarDrag.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Kit/ProbeBarReadings.h"
#include "Probes/Seam/BarReadings.h"

#include <algorithm>

namespace vorlane::probes {

ProbeBarDrag::ProbeBarDrag(std::shared_ptr<BarController> bar, DroppedItemRef ref)
    : bar_(bar), driver_(std::move(bar), std::move(ref)) {}

std::optional<ProbeBarDrag> ProbeBarDrag::enter(std::shared_ptr<BarController> bar,
                                                const std::string& dragged, platform::Point point) {
    return enterUnder(std::move(bar), dragged, dragged, point);
}

std::optional<ProbeBarDrag> ProbeBarDrag::enterUnder(std::shared_ptr<BarController> bar,
                                                     const std::string& anchor,
                                                     const std::string& dragged,
                                                     platform::Point point) {
    platform::assertMainThread("ProbeBarDrag.enter");
    if (!bar) {
        return std::nullopt;
    }
    const auto source = probeSourceID(*bar, anchor);
    if (!source) {
        return std::nullopt;
    }
    ProbeBarDrag drag(bar, DroppedItemRef{*source, ItemIdentity{dragged}});
    drag.driver_.setAnchor(anchor);
    // A real drag carries the item's picture at the item's size.
    const auto frame = draggedItemFrame(*bar, dragged);
    drag.driver_.setImageSize(frame ? std::optional<platform::Size>(frame->size) : std::nullopt);
    drag.driver_.enter(point);
    return drag;
}

void ProbeBarDrag::move(platform::Point point) const {
    if (!ended_) {
        driver_.move(point);
    }
}

bool ProbeBarDrag::drop(platform::Point point) const {
    return !ended_ && driver_.drop(point);
}

void ProbeBarDrag::exit() const {
    if (!ended_) {
        driver_.exit();
    }
}

void ProbeBarDrag::end(platform::Point point) {
    if (ended_) {
        return;
    }
    ended_ = true;
    driver_.end(point);
    driver_.setAnchor(std::nullopt);
    driver_.setImageSize(std::nullopt);
}

bool ProbeBarDrag::machineActive() const {
    return inspection::dragMachineActive(*bar_);
}

} // namespace vorlane::probes
