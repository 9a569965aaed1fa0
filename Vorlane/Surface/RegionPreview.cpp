// The region overlay: its rounded rectangles and its timed dismissal.
#include "Vorlane/Surface/RegionPreview.h"

#include "Engine/Geometry/BarGeometry.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"

#include <chrono>
#include <utility>

namespace vorlane {

using platform::SRGBColor;

// Replaces the whole set of layers and rebuilds the shapes at once; nothing is merged with the
// earlier set. An empty vector leaves the view without shapes.
void RegionPreviewView::setLayers(std::vector<RegionPreviewLayer> layers) {
    layers_ = std::move(layers);
    repaint();
}

void RegionPreviewView::setScreenOrigin(platform::Point origin) {
    screenOrigin_ = origin;
    repaint();
}

// Rebuilds from nothing: every old shape goes, then each region gets its own child view, so no
// shape is matched with its earlier self. Children are added in layer order, and that order is
// what puts later layers on top.
void RegionPreviewView::repaint() {
    // The list is read anew on each pass because every removal shortens it.
    while (!subviews().empty()) {
        subviews().back()->removeFromSuperview();
    }
    for (const auto& layer : layers_) {
        // Only the red, green and blue of the layer's colour are used; its own alpha gives way to
        // the two constants.
        const SRGBColor fill{layer.color.red, layer.color.green, layer.color.blue, kFillAlpha};
        const SRGBColor stroke{layer.color.red, layer.color.green, layer.color.blue, kStrokeAlpha};
        for (const auto& region : layer.regions) {
            // Only the origin shifts, the size stays. With the screen origin at x 480, a region at
            // x 500 gets a shape at x 20.
            const platform::Rect local{
                {region.rect.origin.x - screenOrigin_.x, region.rect.origin.y - screenOrigin_.y},
                region.rect.size};
            auto shape = std::make_shared<platform::View>(local);
            const auto& drawn = shape->layer();
            drawn->setBackgroundColor(fill);
            drawn->setBorderColor(stroke);
            drawn->setBorderWidth(kStrokeWidth);
            drawn->setCornerRadius(region.cornerRadius);
            addSubview(std::move(shape));
        }
    }
    setNeedsDisplay();
}

SRGBColor RegionPreview::tealColor() {
    static const SRGBColor teal{0.188, 0.690, 0.780, 1.0};
    return teal;
}

SRGBColor RegionPreview::accentColor() {
    // Read from the system on the first call and kept, so an accent colour chosen later does not
    // reach the previews of a running program.
    static const SRGBColor accent =
        platform::SystemAppearance::shared().color(platform::SystemColor::controlAccent);
    return accent;
}

// The 1 × 1 frame is only a start: the paint view's resizing mask lets it grow with the panel once
// show gives the panel its target frame.
RegionPreview::RegionPreview() : alive_(std::make_shared<bool>(true)) {
    platform::assertMainThread("RegionPreview.init");
    platform::PanelStyle style;
    style.nonActivating = true;
    style.level = platform::WindowLevel::floating;
    style.onEveryDesktop = true;
    style.ignoredByCycling = true;
    style.opaque = false;
    style.hasShadow = false;
    style.ignoresMouse = true;
    panel_ = std::make_unique<platform::Panel>(style, platform::Rect{{0, 0}, {1, 1}});
    paint_ = std::make_shared<RegionPreviewView>(panel_->contentView()->bounds());
    paint_->setAutoresizingMask(platform::kViewWidthSizable | platform::kViewHeightSizable);
    panel_->contentView()->addSubview(paint_);
}

// The flag falls before the cancellation, so a dismissal that still gets to run finds it false, or
// gone, and leaves the object alone.
RegionPreview::~RegionPreview() {
    *alive_ = false;
    dismissal_.cancel();
}

// The content is set before the panel is ordered in, so it does not come up with the regions of an
// earlier call. The move below the bar window follows orderFront, which would otherwise undo it.
void RegionPreview::show(const platform::Rect& targetFrame,
                         std::vector<RegionPreviewRegion> tealRegions,
                         std::vector<RegionPreviewRegion> accentRegions,
                         std::uint64_t barWindowNumber) {
    platform::assertMainThread("RegionPreview.show");
    paint_->setScreenOrigin(targetFrame.origin);
    paint_->setLayers({RegionPreviewLayer{std::move(tealRegions), tealColor()},
                       RegionPreviewLayer{std::move(accentRegions), accentColor()}});
    if (BarGeometry::shouldSetFrame(panel_->frame(), targetFrame)) {
        panel_->setFrame(targetFrame);
    }
    panel_->orderFront();
    panel_->orderBelow(barWindowNumber);
    scheduleDismissal();
}

void RegionPreview::scheduleDismissal() {
    platform::assertMainThread("RegionPreview.scheduleDismissal");
    dismissal_.cancel();
    // The work holds the flag weakly and checks it before it touches `this`, which the capture
    // does not keep alive.
    dismissal_ =
        platform::mainExecutor().schedule(std::chrono::duration_cast<platform::Duration>(
                                              std::chrono::duration<double>(kDismissSeconds)),
                                          [this, alive = std::weak_ptr<bool>(alive_)] {
                                              const auto living = alive.lock();
                                              if (living && *living) {
                                                  dismiss();
                                              }
                                          });
}

void RegionPreview::dismiss() {
    platform::assertMainThread("RegionPreview.dismiss");
    dismissal_.cancel();
    // An empty handle replaces the old one, whether the dismissal ran by itself or was called
    // early.
    dismissal_ = platform::ScheduledWork();
    panel_->orderOut();
}

} // namespace vorlane
