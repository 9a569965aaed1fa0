// The bar panel substrate as the render coordinator reaches it.
#pragma once

#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace vorlane {

// Lets the render coordinator work against the port while the substrate does the work. It shares
// ownership of the substrate, which therefore lives at least as long as the adapter.
class BarPanelSubstrateAdapter final : public BarPanelSubstratePort {
public:
    // Throws std::invalid_argument when given a null substrate, so a constructed adapter can be
    // used without a check.
    explicit BarPanelSubstrateAdapter(std::shared_ptr<BarPanelSubstrate> substrate);

    std::shared_ptr<platform::View> itemContainerView() const override;
    std::shared_ptr<platform::View> contentContainerView() const override;
    platform::Rect currentFrame() const override;
    void setContainerAccessibilityChildren(
        const std::vector<std::shared_ptr<platform::View>>& children) override;
    // Draws the panel now when it is on screen.
    void displayIfNeeded() override;
    double growthReserve() const override;
    void setGrowthReserve(double reserve) override;
    std::uint64_t windowNumber() const override;
    std::shared_ptr<platform::View> surfaceContainerView() const override;
    std::vector<platform::Rect> framesAboveBackgroundSurface() const override;
    std::optional<platform::Bitmap> backgroundPixels(const platform::Rect& rect) const override;
    PanelCornerShape cornerShape() const override;
    PanelConcealment concealment() const override;
    bool isVisible() const override;

    // Returns a reference to the adapter's own pointer; a caller that may outlive the adapter
    // should copy it to share ownership.
    const std::shared_ptr<BarPanelSubstrate>& substrate() const { return substrate_; }

private:
    std::shared_ptr<BarPanelSubstrate> substrate_; // never null
};

} // namespace vorlane
