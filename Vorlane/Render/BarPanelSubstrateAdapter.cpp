// Handing the render coordinator the panel substrate's containers, frame and flush.
#include "Vorlane/Render/BarPanelSubstrateAdapter.h"

#include <stdexcept>
#include <utility>

namespace vorlane {

// The check reads the member, not the parameter, because the parameter is already moved from by
// then. Refusing null here is what lets the methods below use the pointer without testing it.
BarPanelSubstrateAdapter::BarPanelSubstrateAdapter(std::shared_ptr<BarPanelSubstrate> substrate)
    : substrate_(std::move(substrate)) {
    if (!substrate_) {
        throw std::invalid_argument("BarPanelSubstrateAdapter needs a substrate");
    }
}

// Like the other getters here, asks the substrate on each call and keeps no copy, so the adapter
// has no state of its own to refresh when the substrate changes.
std::shared_ptr<platform::View> BarPanelSubstrateAdapter::itemContainerView() const {
    return substrate_->itemContainerView();
}

std::shared_ptr<platform::View> BarPanelSubstrateAdapter::contentContainerView() const {
    return substrate_->contentContainerView();
}

platform::Rect BarPanelSubstrateAdapter::currentFrame() const {
    return substrate_->currentFrame();
}

void BarPanelSubstrateAdapter::setContainerAccessibilityChildren(
    const std::vector<std::shared_ptr<platform::View>>& children) {
    substrate_->setContainerAccessibilityChildren(children);
}

// A hidden panel is skipped and nothing is remembered, so a call made while it is hidden does not
// cause a draw later.
void BarPanelSubstrateAdapter::displayIfNeeded() {
    if (substrate_->panel().isVisible()) {
        substrate_->panel().display();
    }
}

double BarPanelSubstrateAdapter::growthReserve() const {
    return substrate_->growthReserve();
}

// The value goes to the substrate unaltered; no range is checked or clamped here.
void BarPanelSubstrateAdapter::setGrowthReserve(double reserve) {
    substrate_->setGrowthReserve(reserve);
}

std::uint64_t BarPanelSubstrateAdapter::windowNumber() const {
    return substrate_->windowNumber();
}

std::shared_ptr<platform::View> BarPanelSubstrateAdapter::surfaceContainerView() const {
    return substrate_->surfaceContainerView();
}

std::vector<platform::Rect> BarPanelSubstrateAdapter::framesAboveBackgroundSurface() const {
    return substrate_->framesAboveBackgroundSurface();
}

std::optional<platform::Bitmap>
BarPanelSubstrateAdapter::backgroundPixels(const platform::Rect& rect) const {
    return substrate_->backgroundPixels(rect);
}

PanelCornerShape BarPanelSubstrateAdapter::cornerShape() const {
    return substrate_->cornerShape();
}

PanelConcealment BarPanelSubstrateAdapter::concealment() const {
    return substrate_->concealment();
}

// The same panel test that decides whether displayIfNeeded draws.
bool BarPanelSubstrateAdapter::isVisible() const {
    return substrate_->panel().isVisible();
}

} // namespace vorlane
