// The few controls the bar draws with: a one-line label, an image view and a borderless button.
#pragma once

#include "Platform/UI/Text.h"
#include "Platform/UI/View.h"

#include <functional>
#include <optional>
#include <string>

namespace vorlane::platform {

// One line of text, its tail giving way to an ellipsis when it does not fit.
class Label : public View {
public:
    explicit Label(const Rect& frame = Rect::zero());

    const TextContent& text() const { return text_; }
    void setText(const std::string& text);
    void setFontSize(double size);
    void setBold(bool bold);
    void setFont(const Font& font);
    void setTextColor(const SRGBColor& color);
    void setAlignment(TextAlignment alignment);
    // The size the whole line needs, rounded up to whole points.
    Size fittingSize() const;
    // Its text.
    std::optional<std::string> accessibilityValue() const override { return text_.text; }

private:
    void apply();
    TextContent text_;
};

enum class ImageScaling { none, proportionallyDown, proportionallyUpOrDown, axesIndependently };

// An image in a box, scaled as asked and centred; a template image takes the tint.
class ImageView : public View {
public:
    explicit ImageView(const Rect& frame = Rect::zero());

    const std::optional<Image>& image() const { return image_; }
    void setImage(std::optional<Image> image);
    ImageScaling scaling() const { return scaling_; }
    void setScaling(ImageScaling scaling);
    void setContentTint(std::optional<SRGBColor> tint);
    // Scaling depends on the box: a new size picks it again.
    void layout() override { apply(); }

private:
    void apply();
    std::optional<Image> image_;
    ImageScaling scaling_ = ImageScaling::proportionallyDown;
};

// A button without a bezel: an image view that runs its action when a press is released
// inside it.
class Button : public ImageView {
public:
    explicit Button(const Rect& frame = Rect::zero());

    void setAction(std::function<void()> action) { action_ = std::move(action); }
    const std::string& toolTip() const { return toolTip_; }
    void setToolTip(std::string toolTip) { toolTip_ = std::move(toolTip); }
    void setAcceptsFirstMouse(bool accepts) { acceptsFirstMouse_ = accepts; }
    bool acceptsFirstMouse() const override { return acceptsFirstMouse_; }
    // Runs the action, as a click would.
    bool accessibilityPerformPress() override;
    // Between a press and its release while the mouse is inside.
    bool isHighlighted() const { return highlighted_; }

    void mouseDown(const MouseEvent& event) override;
    void mouseDragged(const MouseEvent& event) override;
    void mouseUp(const MouseEvent& event) override;

private:
    bool inside(const MouseEvent& event) const;
    std::function<void()> action_;
    std::string toolTip_;
    bool acceptsFirstMouse_ = false;
    bool highlighted_ = false;
};

} // namespace vorlane::platform
