// The item view: construction, layers, applying a resolved box, fill and drag marks, hover,
// mouse handling, the close chip and accessibility.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Transaction.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"
#include "Vorlane/ItemViews/ItemBadgeViews.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string_view>
#include <utility>

namespace vorlane {

namespace {

using platform::SRGBColor;

// The number the next applied box takes; boxes are applied on the main thread only.
std::uint64_t nextBoxSerial = 1;

// The system's red, for a refused drop and a hovered close chip.
constexpr SRGBColor systemRed{1.0, 0.231, 0.188, 1.0};

// The planted fault of the close chip: its glyph takes the backdrop's own colour.
constexpr std::string_view closeGlyphInBackdropFault = "close-chip-glyph-in-backdrop-colour";

// The planted fault of a group's members: the group view answers the hit tests that land on a
// member's content, as if its members were part of its own drawing.
constexpr std::string_view groupAnswersMemberHitsFault = "group-answers-member-hits";

SRGBColor srgb(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

SRGBColor withAlpha(SRGBColor color, double alpha) {
    color.alpha = alpha;
    return color;
}

// `color` blended `fraction` of the way toward white, alpha kept.
SRGBColor towardWhite(const CodableColor& color, double fraction) {
    // Each channel moves by a share of its distance to 1, so it cannot pass white: 0.2 at a
    // fraction of 0.12 becomes 0.2 + 0.8 * 0.12 = 0.296.
    return {color.red + (1 - color.red) * fraction, color.green + (1 - color.green) * fraction,
            color.blue + (1 - color.blue) * fraction, color.alpha};
}

// Left squared to spare the root; callers compare it with the square of their threshold.
double squaredDistance(platform::Point a, platform::Point b) {
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

} // namespace

BoxItemView::CloseButton::CloseButton() {
    setAccessibilityLabel("Close window");
    setToolTip("Close window");
    setAcceptsFirstMouse(true);
    // The chip stays hidden until BoxItemView::setHovered shows it.
    setHidden(true);
    layer()->setCornerRadius(8);
    layer()->setMasksToBounds(true);
    glyph_ = std::make_shared<CloseGlyphView>();
    glyph_->setScaling(platform::ImageScaling::none);
    // Drawn once: every tower cell of a window has a chip.
    static const std::optional<platform::Image> cross = platform::Symbols::image("xmark", 9, 2);
    glyph_->setImage(cross);
    glyph_->setContentTint(glyphTint());
    glyph_->setAccessibilityLabel("Close window");
    addSubview(glyph_);
    // Sets the resting background. It must come after glyph_ is made, because setChipHovered can
    // reach the glyph.
    setChipHovered(false);
}

// Hovering changes the plate's colour alone. Outside the planted fault the glyph keeps the one
// tint the constructor gave it.
void BoxItemView::CloseButton::setChipHovered(bool hovered) {
    chipHovered_ = hovered;
    layer()->setBackgroundColor(hovered ? hotColor() : restColor());
    if (platform::plantedFault(closeGlyphInBackdropFault)) {
        glyph_->setContentTint(hovered ? hotColor() : restColor());
    }
}

void BoxItemView::CloseButton::layout() {
    Button::layout();
    // The glyph is not scaled, so its frame takes the image's own size and is centred: an image 9
    // wide in a chip 16 wide starts 3.5 from the left. If the symbol gave no image, the frame is
    // empty.
    const platform::Size side = glyph_->image() ? glyph_->image()->size() : platform::Size{0, 0};
    const platform::Rect own = bounds();
    glyph_->setFrame({{own.minX() + (own.width() - side.width) / 2,
                       own.minY() + (own.height() - side.height) / 2},
                      side});
}

platform::SRGBColor BoxItemView::CloseButton::restColor() {
    static const SRGBColor rest{0, 0, 0, 0.55};
    return rest;
}

platform::SRGBColor BoxItemView::CloseButton::hotColor() {
    return systemRed;
}

// Chooses white or black by the luminance of the resting plate laid over white, the lightest
// ground it can have. Black at 0.55 over white gives 0 * 0.55 + 0.45 = 0.45 in each channel. A
// plate darker than the crossover takes a white glyph, and over any darker ground it only gets
// darker. Worked out once and shared by all chips.
platform::SRGBColor BoxItemView::CloseButton::glyphTint() {
    static const SRGBColor tint = [] {
        const SRGBColor rest = restColor();
        const double alpha = platform::clampToBand(rest.alpha, 0.0, 1.0);
        const auto over = [alpha](double c) { return c * alpha + (1 - alpha); };
        const CodableColor seen{over(rest.red), over(rest.green), over(rest.blue), 1};
        return Contrast::relativeLuminance(seen) < Contrast::inkCrossover ? SRGBColor{1, 1, 1, 1}
                                                                          : SRGBColor{0, 0, 0, 1};
    }();
    return tint;
}

// Construction takes two steps because install() calls shared_from_this(), which works only once a
// shared_ptr owns the view. A view built directly through the constructor has neither its layers
// nor its content view attached.
std::shared_ptr<BoxItemView> BoxItemView::make(Parameters parameters) {
    auto view = std::make_shared<BoxItemView>(std::move(parameters));
    view->install();
    return view;
}

BoxItemView::BoxItemView(Parameters parameters) : parameters_(std::move(parameters)) {
    platform::assertMainThread("BoxItemView.init");
    // Tests the member, since `parameters` has been moved from by now.
    if (!parameters_.measurer) {
        throw std::invalid_argument("BoxItemView needs a leaf measurer");
    }
    activeIndicatorBand = parameters_.activeIndicatorBand;
    setAccessibilityRole(platform::AccessibilityRole::button);
    contentView_ = std::make_shared<BoxItemContentView>();
    fillLayer_ = platform::Layer::make();
    focusRingLayer_ = platform::Layer::make();
    focusRingFillLayer_ = platform::Layer::make();
    activeIndicatorLayer_ = platform::Layer::make();
    multiplicityRemainderLayer_ = platform::Layer::make();
    // Without onClose there is no chip at all, so other methods test closeButton_ before using it.
    if (parameters_.onClose) {
        closeButton_ = std::make_shared<CloseButton>();
    }
}

// The content view is added before the chip, which puts the chip above the content.
void BoxItemView::install() {
    installLayers();
    addSubview(contentView_);
    if (closeButton_) {
        // The view owns the button and the button owns this action; a strong pointer here would
        // close a cycle and the view would not be freed. The lock also holds the view alive while
        // onClose runs, even if the handler removes it from its parent.
        std::weak_ptr<BoxItemView> weak = std::static_pointer_cast<BoxItemView>(shared_from_this());
        closeButton_->setAction([weak] {
            if (const auto view = weak.lock(); view && view->parameters_.onClose) {
                view->parameters_.onClose(view->parameters_.identity);
            }
        });
        addSubview(closeButton_);
    }
    updateTrackingAreas();
}

void BoxItemView::installLayers() {
    const auto& own = layer();
    // The focus ring and its plate reach outside the bounds and would be cut off by a mask.
    own->setMasksToBounds(false);
    for (const auto& sublayer : {fillLayer_, activeIndicatorLayer_, multiplicityRemainderLayer_,
                                 focusRingFillLayer_, focusRingLayer_}) {
        // Marks and plates never animate on their own; relayouts set them at once.
        sublayer->setTakesActions(false);
    }
    fillLayer_->setCornerRadius(parameters_.fillCornerRadius);
    // The order of the addSublayer calls is the drawing order: the fill at the bottom, then the
    // active indicator, the remainder, the ring's plate and the ring on top.
    own->addSublayer(fillLayer_);
    activeIndicatorLayer_->setHidden(true);
    activeIndicatorLayer_->setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::label));
    own->addSublayer(activeIndicatorLayer_);
    multiplicityRemainderLayer_->setHidden(true);
    platform::TextContent remainder;
    remainder.alignment = platform::TextAlignment::center;
    remainder.truncatesTail = false;
    multiplicityRemainderLayer_->setText(remainder);
    // A view that is not in a window yet has no host, so 2.0 is assumed.
    multiplicityRemainderLayer_->setContentsScale(host() ? host()->backingScale() : 2.0);
    own->addSublayer(multiplicityRemainderLayer_);
    focusRingFillLayer_->setHidden(true);
    own->addSublayer(focusRingFillLayer_);
    focusRingLayer_->setHidden(true);
    focusRingLayer_->setBorderWidth(2.0);
    focusRingLayer_->setBorderColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::keyboardFocusIndicator));
    own->addSublayer(focusRingLayer_);
}

