// Labels, image views and buttons.
#include "Platform/UI/Controls.h"

#include "Platform/UI/Renderer.h"

#include <cmath>

namespace vorlane::platform {

Label::Label(const Rect& frame) : View(frame) {
    setAccessibilityRole(AccessibilityRole::staticText);
    apply();
}

void Label::setText(const std::string& text) {
    text_.text = text;
    apply();
}

void Label::setFontSize(double size) {
    text_.fontSize = size;
    apply();
}

void Label::setBold(bool bold) {
    text_.bold = bold;
    apply();
}

void Label::setFont(const Font& font) {
    text_.fontFamily = font.family;
    text_.fontSize = font.size;
    text_.fontWeight = font.weight;
    text_.bold = false;
    apply();
}

void Label::setTextColor(const SRGBColor& color) {
    text_.color = color;
    apply();
}

void Label::setAlignment(TextAlignment alignment) {
    text_.alignment = alignment;
    apply();
}

Size Label::fittingSize() const {
    const Size size = measureText(text_);
    return {std::ceil(size.width), std::ceil(size.height)};
}

void Label::apply() {
    layer()->setText(text_);
    setNeedsDisplay();
}

ImageView::ImageView(const Rect& frame) : View(frame) {
    apply();
}

void ImageView::setImage(std::optional<Image> image) {
    image_ = std::move(image);
    apply();
}

void ImageView::setScaling(ImageScaling scaling) {
    scaling_ = scaling;
    apply();
}

void ImageView::setContentTint(std::optional<SRGBColor> tint) {
    layer()->setContentsTint(tint);
    setNeedsDisplay();
}

void ImageView::apply() {
    layer()->setContents(image_);
    ContentsGravity gravity = ContentsGravity::center;
    switch (scaling_) {
    case ImageScaling::none:
        gravity = ContentsGravity::center;
        break;
    case ImageScaling::proportionallyUpOrDown:
        gravity = ContentsGravity::resizeAspect;
        break;
    case ImageScaling::axesIndependently:
        gravity = ContentsGravity::resize;
        break;
    case ImageScaling::proportionallyDown: {
        // Shrinks to fit, never grows.
        const Size natural = image_ ? image_->size() : Size{};
        const Size box = bounds().size;
        const bool fits = natural.width <= box.width && natural.height <= box.height;
        gravity = fits ? ContentsGravity::center : ContentsGravity::resizeAspect;
        break;
    }
    }
    layer()->setContentsGravity(gravity);
    setNeedsDisplay();
}

Button::Button(const Rect& frame) : ImageView(frame) {
    setAccessibilityRole(AccessibilityRole::button);
}

bool Button::accessibilityPerformPress() {
    if (!action_) {
        return false;
    }
    const auto action = action_;
    action();
    return true;
}

bool Button::inside(const MouseEvent& event) const {
    return bounds().contains(convertFromWindow(event.locationInWindow));
}

void Button::mouseDown(const MouseEvent& event) {
    highlighted_ = inside(event);
}

void Button::mouseDragged(const MouseEvent& event) {
    highlighted_ = inside(event);
}

void Button::mouseUp(const MouseEvent& event) {
    highlighted_ = false;
    if (inside(event) && action_) {
        action_();
    }
}

} // namespace vorlane::platform
