// The section marks of a placement, drawn through the shared mark geometry on layers of the
// bar's content container.
#include "Vorlane/Render/SectionBoundaryMarks.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/ItemLookSettings.h"
#include "Vorlane/Render/RenderCoordinator.h"

#include <cmath>
#include <string>

namespace vorlane {

namespace {

// One mark: a layer of the container's layer that never animates on its own, so a relayout
// moves it at once.
class ContainerMarkLayer final : public SectionBoundaryLayer {
public:
    // The mark shares ownership of its layer, so a pointer handed out through layer() stays valid
    // after the mark itself is dropped.
    explicit ContainerMarkLayer(std::shared_ptr<platform::Layer> layer)
        : layer_(std::move(layer)) {}

    void setHidden(bool hidden) override { layer_->setHidden(hidden); }
    void setFrame(const platform::Rect& frame) override { layer_->setFrame(frame); }
    void setCornerRadius(double radius) override { layer_->setCornerRadius(radius); }
    // The components are taken as sRGB just as they stand. place() fills them from an SRGBColor,
    // so they come back here unconverted.
    void setBackgroundColor(const CodableColor& color) override {
        layer_->setBackgroundColor(
            platform::SRGBColor{color.red, color.green, color.blue, color.alpha});
    }
    void removeFromSuperlayer() override { layer_->removeFromSuperlayer(); }

    const std::shared_ptr<platform::Layer>& layer() const { return layer_; }

private:
    std::shared_ptr<platform::Layer> layer_;
};

// Gives SectionBoundaryRenderer access to one view's layer. It holds a bare reference and no marks
// of its own, so the view must outlive it, and one can be built anew for each placement while the
// pool of marks lives on elsewhere.
class ContainerMarks final : public SectionBoundaryContainer {
public:
    explicit ContainerMarks(platform::View& view) : view_(view) {}

    bool hasLayer() const override { return view_.layer() != nullptr; }
    // Uses the view's layer without a check, so hasLayer() must be true before this is called.
    std::unique_ptr<SectionBoundaryLayer> addHiddenSublayer() override {
        auto layer = platform::Layer::make();
        // Actions are turned off and the layer hidden before it joins the tree, so a new mark
        // neither animates in nor shows before it has been given a frame and a colour.
        layer->setTakesActions(false);
        layer->setHidden(true);
        view_.layer()->addSublayer(layer);
        return std::make_unique<ContainerMarkLayer>(std::move(layer));
    }
    void withoutAnimation(const std::function<void()>& changes) override {
        platform::Transaction::withoutActions(changes);
    }

private:
    platform::View& view_;
};

// Planted: the frames reach the marks unrounded, so a mark centres on a gap no pixel shows.
constexpr std::string_view markOriginUnroundedFault = "section-mark-origin-unrounded";

} // namespace

platform::Rect SectionBoundaryMarks::alignedFrame(const platform::Rect& frame) {
    if (platform::plantedFault(markOriginUnroundedFault)) {
        return frame;
    }
    // Only the origin moves, so the far edge moves with it and may still fall between points: x
    // 10.5 with width 47.5 ends at 58 before and at 58.5 after, as the origin becomes 11.
    return {{std::round(frame.origin.x), std::round(frame.origin.y)}, frame.size};
}

std::unique_ptr<SectionBoundaryContainer> SectionBoundaryMarks::container(platform::View& view) {
    return std::make_unique<ContainerMarks>(view);
}

std::shared_ptr<platform::Layer> SectionBoundaryMarks::layerOf(const SectionBoundaryLayer& mark) {
    // The cast is unchecked: the mark must be one that a ContainerMarks made.
    return static_cast<const ContainerMarkLayer&>(mark).layer();
}

// The rounded frames and the section names are handed on as two tables read side by side, and
// their lengths are not compared here, so views and frames must come in the same order and number.
void SectionBoundaryMarks::place(RenderCoordinator& coordinator,
                                 const std::vector<std::shared_ptr<BoxItemView>>& views,
                                 const std::vector<platform::Rect>& frames,
                                 platform::View& container, double crossExtent) {
    platform::assertMainThread("RenderCoordinator.placeSectionBoundaryMarks");
    std::vector<platform::Rect> rounded;
    rounded.reserve(frames.size());
    for (const auto& frame : frames) {
        rounded.push_back(alignedFrame(frame));
    }
    std::vector<std::string> sections;
    sections.reserve(views.size());
    for (const auto& view : views) {
        sections.push_back(view->section());
    }
    // Taken at each placement, so the marks follow the current appearance.
    platform::SRGBColor label =
        platform::SystemAppearance::shared().color(platform::SystemColor::label);
    // The fixed 0.5 replaces the label colour's own alpha and does not multiply it: a label at
    // alpha 0.8 gives marks at 0.5, not 0.4.
    const CodableColor color{label.red, label.green, label.blue, 0.5};
    // Marks that are switched off still go through reconcile, as a style, so the pool is brought
    // up to date in that case too.
    const SectionBoundaryStyle style = ItemLookSettings::sectionBoundaryVisible(coordinator)
                                           ? SectionBoundaryStyle::line
                                           : SectionBoundaryStyle::hidden;
    // This adapter lasts for the one call. The marks persist in the coordinator's PlacementState,
    // where the next placement finds them again.
    ContainerMarks marks(container);
    SectionBoundaryRenderer::reconcile(
        PlacementState::of(coordinator).sectionBoundaryLayers_, marks, rounded, sections,
        coordinator.edge().orientation, crossExtent, style,
        ItemLookSettings::sectionBoundaryThickness(coordinator), color);
}

std::vector<std::shared_ptr<platform::Layer>>
SectionBoundaryMarks::layers(const RenderCoordinator& coordinator) {
    std::vector<std::shared_ptr<platform::Layer>> found;
    for (const auto& layer : coordinator.placement().sectionBoundaryLayers_) {
        // The cast holds because place() fills this pool through ContainerMarks, which makes no
        // other kind of mark.
        found.push_back(static_cast<const ContainerMarkLayer&>(*layer).layer());
    }
    return found;
}

} // namespace vorlane
