/*
 * Answers each question from what a const item view holds at the moment of the call, so the
 * readings share no state and need no order among themselves. An absent piece gives an empty
 * optional or is left out of its list. Two file-local helpers carry the geometry: one takes a
 * subview's frame through window coordinates into the view, the other climbs the layer tree and
 * sums offsets.
 */
#include "Probes/Seam/LentViewReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/View.h"
#include "Probes/Seam/ItemReadings.h"
#include "Vorlane/ItemViews/BoxItemView.h"

namespace vorlane::inspection {

ItemFacts itemFactsOf(const BoxItemView& view) {
    ItemFacts facts;
    facts.id = view.identity().token;
    facts.identity = view.identity();
    facts.section = view.section();
    facts.capabilityKeys = TextSet(view.capabilityKeys().begin(), view.capabilityKeys().end());
    facts.traits = view.traits();
    return facts;
}

// The first footprint set wins: a granted box 200 wide hides a declared footprint 180 wide.
std::optional<platform::Size> containerFootprintOf(const BoxItemView& view) {
    if (view.grantedContainerBox) {
        return view.grantedContainerBox;
    }
    if (view.foldHostFootprint) {
        return view.foldHostFootprint;
    }
    return view.declaredContainerFootprint;
}

std::optional<platform::Point> boundsCentreInWindow(const BoxItemView& view) {
    // The point converted below carries no sign of a missing window, so the host is tested first.
    if (!view.host()) {
        return std::nullopt;
    }
    const auto bounds = view.bounds();
    return view.convertToWindow(platform::Point{bounds.midX(), bounds.midY()});
}

std::optional<platform::Rect> boundsOnScreen(const BoxItemView& view) {
    return view.convertToScreen(view.bounds());
}

std::optional<platform::Point> presentedOrigin(const BoxItemView& view) {
    if (!view.layer()) {
        return std::nullopt;
    }
    return view.layer()->presentation().frame.origin;
}

std::vector<std::string> leafAccessibilityValues(const BoxItemView& view) {
    std::vector<std::string> texts;
    for (const auto& leaf : view.leafViews()) {
        // Skipping shifts positions: if only the second of three leaves has no text, entry 1 is
        // the third leaf's. A text that is present but empty is kept.
        if (const auto text = leaf->accessibilityValue()) {
            texts.push_back(*text);
        }
    }
    return texts;
}

std::optional<platform::Rect> imageViewFrame(const BoxItemView& view) {
    if (const auto leaf = view.imageView()) {
        return leaf->frame();
    }
    return std::nullopt;
}

std::optional<WindowSetReading> windowSetOf(const BoxItemView& view) {
    if (!view.windowSetOrdinal) {
        return std::nullopt;
    }
    return WindowSetReading{view.windowSetOrdinal->slotCount, view.windowSetOrdinal->activeIndex};
}

std::vector<MultiplicitySlotReading> shownMultiplicitySlots(const BoxItemView& view) {
    platform::assertMainThread("inspection.shownMultiplicitySlots");
    // Resolved in the view's own mark appearance where it has one, else the system's; the
    // comparison below is exact, so a mark inked for another appearance can read as not solid.
    const platform::SRGBColor mark =
        view.markAppearance
            ? platform::systemColor(platform::SystemColor::label, *view.markAppearance)
            : platform::SystemAppearance::shared().color(platform::SystemColor::label);
    std::vector<MultiplicitySlotReading> slots;
    for (const auto& layer : view.multiplicitySlotLayers) {
        const auto& model = layer->model();
        // Hidden slots leave no gap, so an index in the result is not a slot number.
        if (model.hidden) {
            continue;
        }
        slots.push_back({model.frame.minX(), model.backgroundColor == mark});
    }
    return slots;
}

namespace {

// A subview's frame in the coordinates of the view it stands in, through the window both are in.
platform::Rect frameInView(const platform::View& subview, const platform::View& view) {
    // A frame is measured in its superview, so the conversion starts from the parent: in an
    // unscaled parent standing 10 right of the view's origin, x 3 becomes 13. Without a parent the
    // frame is returned unconverted.
    const auto* parent = subview.superview();
    return parent ? view.convertFromWindow(parent->convertToWindow(subview.frame()))
                  : subview.frame();
}

} // namespace

std::vector<platform::Rect> placedBadgeFrames(const BoxItemView& view) {
    std::vector<platform::Rect> frames;
    for (const auto& badge : view.placedBadges()) {
        if (badge.view) {
            frames.push_back(frameInView(*badge.view, view));
        }
    }
    return frames;
}

std::vector<platform::Rect> placedBadgeViewFrames(const BoxItemView& view) {
    std::vector<platform::Rect> frames;
    for (const auto& badge : view.placedBadges()) {
        if (badge.view) {
            frames.push_back(badge.view->frame());
        }
    }
    return frames;
}

std::optional<platform::Rect> closeChipFrame(const BoxItemView& view) {
    const auto& close = view.closeButton();
    return close ? std::optional(frameInView(*close, view)) : std::nullopt;
}

std::optional<platform::Point> contentLayerTranslation(const BoxItemView& view) {
    const auto& content = view.contentView();
    if (!content || !content->layer()) {
        return std::nullopt;
    }
    return content->layer()->model().translation;
}

// Gives the frame of a hidden mark too, whereas markCentresAcross leaves a hidden one out.
std::optional<platform::Rect> activeIndicatorFrame(const BoxItemView& view) {
    const auto& layer = view.activeIndicatorLayer();
    return layer ? std::optional(layer->model().frame) : std::nullopt;
}

namespace {

// Starts at the centre of the layer's own bounds and adds each level's offset until it meets
// `reference`. With bounds 0 to 20, a frame at 6 and a translation of 2, the centre is 10 + 6 + 2
// = 18 in the superlayer. Running out of superlayers means the layer is not under `reference`,
// hence none.
std::optional<double> layerCentreAcross(const platform::Layer* layer,
                                        const platform::Layer* reference, bool alongX,
                                        bool presentation) {
    if (!layer || !reference) {
        return std::nullopt;
    }
    const auto stateOf = [presentation](const platform::Layer& of) {
        return presentation ? of.presentation() : of.model();
    };
    const auto own = stateOf(*layer);
    double value = alongX ? own.bounds.midX() : own.bounds.midY();
    for (const platform::Layer* at = layer; at; at = at->superlayer()) {
        // Tested before adding, so the reference's own position never enters the sum.
        if (at == reference) {
            return value;
        }
        const auto state = stateOf(*at);
        // Subtracting the bounds' origin accounts for a layer whose content does not start at
        // zero; the translation is added apart from the frame.
        value += alongX ? state.frame.minX() - state.bounds.minX() + state.translation.x
                        : state.frame.minY() - state.bounds.minY() + state.translation.y;
    }
    return std::nullopt;
}

} // namespace

MarkCentresAcross markCentresAcross(const BoxItemView& view, Orientation orientation,
                                    bool presentation) {
    MarkCentresAcross result;
    const platform::Layer* reference = view.layer().get();
    if (!reference) {
        return result;
    }
    // Across a vertical bar is x; across a horizontal one, y.
    const bool alongX = orientation == Orientation::vertical;
    const auto centre = [&](const platform::Layer* layer) {
        return layerCentreAcross(layer, reference, alongX, presentation);
    };
    const auto& leaves = view.leafViews();
    if (!leaves.empty()) {
        result.firstLeaf = centre(leaves[0]->layer().get());
    }
    if (leaves.size() > 1) {
        result.secondLeaf = centre(leaves[1]->layer().get());
    }
    // Only the front badge counts: if it has no view, the field stays empty even when a later
    // badge has one.
    if (!view.placedBadges().empty() && view.placedBadges().front().view) {
        result.firstBadge = centre(view.placedBadges().front().view->layer().get());
    }
    // Whether the mark is shown comes from the model even when the centres are read from the
    // presentation.
    if (const auto& indicator = view.activeIndicatorLayer();
        indicator && !indicator->model().hidden) {
        result.shownIndicator = centre(indicator.get());
    }
    return result;
}

} // namespace vorlane::inspection
