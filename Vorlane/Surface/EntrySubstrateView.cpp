// Rebuilding the leaf views of a resolved look and laying them out by child position.
#include "Vorlane/Surface/EntrySubstrateView.h"

#include "Engine/Layout/FlexArrangement.h"
#include "Engine/Rendering/RenderLowering.h"
#include "Engine/Rendering/RenderResolver.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Renderer.h"
#include "Platform/UI/Text.h"
#include "Platform/UI/Transaction.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace vorlane {

namespace {

// The bitmap turned counterclockwise by `degrees` about its centre, into the box that holds the
// turned rectangle, sampling the nearest source pixel.
platform::Bitmap turned(const platform::Bitmap& source, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double w = source.width;
    const double h = source.height;
    const int width = int(std::ceil(std::abs(w * c) + std::abs(h * s) - 1e-9));
    const int height = int(std::ceil(std::abs(w * s) + std::abs(h * c) - 1e-9));
    platform::Bitmap target = platform::Bitmap::blank(width, height, source.scale);
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            // Centred, y up.
            const double u = column + 0.5 - width / 2.0;
            const double v = height / 2.0 - (row + 0.5);
            // Back through the turn.
            const double su = u * c + v * s;
            const double sv = -u * s + v * c;
            const int x = int(std::floor(su + w / 2.0));
            const int y = int(std::floor(h / 2.0 - sv));
            if (x >= 0 && y >= 0 && x < source.width && y < source.height) {
                target.setPixel(column, row, source.pixel(x, y));
            }
        }
    }
    return target;
}

} // namespace

SubstrateLabel::SubstrateLabel(double rotationDegrees) : rotation_(rotationDegrees) {
    setFontSize(platform::Fonts::kSmallSystemFontSize);
    setAlignment(platform::TextAlignment::center);
}

void SubstrateLabel::layout() {
    if (rotation_ == 0) {
        return;
    }
    const platform::Size size = bounds().size;
    const double scale = host() ? host()->backingScale() : 2.0;
    // The line as the upright label would draw it, then turned.
    const auto upright = platform::Layer::make();
    platform::Transaction::withoutActions([&] {
        upright->setFrame({{0, 0}, size});
        upright->setText(text());
    });
    const platform::Bitmap line =
        platform::Renderer::renderLayerContents(*upright, {{0, 0}, size}, scale);
    layer()->setText(std::nullopt);
    if (!turned_) {
        turned_ = std::make_shared<platform::View>();
        addSubview(turned_);
    }
    if (line.isEmpty()) {
        turned_->layer()->setContents(std::nullopt);
        return;
    }
    platform::Image image(turned(line, rotation_));
    const platform::Size box = image.size();
    turned_->setFrame({{(size.width - box.width) / 2, (size.height - box.height) / 2}, box});
    turned_->layer()->setContents(std::move(image));
    setNeedsDisplay();
}

EntrySubstrateView::EntrySubstrateView(const platform::Rect& frame,
                                       std::shared_ptr<const HostImageResolving> hostImages,
                                       std::shared_ptr<const HostPixelDrawing> hostPixels,
                                       std::shared_ptr<const LeafExtentResolving> measurer,
                                       std::optional<double> imageSlot)
    : View(frame), measurer_(std::move(measurer)), imageSlot_(imageSlot),
      hostImages_(std::move(hostImages)), hostPixels_(std::move(hostPixels)) {
    // Assistive programs see the entry as one element.
    setAccessibilityRole(platform::AccessibilityRole::group);
}

bool EntrySubstrateView::apply(const ResolvedRender& render, const RenderSignature& signature) {
    platform::assertMainThread("EntrySubstrateView.apply");
    if (currentSignature_ && *currentSignature_ == signature) {
        return false;
    }
    currentSignature_ = signature;
    if (const auto* box = render.as<ResolvedRender::Box>()) {
        applyBox(box->box);
    } else if (const auto* attributes = render.as<ResolvedRender::Attributes>()) {
        applyBox(RenderLowering::lowerToBox(RenderSpec::composed(attributes->attributes),
                                            ItemArrangement::defaultArrangement(), true,
                                            BadgeCornerSurvival::all(), {}));
    } else {
        currentBox_.reset();
        buildLeafViews();
    }
    setNeedsLayout(true);
    return true;
}

