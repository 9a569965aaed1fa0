// A view that shows part of a taller or wider document view through a clip and scrolls it with
// the wheel; its scroller is a thin knob over the document's edge, hidden when asked to while
// the document fits.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/View.h"

#include <memory>

namespace vorlane::platform {

class ScrollView final : public View {
public:
    // Points one wheel line moves the document.
    static constexpr double lineScroll = 10;

    explicit ScrollView(const Rect& frame = Rect::zero());

    // The view whose part is shown; none removes the one shown.
    void setDocumentView(std::shared_ptr<View> document);
    const std::shared_ptr<View>& documentView() const { return document_; }
    // The view the document is clipped by; it fills the scroll view.
    const std::shared_ptr<View>& contentView() const { return clip_; }

    bool drawsBackground() const { return drawsBackground_; }
    void setDrawsBackground(bool draws);
    bool hasVerticalScroller() const { return hasVerticalScroller_; }
    void setHasVerticalScroller(bool has);
    bool hasHorizontalScroller() const { return hasHorizontalScroller_; }
    void setHasHorizontalScroller(bool has);
    bool autohidesScrollers() const { return autohidesScrollers_; }
    void setAutohidesScrollers(bool hides);
    bool hasBorder() const { return hasBorder_; }
    void setHasBorder(bool has);

    // The document's point shown at the clip's lower left.
    Point visibleOrigin() const;
    // Shows the document from `point`, kept where the clip stays inside the document.
    void scrollToPoint(Point point);
    // Brings the scroller knobs in line with what the clip shows.
    void reflectScrolledClipView();
    // The vertical knob, in the scroll view's coordinates; hidden when there is nothing to show.
    const std::shared_ptr<View>& verticalKnob() const { return verticalKnob_; }

    void scrollWheel(const Event& event) override;
    void layout() override;

private:
    void applyBackground();

    std::shared_ptr<View> clip_;
    std::shared_ptr<View> document_;
    std::shared_ptr<View> verticalKnob_;
    bool drawsBackground_ = true;
    bool hasVerticalScroller_ = false;
    bool hasHorizontalScroller_ = false;
    bool autohidesScrollers_ = false;
    bool hasBorder_ = false;
};

} // namespace vorlane::platform