// Replaces everything the previous box brought. The box is stored first because placeMeter and
// fillColor read resolvedBox_ rather than the argument. The meter follows the leaf views, since
// its track goes into the same content view and must lie over them.
void BoxItemView::applyResolvedBox(const ResolvedBox& box) {
    platform::assertMainThread("BoxItemView.applyResolvedBox");
    // The marqueed label goes back to its place before the views it sits among are replaced.
    stopCaptionMarquee();
    resolvedBox_ = box;
    // The counter is shared by all item views, so each application gets a number of its own, even
    // when the same box is applied twice.
    boxSerial_ = nextBoxSerial++;
    rebuildLeafViews(box);
    rebuildCaptionStrip(box);
    ItemBadgeViews::placeBadges(*this, platform::plantedFault("item-view-draws-no-badges")
                                           ? std::vector<CodableBadge>{}
                                           : box.decoration.badges);
    placeMeter();
    if (closeButton_) {
        // Added again after the box's own views, so that the chip ends up in front of them and can
        // be clicked.
        addSubview(closeButton_);
    }
    // The planted fault the focus dim probe must catch: the decoration's opacity is dropped.
    setAlpha(platform::plantedFault("item-view-ignores-opacity") ? 1.0 : box.decoration.opacity);
    // A new box shows its fill at once; the fade is kept for drag marks.
    applyFillAppearance(false);
    setNeedsLayout(true);
}

