// Inks and plates that keep an item view's marks readable over whatever lies behind the bar.
#include "Vorlane/ItemViews/ItemLegibility.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Faults/PlantedFault.h"
#include "Vorlane/ItemViews/DrawingsAhead.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

using platform::SRGBColor;

// Decides for the marks of an item view whether they stand out from what lies behind them, and
// backs those that do not. applyPass builds one BackdropStack and hands it to each step; the plate
// steps take a mark's ink, get a reading of the backdrop and let LegibilityFillSolver choose a
// fill or none. Leaf and border plates share legibilityFillPlates_, which the leaf step replaces
// and the border step adds to, so the leaves must go first. Caption, focus ring and meter recolour
// layers that already exist. Slot plates have their own list and follow applyMarkInk, which may
// change the slots' colours.
constexpr double leafGrowth = 2.0;
// How far the surface is read past the view on each side: a view of 40 by 40 is read over 50 by
// 50. That covers marks at the edge, whose own regions grow by leafGrowth.
constexpr double surfaceGrowth = 5.0;
constexpr double plateCornerLimit = 4.0;

// The planted fault of the caption pass: every caption gets a plate, whatever lies behind it.
constexpr std::string_view captionsAlwaysPlatedFault = "captions-always-plated";
// The planted fault of the border step: a border is never plated, however faint it shows.
constexpr std::string_view bordersNeverPlatedFault = "borders-never-plated";
// The planted fault of the slot step: the share of a positional run is left without its plate.
constexpr std::string_view shareLeftUnplatedFault = "indicator-share-left-unplated";

CodableColor codable(const SRGBColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

// A plate's colour: the fill's colour at the fill's alpha.
SRGBColor plateColor(const LegibilityFill& fill) {
    return {fill.color.red, fill.color.green, fill.color.blue, fill.alpha};
}

// The colour text of the item is declared in, as the appearance shows it: the decoration's
// foreground, which is fixed, else the label colour.
SRGBColor textInk(const BoxItemView& view, platform::AppearanceName appearance) {
    const auto& box = view.resolvedBox();
    if (box && box->decoration.foreground) {
        const auto& ink = *box->decoration.foreground;
        return {ink.red, ink.green, ink.blue, ink.alpha};
    }
    // Resolved for the appearance passed in, which may follow the surface behind the item and not
    // the program's own setting.
    return platform::systemColor(platform::SystemColor::label, appearance);
}

// The mark a leaf makes: a text leaf inked for the backdrop, any other read from its drawing
// (the stack's, when the stack drew this very view as the caption's overlay).
std::optional<MarkInk> leafMark(const BoxItemView& view, const Leaf& shape, platform::View& leaf,
                                platform::AppearanceName appearance,
                                const BackdropStack* stack = nullptr) {
    if (shape.is<Leaf::Label>()) {
        // A label shape whose view is no Label drops through and is read from its drawing like
        // other leaves.
        if (auto* label = dynamic_cast<platform::Label*>(&leaf)) {
            const SRGBColor ink = textInk(view, appearance);
            // Finding the mark also sets the text colour, so the text is inked for the backdrop
            // even when no plate turns out to be needed.
            label->setTextColor(ink);
            return MarkInk{codable(ink), Contrast::textFloor, 1.0};
        }
    }
    // The source is matched by address, which holds because the stack is built and used within a
    // single pass.
    if (stack && stack->overlay && stack->overlaySource == &leaf) {
        return markInkOfSharedDrawing(stack->overlay, leaf.bounds(), Contrast::nonTextFloor);
    }
    return markInk(leaf, Contrast::nonTextFloor);
}

// Each plate is taken out of its superlayer before the list is cleared; dropping these references
// alone would leave the plates in the layer tree.
void removePlates(std::vector<std::shared_ptr<platform::Layer>>& plates) {
    for (const auto& plate : plates) {
        plate->removeFromSuperlayer();
    }
    plates.clear();
}

// A plate cut to a slot mark's shape, right below it.
std::shared_ptr<platform::Layer> slotPlate(const platform::Layer& slot,
                                           const LegibilityFill& fill) {
    auto plate = platform::Layer::make();
    plate->setTakesActions(false);
    const auto& model = slot.model();
    // Frame and radius grow by the same 2 points, so the rim is even all round: a slot of 20 by 4
    // with radius 2 gets a plate of 24 by 8 with radius 4. The masked corners are copied so that a
    // slot square at one end gets a plate square there too.
    plate->setFrame(model.frame.insetBy(-leafGrowth, -leafGrowth));
    plate->setCornerRadius(model.cornerRadius + leafGrowth);
    plate->setMaskedCorners(model.maskedCorners);
    plate->setBackgroundColor(plateColor(fill));
    // A slot without a superlayer still yields a plate, which is then drawn nowhere.
    if (auto* superlayer = slot.superlayer()) {
        superlayer->insertSublayerBelow(plate, slot);
    }
    return plate;
}

} // namespace

