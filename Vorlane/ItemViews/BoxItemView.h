// The view of one bar item: it draws the item's resolved box (one view per leaf, laid out by the
// box's flex arrangement), the fill and border behind it, the focus ring, a meter, and for tower
// cells a caption over the preview and a close chip; it answers hover, clicks, drag-out and
// accessibility. The same class serves the bar's items, group members and tower cells: what the
// constructing code passes decides which behaviours are on.
#pragma once

#include "Engine/Geometry/HoverStyles.h"
#include "Engine/Geometry/IndicatorGeometry.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/FlexBox.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableBadge.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Model/TextSet.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeLineLayout.h"
#include "Engine/Rendering/BadgeLookPolicy.h"
#include "Engine/Rendering/ResolvedBox.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane {

class BoxItemContentView;

// The picture an image leaf shows. A stand-in (drawn while the real icon is still loading) is
// never cropped or remembered by the icon normaliser.
struct LeafImage {
    platform::Image image;
    bool standIn = false;
};

class BoxItemView final : public platform::View {
public:
    // Shown while something is dragged over the item.
    enum class DragMark { none, grouping, takesDrop, refusesDrop };

    // The look of the active indicator and multiplicity marks, assembled by the render
    // coordinator.
    struct ActiveIndicatorBand {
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

        bool operator==(const ActiveIndicatorBand&) const = default;
    };

    // How many windows the item stands for, and which of them is active.
    struct WindowSetOrdinal {
        std::int64_t slotCount = 0;
        std::optional<std::int64_t> activeIndex;

        bool operator==(const WindowSetOrdinal&) const = default;
    };

    // One badge shown on the item, with the view that draws it.
    struct PlacedBadge {
        CodableBadge badge;
        std::shared_ptr<platform::View> view;
        // The text field or image view inside `view`; none for dots.
        std::shared_ptr<platform::View> glyph;
    };

    // A plate placed behind a leaf for legibility, with where it landed among the layers of the
    // leaf's host: whether the leaf's own layer was there, and whether the plate is below it.
    struct PlacedLegibilityFill {
        std::shared_ptr<platform::Layer> plate;
        bool markWasDrawn = false;
        bool landedBelowMark = false;
    };

    // A press on a view that may become a drag-out: where it began (window coordinates) and
    // how far it may move and still be a click.
    struct PressRecord {
        platform::Point origin;
        double movementThreshold = 0;
        double pressedAt = 0;
        std::optional<double> holdThreshold;

        bool operator==(const PressRecord&) const = default;
    };

    // A caption or label too wide for its field, scrolling inside a clip of the field's frame
    // while the item is hovered (BoxItemViewMarquee.cpp).
    struct MarqueeRun {
        std::shared_ptr<platform::View> clip;
        std::shared_ptr<platform::View> field;
        std::weak_ptr<platform::View> restoreParent;
        platform::Rect restoreFrame;
    };
    // The key of the scrolling animation on the field's layer.
    static constexpr const char* marqueeAnimationKey = "caption-marquee";

    // The "xmark" glyph of a close chip. It never takes a hit, so a click anywhere on the chip
    // reaches the chip's button.
    class CloseGlyphView final : public platform::ImageView {
    public:
        platform::View* hitTest(platform::Point) override { return nullptr; }
    };

    // The close chip of a tower's window cell: a circle with the glyph in its middle, hidden
    // until its cell is hovered.
    class CloseButton final : public platform::Button {
    public:
        CloseButton();
        bool isChipHovered() const { return chipHovered_; }
        // Repaints the backdrop: the rest colour, or the hot colour while hovered.
        void setChipHovered(bool hovered);
        const std::shared_ptr<CloseGlyphView>& glyph() const { return glyph_; }
        // Keeps the glyph centred.
        void layout() override;

        // Black at alpha 0.55.
        static platform::SRGBColor restColor();
        // The system red.
        static platform::SRGBColor hotColor();
        // White or black, whichever stands out more from the rest colour over white.
        static platform::SRGBColor glyphTint();

    private:
        bool chipHovered_ = false;
        std::shared_ptr<CloseGlyphView> glyph_;
    };

    using ResolveImage = std::function<std::optional<LeafImage>(const ImageRef&)>;
    using ReadBackgroundPixels = std::function<std::optional<platform::Bitmap>(platform::Rect)>;

