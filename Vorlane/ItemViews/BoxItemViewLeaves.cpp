// The item view's leaves: one view per leaf of the resolved box, in leaf order, and the caption
// strip over a window preview.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Engine/Layout/FlexArrangement.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Images.h"
#include "Vorlane/ItemViews/IconNormalizer.h"

namespace vorlane {

namespace {

platform::SRGBColor srgb(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

} // namespace

platform::Font BoxItemView::labelFont() {
    return platform::Fonts::systemFont(platform::Fonts::kSmallSystemFontSize);
}

std::shared_ptr<platform::Label> BoxItemView::makeSingleLineLabel(const std::string& text,
                                                                  const platform::Font& font) {
    auto label = std::make_shared<platform::Label>();
    label->setFont(font);
    label->setAlignment(platform::TextAlignment::center);
    label->setText(text);
    return label;
}

std::shared_ptr<platform::View> BoxItemView::makeLeafView(const Leaf& leaf,
                                                          const ResolvedBox& box) const {
    const auto& decoration = box.decoration;
    if (const auto* label = leaf.as<Leaf::Label>()) {
        auto view = makeSingleLineLabel(label->text, labelFont());
        view->setTextColor(decoration.foreground ? srgb(*decoration.foreground)
                                                 : platform::SystemAppearance::shared().color(
                                                       platform::SystemColor::label));
        return view;
    }
    const auto* image = leaf.as<Leaf::Image>();
    if (!image) {
        // Live views are not made inside bar items; the leaf keeps its place.
        return std::make_shared<platform::View>();
    }
    std::optional<LeafImage> resolved =
        parameters_.resolveImage ? parameters_.resolveImage(image->image) : std::nullopt;
    if (!resolved) {
        return std::make_shared<platform::View>();
    }
    platform::Image picture =
        resolved->standIn ? resolved->image
                          : IconNormalizer::shared().normalizedImage(image->image, resolved->image);
    if (box.imageTreatment) {
        const auto& treatment = *box.imageTreatment;
        std::optional<platform::SRGBColor> tint;
        if (treatment.tint) {
            tint = srgb(*treatment.tint);
        }
        picture = platform::Images::treated(picture, tint, treatment.grayscale, treatment.dim);
    }
    if (decoration.foreground) {
        picture = platform::Images::treated(picture, srgb(*decoration.foreground), false, false);
    }
    auto view = std::make_shared<platform::ImageView>();
    view->setScaling(platform::ImageScaling::proportionallyUpOrDown);
    if (picture.isTemplate()) {
        // A shape takes the label colour, as symbols do when nothing tints them.
        view->setContentTint(
            platform::SystemAppearance::shared().color(platform::SystemColor::label));
    }
    view->setImage(std::move(picture));
    return view;
}

void BoxItemView::rebuildLeafViews(const ResolvedBox& box) {
    for (const auto& view : leafViews_) {
        view->removeFromSuperview();
    }
    leafShapes_ = flattenedLeaves(box.box);
    leafViews_.clear();
    leafViews_.reserve(leafShapes_.size());
    for (const auto& leaf : leafShapes_) {
        leafViews_.push_back(makeLeafView(leaf, box));
    }
    previewImageView_.reset();
    std::optional<std::size_t> previewIndex;
    for (std::size_t i = 0; i < leafShapes_.size(); ++i) {
        const auto* image = leafShapes_[i].as<Leaf::Image>();
        if (image && !image->size) {
            previewIndex = i;
            previewImageView_ = std::dynamic_pointer_cast<platform::ImageView>(leafViews_[i]);
            break;
        }
    }
    previewClipView_.reset();
    if (parameters_.previewImageRect && previewIndex) {
        if (const auto preview = previewImageView_.lock()) {
            auto clip = std::make_shared<platform::View>();
            clip->layer()->setMasksToBounds(true);
            preview->setFrame(*parameters_.previewImageRect);
            clip->addSubview(preview);
            leafViews_[*previewIndex] = clip;
            previewClipView_ = std::move(clip);
        }
    }
    for (const auto& view : leafViews_) {
        contentView_->addSubview(view);
    }
}

void BoxItemView::setPreviewImageRect(const platform::Rect& rect) {
    if (!parameters_.previewImageRect || !previewClipView_) {
        return;
    }
    parameters_.previewImageRect = rect;
    if (const auto preview = previewImageView_.lock()) {
        preview->setFrame(rect);
    }
}

void BoxItemView::rebuildCaptionStrip(const ResolvedBox& box) {
    if (captionStrip_) {
        captionStrip_->removeFromSuperview();
    }
    captionStrip_.reset();
    captionLeafShapes_.clear();
    captionLeafViews_.clear();
    if (!parameters_.overlayCaption) {
        return;
    }
    auto strip = std::make_shared<platform::View>();
    captionLeafShapes_ = flattenedLeaves(*parameters_.overlayCaption);
    for (const auto& leaf : captionLeafShapes_) {
        captionLeafViews_.push_back(makeLeafView(leaf, box));
    }
    for (const auto& view : captionLeafViews_) {
        strip->addSubview(view);
    }
    contentView_->addSubview(strip);
    captionStrip_ = std::move(strip);
}

} // namespace vorlane