void BoxItemView::applyLegibility() {
    ItemLegibility::applyPass(*this);
}

void ItemLegibility::applyPass(BoxItemView& view) {
    // Plates outlive the pass that placed them, so switching the fill off has to remove them and
    // not merely skip the steps.
    if (!view.parameters_.drawsLegibilityFill) {
        clearLegibilityFills(view);
        return;
    }
    // Built once, so that the steps judge the same backdrop and the background pixels are
    // requested at most once per pass.
    const BackdropStack stack = backdropPixels(view);
    applyLeafLegibility(view, stack);
    applyBorderLegibility(view, stack);
    applyCaptionLegibility(view, stack);
    applyFocusRingLegibility(view, stack);
    applyMeterLegibility(view, stack);
    applyMarkInk(view, stack);
    applyMultiplicityLegibility(view, stack);
}

// The ground assumed when nothing better is known: the declared tone of the surface, else plain
// black in the dark appearance and plain white in any other.
CodableColor ItemLegibility::fallbackGroundColor(const BoxItemView& view) {
    if (view.parameters_.surfaceTone) {
        return *view.parameters_.surfaceTone;
    }
    return view.effectiveAppearance() == platform::AppearanceName::dark ? CodableColor{0, 0, 0, 1}
                                                                        : CodableColor{1, 1, 1, 1};
}

BackdropStack ItemLegibility::backdropPixels(const BoxItemView& view) {
    BackdropStack stack;
    stack.surfaceRegion = view.bounds().insetBy(-surfaceGrowth, -surfaceGrowth);
    // The region is converted to window coordinates, so a view without a host is not read. Without
    // a host or a reader the surface keeps its default.
    if (view.host() && view.parameters_.readBackgroundPixels) {
        stack.surface =
            view.parameters_.readBackgroundPixels(view.convertToWindow(stack.surfaceRegion));
    }
    const auto& fill = view.fillLayer_->model();
    if (fill.backgroundColor) {
        stack.itemFill = codable(*fill.backgroundColor);
    }
    stack.itemFillFrame = fill.frame;
    // Only a view with a caption strip gets an overlay, the picture its caption lies over. The
    // clip view is preferred; the image view is held weakly and may be gone.
    if (view.captionStrip_) {
        std::shared_ptr<platform::View> source = view.previewClipView_;
        if (!source) {
            source = view.previewImageView_.lock();
        }
        if (source) {
            stack.overlayFrame = source->frame();
            // An empty source is not drawn: its frame is recorded, but no drawing and no source.
            if (!source->bounds().isEmpty()) {
                stack.overlay = sharedDrawingOf(*source);
                stack.overlaySource = source.get();
            }
        }
    }
    stack.fallbackGround = fallbackGroundColor(view);
    return stack;
}

void ItemLegibility::applyMarkInk(BoxItemView& view, const BackdropStack& stack) {
    // Without a reading of the surface or a tone of it, the marks follow the program's own
    // appearance as it changes.
    const std::optional<platform::AppearanceName> appearance = surfaceAppearance(view, stack);
    // An unchanged appearance ends here, so the marks are not laid out again on each pass. Two
    // empty values count as equal.
    if (view.markAppearance == appearance) {
        return;
    }
    // Stored before the marks are laid out again, so that the layout finds the new value.
    view.markAppearance = appearance;
    // The marks were laid out in the former ink: laid out again, the solid slot and the count
    // text take the new one, and the slot plates that follow are solved for it.
    IndicatorBandView::tintIndicatorLayers(view);
    IndicatorBandView::layoutActiveIndicator(view);
}

