// A self-drawn view of one resolved item look without the item-view machinery: the top-level
// leaves of its flex box become image views and labels, laid out by the flex arrangement, with
// the box's background and opacity on the view itself. It rebuilds only when the render's
// signature changes; layout passes in between only move the views it has.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Rendering/HostImageResolving.h"
#include "Engine/Rendering/RenderSignature.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Engine/Rendering/ResolvedRender.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/View.h"
#include "Vorlane/Surface/SubstrateRenderer.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

// The label of a leaf: one centred line in the small system font, turned about its centre by
// the box's label rotation (degrees, counterclockwise). A turned label draws its line through a
// view of the turned pixels, which may reach past the label's own frame.
class SubstrateLabel final : public platform::Label {
public:
    explicit SubstrateLabel(double rotationDegrees);
    double rotationDegrees() const { return rotation_; }
    // The view that shows the turned line; null while the label is upright.
    const std::shared_ptr<platform::View>& turnedText() const { return turned_; }

    void layout() override;

private:
    double rotation_;
    std::shared_ptr<platform::View> turned_;
};

// Main thread only.
class EntrySubstrateView final : public platform::View {
public:
    // The symbol an image leaf falls back to when its own image does not resolve.
    static constexpr const char* kFallbackIcon = "app.dashed";

    EntrySubstrateView(const platform::Rect& frame,
                       std::shared_ptr<const HostImageResolving> hostImages,
                       std::shared_ptr<const HostPixelDrawing> hostPixels,
                       std::shared_ptr<const LeafExtentResolving> measurer,
                       std::optional<double> imageSlot);

    // Shows the render unless its signature equals the one shown; whether it rebuilt.
    // Attributes are lowered to a column box without gap, caption included; a live view empties
    // the view (live views belong to the item views).
    bool apply(const ResolvedRender& render, const RenderSignature& signature);

    // What function-valued leaf extents are evaluated at. Setting it lays nothing out by itself.
    double sizingScalar() const { return sizingScalar_; }
    void setSizingScalar(double scalar) { sizingScalar_ = scalar; }

    const std::optional<ResolvedBox>& currentBox() const { return currentBox_; }
    const std::optional<RenderSignature>& currentSignature() const { return currentSignature_; }
    // The views of the current box's leaves, in the order of its top-level children.
    const std::vector<std::shared_ptr<platform::View>>& leafViews() const { return leafViews_; }
    // The position among the box's top-level children of each leaf view's leaf.
    const std::vector<std::size_t>& leafChildIndices() const { return leafChildIndices_; }

    // Arranges the box in the bounds and gives each leaf view the frame of its own child; the
    // arrangement measures from the top, the view from the bottom.
    void layout() override;

private:
    void applyBox(const ResolvedBox& box);
    void buildLeafViews();
    std::shared_ptr<platform::View> imageView(const Leaf::Image& leaf, const ResolvedBox& box);
    std::shared_ptr<platform::View> labelView(const Leaf::Label& leaf, const ResolvedBox& box);

    std::shared_ptr<const LeafExtentResolving> measurer_;
    std::optional<double> imageSlot_;
    std::vector<std::shared_ptr<platform::View>> leafViews_;
    std::vector<std::size_t> leafChildIndices_;
    std::optional<ResolvedBox> currentBox_;
    double sizingScalar_ = 1.0;
    std::shared_ptr<const HostImageResolving> hostImages_;
    std::shared_ptr<const HostPixelDrawing> hostPixels_;
    std::optional<RenderSignature> currentSignature_;
};

} // namespace vorlane