void EntrySubstrateView::applyBox(const ResolvedBox& box) {
    currentBox_ = box;
    buildLeafViews();
    const auto& decoration = box.decoration;
    layer()->setBackgroundColor(
        decoration.background ? std::optional(SubstrateRenderer::makeColor(*decoration.background))
                              : std::nullopt);
    setAlpha(decoration.opacity);
    setNeedsLayout(true);
}

void EntrySubstrateView::buildLeafViews() {
    for (const auto& view : leafViews_) {
        view->removeFromSuperview();
    }
    leafViews_.clear();
    leafChildIndices_.clear();
    if (!currentBox_) {
        return;
    }
    const auto& children = currentBox_->box.children;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Leaf* leaf = children[i].content.as<Leaf>();
        if (!leaf) {
            continue; // nested boxes are not entered
        }
        std::shared_ptr<platform::View> view;
        if (const auto* image = leaf->as<Leaf::Image>()) {
            view = imageView(*image, *currentBox_);
        } else if (const auto* label = leaf->as<Leaf::Label>()) {
            view = labelView(*label, *currentBox_);
        }
        if (!view) {
            continue;
        }
        leafViews_.push_back(view);
        leafChildIndices_.push_back(i);
        addSubview(view);
    }
}

std::shared_ptr<platform::View> EntrySubstrateView::imageView(const Leaf::Image& leaf,
                                                              const ResolvedBox& box) {
    const ResolvedImage resolved = RenderResolver::resolveImage(
        leaf.image, ImageRef::systemSymbol(kFallbackIcon), *hostImages_);
    auto image = SubstrateRenderer::makeImage(resolved, *hostPixels_);
    if (!image) {
        return nullptr;
    }
    if (const auto& treatment = box.imageTreatment) {
        *image = SubstrateRenderer::applyTreatments(*image, treatment->tint, treatment->grayscale,
                                                    treatment->dim);
    }
    if (const auto& foreground = box.decoration.foreground) {
        *image = SubstrateRenderer::tinted(*image, SubstrateRenderer::makeColor(*foreground));
    }
    auto view = std::make_shared<platform::ImageView>();
    view->setScaling(platform::ImageScaling::proportionallyUpOrDown);
    view->setImage(std::move(*image));
    return view;
}

std::shared_ptr<platform::View> EntrySubstrateView::labelView(const Leaf::Label& leaf,
                                                              const ResolvedBox& box) {
    const double rotation = box.labelTreatment ? box.labelTreatment->rotation : 0.0;
    auto label = std::make_shared<SubstrateLabel>(rotation);
    label->setText(leaf.text);
    const auto& foreground = box.decoration.foreground;
    label->setTextColor(
        foreground ? SubstrateRenderer::makeColor(*foreground)
                   : platform::SystemAppearance::shared().color(platform::SystemColor::label));
    return label;
}

void EntrySubstrateView::layout() {
    if (!currentBox_) {
        return;
    }
    const FlexBox& box = currentBox_->box;
    const Axis axis = box.direction;
    const auto extent = [&](const Leaf& leaf) -> platform::Size {
        if (const auto* image = leaf.as<Leaf::Image>(); image && !image->size && imageSlot_) {
            return {*imageSlot_, *imageSlot_};
        }
        return measurer_->extent(leaf, axis).size(sizingScalar_);
    };
    const platform::Size size = bounds().size;
    const FlexArrangement arranged = arrange(box, size, extent);
    for (std::size_t i = 0; i < leafViews_.size(); ++i) {
        const std::size_t child = leafChildIndices_[i];
        if (child >= arranged.frames.size()) {
            continue;
        }
        const platform::Rect& f = arranged.frames[child];
        leafViews_[i]->setFrame({{f.minX(), size.height - f.minY() - f.size.height}, f.size});
    }
}

} // namespace vorlane