    // Every value the view is built with; callbacks and optionals may be absent.
    struct Parameters {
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
        std::optional<platform::Rect> previewImageRect;
        std::optional<FlexBox> overlayCaption;
        bool fitsLabelsToField = false;
        double marqueeSpeedMultiplier = 1.0;
        std::optional<ActiveIndicatorBand> activeIndicatorBand;
        HoverEffect hoverEffect = HoverEffect::standard;
        bool closeButtonCentersInRow = false;
        bool hoverDrivenExternally = false;
        BadgeLookPolicy badgeLookPolicy;
        BadgeDraw::BadgeSize badgeSize = BadgeDraw::BadgeSize::medium;
        BadgeColorPolicy badgeColorPolicy;
        BadgeArrangement badgeArrangement = BadgeArrangement::corner;
        bool drawsLegibilityFill = true;
        ReadBackgroundPixels readBackgroundPixels;
        std::optional<CodableColor> surfaceTone;
        ResolveImage resolveImage;
        std::function<void(const ItemIdentity&)> onClick;
        std::function<void(BoxItemView&, const platform::MouseEvent&)> onDragOut;
        std::function<void(const ItemIdentity&)> onClose;
    };

    // Builds the view with a zero frame, its layers and its content view (and the close chip
    // when `onClose` is given). Throws std::invalid_argument without a measurer.
    static std::shared_ptr<BoxItemView> make(Parameters parameters);

    // Use make(): the view needs its layers and subviews installed once it exists.
    explicit BoxItemView(Parameters parameters);

    // What was given at construction.
    const ItemIdentity& identity() const { return parameters_.identity; }
    const std::vector<std::string>& capabilityKeys() const { return parameters_.capabilityKeys; }
    const TextSet& traits() const { return parameters_.traits; }
    const std::string& section() const { return parameters_.section; }
    // A view reused for its item follows the item into another section (a desktop's item moves
    // to the other side of the current desktop when another is shown).
    void setSection(std::string section) { parameters_.section = std::move(section); }
    const Parameters& parameters() const { return parameters_; }
    HoverEffect hoverEffect() const { return parameters_.hoverEffect; }
    const std::shared_ptr<const LeafExtentResolving>& measurer() const {
        return parameters_.measurer;
    }

    // Applies a resolved box: rebuilds the leaf views and the caption strip, places the meter,
    // keeps the close chip on top, takes the decoration's opacity as the view's alpha, applies
    // the fill without animation and asks for layout.
    void applyResolvedBox(const ResolvedBox& box);
    const std::optional<ResolvedBox>& resolvedBox() const { return resolvedBox_; }
    // Tells the boxes applied apart: each applied box gets a number no other box of the process
    // had, so a view that shows the same number shows the same box, unrebuilt.
    std::uint64_t boxSerial() const { return boxSerial_; }

    // Fill colour, fill and focus ring frames and the border of the drag mark or decoration.
    void applyFillAppearance(bool animated);
    void layoutFillLayers();

    // Moves the picture inside its preview area, when the view was built to crop it there.
    void setPreviewImageRect(const platform::Rect& rect);
    // The preview image view if still alive, else the first leaf view that is an image view.
    std::shared_ptr<platform::ImageView> imageView() const;
    // The direct subviews that are item views, by frame minX then minY.
    std::vector<std::shared_ptr<BoxItemView>> childItemViews() const;
    // The rectangle the item and its visible nested item views draw over, in its own bounds.
    platform::Rect drawnExtent() const;

    // The layout pass: leaves, preview, labels, caption, close chip, meter, then fill layers and
    // hover lift in one transaction without animation.
    void layout() override;

    // The extent of a leaf of the item's box: an image without a size fills the image slot,
    // everything else is measured, a function evaluated at the sizing scalar.
    platform::Size slotLeafExtent(const Leaf& leaf, Axis axis) const;
    platform::Size captionLeafExtent(const Leaf& leaf, Axis axis) const;

    // State set by the render coordination, input routing and towers. Becoming hovered starts
    // the caption marquee and shows the close chip; leaving stops it and hides the chip.
    bool isHovered() const { return hovered_; }
    void setHovered(bool hovered);

