// The scroll view: a clip over the document, moved by the wheel and kept inside the document.
#include "Platform/UI/ScrollView.h"

#include "Platform/Numbers/Clamp.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Events.h"

#include <algorithm>
#include <utility>

namespace vorlane::platform {

namespace {

constexpr double knobThickness = 5;
constexpr double knobInset = 2;
constexpr double knobShortest = 12;

} // namespace

ScrollView::ScrollView(const Rect& frame) : View(frame) {
    clip_ = std::make_shared<View>(Rect{{0, 0}, frame.size});
    clip_->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    clip_->layer()->setMasksToBounds(true);
    addSubview(clip_);
    verticalKnob_ = std::make_shared<View>();
    verticalKnob_->layer()->setBackgroundColor(SRGBColor{0, 0, 0, 0.45});
    verticalKnob_->layer()->setCornerRadius(knobThickness / 2);
    verticalKnob_->setHidden(true);
    addSubview(verticalKnob_);
    applyBackground();
}

void ScrollView::setDocumentView(std::shared_ptr<View> document) {
    if (document_) {
        document_->removeFromSuperview();
    }
    document_ = std::move(document);
    if (document_) {
        clip_->addSubview(document_);
    }
    scrollToPoint({0, 0});
}

void ScrollView::setDrawsBackground(bool draws) {
    drawsBackground_ = draws;
    applyBackground();
}

void ScrollView::applyBackground() {
    if (drawsBackground_) {
        layer()->setBackgroundColor(
            systemColor(SystemColor::controlBackground, effectiveAppearance()));
    } else {
        layer()->setBackgroundColor(std::nullopt);
    }
}

void ScrollView::setHasVerticalScroller(bool has) {
    hasVerticalScroller_ = has;
    reflectScrolledClipView();
}

void ScrollView::setHasHorizontalScroller(bool has) {
    // Only the vertical scroller has a knob; the flag is kept for what the caller asked.
    hasHorizontalScroller_ = has;
}

void ScrollView::setAutohidesScrollers(bool hides) {
    autohidesScrollers_ = hides;
    reflectScrolledClipView();
}

void ScrollView::setHasBorder(bool has) {
    hasBorder_ = has;
    layer()->setBorderWidth(has ? 1 : 0);
    layer()->setBorderColor(has ? std::optional(SRGBColor{0, 0, 0, 0.2}) : std::nullopt);
}

Point ScrollView::visibleOrigin() const {
    if (!document_) {
        return {0, 0};
    }
    const Point origin = document_->frame().origin;
    return {-origin.x, -origin.y};
}

void ScrollView::scrollToPoint(Point point) {
    if (!document_) {
        reflectScrolledClipView();
        return;
    }
    const Size visible = clip_->bounds().size;
    const Size document = document_->frame().size;
    const double x = clampToBand(point.x, 0.0, std::max(0.0, document.width - visible.width));
    const double y = clampToBand(point.y, 0.0, std::max(0.0, document.height - visible.height));
    document_->setFrame({{-x, -y}, document});
    reflectScrolledClipView();
}

void ScrollView::reflectScrolledClipView() {
    const Size visible = clip_->bounds().size;
    const double documentHeight = document_ ? document_->frame().size.height : 0;
    const bool overflows = documentHeight > visible.height && visible.height > 0;
    if (!hasVerticalScroller_ || !overflows) {
        verticalKnob_->setHidden(!hasVerticalScroller_ || autohidesScrollers_ || !document_);
        verticalKnob_->setFrame({{visible.width - knobThickness - knobInset, knobInset},
                                 {knobThickness, std::max(0.0, visible.height - 2 * knobInset)}});
        return;
    }
    const double track = std::max(0.0, visible.height - 2 * knobInset);
    const double length = std::max(knobShortest, track * visible.height / documentHeight);
    const double travel = documentHeight - visible.height;
    const double fraction = travel > 0 ? visibleOrigin().y / travel : 0;
    verticalKnob_->setFrame(
        {{visible.width - knobThickness - knobInset, knobInset + (track - length) * fraction},
         {knobThickness, length}});
    verticalKnob_->setHidden(false);
}

void ScrollView::scrollWheel(const Event& event) {
    if (!document_) {
        return;
    }
    const double step = event.hasPreciseScrollingDeltas ? 1.0 : lineScroll;
    const Point origin = visibleOrigin();
    const double dx = hasHorizontalScroller_ ? event.scrollingDeltaX * step : 0;
    // A scroll up shows what lies above, which is further up the document.
    scrollToPoint({origin.x - dx, origin.y + event.scrollingDeltaY * step});
}

void ScrollView::layout() {
    scrollToPoint(visibleOrigin());
}

} // namespace vorlane::platform