void BoxItemView::placeMeter() {
    // The old track goes first, so a box without a meter leaves none behind. Its fill is a subview
    // of the track and goes with it.
    if (placedMeter_) {
        placedMeter_->removeFromSuperview();
        placedMeter_.reset();
    }
    if (!resolvedBox_ || !resolvedBox_->decoration.meter) {
        return;
    }
    static const SRGBColor trackBorder{1, 1, 1, 0.55};
    auto track = std::make_shared<platform::View>();
    // Track and fill start hidden and without a frame. This method only creates them; they show
    // nothing until they are given a place and unhidden.
    track->setHidden(true);
    track->layer()->setBorderColor(trackBorder);
    auto fill = std::make_shared<platform::View>();
    fill->setHidden(true);
    // Planted: the fill is drawn in no ink of its own, so it shows as the run it lies on.
    fill->layer()->setBackgroundColor(
        platform::plantedFault("meter-fill-drawn-as-run")
            ? std::nullopt
            : std::optional(srgb(resolvedBox_->decoration.meter->tint())));
    track->addSubview(std::move(fill));
    contentView_->addSubview(track);
    placedMeter_ = std::move(track);
}

// The first match wins: a drop the item takes, then the hover wash, then the box's rest fill. The
// grouping and refusing marks change only the border, so the fill beneath them stays what hover or
// rest gives. None clears the background.
std::optional<SRGBColor> BoxItemView::fillColor() const {
    const auto& appearance = platform::SystemAppearance::shared();
    if (dragMark_ == DragMark::takesDrop) {
        return withAlpha(appearance.color(platform::SystemColor::controlAccent), 0.25);
    }
    const BoxDecoration* decoration = resolvedBox_ ? &resolvedBox_->decoration : nullptr;
    // The wash is the box's own hoverFill if it has one, a faint white when there is no rest fill
    // to build on, and otherwise the rest fill lifted toward white: a channel of 0.5 becomes 0.56.
    if (hovered_ && showsWash(parameters_.hoverEffect)) {
        if (decoration && decoration->hoverFill) {
            return srgb(*decoration->hoverFill);
        }
        if (!decoration || !decoration->restFill) {
            return SRGBColor{1, 1, 1, 0.12};
        }
        return towardWhite(*decoration->restFill, 0.12);
    }
    if (decoration && decoration->restFill) {
        return srgb(*decoration->restFill);
    }
    return std::nullopt;
}