// Pixels that were read win over the declared tone, and with neither the answer is empty, which
// applyMarkInk stores as it is. A luminance exactly at the crossover counts as light.
std::optional<platform::AppearanceName>
ItemLegibility::surfaceAppearance(const BoxItemView& view, const BackdropStack& stack) {
    std::optional<double> luminance = stack.surfaceLuminance();
    if (!luminance && view.parameters_.surfaceTone) {
        luminance = Contrast::relativeLuminance(*view.parameters_.surfaceTone);
    }
    if (!luminance) {
        return std::nullopt;
    }
    return *luminance < Contrast::inkCrossover ? platform::AppearanceName::dark
                                               : platform::AppearanceName::light;
}

// For steps that need a definite answer: where surfaceAppearance is empty, the view's own
// appearance fills in.
platform::AppearanceName ItemLegibility::legibilityAppearance(const BoxItemView& view,
                                                              const BackdropStack& stack) {
    return surfaceAppearance(view, stack).value_or(view.effectiveAppearance());
}

// Puts a plate under one mark and reports where it landed. The caller keeps the result, since the
// plate can only be removed later through it.
BoxItemView::PlacedLegibilityFill ItemLegibility::placeLegibilityPlate(BoxItemView& view,
                                                                       const LegibilityFill& fill,
                                                                       platform::View& mark) {
    auto plate = platform::Layer::make();
    plate->setTakesActions(false);
    const platform::Rect frame = mark.frame().insetBy(-leafGrowth, -leafGrowth);
    plate->setFrame(frame);
    // Half the shorter side, but at most 4. A mark of 10 by 2 grows to 14 by 6 and gets radius 3;
    // one of 20 by 20 grows to 24 by 24, where half would be 12, and gets 4.
    plate->setCornerRadius(std::min(std::min(frame.width(), frame.height()) / 2, plateCornerLimit));
    plate->setBackgroundColor(plateColor(fill));
    // The mark's frame is given in its superview's coordinates, so the plate belongs in that
    // view's layer. A mark without a superview falls back to the item's layer.
    platform::Layer& host = mark.superview() ? *mark.superview()->layer() : *view.layer();
    const auto& markLayer = mark.layer();
    const auto& siblings = host.sublayers();
    const auto markAt = std::find(siblings.begin(), siblings.end(), markLayer);
    if (markLayer && markAt != siblings.end() &&
        !platform::plantedFault("legibility-plates-over-marks")) {
        host.insertSublayerBelow(plate, *markLayer);
    } else {
        host.addSublayer(plate);
    }
    BoxItemView::PlacedLegibilityFill placed{plate, false, false};
    // Looked up afresh, because the insertion may have invalidated the iterators found before it.
    // A lower index lies further back, so plate 1 and mark 2 mean the plate landed below. The
    // flags thus record the real order and not the intended one.
    const auto& after = host.sublayers();
    const auto markIndex = std::find(after.begin(), after.end(), markLayer);
    const auto plateIndex = std::find(after.begin(), after.end(), plate);
    if (markLayer && markIndex != after.end()) {
        placed.markWasDrawn = true;
        placed.landedBelowMark = plateIndex < markIndex;
    }
    return placed;
}

void ItemLegibility::applyLeafLegibility(BoxItemView& view, const BackdropStack& stack) {
    const platform::AppearanceName appearance = legibilityAppearance(view, stack);
    std::vector<BoxItemView::PlacedLegibilityFill> placed;
    const auto& leaves = view.leafViews_;
    // Views and shapes are matched by index, and the loop ends with the shorter list.
    for (std::size_t i = 0; i < leaves.size() && i < view.leafShapes_.size(); ++i) {
        auto& leaf = *leaves[i];
        const auto mark = leafMark(view, view.leafShapes_[i], leaf, appearance, &stack);
        if (!mark) {
            continue;
        }
        // Reads the area the plate would cover, grown by the same 2 points, and not just the leaf
        // itself.
        const BackdropReading reading =
            stack.reading(leaf.frame().insetBy(-leafGrowth, -leafGrowth));
        if (const auto fill = LegibilityFillSolver::fill({*mark}, reading)) {
            placed.push_back(placeLegibilityPlate(view, *fill, leaf));
        }
    }
    // The list also holds the border plate of the last pass, so this removes that one too and
    // applyBorderLegibility starts without any.
    for (const auto& old : view.legibilityFillPlates_) {
        old.plate->removeFromSuperlayer();
    }
    view.legibilityFillPlates_ = std::move(placed);
}

