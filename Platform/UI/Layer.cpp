// Layers: model values, presentation and the sublayer tree.
#include "Platform/UI/Layer.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Transaction.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane::platform {

// One animation at work on a layer, from addAnimation until it is removed, replaced or found
// finished. animations_ holds these in the order they were added, and presentation() relies on
// that order.
struct Layer::Running {
    std::string key;
    Animation animation;
    MonotonicInstant begin;
    // Not read in this class: it is held so that it is released together with this record,
    // whichever way the animation ends.
    std::shared_ptr<void> completionHold;
};

namespace {

// An absent colour counts as transparent black, which gives a glide two real ends: a colour set to
// nullopt fades to alpha 0 while the model itself holds nullopt.
SRGBColor orClear(const std::optional<SRGBColor>& color) {
    return color.value_or(SRGBColor{0.0, 0.0, 0.0, 0.0});
}

// The type returned for a property must be the one apply() takes for it: a Rect for the frame, a
// Point for the translation, a colour or a double for the others. A new property needs a case in
// both functions and a key in changed().
AnimationValue valueOf(const LayerState& state, LayerProperty property) {
    switch (property) {
    case LayerProperty::frame:
        return state.frame;
    case LayerProperty::opacity:
        return state.opacity;
    case LayerProperty::translation:
        return state.translation;
    case LayerProperty::backgroundColor:
        return orClear(state.backgroundColor);
    case LayerProperty::borderColor:
        return orClear(state.borderColor);
    case LayerProperty::borderWidth:
        return state.borderWidth;
    case LayerProperty::cornerRadius:
        return state.cornerRadius;
    case LayerProperty::shadowOpacity:
        return state.shadowOpacity;
    }
    return 0.0;
}

// The inverse of valueOf(). A value whose type does not fit the property leaves the state as it
// was, since the matching pointer is then null.
void apply(LayerState& state, LayerProperty property, const AnimationValue& value) {
    const auto* number = std::get_if<double>(&value);
    const auto* point = std::get_if<Point>(&value);
    const auto* rect = std::get_if<Rect>(&value);
    const auto* color = std::get_if<SRGBColor>(&value);
    switch (property) {
    case LayerProperty::frame:
        if (rect) {
            // The presented bounds follow the frame's size as the model's do.
            if (state.bounds.size == state.frame.size) {
                // Compared and set before the frame is overwritten, as the old frame size is what
                // tells whether the bounds follow it. With frame and bounds both 100 by 50, a
                // presented frame of 80 by 50 gives bounds of 80 by 50; bounds set apart at 200 by
                // 100 stay so.
                state.bounds.size = rect->size;
            }
            state.frame = *rect;
        }
        break;
    case LayerProperty::opacity:
        if (number) {
            state.opacity = *number;
        }
        break;
    case LayerProperty::translation:
        if (point) {
            state.translation = *point;
        }
        break;
    case LayerProperty::backgroundColor:
        if (color) {
            state.backgroundColor = *color;
        }
        break;
    case LayerProperty::borderColor:
        if (color) {
            state.borderColor = *color;
        }
        break;
    case LayerProperty::borderWidth:
        if (number) {
            state.borderWidth = *number;
        }
        break;
    case LayerProperty::cornerRadius:
        if (number) {
            state.cornerRadius = *number;
        }
        break;
    case LayerProperty::shadowOpacity:
        if (number) {
            state.shadowOpacity = *number;
        }
        break;
    }
}

} // namespace

std::shared_ptr<Layer> Layer::make() {
    // The constructor is private, so std::make_shared could not call it. Layers must be owned by a
    // shared_ptr, because addAnimation and removeFromSuperlayer call shared_from_this().
    return std::shared_ptr<Layer>(new Layer());
}

Layer::~Layer() {
    for (const auto& sublayer : sublayers_) {
        // A sublayer may outlive this layer when someone else holds it, and its plain back pointer
        // would then dangle.
        sublayer->superlayer_ = nullptr;
    }
}

LayerState Layer::presentation() const {
    LayerState state = model_;
    // Planted: what is shown is the model, as on a display that never composites.
    if (animations_.empty() || platform::plantedFault("presentation-is-model")) {
        return state;
    }
    const auto now = AnimationDriver::now();
    // Later animations of a property win, as the last added is on top.
    for (const auto& running : animations_) {
        // An animation that answers no value for this moment changes nothing, so the model or an
        // earlier animation shows through.
        if (auto value = running->animation.valueAfter(now - running->begin)) {
            apply(state, running->animation.property, *value);
        }
    }
    return state;
}

