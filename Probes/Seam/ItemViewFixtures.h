// Item views a check makes for itself, as the bar's render pass makes its own, and owns: never a
// bar's, so acting on them changes no bar. The check describes the view in plain values, takes
// it through the steps the render pass takes (a frame, a box, active, a window count, a layout)
// and reads it back through the seam's readings of a view. Main thread only.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLineLayout.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

class BarController;
class BoxItemView;
struct MemberArrangement;
struct SourceItem;

namespace platform {
class ImageView;
class Layer;
class View;
} // namespace platform

namespace inspection {

// The look of an item's active indicator and multiplicity marks.
struct IndicatorBand {
    double thickness = 0;
    DockEdge edge;
    ActiveIndicatorStyle style = ActiveIndicatorStyle::dot;
    MultiplicityOverflow overflow = MultiplicityOverflow::simple;
    MultiplicityStyle multiplicity = MultiplicityStyle::dots;
    SegmentDivisionStyle segmentDivision = SegmentDivisionStyle::fit;
    bool towardCenter = false;
    bool alignsToIcon = false;
    double barWidthFraction = 0.45;
    double thicknessFraction = 0.7;

    bool operator==(const IndicatorBand&) const = default;
};

// How many windows an item stands for, and which of them is active.
struct WindowCount {
    std::int64_t slotCount = 0;
    std::optional<std::int64_t> activeIndex;
};

// The band the bar's render pass gives its items' marks; none on a bar the program's render pass
// does not draw.
std::optional<IndicatorBand> indicatorBandOf(const BarController& bar);
// The band a view draws its own marks in; none when it draws none of its own.
std::optional<IndicatorBand> indicatorBandOf(const BoxItemView& view);

// A plate the legibility pass placed behind a mark, and where it landed among the layers of the
// mark's host.
struct PlacedPlate {
    std::shared_ptr<const platform::Layer> plate;
    bool markWasDrawn = false;
    bool landedBelowMark = false;
};

// The layers a view draws its fill, focus ring and marks on, as they stand now; each null where
// the view has none.
struct ItemViewLayers {
    std::shared_ptr<const platform::Layer> fill;
    std::shared_ptr<const platform::Layer> focusRing;
    std::shared_ptr<const platform::Layer> focusRingFill;
    std::shared_ptr<const platform::Layer> activeIndicator;
    std::shared_ptr<const platform::Layer> multiplicityRemainder;
    // One per member view of a container.
    std::vector<std::shared_ptr<const platform::Layer>> memberActiveIndicators;
    // One per window slot.
    std::vector<std::shared_ptr<const platform::Layer>> multiplicitySlots;
    std::vector<std::shared_ptr<const platform::Layer>> multiplicitySlotFillPlates;
    std::vector<PlacedPlate> legibilityFillPlates;
};
ItemViewLayers layersOf(const BoxItemView& view);
// The views a view draws its pieces in, as they stand now; each null (or empty) where it has
// none.
struct ItemViewParts {
    std::vector<std::shared_ptr<const platform::View>> leaves;
    // The preview image view if still alive, else the first leaf view that is an image view.
    std::shared_ptr<const platform::View> image;
    std::shared_ptr<const platform::View> captionStrip;
    std::vector<std::shared_ptr<const platform::View>> captionLeaves;
    std::shared_ptr<const platform::View> meter;
};
ItemViewParts partsOf(const BoxItemView& view);
// The rectangle the view and its visible nested item views draw over, in its own bounds.
platform::Rect drawnExtentOf(const BoxItemView& view);
// A point of the view's window in the view's own coordinates.
platform::Point fromWindow(const BoxItemView& view, platform::Point point);
// Each leaf view's frame in the view's own coordinates, in leaf order.
std::vector<platform::Rect> leafFramesOf(const BoxItemView& view);

} // namespace inspection

namespace driving {

// What a check's item view is built with; what it leaves unset is the render pass's default.
struct FixtureItem {
    ItemIdentity identity;
    std::vector<std::string> capabilityKeys;
    TextSet traits;
    std::string section;
    double fillCornerRadius = 6.0;
    std::optional<double> fillCornerRoundness;
    // Never null.
    std::shared_ptr<const LeafExtentResolving> measurer;
    std::optional<double> imageSlot;
    std::optional<double> previewWidth;
    std::optional<FlexBox> overlayCaption;
    double marqueeSpeedMultiplier = 1.0;
    std::optional<inspection::IndicatorBand> band;
    HoverEffect hoverEffect = HoverEffect::standard;
    BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
    BadgeArrangement badgeArrangement = BadgeArrangement::corner;
    bool drawsLegibilityFill = true;
    std::optional<CodableColor> surfaceTone;
    // What lies behind the view, as its legibility pass reads it; none reads nothing.
    std::function<std::optional<platform::Bitmap>(platform::Rect)> readBackgroundPixels;
    // The picture each image leaf shows; none leaves the leaf empty.
    std::function<std::optional<platform::Image>(const ImageRef&)> resolveImage;
    // A close chip that closes nothing, as a tower's window cell shows.
    bool closeChip = false;
};

// An item view of the check's own, built from `item` with a zero frame. Each step does what the
// render pass's step of that name does to its views.
class FixtureItemView {
public:
    explicit FixtureItemView(FixtureItem item);