void ItemLegibility::applyBorderLegibility(BoxItemView& view, const BackdropStack& stack) {
    const auto& box = view.resolvedBox_;
    const auto& fillLayer = view.fillLayer_;
    // Only the look's own border: a drag mark's border comes and goes with the drag.
    if (!box || !box->decoration.border || view.dragMark_ != BoxItemView::DragMark::none ||
        !fillLayer || fillLayer->model().hidden || !(fillLayer->model().borderWidth > 0) ||
        !fillLayer->model().borderColor) {
        // Leaving early means no border plate at all, as the leaf step has already removed the
        // former one.
        return;
    }
    const auto& model = fillLayer->model();
    const platform::Rect frame = model.frame.insetBy(-leafGrowth, -leafGrowth);
    const CodableColor ink = codable(*model.borderColor);
    const BackdropReading reading = stack.reading(frame);
    // An outline is a quiet mark: it keeps its own look wherever it still reaches its floor, and
    // only one that misses it over some part of what lies behind gets a plate.
    const auto reaches = [&ink](const CodableColor& behind) {
        // A translucent border is judged by the colour it blends to over the backdrop, not by its
        // declared ink. The clamp keeps an alpha outside 0 to 1 from overshooting the blend.
        const CodableColor shown =
            Contrast::composited(ink, behind, std::clamp(ink.alpha, 0.0, 1.0));
        return Contrast::ratio(shown, behind) >= Contrast::nonTextFloor;
    };
    // Both ends of the measured range must pass. An indeterminate reading cannot take this way out
    // and goes to the solver.
    if (const auto* measured = reading.as<BackdropReading::Measured>();
        measured && reaches(measured->darkest) && reaches(measured->lightest)) {
        return;
    }
    const auto fill = LegibilityFillSolver::fill(ink, reading, Contrast::nonTextFloor);
    if (!fill || platform::plantedFault(bordersNeverPlatedFault)) {
        return;
    }
    auto plate = platform::Layer::make();
    plate->setTakesActions(false);
    plate->setFrame(frame);
    plate->setCornerRadius(model.cornerRadius + leafGrowth);
    // Borders are drawn inward from the frame. For a 1 point border the plate starts 2 points
    // further out and is 1 + 2 * 2 = 5 wide, so it shows 2 points on either side of the line.
    plate->setBorderWidth(model.borderWidth + 2 * leafGrowth);
    // Only the border is coloured; the plate's middle stays clear and adds nothing behind the
    // item's fill.
    plate->setBorderColor(plateColor(*fill));
    BoxItemView::PlacedLegibilityFill placed{plate, false, false};
    if (auto* host = fillLayer->superlayer()) {
        host->insertSublayerBelow(plate, *fillLayer);
        const auto& after = host->sublayers();
        const auto markAt = std::find(after.begin(), after.end(), fillLayer);
        const auto plateAt = std::find(after.begin(), after.end(), plate);
        placed.markWasDrawn = markAt != after.end();
        placed.landedBelowMark = placed.markWasDrawn && plateAt < markAt;
    }
    // Added to the leaf plates' list, so the next pass or clearLegibilityFills removes it along
    // with them.
    view.legibilityFillPlates_.push_back(std::move(placed));
}

