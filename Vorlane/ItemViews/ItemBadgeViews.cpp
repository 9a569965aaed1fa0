// Placing, laying out and drawing an item view's badges.
#include "Vorlane/ItemViews/ItemBadgeViews.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Geometry/HoverGeometry.h"
#include "Engine/Rendering/BadgeLineLayout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Controls.h"
#include "Platform/UI/Text.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"

#include <algorithm>

namespace vorlane {

namespace {

// Gives an item view one container view per declared badge, then sizes, places and paints those
// containers at layout. placeBadges stores each badge with its container and an optional glyph
// view in placedBadges_. layoutBadges takes the line or the corner path, and both end in
// applyRender, which frames and colours the container and passes its bounds to updateBadgeGlyph.
// Placement has to come before layout, because a new container stays hidden until applyRender
// gives it a size. The look is resolved at placement to choose the glyph view and again at layout
// to choose what is drawn.
platform::SRGBColor srgb(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

// The image a picture badge shows: its own, else the fallback the badge allows.
std::optional<platform::Image> badgeImage(const BoxItemView& view, const CodableBadge& badge,
                                          const ImageRef& image) {
    // Without a resolver nothing can be looked up, so the picture badge keeps an image view that
    // holds no image.
    const auto& resolve = view.parameters().resolveImage;
    if (!resolve) {
        return std::nullopt;
    }
    if (auto resolved = resolve(image)) {
        return std::move(resolved->image);
    }
    // Asked for only when the badge's own image did not resolve, and through the same resolver, so
    // it may come back empty too.
    if (auto fallback = resolve(BadgeDraw::imageFallbackIcon(image, badge.allowFallback()))) {
        return std::move(fallback->image);
    }
    return std::nullopt;
}

// Look and value must agree: the value look needs a text, the picture look needs a picture, and
// any other pairing returns null, which leaves the badge a plain coloured shape. The label starts
// empty because updateBadgeGlyph writes its text, font and colour at layout. The picture is set
// once here, so a changed image shows only after the badges are placed again.
std::shared_ptr<platform::View> makeGlyph(const BoxItemView& view, const CodableBadge& badge) {
    const BadgeLook look = BadgeDraw::resolvedLook(badge, view.parameters().badgeLookPolicy);
    if (look == BadgeLook::value && badge.value().is<CodableBadge::Value::Text>()) {
        auto label = std::make_shared<platform::Label>();
        label->setText("");
        label->setAlignment(platform::TextAlignment::center);
        label->setAccessibilityRole(platform::AccessibilityRole::none);
        return label;
    }
    const auto* picture = badge.value().as<CodableBadge::Value::Picture>();
    if (look == BadgeLook::picture && picture) {
        auto image = std::make_shared<platform::ImageView>();
        image->setScaling(platform::ImageScaling::proportionallyUpOrDown);
        image->setImage(badgeImage(view, badge, picture->image));
        image->setAccessibilityRole(platform::AccessibilityRole::none);
        return image;
    }
    return nullptr;
}

} // namespace

// Rebuilds every badge instead of matching old ones to new ones, so an empty list simply clears
// the view. A layout has to follow before the new badges can be seen.
void ItemBadgeViews::placeBadges(BoxItemView& view, const std::vector<CodableBadge>& badges) {
    platform::assertMainThread("BoxItemView.placeBadges");
    for (const auto& placed : view.placedBadges_) {
        placed.view->removeFromSuperview();
    }
    std::vector<BoxItemView::PlacedBadge> placed;
    placed.reserve(badges.size());
    for (const auto& badge : badges) {
        if (view.parameters().previewWidth && platform::plantedFault("preview-places-no-badge")) {
            continue;
        }
        auto glyph = makeGlyph(view, badge);
        auto badgeView = std::make_shared<platform::View>();
        badgeView->setHidden(true);
        badgeView->setAccessibilityRole(platform::AccessibilityRole::none);
        if (glyph) {
            badgeView->addSubview(glyph);
        }
        // The move empties the local pointer, so it has to come after the glyph was added to its
        // container. Keeping the glyph here lets a layout reach it without searching subviews.
        placed.push_back({badge, std::move(badgeView), std::move(glyph)});
    }
    view.placedBadges_ = std::move(placed);
    for (const auto& badge : view.placedBadges_) {
        // Planted: the badge stands beside the content, so a hover lift leaves it behind.
        if (platform::plantedFault("badge-outside-content-view")) {
            view.addSubview(badge.view);
            continue;
        }
        view.contentView_->addSubview(badge.view);
    }
    // Planted: the content clips what it holds to its bounds, cutting off the part of a corner
    // badge that hangs over the item's edge.
    if (platform::plantedFault("item-clips-its-badges") && view.contentView_->layer()) {
        view.contentView_->layer()->setMasksToBounds(true);
    }
}

void ItemBadgeViews::layoutBadges(BoxItemView& view) {
    if (view.parameters().badgeArrangement == BadgeArrangement::line) {
        layoutLineBadges(view);
    } else {
        layoutCornerBadges(view);
    }
}

void ItemBadgeViews::layoutCornerBadges(BoxItemView& view) {
    platform::assertMainThread("BoxItemView.layoutCornerBadges");
    if (view.placedBadges_.empty()) {
        return;
    }
    const auto icon = IndicatorBandView::iconLeafView(view);
    // One rectangle gives both the badge size, through its extent, and the corner points, so the
    // two change together. The leaves' union stands in when there is no icon.
    platform::Rect anchor = icon ? icon->frame() : IndicatorBandView::leafUnionFrame(view);
    if (platform::plantedFault(boundsAnchoredBadgeFault)) {
        anchor = view.bounds();
    }
    const double extent = BarGeometry::badgeAnchorExtent(anchor);
    const auto& p = view.parameters();
    for (const auto& placed : view.placedBadges_) {
        const BadgeRender render = BadgeDraw::render(placed.badge, extent, p.badgeLookPolicy,
                                                     p.badgeSize, p.badgeColorPolicy);
        // The render comes first because the origin depends on the size it gives.
        const platform::Point origin = BarGeometry::badgeOrigin(
            anchor, render.size, placed.badge.corner(), BarGeometry::badgeCornerOverhangFraction,
            BarGeometry::badgeAnchorCornerRadiusFraction);
        applyRender(placed, render, {origin, render.size});
    }
}

void ItemBadgeViews::layoutLineBadges(BoxItemView& view) {
    platform::assertMainThread("BoxItemView.layoutLineBadges");
    if (view.placedBadges_.empty()) {
        return;
    }
    double side = lineBadgeSide;
    double trailingX = view.bounds().maxX();
    double centerY = view.bounds().midY();
    // The chip's frame is read as it stands, so the chip must be laid out before the badges. A
    // chip 20 high starting at x 180 gives badges 20 high and a line that ends at 180 - 4 = 176;
    // without a chip, a view whose bounds end at 200 gives 16 and 196.
    if (const auto& chip = view.closeButton_) {
        const platform::Rect frame = chip->frame();
        side = frame.height();
        trailingX = frame.minX();
        centerY = frame.midY();
    }
    const auto frames = BadgeLineLayout::frames(static_cast<int>(view.placedBadges_.size()), side,
                                                trailingX - lineBadgeInset, centerY);
    const auto& p = view.parameters();
    // Stops at the shorter list, so a missing frame never leads to a read past the end.
    for (std::size_t i = 0; i < view.placedBadges_.size() && i < frames.size(); ++i) {
        const auto& placed = view.placedBadges_[i];
        const CodableBadge& badge = placed.badge;
        const BadgeLook look = BadgeDraw::resolvedLook(badge, p.badgeLookPolicy);
        // Put together by hand because the line, not the icon, decides the size. The glyph stays
        // none unless look and value agree, the same pairing makeGlyph uses.
        BadgeRender render{frames[i].size, BadgeGlyph::none(),
                           BadgeDraw::resolvedTint(badge, p.badgeColorPolicy)};
        if (const auto* text = badge.value().as<CodableBadge::Value::Text>();
            text && look == BadgeLook::value) {
            render.glyph = BadgeGlyph::characters(BadgeDraw::clampedCharacters(text->text));
        } else if (const auto* picture = badge.value().as<CodableBadge::Value::Picture>();
                   picture && look == BadgeLook::picture) {
            render.glyph = BadgeGlyph::picture(picture->image);
        }
        applyRender(placed, render, frames[i]);
    }
}

void ItemBadgeViews::applyRender(const BoxItemView::PlacedBadge& placed, const BadgeRender& render,
                                 const platform::Rect& frame) {
    const auto& badgeView = placed.view;
    badgeView->setFrame(frame);
    // The shorter side decides: a render of 12 by 0 has a shorter side of 0, which is not above 0,
    // so the badge is hidden.
    badgeView->setHidden(!(std::min(render.size.width, render.size.height) > 0));
    const auto& layer = badgeView->layer();
    // Half the height rounds the ends fully: 16 by 16 becomes a circle and 28 by 16 a pill, both
    // with radius 8.
    layer->setCornerRadius(render.size.height * 0.5);
    if (render.glyph.is<BadgeGlyph::Picture>()) {
        // Each branch sets the background, as the layer would otherwise keep the colour of an
        // earlier layout. A picture needs none, since it fills the badge itself.
        layer->setBackgroundColor(std::nullopt);
    } else if (render.tint) {
        layer->setBackgroundColor(srgb(*render.tint));
    } else {
        layer->setBackgroundColor(
            platform::SystemAppearance::shared().color(platform::SystemColor::label));
    }
    // Comes after setFrame, because the bounds handed on follow from the frame.
    updateBadgeGlyph(placed.glyph, render, badgeView->bounds());
}

void ItemBadgeViews::updateBadgeGlyph(const std::shared_ptr<platform::View>& glyph,
                                      const BadgeRender& render, const platform::Rect& bounds) {
    if (!glyph) {
        return;
    }
    if (const auto* characters = render.glyph.as<BadgeGlyph::Characters>()) {
        glyph->setHidden(false);
        // The glyph view dates from placement, so its kind is checked before any text is written
        // to it.
        const auto label = std::dynamic_pointer_cast<platform::Label>(glyph);
        if (!label) {
            return;
        }
        label->setText(characters->text);
        label->setFont(platform::Fonts::systemFont(
            BadgeDraw::glyphPointSizeFraction * bounds.height(), platform::fontweight::semibold));
        // Without a tint the badge is the label colour, so the text takes the colour text is
        // drawn on; a tinted badge gets the ink that contrasts with its tint.
        label->setTextColor(render.tint ? srgb(BadgeDraw::glyphTint(*render.tint))
                                        : platform::SystemAppearance::shared().color(
                                              platform::SystemColor::controlBackground));
        // Measured after text and font are set, since both change the size. In bounds of 16 by 16,
        // a fitted size of 8 by 12 puts the label at x 4 and y 2.
        const platform::Size fitted = label->fittingSize();
        label->setFrame(
            {{bounds.midX() - fitted.width * 0.5, bounds.midY() - fitted.height * 0.5}, fitted});
        return;
    }
    if (render.glyph.is<BadgeGlyph::Picture>()) {
        glyph->setHidden(false);
        glyph->setFrame(bounds);
        return;
    }
    glyph->setHidden(true);
}

// Looks at the content view's direct subviews only, by frame and whether hidden or not. The cross
// size is the height on a horizontal edge and the width on a vertical one.
double ItemBadgeViews::contentCrossOverhang(const BoxItemView& view, const DockEdge& edge) {
    const platform::Rect bounds = view.bounds();
    const double cross =
        edge.orientation == Orientation::horizontal ? bounds.height() : bounds.width();
    // One frame at a time: every visible view is asked on every pass, and a list of its
    // subviews' frames would cost each an allocation.
    double most = 0;
    for (const auto& subview : view.contentView()->subviews()) {
        const platform::Rect frame = subview->frame();
        most = std::max(most, BarGeometry::crossOverhang({&frame, 1}, cross, 0, edge));
    }
    return most;
}

} // namespace vorlane
