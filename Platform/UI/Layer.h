// A retained layer tree: each layer keeps the values its owner set (the model) and answers the
// values on screen at this moment (the presentation), which differ while animations run.
// Geometry is bottom-left with y up: a sublayer's frame is in its superlayer's bounds.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// Which corners a corner radius rounds; minY is the bottom edge.
enum CornerMask : std::uint8_t {
    kMinXMinYCorner = 1,
    kMaxXMinYCorner = 2,
    kMinXMaxYCorner = 4,
    kMaxXMaxYCorner = 8,
    kAllCorners = 15,
};

enum class CornerCurve { circular, continuous };

// Where contents go inside the bounds.
enum class ContentsGravity { resize, resizeAspect, resizeAspectFill, center };

enum class TextAlignment { left, center, right };

// Text a layer draws on one line, vertically centred in its bounds.
struct TextContent {
    std::string text;
    double fontSize = 13.0;
    bool bold = false;
    // Empty for the system font's family.
    std::string fontFamily;
    // Read when not bold.
    int fontWeight = 400;
    SRGBColor color{0.0, 0.0, 0.0, 1.0};
    TextAlignment alignment = TextAlignment::left;
    // When the text is wider than the bounds its tail gives way to an ellipsis; else it is cut.
    bool truncatesTail = true;

    bool operator==(const TextContent&) const = default;
};

// Every value of a layer, as set or as presented.
struct LayerState {
    Rect frame = Rect::zero();
    Rect bounds = Rect::zero();
    bool hidden = false;
    double opacity = 1.0;
    Point translation;
    std::optional<SRGBColor> backgroundColor;
    std::optional<SRGBColor> borderColor;
    double borderWidth = 0.0;
    double cornerRadius = 0.0;
    std::uint8_t maskedCorners = kAllCorners;
    CornerCurve cornerCurve = CornerCurve::circular;
    bool masksToBounds = false;
    std::optional<Image> contents;
    // Pixels per point of the contents; absent takes the image's own scale.
    std::optional<double> contentsScale;
    ContentsGravity contentsGravity = ContentsGravity::resize;
    // Draws a template image in this colour.
    std::optional<SRGBColor> contentsTint;
    std::optional<TextContent> text;
    std::optional<SRGBColor> shadowColor;
    double shadowOpacity = 0.0;
    double shadowRadius = 3.0;
    Point shadowOffset{0.0, -3.0};

    bool operator==(const LayerState&) const = default;
};

class Layer : public std::enable_shared_from_this<Layer> {
public:
    static std::shared_ptr<Layer> make();
    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;
    ~Layer();

    // The model values.
    const LayerState& model() const { return model_; }
    // The model with every running animation applied at the clock's present instant.
    LayerState presentation() const;

    // Setters of animatable values start an implicit animation from the presented value when
    // the current transaction allows actions and this layer takes them (see setTakesActions).
    void setFrame(const Rect& frame);
    // The bounds keep the frame's size unless set apart from it, which scales the sublayers.
    void setBounds(const Rect& bounds);
    void setHidden(bool hidden);
    void setOpacity(double opacity);
    void setTranslation(Point translation);
    void setBackgroundColor(std::optional<SRGBColor> color);
    void setBorderColor(std::optional<SRGBColor> color);
    void setBorderWidth(double width);
    void setCornerRadius(double radius);
    void setMaskedCorners(std::uint8_t corners);
    void setCornerCurve(CornerCurve curve);
    void setMasksToBounds(bool masks);
    void setContents(std::optional<Image> image);
    void setContentsScale(std::optional<double> scale);
    void setContentsGravity(ContentsGravity gravity);
    void setContentsTint(std::optional<SRGBColor> tint);
    void setText(std::optional<TextContent> text);
    void setShadowColor(std::optional<SRGBColor> color);
    void setShadowOpacity(double opacity);
    void setShadowRadius(double radius);
    void setShadowOffset(Point offset);

    // Layers of views animate only inside an animation group; free layers act implicitly.
    void setTakesActions(bool takes) { takesActions_ = takes; }
    bool takesActions() const { return takesActions_; }

    // Sublayers, back to front.
    const std::vector<std::shared_ptr<Layer>>& sublayers() const { return sublayers_; }
    Layer* superlayer() const { return superlayer_; }
    // Adding a layer that has a superlayer moves it; adding it to its own superlayer again
    // moves it to the front. A layer cannot become its own ancestor (std::invalid_argument).
    void addSublayer(std::shared_ptr<Layer> layer);
    // Index clamped to 0...count.
    void insertSublayer(std::shared_ptr<Layer> layer, std::size_t index);
    // Beside a sibling; when `sibling` is not a sublayer it goes to the back or front.
    void insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer& sibling);
    void insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer& sibling);
    void removeFromSuperlayer();
    // Position among the superlayer's sublayers, absent without a superlayer.
    std::optional<std::size_t> indexInSuperlayer() const;

    // Adds an animation under a key, replacing one under the same key. An empty key makes the
    // animation anonymous: it cannot be removed by key and never replaces another.
    void addAnimation(Animation animation, const std::string& key);
    void removeAnimation(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const { return !animations_.empty(); }

    // Called by the animation driver: drops finished animations.
    void dropFinishedAnimations(MonotonicInstant now);

private:
    Layer() = default;
    struct Running;
    void changed(LayerProperty property, AnimationValue from, AnimationValue to);
    void detachChild(Layer& child);

    LayerState model_;
    bool takesActions_ = true;
    std::vector<std::shared_ptr<Layer>> sublayers_;
    Layer* superlayer_ = nullptr;
    std::vector<std::shared_ptr<Running>> animations_;
};

} // namespace vorlane::platform
