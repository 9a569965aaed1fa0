// The item view's caption marquee: a label too wide for its field slides left until its end
// shows, rests, slides back and rests again, for as long as the item is hovered. The motion is
// one repeating key-frame animation on the label's layer; nothing runs in the program per frame.
#include "Vorlane/ItemViews/BoxItemView.h"

#include "Hosting/Captions/CaptionMarquee.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Animation.h"
#include "Platform/UI/Appearance.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace vorlane {

namespace {

// The speed at a multiplier of 1, and the rest at each end.
constexpr double marqueePointsPerSecond = 30;
constexpr double marqueeEndPause = 0.75;

// The first view among `views` whose leaf is a label and which is a label view.
std::shared_ptr<platform::Label>
firstLabel(const std::vector<std::shared_ptr<platform::View>>& views,
           const std::vector<Leaf>& leaves) {
    for (std::size_t i = 0; i < views.size() && i < leaves.size(); ++i) {
        if (!leaves[i].is<Leaf::Label>()) {
            continue;
        }
        if (auto label = std::dynamic_pointer_cast<platform::Label>(views[i])) {
            return label;
        }
    }
    return nullptr;
}

std::string wholePoints(double value) {
    return std::to_string(static_cast<std::int64_t>(std::trunc(value)));
}

} // namespace

void BoxItemView::startCaptionMarquee() {
    platform::assertMainThread("BoxItemView.startCaptionMarquee");
    if (marqueeRun_ || !parameters_.fitsLabelsToField ||
        platform::SystemAppearance::shared().reduceMotion()) {
        return;
    }
    std::shared_ptr<platform::Label> field = firstLabel(captionLeafViews_, captionLeafShapes_);
    if (!field) {
        field = firstLabel(leafViews_, leafShapes_);
    }
    if (!field) {
        return;
    }
    platform::View* parentView = field->superview();
    if (!parentView) {
        return;
    }
    const double textWidth = field->fittingSize().width;
    const platform::Rect fieldFrame = field->frame();
    auto clip = std::make_shared<platform::View>(fieldFrame);
    const double clipWidth = clip->bounds().width();
    const double distance = CaptionMarquee::panDistance(textWidth, clipWidth);
    const auto cycle = CaptionMarquee::cycle(
        distance, marqueePointsPerSecond * parameters_.marqueeSpeedMultiplier, marqueeEndPause);
    if (!cycle) {
        return;
    }
    const std::shared_ptr<platform::View> parent = parentView->shared_from_this();
    clip->layer()->setMasksToBounds(true);
    parent->addSubview(clip);
    field->setFrame({{0, 0}, {textWidth, fieldFrame.height()}});
    clip->addSubview(field);

    std::vector<platform::AnimationValue> offsets;
    for (const double translation : cycle->translations) {
        offsets.emplace_back(platform::Point{translation, 0});
    }
    field->layer()->addAnimation(
        platform::Animation::keyFrames(platform::LayerProperty::translation, std::move(offsets),
                                       {cycle->keyTimes.begin(), cycle->keyTimes.end()},
                                       platform::seconds(cycle->duration), true),
        marqueeAnimationKey);
    marqueeRun_ = MarqueeRun{std::move(clip), field, parent, fieldFrame};
    if (platform::debugLogEnabled()) {
        platform::debugLog("marquee start: text=" + wholePoints(textWidth) +
                           " clip=" + wholePoints(clipWidth) + " pan=" + wholePoints(distance) +
                           " cycle=" + platform::formatFixed(cycle->duration, 1) + "s");
    }
}

void BoxItemView::stopCaptionMarquee() {
    if (!marqueeRun_) {
        return;
    }
    const MarqueeRun run = std::move(*marqueeRun_);
    marqueeRun_.reset();
    run.field->layer()->removeAnimation(marqueeAnimationKey);
    run.field->removeFromSuperview();
    run.field->setFrame(run.restoreFrame);
    // A parent gone meanwhile leaves the label out until the next box rebuilds the leaves.
    if (const auto parent = run.restoreParent.lock()) {
        parent->addSubview(run.field);
    }
    run.clip->removeFromSuperview();
}

void BoxItemView::viewWillMoveToWindow(platform::ViewHost* window) {
    if (!window) {
        stopCaptionMarquee();
    }
    View::viewWillMoveToWindow(window);
}

} // namespace vorlane