    // Starts scrolling the first caption label (else the first label of the item's own leaves)
    // when it is wider than its field, labels fit their field, reduce motion is off and the
    // speed is positive; does nothing while one runs. Stopping puts the label back where it
    // was; nothing when none runs.
    void startCaptionMarquee();
    void stopCaptionMarquee();
    const std::optional<MarqueeRun>& marqueeRun() const { return marqueeRun_; }
    // Leaving every window stops the marquee.
    void viewWillMoveToWindow(platform::ViewHost* window) override;
    bool isActive() const { return active_; }
    void setActive(bool active) { active_ = active; }
    bool isKeyboardFocused() const { return keyboardFocused_; }
    void setKeyboardFocused(bool focused) { keyboardFocused_ = focused; }
    DragMark dragMark() const { return dragMark_; }
    // Applies the fill appearance with animation.
    void setDragMark(DragMark mark);

    double sizingScalar = 1.0;
    std::optional<platform::Rect> washReserveFrame;
    std::optional<platform::Size> declaredContainerFootprint;
    std::optional<platform::Size> foldHostFootprint;
    std::optional<platform::Size> grantedContainerBox;
    std::optional<ItemIdentity> raisedMemberIdentity;
    std::optional<WindowSetOrdinal> windowSetOrdinal;
    std::optional<ActiveIndicatorBand> activeIndicatorBand;
    double hoverLiftOffset = 0;
    std::optional<Orientation> hoverLiftOrientation;
    // Placement: translates the content across the bar by hoverLiftOffset; inside an animation
    // the translation glides there.
    void applyPlacedHoverLift() { applyHoverLift(); }
    std::function<void()> onAccessibilityActivate;
    // A container's marks of its active members, one per member view, on the view's own layer.
    std::vector<std::shared_ptr<platform::Layer>> memberActiveIndicatorLayers;

    // The multiplicity slot marks, one layer per slot, and the run they were laid out from (an
    // empty run for a segmented style without one); drawn by IndicatorBandView.
    std::vector<std::shared_ptr<platform::Layer>> multiplicitySlotLayers;
    std::optional<BarGeometry::IndicatorSlotRun> multiplicitySegmentRun;
    // The appearance the marks are inked in: the one the legibility pass chose for the surface
    // behind the item (the program's own until a pass has read one).
    std::optional<platform::AppearanceName> markAppearance;
    // The legibility pass: inks the text and gives each mark that does not stand out from what
    // lies behind the item a plate (ItemLegibility); with drawsLegibilityFill off it only clears.
    void applyLegibility();
    const std::vector<PlacedLegibilityFill>& legibilityFillPlates() const {
        return legibilityFillPlates_;
    }
    const std::vector<std::shared_ptr<platform::Layer>>& multiplicitySlotFillPlates() const {
        return multiplicitySlotFillPlates_;
    }

    // Re-tints the indicator and slot marks in the new appearance.
    void viewDidChangeEffectiveAppearance() override;

    // The view's layers and pieces, for the parts of the program that draw on them.
    const std::shared_ptr<BoxItemContentView>& contentView() const { return contentView_; }
    const std::shared_ptr<platform::Layer>& fillLayer() const { return fillLayer_; }
    const std::shared_ptr<platform::Layer>& focusRingLayer() const { return focusRingLayer_; }
    const std::shared_ptr<platform::Layer>& focusRingFillLayer() const {
        return focusRingFillLayer_;
    }
    const std::shared_ptr<platform::Layer>& activeIndicatorLayer() const {
        return activeIndicatorLayer_;
    }
    const std::shared_ptr<platform::Layer>& multiplicityRemainderLayer() const {
        return multiplicityRemainderLayer_;
    }
    const std::vector<Leaf>& leafShapes() const { return leafShapes_; }
    const std::vector<std::shared_ptr<platform::View>>& leafViews() const { return leafViews_; }
    const std::shared_ptr<platform::View>& previewClipView() const { return previewClipView_; }
    const std::shared_ptr<platform::View>& captionStrip() const { return captionStrip_; }
    const std::vector<std::shared_ptr<platform::View>>& captionLeafViews() const {
        return captionLeafViews_;
    }
    const std::shared_ptr<platform::View>& placedMeter() const { return placedMeter_; }
    const std::vector<PlacedBadge>& placedBadges() const { return placedBadges_; }
    const std::shared_ptr<CloseButton>& closeButton() const { return closeButton_; }
    const std::optional<PressRecord>& towerPressGesture() const { return towerPressGesture_; }

    // Hover tracking of its own, unless hover is driven from outside.
    void updateTrackingAreas();
    void mouseEntered(const platform::MouseEvent& event) override;
    void mouseExited(const platform::MouseEvent& event) override;
    void mouseDown(const platform::MouseEvent& event) override;
    void mouseDragged(const platform::MouseEvent& event) override;
    void mouseUp(const platform::MouseEvent& event) override;