// Sets the fill's colour, frame and border in one transaction, so they change together. Callers
// update hovered_, dragMark_ or resolvedBox_ first, since everything here is read from them. The
// system's reduced motion setting overrides a request to animate.
void BoxItemView::applyFillAppearance(bool animated) {
    const auto& appearance = platform::SystemAppearance::shared();
    const bool animates = animated && !appearance.reduceMotion();
    platform::Transaction::begin();
    if (animates) {
        platform::Transaction::setAnimationDuration(std::chrono::milliseconds(150));
    } else {
        // Set inside the transaction, so it ends at the commit and does not reach changes made
        // elsewhere.
        platform::Transaction::setDisableActions(true);
    }
    // The fill takes the transaction's animation only when asked for.
    fillLayer_->setTakesActions(animates);
    fillLayer_->setBackgroundColor(fillColor());
    layoutFillLayers();
    switch (dragMark_) {
    case DragMark::grouping:
        fillLayer_->setBorderColor(SRGBColor{1, 1, 1, 0.35});
        fillLayer_->setBorderWidth(1.0);
        break;
    case DragMark::takesDrop:
        fillLayer_->setBorderColor(appearance.color(platform::SystemColor::controlAccent));
        fillLayer_->setBorderWidth(2.0);
        break;
    case DragMark::refusesDrop:
        fillLayer_->setBorderColor(systemRed);
        fillLayer_->setBorderWidth(2.0);
        break;
    // With no mark the border falls back to the box's own. A width of 0 hides it, so a colour left
    // over from an earlier mark does no harm.
    case DragMark::none:
        if (resolvedBox_ && resolvedBox_->decoration.border) {
            fillLayer_->setBorderColor(srgb(resolvedBox_->decoration.border->color));
            fillLayer_->setBorderWidth(resolvedBox_->decoration.border->width);
        } else {
            fillLayer_->setBorderWidth(0);
        }
        break;
    }
    platform::Transaction::commit();
    // Switched off again, or the frames that later layouts set would slide into place.
    fillLayer_->setTakesActions(false);
    setNeedsDisplay();
}

void BoxItemView::layoutFillLayers() {
    // The reserved frame counts only while the wash is showing. When the hover ends,
    // applyFillAppearance comes through here again and the fill returns to the bounds.
    const bool washReserved = hovered_ && showsWash(parameters_.hoverEffect) && washReserveFrame;
    fillLayer_->setFrame(washReserved ? *washReserveFrame : bounds());
    // The ring lies 3 points outside the bounds and its plate 2 further: an item of 100 x 40 gets
    // a ring of 106 x 46 and a plate of 110 x 50. The radii grow by the same steps, so a fill
    // radius of 6 gives 9 and 11 and the corners stay concentric.
    const platform::Rect ring = bounds().insetBy(-3, -3);
    focusRingLayer_->setFrame(ring);
    focusRingLayer_->setCornerRadius(parameters_.fillCornerRadius + 3);
    focusRingFillLayer_->setFrame(ring.insetBy(-2, -2));
    focusRingFillLayer_->setCornerRadius(parameters_.fillCornerRadius + 3 + 2);
    focusRingFillLayer_->setBorderWidth(6.0);
}