void Layer::changed(LayerProperty property, AnimationValue from, AnimationValue to) {
    if (from == to) {
        return;
    }
    // A layer that takes actions animates unless the transaction disables them; one that does not
    // take them animates only where the transaction asks for views to animate.
    const bool animates =
        takesActions_ ? !Transaction::disableActions() : Transaction::animatesViews();
    if (!animates || Transaction::animationDuration() <= Duration::zero()) {
        return;
    }
    // Indexed by the property's number, so the order must match LayerProperty's enumerators. With
    // one key per property, a new glide replaces the one still running for that property and
    // leaves the others alone.
    static const char* const keys[] = {"frame",        "opacity",      "translation",
                                       "background",   "borderColor",  "borderWidth",
                                       "cornerRadius", "shadowOpacity"};
    addAnimation(Animation::glide(property, std::move(from), std::move(to),
                                  Transaction::animationDuration(), Transaction::timingFunction()),
                 keys[static_cast<int>(property)]);
}

void Layer::setFrame(const Rect& frame) {
    assertMainThread("Layer.setFrame");
    // Read before the model is written: with no animation running the presentation is the model,
    // so a later read would equal the new value and changed() would start nothing. In mid-glide it
    // is the value on screen: an opacity caught at 0.4 on its way to 1 and set to 0 glides back
    // from 0.4.
    const auto from = valueOf(presentation(), LayerProperty::frame);
    if (model_.bounds.size == model_.frame.size) {
        model_.bounds.size = frame.size;
    }
    model_.frame = frame;
    changed(LayerProperty::frame, from, frame);
}

// Takes effect without an animation. A size other than the frame's also stops setFrame from
// resizing the bounds, until both sizes are equal again.
void Layer::setBounds(const Rect& bounds) {
    model_.bounds = bounds;
}
void Layer::setHidden(bool hidden) {
    model_.hidden = hidden;
}

void Layer::setOpacity(double opacity) {
    const auto from = valueOf(presentation(), LayerProperty::opacity);
    model_.opacity = opacity;
    changed(LayerProperty::opacity, from, opacity);
}

void Layer::setTranslation(Point translation) {
    const auto from = valueOf(presentation(), LayerProperty::translation);
    model_.translation = translation;
    changed(LayerProperty::translation, from, translation);
}

void Layer::setBackgroundColor(std::optional<SRGBColor> color) {
    const auto from = valueOf(presentation(), LayerProperty::backgroundColor);
    model_.backgroundColor = color;
    changed(LayerProperty::backgroundColor, from, orClear(color));
}

void Layer::setBorderColor(std::optional<SRGBColor> color) {
    const auto from = valueOf(presentation(), LayerProperty::borderColor);
    model_.borderColor = color;
    changed(LayerProperty::borderColor, from, orClear(color));
}

void Layer::setBorderWidth(double width) {
    const auto from = valueOf(presentation(), LayerProperty::borderWidth);
    model_.borderWidth = width;
    changed(LayerProperty::borderWidth, from, width);
}

void Layer::setCornerRadius(double radius) {
    const auto from = valueOf(presentation(), LayerProperty::cornerRadius);
    model_.cornerRadius = radius;
    changed(LayerProperty::cornerRadius, from, radius);
}

void Layer::setShadowOpacity(double opacity) {
    const auto from = valueOf(presentation(), LayerProperty::shadowOpacity);
    model_.shadowOpacity = opacity;
    changed(LayerProperty::shadowOpacity, from, opacity);
}

void Layer::setMaskedCorners(std::uint8_t corners) {
    // Bits outside the four corners are dropped, so 0x13 is kept as 3, the two bottom corners.
    model_.maskedCorners = corners & kAllCorners;
}
void Layer::setCornerCurve(CornerCurve curve) {
    model_.cornerCurve = curve;
}
void Layer::setMasksToBounds(bool masks) {
    model_.masksToBounds = masks;
}
void Layer::setContents(std::optional<Image> image) {
    model_.contents = std::move(image);
}
void Layer::setContentsScale(std::optional<double> scale) {
    model_.contentsScale = scale;
}
void Layer::setContentsGravity(ContentsGravity gravity) {
    model_.contentsGravity = gravity;
}
void Layer::setContentsTint(std::optional<SRGBColor> tint) {
    model_.contentsTint = tint;
}
void Layer::setText(std::optional<TextContent> text) {
    model_.text = std::move(text);
}
void Layer::setShadowColor(std::optional<SRGBColor> color) {
    model_.shadowColor = color;
}
void Layer::setShadowRadius(double radius) {
    model_.shadowRadius = radius;
}
void Layer::setShadowOffset(Point offset) {
    model_.shadowOffset = offset;
}