    // Accessibility: selected while active, focused while keyboard focused, the window count and
    // badges as its value, the labels and the close chip as children.
    std::optional<std::string> accessibilityValue() const override;
    bool isAccessibilitySelected() const override { return active_; }
    bool isAccessibilityFocused() const override { return keyboardFocused_; }
    std::vector<std::shared_ptr<platform::View>> accessibilityChildren() const override;
    bool accessibilityPerformPress() override;

    // A one-line label as label leaves are built: centred, tail truncated, in `font`.
    static std::shared_ptr<platform::Label> makeSingleLineLabel(const std::string& text,
                                                                const platform::Font& font);
    // The font of label leaves: the system font at the small system size.
    static platform::Font labelFont();

private:
    // The marks in the indicator band and the badges are drawn by their own units.
    friend class IndicatorBandView;
    friend class ItemBadgeViews;
    friend class ItemLegibility;

    void installLayers();
    void install();
    void rebuildLeafViews(const ResolvedBox& box);
    void rebuildCaptionStrip(const ResolvedBox& box);
    void placeMeter();
    std::shared_ptr<platform::View> makeLeafView(const Leaf& leaf, const ResolvedBox& box) const;
    std::optional<platform::SRGBColor> fillColor() const;
    void fitLabels(const std::vector<std::shared_ptr<platform::View>>& views,
                   const std::vector<Leaf>& leaves, double fieldWidth) const;
    void layoutCaptionStrip();
    void layoutCloseChip();
    void layoutMeter();
    void applyHoverLift();
    // Whether a running marquee holds `view`, whose frame it then owns.
    bool isMarqueeField(const platform::View& view) const {
        return marqueeRun_ && marqueeRun_->field.get() == &view;
    }
    // The preview as laid out: its clip view, else the image view.
    std::shared_ptr<platform::View> previewView() const;

    Parameters parameters_;
    std::shared_ptr<BoxItemContentView> contentView_;
    std::shared_ptr<platform::Layer> fillLayer_;
    std::shared_ptr<platform::Layer> focusRingLayer_;
    std::shared_ptr<platform::Layer> focusRingFillLayer_;
    std::shared_ptr<platform::Layer> activeIndicatorLayer_;
    std::shared_ptr<platform::Layer> multiplicityRemainderLayer_;
    std::optional<ResolvedBox> resolvedBox_;
    std::uint64_t boxSerial_ = 0;
    std::vector<Leaf> leafShapes_;
    std::vector<std::shared_ptr<platform::View>> leafViews_;
    std::weak_ptr<platform::ImageView> previewImageView_;
    std::shared_ptr<platform::View> previewClipView_;
    std::shared_ptr<platform::View> captionStrip_;
    std::vector<Leaf> captionLeafShapes_;
    std::vector<std::shared_ptr<platform::View>> captionLeafViews_;
    std::vector<PlacedBadge> placedBadges_;
    std::shared_ptr<platform::View> placedMeter_;
    std::shared_ptr<CloseButton> closeButton_;
    std::optional<std::uint64_t> hoverTrackingArea_;
    std::optional<PressRecord> towerPressGesture_;
    std::vector<PlacedLegibilityFill> legibilityFillPlates_;
    std::vector<std::shared_ptr<platform::Layer>> multiplicitySlotFillPlates_;
    bool hovered_ = false;
    bool active_ = false;
    bool keyboardFocused_ = false;
    DragMark dragMark_ = DragMark::none;
    std::optional<MarqueeRun> marqueeRun_;
};

// The item views among `views`, in their order: what a holder of item views (the bar's item
// container, a group's container) shows of them, for whoever reads the holder without knowing
// which of its subviews are items.
std::vector<std::shared_ptr<BoxItemView>>
itemViewsAmong(const std::vector<std::shared_ptr<platform::View>>& views);
// The identity of the item a view shows when it is an item view (a hit test's answer); none for
// any other view.
std::optional<ItemIdentity> itemIdentityOf(const platform::View* view);

// The view that holds an item view's leaves, caption, badges and meter. It is never an
// accessibility element, and clicks between its leaves fall through to the item view.
class BoxItemContentView final : public platform::View {
public:
    BoxItemContentView();
    platform::View* hitTest(platform::Point pointInSuperview) override;
};

} // namespace vorlane