// A preview that is still alive wins; otherwise the first image among the leaf views, in their
// order. Null when there is neither.
std::shared_ptr<platform::ImageView> BoxItemView::imageView() const {
    if (auto preview = previewImageView_.lock()) {
        return preview;
    }
    for (const auto& view : leafViews_) {
        if (auto image = std::dynamic_pointer_cast<platform::ImageView>(view)) {
            return image;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<BoxItemView>>
itemViewsAmong(const std::vector<std::shared_ptr<platform::View>>& views) {
    std::vector<std::shared_ptr<BoxItemView>> items;
    for (const auto& view : views) {
        if (auto item = std::dynamic_pointer_cast<BoxItemView>(view)) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

// A null view gives none, as dynamic_cast passes null through.
std::optional<ItemIdentity> itemIdentityOf(const platform::View* view) {
    const auto* item = dynamic_cast<const BoxItemView*>(view);
    return item ? std::optional(item->identity()) : std::nullopt;
}

// Looks at direct subviews only, so items inside contentView_ are not found. They come left to
// right, then by rising minY; the stable sort leaves items with the same origin in subview order.
std::vector<std::shared_ptr<BoxItemView>> BoxItemView::childItemViews() const {
    auto children = itemViewsAmong(subviews());
    std::stable_sort(children.begin(), children.end(), [](const auto& a, const auto& b) {
        const platform::Rect fa = a->frame();
        const platform::Rect fb = b->frame();
        if (fa.minX() != fb.minX()) {
            return fa.minX() < fb.minX();
        }
        return fa.minY() < fb.minY();
    });
    return children;
}

void BoxItemView::setHovered(bool hovered) {
    // A repeated call with the same state ends here, so it does not restart the marquee.
    if (hovered == hovered_) {
        return;
    }
    hovered_ = hovered;
    applyFillAppearance(false);
    if (hovered) {
        startCaptionMarquee();
    } else {
        stopCaptionMarquee();
    }
    if (closeButton_) {
        if (!hovered) {
            // Put back to rest before hiding, or the chip would come up red at the next hover.
            closeButton_->setChipHovered(false);
        }
        closeButton_->setHidden(!hovered);
    }
    setNeedsLayout(true);
}

// The one caller that asks for the fade. The mark is stored first because applyFillAppearance
// reads it.
void BoxItemView::setDragMark(DragMark mark) {
    dragMark_ = mark;
    applyFillAppearance(true);
}

void BoxItemView::updateTrackingAreas() {
    // The old area is removed first; otherwise each update would leave another behind and enter
    // and exit events would repeat. The new one covers the bounds as they are now.
    if (hoverTrackingArea_) {
        removeTrackingArea(*hoverTrackingArea_);
        hoverTrackingArea_.reset();
    }
    // With external hover no area is added, and whoever drives the hover calls setHovered.
    if (!parameters_.hoverDrivenExternally) {
        hoverTrackingArea_ = addTrackingArea(bounds());
    }
}

void BoxItemView::mouseEntered(const platform::MouseEvent&) {
    setHovered(true);
}

void BoxItemView::mouseExited(const platform::MouseEvent&) {
    setHovered(false);
}

void BoxItemView::mouseDown(const platform::MouseEvent& event) {
    // With a drag handler the press may still become a drag, so the click waits for mouseUp.
    // Without one the click goes out on the press itself.
    if (parameters_.onDragOut) {
        towerPressGesture_ = PressRecord{event.locationInWindow, 4.0, 0, std::nullopt};
        return;
    }
    if (parameters_.onClick) {
        parameters_.onClick(parameters_.identity);
    }
}

void BoxItemView::mouseDragged(const platform::MouseEvent& event) {
    if (!towerPressGesture_) {
        return;
    }
    const double threshold = towerPressGesture_->movementThreshold;
    // The drag starts strictly beyond 4 points: a move of (3, 3) gives 18 against 16 and starts
    // it, while (4, 0) gives 16 and does not.
    if (squaredDistance(towerPressGesture_->origin, event.locationInWindow) >
        threshold * threshold) {
        // Cleared before the call, so further moves do not start a second drag and the release
        // does not count as a click. mouseDown makes the record only when onDragOut is set, which
        // is why it is called here without a test.
        towerPressGesture_.reset();
        parameters_.onDragOut(*this, event);
    }
}

void BoxItemView::mouseUp(const platform::MouseEvent& event) {
    if (!towerPressGesture_) {
        return;
    }
    const PressRecord press = *towerPressGesture_;
    // The record is copied and cleared before onClick, so the handler finds no press pending. A
    // release too far away clears it as well, without a click.
    towerPressGesture_.reset();
    if (squaredDistance(press.origin, event.locationInWindow) <=
            press.movementThreshold * press.movementThreshold &&
        parameters_.onClick) {
        parameters_.onClick(parameters_.identity);
    }
}

// Joins the window count and the badges with commas: three windows and a value badge reading 5
// give "3 windows, 5". A single window is not mentioned. None, rather than an empty string, when
// there is nothing to say.
std::optional<std::string> BoxItemView::accessibilityValue() const {
    std::vector<std::string> parts;
    if (windowSetOrdinal && windowSetOrdinal->slotCount >= 2) {
        parts.push_back(std::to_string(windowSetOrdinal->slotCount) + " windows");
    }
    for (const auto& placed : placedBadges_) {
        // A badge's text is read out only when its look under the current policy shows the value.
        // Any other badge is announced just as "badge".
        const auto* text = placed.badge.value().as<CodableBadge::Value::Text>();
        if (text && BadgeDraw::resolvedLook(placed.badge, parameters_.badgeLookPolicy) ==
                        BadgeLook::value) {
            parts.push_back(text->text);
        } else {
            parts.push_back("badge");
        }
    }
    if (parts.empty()) {
        return std::nullopt;
    }
    std::string joined = parts.front();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        joined += ", " + parts[i];
    }
    return joined;
}

// Leaves out the content view and offers its direct subviews as the item's own children, next to
// the item's other accessible subviews.
std::vector<std::shared_ptr<platform::View>> BoxItemView::accessibilityChildren() const {
    std::vector<std::shared_ptr<platform::View>> children;
    for (const auto& view : subviews()) {
        if (view == contentView_) {
            // Planted: the container of the lifted content shows up as a child of its own.
            if (platform::plantedFault("content-view-accessibility-child")) {
                children.push_back(view);
            }
            for (const auto& inner : view->subviews()) {
                if (inner->isAccessibilityElement()) {
                    children.push_back(inner);
                }
            }
        } else if (view->isAccessibilityElement()) {
            children.push_back(view);
        }
    }
    const bool wide = bounds().width() >= bounds().height();
    std::stable_sort(children.begin(), children.end(), [wide](const auto& a, const auto& b) {
        // A wide item reads left to right. A tall one reads from the top down, which is falling
        // minY because y grows upward.
        return wide ? a->frame().minX() < b->frame().minX() : a->frame().minY() > b->frame().minY();
    });
    return children;
}

// The accessibility handler wins over onClick, and just one of them runs. False tells the caller
// that nothing took the press.
bool BoxItemView::accessibilityPerformPress() {
    if (onAccessibilityActivate) {
        onAccessibilityActivate();
        return true;
    }
    if (parameters_.onClick) {
        parameters_.onClick(parameters_.identity);
        return true;
    }
    return false;
}

void BoxItemView::viewDidChangeEffectiveAppearance() {
    View::viewDidChangeEffectiveAppearance();
    // The indicator got a fixed colour from the appearance when its layer was installed, so it has
    // to be tinted again when the appearance changes.
    IndicatorBandView::tintIndicatorLayers(*this);
}

BoxItemContentView::BoxItemContentView() = default;

// The container never answers for itself: a hit on its empty area becomes null, so the click goes
// on to the item view behind it, while a hit on a view inside is kept.
platform::View* BoxItemContentView::hitTest(platform::Point pointInSuperview) {
    platform::View* hit = View::hitTest(pointInSuperview);
    if (hit && platform::plantedFault(groupAnswersMemberHitsFault)) {
        platform::View* item = superview();
        auto* group = item ? dynamic_cast<BoxItemView*>(item->superview()) : nullptr;
        // The planted fault acts only where the item's parent is an item view marked as a group by
        // one of these three values; elsewhere hits are answered as usual.
        if (group && (group->grantedContainerBox || group->foldHostFootprint ||
                      group->declaredContainerFootprint)) {
            return group;
        }
    }
    return hit == this ? nullptr : hit;
}

} // namespace vorlane