    // Lent to the seam's readings of a view.
    const BoxItemView& view() const;
    // The view as a plain view, to stand in a container or window of the check's.
    std::shared_ptr<platform::View> asView() const;

    void setFrame(const platform::Rect& frame);
    void applyBox(const ResolvedBox& box);
    // Marks the view active; a view that was not asks for layout.
    void makeActive();
    // Marks the view active or not, asking for nothing.
    void setActive(bool active);
    // Marks the view the keyboard's focus, as keyboard navigation does: its ring shown, the
    // ring's plate hidden until the legibility pass places one; a view that was not asks for
    // layout.
    void focusByKeyboard();
    void setWindowCount(const inspection::WindowCount& count);
    // The band the view draws its own marks in, set after it was built.
    void setBand(const std::optional<inspection::IndicatorBand>& band);
    // The marks of a container's active members, one per member view, as placement hands them to
    // the container; the check keeps them to move and show them itself.
    // The layer the view draws its own active mark on, for a check that moves or hides the mark
    // itself; null without one.
    std::shared_ptr<platform::Layer> activeMarkLayer() const;
    void setMemberActiveMarks(std::vector<std::shared_ptr<platform::Layer>> marks);
    // Paints the view's own active mark and its slot marks in `color`, a stale ink the next
    // repaint must replace.
    void paintMarks(const platform::SRGBColor& color);
    // Re-inks the marks in the effective appearance, as a change of appearance does.
    void repaintForAppearance();
    // Runs the legibility pass again over what lies behind the view now, without a layout.
    void applyLegibility();
    // The hover lift placement gives the view: across the bar along `orientation` by `offset`,
    // placed anew only when the offset changes.
    void placeHoverLift(Orientation orientation, double offset);
    // The views drawing the badges the view placed, in the order it placed them, for a check
    // that moves or outlines them itself.
    std::vector<std::shared_ptr<platform::View>> badgeViews() const;
    // Hovered, as the pointer over it makes it: the caption scrolls and the close chip shows.
    void setHovered(bool hovered);
    void setNeedsLayout();
    // Lays the view and its subviews out now, if they asked for it.
    void layoutSubtreeIfNeeded();
    // Declares the footprint the view hosts members in, as a group container's view declares it.
    void declareContainerFootprint(platform::Size footprint);
    // The hover lift placed anew whatever offset the view held, as placement's pass over every
    // item does.
    void applyHoverLift(Orientation orientation, double offset);
    // The hover lift glided there over `seconds` with the ease-out timing, as the bar glides one;
    // nothing moves when the view already stands at that offset.
    void glideHoverLift(Orientation orientation, double offset, double seconds);
    // The view's leaf views, in leaf order, and the view that gathers its content; views of the
    // check's own tree, to hit-test, compare or regroup.
    std::vector<std::shared_ptr<platform::View>> leafViews() const;
    std::shared_ptr<platform::View> contentView() const;
    // The bar's member step run over this view as the host, as the same step over a lent host
    // does (inspection::reconcileMembersOnHost).
    std::vector<std::shared_ptr<const void>>
    reconcileMembers(const BarController& bar, const std::vector<SourceItem>& members,
                     const std::vector<MemberArrangement>& arrangements, int& constructions,
                     double dx, double dy);

private:
    std::shared_ptr<BoxItemView> view_;
};

// The close chip of a tower's window cell, made anew at `frame` and shown, hovered or at rest,
// for a check to place and draw; and the view drawing its glyph.
struct FixtureCloseChip {
    std::shared_ptr<platform::View> chip;
    std::shared_ptr<const platform::ImageView> glyph;
};
FixtureCloseChip makeCloseChip(const platform::Rect& frame, bool hovered);

// The width a one-line label of `text` fits in, made as an item view makes its label leaves
// (centred, tail truncated, in the label font: the system font at the small system size).
double labelLeafFittingWidth(const std::string& text);

} // namespace driving

namespace inspection {

// A check's own item view drawn over its bounds as the bar's legibility pass reads it.
platform::Bitmap drawingOf(const driving::FixtureItemView& view);

} // namespace inspection

} // namespace vorlane