// The caller must hold a shared_ptr to the child: the erase may drop the last other owner, and the
// child is still written to afterwards.
void Layer::detachChild(Layer& child) {
    std::erase_if(sublayers_, [&](const auto& layer) { return layer.get() == &child; });
    child.superlayer_ = nullptr;
}

void Layer::insertSublayer(std::shared_ptr<Layer> layer, std::size_t index) {
    assertMainThread("Layer.insertSublayer");
    if (!layer) {
        throw std::invalid_argument("a null sublayer");
    }
    // The walk starts at this layer itself, so adding a layer to itself is refused too. It comes
    // before any detaching, so a throw here leaves the tree as it was.
    for (const Layer* ancestor = this; ancestor; ancestor = ancestor->superlayer_) {
        if (ancestor == layer.get()) {
            throw std::invalid_argument("a layer cannot hold itself or an ancestor");
        }
    }
    if (layer->superlayer_) {
        layer->superlayer_->detachChild(*layer);
    }
    // Clamped only after the detaching, which may have shortened this very list. Adding the first
    // of three sublayers again passes index 3, finds two left and lands at 2, the front.
    index = std::min(index, sublayers_.size());
    // Set before the insertion, which moves the pointer away and leaves `layer` null.
    layer->superlayer_ = this;
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), std::move(layer));
}

void Layer::addSublayer(std::shared_ptr<Layer> layer) {
    insertSublayer(std::move(layer), sublayers_.size());
}

void Layer::insertSublayerBelow(std::shared_ptr<Layer> layer, const Layer& sibling) {
    const Layer* moving = layer.get();
    // Detached before the sibling's index is read, since taking out a layer behind the sibling
    // shifts it. Moving A below C in A, B, C leaves B, C with C at 1, and gives B, A, C; the old
    // index 2 would put A in front of C.
    if (moving && moving->superlayer_ == this) {
        detachChild(*layer);
    }
    const auto index = sibling.superlayer_ == this ? sibling.indexInSuperlayer() : std::nullopt;
    insertSublayer(std::move(layer), index.value_or(0));
}

void Layer::insertSublayerAbove(std::shared_ptr<Layer> layer, const Layer& sibling) {
    const Layer* moving = layer.get();
    if (moving && moving->superlayer_ == this) {
        detachChild(*layer);
    }
    const auto index = sibling.superlayer_ == this ? sibling.indexInSuperlayer() : std::nullopt;
    insertSublayer(std::move(layer), index ? *index + 1 : sublayers_.size());
}

void Layer::removeFromSuperlayer() {
    if (superlayer_) {
        // Keeps this layer alive while its superlayer lets go of it.
        auto self = shared_from_this();
        superlayer_->detachChild(*this);
    }
}

std::optional<std::size_t> Layer::indexInSuperlayer() const {
    if (!superlayer_) {
        return std::nullopt;
    }
    const auto& siblings = superlayer_->sublayers_;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == this) {
            return i;
        }
    }
    return std::nullopt;
}

void Layer::addAnimation(Animation animation, const std::string& key) {
    assertMainThread("Layer.addAnimation");
    if (!key.empty()) {
        // Only a named animation replaces another. The old record goes first, so the new one joins
        // at the end and wins over older animations of the same property.
        removeAnimation(key);
    }
    auto running = std::make_shared<Running>();
    running->key = key;
    running->animation = std::move(animation);
    running->begin = AnimationDriver::now();
    running->completionHold = Transaction::completionHold();
    animations_.push_back(std::move(running));
    // Told once the record is in the list, so hasAnimations() is already true for the driver.
    AnimationDriver::shared().layerStartedAnimating(shared_from_this());
}

// Animations never write to the model, so once one is removed the presentation falls back to the
// model's value at once, unless another animation covers the property.
void Layer::removeAnimation(const std::string& key) {
    std::erase_if(animations_, [&](const auto& running) { return running->key == key; });
}

void Layer::removeAllAnimations() {
    animations_.clear();
}

// Anonymous animations are left out, so the list can be empty while hasAnimations() is true.
std::vector<std::string> Layer::animationKeys() const {
    std::vector<std::string> keys;
    for (const auto& running : animations_) {
        if (!running->key.empty()) {
            keys.push_back(running->key);
        }
    }
    return keys;
}

// Each animation is judged at the one instant passed in, measured from its own begin.
void Layer::dropFinishedAnimations(MonotonicInstant now) {
    std::erase_if(animations_, [&](const auto& running) {
        return running->animation.isFinishedAfter(now - running->begin);
    });
}

} // namespace vorlane::platform