void ItemLegibility::applyCaptionLegibility(BoxItemView& view, const BackdropStack& stack) {
    const auto& strip = view.captionStrip_;
    if (!strip || !strip->layer()) {
        return;
    }
    const platform::AppearanceName appearance = legibilityAppearance(view, stack);
    // The strip has a single background, so the marks are gathered first and solved together for
    // one fill that has to serve them all.
    std::vector<MarkInk> marks;
    const auto& leaves = view.captionLeafViews_;
    for (std::size_t i = 0; i < leaves.size() && i < view.captionLeafShapes_.size(); ++i) {
        if (auto mark = leafMark(view, view.captionLeafShapes_[i], *leaves[i], appearance)) {
            marks.push_back(*mark);
        }
    }
    const auto fill = LegibilityFillSolver::fill(marks, stack.reading(strip->frame()));
    if (!fill && platform::plantedFault(captionsAlwaysPlatedFault)) {
        strip->layer()->setBackgroundColor(SRGBColor{0, 0, 0, 0.5});
        return;
    }
    // Set on each pass, with an empty value when no fill is needed, so that a plate from an
    // earlier backdrop does not linger.
    strip->layer()->setBackgroundColor(fill ? std::optional(plateColor(*fill)) : std::nullopt);
}

void ItemLegibility::applyFocusRingLegibility(BoxItemView& view, const BackdropStack& stack) {
    auto& backing = *view.focusRingFillLayer_;
    if (!view.keyboardFocused_) {
        backing.setHidden(true);
        return;
    }
    const SRGBColor resolved = platform::systemColor(platform::SystemColor::keyboardFocusIndicator,
                                                     legibilityAppearance(view, stack));
    // Made opaque, so the contrast is worked out for the very colour the ring is drawn in and not
    // for a blend.
    const SRGBColor ring{resolved.red, resolved.green, resolved.blue, 1.0};
    view.focusRingLayer_->setBorderColor(ring);
    // Only what shows around the item counts: the ring stands outside its bounds.
    const platform::Rect bounds = view.bounds();
    std::optional<CodableColor> darkest;
    std::optional<CodableColor> lightest;
    double low = 0;
    double high = 0;
    bool indeterminate = false;
    for (const auto& point : legibilitySamplePoints(5, backing.model().frame)) {
        if (bounds.contains(point)) {
            continue;
        }
        const auto color = stack.colorAt(point);
        if (!color) {
            // One point of unknown colour is enough to give up on measuring, since it could be
            // darker or lighter than the rest.
            indeterminate = true;
            break;
        }
        const double luminance = Contrast::relativeLuminance(*color);
        // The first sample sets both ends, so the zeros in low and high are never compared.
        // Luminances of 0.4, 0.1 and 0.7 end with 0.1 as the darkest and 0.7 as the lightest.
        if (!darkest || luminance < low) {
            darkest = color;
            low = luminance;
        }
        if (!lightest || luminance > high) {
            lightest = color;
            high = luminance;
        }
    }
    // No usable sample, as when all points fall inside the bounds, counts as indeterminate too;
    // the optionals are read only when both are set.
    const BackdropReading reading = indeterminate || !darkest
                                        ? BackdropReading::indeterminate()
                                        : BackdropReading::measured(*darkest, *lightest);
    const auto fill = LegibilityFillSolver::fill(codable(ring), reading, Contrast::nonTextFloor);
    if (!fill) {
        backing.setHidden(true);
        return;
    }
    backing.setBorderColor(plateColor(*fill));
    backing.setHidden(false);
}

void ItemLegibility::applyMeterLegibility(BoxItemView& view, const BackdropStack& stack) {
    const auto& track = view.placedMeter_;
    if (!track) {
        return;
    }
    const auto& layer = track->layer();
    const auto& box = view.resolvedBox_;
    if (!box || !box->decoration.meter || !layer->model().borderColor) {
        // With no meter declared or no outline to judge, the background of an earlier pass is
        // cleared.
        layer->setBackgroundColor(std::nullopt);
        return;
    }
    // The icon the meter lies over counts as part of its backdrop.
    BackdropStack behind = stack;
    // Works on a copy, so the steps that follow still see the original overlay. Surface and item
    // fill are kept; the preview is swapped for the icon.
    behind.overlay.reset();
    behind.overlaySource = nullptr;
    behind.overlayFrame = platform::Rect::zero();
    if (const auto icon = IndicatorBandView::iconLeafView(view)) {
        behind.overlayFrame = icon->frame();
        if (!icon->bounds().isEmpty()) {
            behind.overlay = sharedDrawingOf(*icon);
            behind.overlaySource = icon.get();
        }
    }
    // The meter's tint and its outline share one background, so a single fill is solved for both.
    const std::vector<MarkInk> marks{
        MarkInk{box->decoration.meter->tint(), Contrast::nonTextFloor, 1.0},
        MarkInk{codable(*layer->model().borderColor), Contrast::nonTextFloor, 1.0}};
    const auto fill = LegibilityFillSolver::fill(marks, behind.reading(track->frame()));
    layer->setBackgroundColor(fill ? std::optional(plateColor(*fill)) : std::nullopt);
}

void ItemLegibility::applyMultiplicityLegibility(BoxItemView& view, const BackdropStack& stack) {
    auto& old = view.multiplicitySlotFillPlates_;
    const auto& slots = view.multiplicitySlotLayers;
    const auto& run = view.multiplicitySegmentRun;
    // Slots of the run and slot layers must match one to one. If there is no run, it is empty or
    // the counts differ, the old plates go and none are made.
    if (!run || run->slots.size() != slots.size() || run->slots.empty()) {
        removePlates(old);
        return;
    }
    std::vector<std::shared_ptr<platform::Layer>> plates;
    const auto slotReading = [&stack](const platform::Layer& slot) {
        return stack.reading(slot.model().frame.insetBy(-leafGrowth, -leafGrowth));
    };
    // These slots are judged each on its own, and a slot without a background colour makes no mark
    // to back.
    if (!run->isPositionalShare) {
        for (const auto& slot : slots) {
            const auto& color = slot->model().backgroundColor;
            if (!color) {
                continue;
            }
            if (const auto fill = LegibilityFillSolver::fill(codable(*color), slotReading(*slot),
                                                             Contrast::nonTextFloor)) {
                plates.push_back(slotPlate(*slot, *fill));
            }
        }
    } else if (const auto& headColor = slots[0]->model().backgroundColor) {
        // The second slot lies on the first: it is read over the head as it shows on its plate.
        const BackdropReading headReading = slotReading(*slots[0]);
        const auto headFill =
            LegibilityFillSolver::fill(codable(*headColor), headReading, Contrast::nonTextFloor);
        if (headFill) {
            plates.push_back(slotPlate(*slots[0], *headFill));
        }
        if (slots.size() >= 2) {
            if (const auto& tailColor = slots[1]->model().backgroundColor) {
                // Stays indeterminate when the head's backdrop could not be measured, since what
                // the tail lies on is then unknown as well.
                BackdropReading tailReading = BackdropReading::indeterminate();
                if (const auto* measured = headReading.as<BackdropReading::Measured>()) {
                    const CodableColor head = codable(*headColor);
                    // Each end of the measured range is carried through the head's plate, if it
                    // has one, and the head itself. The tail is thus compared with what it really
                    // lies on and not with the bare surface.
                    tailReading = BackdropReading::measured(
                        seenThroughPlate(headFill, measured->darkest, head),
                        seenThroughPlate(headFill, measured->lightest, head));
                }
                const auto fill = LegibilityFillSolver::fill(codable(*tailColor), tailReading,
                                                             Contrast::nonTextFloor);
                if (fill && !platform::plantedFault(shareLeftUnplatedFault)) {
                    plates.push_back(slotPlate(*slots[1], *fill));
                }
            }
        }
    }
    // The new plates are already in the layers, so the former set is removed last and the list
    // then holds only the current one.
    removePlates(old);
    old = std::move(plates);
}

// Takes back what the plate steps added: placed plates are removed, while strip, meter and ring
// backing remain and only lose their colour or are hidden. The inks given to text and marks are
// left alone.
void ItemLegibility::clearLegibilityFills(BoxItemView& view) {
    for (const auto& placed : view.legibilityFillPlates_) {
        placed.plate->removeFromSuperlayer();
    }
    view.legibilityFillPlates_.clear();
    if (view.captionStrip_) {
        view.captionStrip_->layer()->setBackgroundColor(std::nullopt);
    }
    view.focusRingFillLayer_->setHidden(true);
    if (view.placedMeter_) {
        view.placedMeter_->layer()->setBackgroundColor(std::nullopt);
    }
    removePlates(view.multiplicitySlotFillPlates_);
}

} // namespace vorlane
