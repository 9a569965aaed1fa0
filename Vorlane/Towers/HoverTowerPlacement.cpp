// Where the tower panel stands against the bar and its item, how much room the screen leaves it
// along the bar and away from it, and the grace a cell's picture gets before the application
// icon stands in for it.
#include "Vorlane/Towers/HoverTower.h"

#include "Engine/Rendering/Contrast.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/Controls.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/DrawingsAhead.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace vorlane {

namespace {

std::string rectText(const platform::Rect& rect) {
    return "(" + platform::formatDouble(rect.origin.x) + ", " +
           platform::formatDouble(rect.origin.y) + ", " + platform::formatDouble(rect.size.width) +
           ", " + platform::formatDouble(rect.size.height) + ")";
}

// How far into a device pixel a drawing's left and top edges fall.
struct PixelFraction {
    double x = 0;
    double y = 0;
};

PixelFraction pixelFraction(double left, double top) {
    return {left - std::floor(left), top - std::floor(top)};
}

} // namespace

std::optional<platform::Rect> HoverTower::targetVisibleFrame() const {
    if (!screens_) {
        return std::nullopt;
    }
    for (const platform::Screen& screen : screens_->screens()) {
        if (screen.frame.intersects(anchorScreenRect)) {
            return screen.visibleFrame;
        }
    }
    if (const auto onPanel = screens_->screenOf(panel_->frame())) {
        return onPanel->visibleFrame;
    }
    if (const auto main = screens_->main()) {
        return main->visibleFrame;
    }
    return std::nullopt;
}

double HoverTower::roomAlongBar() const {
    const auto visible = targetVisibleFrame();
    if (!visible) {
        return 0;
    }
    return dockEdge.orientation == Orientation::horizontal ? visible->width() : visible->height();
}

platform::Rect HoverTower::barRect() const {
    return barScreenRect.value_or(anchorScreenRect);
}

bool HoverTower::opensTowardHigher() const {
    // A bottom bar opens upward and a left bar to the right; the others open the other way.
    return dockEdge.orientation == Orientation::horizontal ? dockEdge.crossSide == CrossSide::end
                                                           : dockEdge.crossSide == CrossSide::start;
}

double HoverTower::roomAwayFromBar() const {
    const auto visible = targetVisibleFrame();
    if (!visible) {
        return 0;
    }
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    const platform::Rect bar = barRect();
    return HoverTowerGeometry::towerStackingRoom(horizontal ? bar.minY() : bar.minX(),
                                                 horizontal ? bar.maxY() : bar.maxX(),
                                                 geometry.barOffset, opensTowardHigher() ? 1 : -1,
                                                 horizontal ? visible->minY() : visible->minX(),
                                                 horizontal ? visible->maxY() : visible->maxX());
}

double HoverTower::crossOrigin(double panelWidth, double panelHeight) const {
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    const platform::Rect bar = barRect();
    return HoverTowerGeometry::towerCrossOrigin(
        horizontal ? bar.minY() : bar.minX(), horizontal ? bar.maxY() : bar.maxX(),
        horizontal ? panelHeight : panelWidth, geometry.barOffset, opensTowardHigher() ? 1 : -1);
}

double HoverTower::alongOrigin(double panelWidth, double panelHeight) const {
    const bool horizontal = dockEdge.orientation == Orientation::horizontal;
    double low = -std::numeric_limits<double>::infinity();
    double high = std::numeric_limits<double>::infinity();
    if (const auto visible = targetVisibleFrame()) {
        low = horizontal ? visible->minX() : visible->minY();
        high = horizontal ? visible->maxX() : visible->maxY();
    }
    return HoverTowerGeometry::towerAlongOrigin(
        anchorScreenRect, dockEdge.orientation, horizontal ? panelWidth : panelHeight,
        geometry.towerAlignment, low, high, firstColumnCenter_);
}

double HoverTower::primaryAlongOrigin() const {
    return alongOrigin(primaryColumnSize_.width, primaryColumnSize_.height);
}

void HoverTower::positionPanel() {
    platform::assertMainThread("HoverTower.positionPanel");
    const platform::Size size = panel_->frame().size;
    const double along = alongOrigin(size.width, size.height);
    const double cross = crossOrigin(size.width, size.height);
    const platform::Point origin = dockEdge.orientation == Orientation::horizontal
                                       ? platform::Point{along, cross}
                                       : platform::Point{cross, along};
    panel_->setFrame({origin, size});
    if (platform::debugLogEnabled()) {
        platform::debugLog(
            "tower position: anchor=" + rectText(anchorScreenRect) + " bar=" + rectText(barRect()) +
            " offset=" + platform::formatDouble(geometry.barOffset) +
            " align=" + rawValue(geometry.towerAlignment) + " panel=" + rectText(panel_->frame()));
    }
}

void HoverTower::startContentGrace(const ItemIdentity& identity, const platform::Image& appIcon) {
    platform::assertMainThread("HoverTower.startContentGrace");
    if (const auto running = pendingContentGrace_.find(identity);
        running != pendingContentGrace_.end()) {
        running->second.cancel();
        pendingContentGrace_.erase(running);
    }
    std::chrono::milliseconds elapsed{0};
    if (panelShownAt_) {
        elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(executor_->now() -
                                                                        *panelShownAt_);
    }
    const platform::Duration remaining =
        std::max<platform::Duration>(contentGrace - elapsed, platform::Duration::zero());
    pendingContentGrace_.emplace(identity, platform::spawn(*executor_, &HoverTower::runContentGrace,
                                                           executor_, weak_from_this(), identity,
                                                           appIcon, remaining));
}

platform::Task<void> HoverTower::runContentGrace(platform::Executor* executor,
                                                 std::weak_ptr<HoverTower> tower,
                                                 ItemIdentity identity, platform::Image appIcon,
                                                 platform::Duration remaining) {
    co_await platform::sleepFor(*executor, remaining);
    co_await platform::checkCancellation();
    if (const auto held = tower.lock()) {
        held->contentGraceElapsed(identity, appIcon);
    }
}

void HoverTower::contentGraceElapsed(const ItemIdentity& identity, const platform::Image& appIcon) {
    // The entry holds the task that runs this very call: it is let go once the task ends.
    if (const auto entry = pendingContentGrace_.find(identity);
        entry != pendingContentGrace_.end()) {
        entry->second.detach();
        pendingContentGrace_.erase(entry);
    }
    if (contentArrived_.contains(identity)) {
        return;
    }
    if (const auto view = firstChildView(identity)) {
        if (const auto imageView = view->imageView()) {
            imageView->setImage(appIcon);
        }
    }
}

void HoverTower::updateChildImage(const platform::Image& image, const ItemIdentity& identity) {
    platform::assertMainThread("HoverTower.updateChildImage");
    const auto view = firstChildView(identity);
    if (!view) {
        return;
    }
    contentArrived_.insert(identity);
    if (const auto entry = pendingContentGrace_.find(identity);
        entry != pendingContentGrace_.end()) {
        entry->second.cancel();
        pendingContentGrace_.erase(entry);
    }
    if (const auto imageView = view->imageView()) {
        imageView->setImage(image);
    }
    if (const auto rect = placedPictureRect(*view, identity, image.size())) {
        view->setPreviewImageRect(*rect);
    }
}

std::optional<platform::Rect> HoverTower::placedPictureRect(const BoxItemView& view,
                                                            const ItemIdentity& identity,
                                                            platform::Size pictureSize) const {
    const auto& parameters = view.parameters();
    const auto source = childSourceSizes_.find(identity);
    if (!parameters.previewImageRect || !parameters.previewWidth || !parameters.imageSlot ||
        source == childSourceSizes_.end()) {
        return std::nullopt;
    }
    return pictureRect({*parameters.previewWidth, *parameters.imageSlot}, source->second,
                       pictureSize);
}

void HoverTower::prepareNextChildImage(const platform::Image& image, const ItemIdentity& identity) {
    platform::assertMainThread("HoverTower.prepareNextChildImage");
    const auto view = firstChildView(identity);
    if (!view || image.isNull() || !view->host()) {
        return;
    }
    const auto shown = view->imageView();
    if (!shown) {
        return;
    }
    // Placed as the next opening places it: by the picture's own size.
    const platform::Rect frame =
        placedPictureRect(*view, identity, image.size()).value_or(shown->frame());
    const auto& parameters = view->parameters();
    auto picture = std::make_shared<platform::ImageView>(frame);
    picture->setScaling(shown->scaling());
    picture->setImage(image);
    picture->layout();
    const double scale = view->host()->backingScale();
    const double height = frame.size.height;
    // The contrast reading draws the picture's clip when it has one, else the picture alone.
    const platform::View* clip = parameters.previewImageRect ? shown->superview() : nullptr;
    PixelFraction reading;
    if (clip && clip != view.get()) {
        auto apart = std::make_shared<platform::View>(clip->frame());
        apart->layer()->setMasksToBounds(clip->layer()->model().masksToBounds);
        apart->addSubview(picture);
        // The next opening's reading draws the same and reads the same mark from it: both kept
        // while this tower lives.
        if (const auto kept = keepDrawingAhead(
                *apart, scale, apart->snapshot(apart->bounds(), scale), weak_from_this())) {
            markInkOfSharedDrawing(kept, apart->bounds(), Contrast::nonTextFloor);
        }
        reading = pixelFraction(scale * frame.origin.x,
                                std::ceil(scale * clip->frame().size.height - 1e-9) -
                                    scale * (frame.origin.y + height));
        picture->removeFromSuperview();
    } else {
        picture->snapshot(picture->bounds(), scale);
        reading = pixelFraction(0, std::ceil(scale * height - 1e-9) - scale * height);
    }
    // The renderer keeps a scaling for the fraction of a device pixel it was drawn at. The panel
    // draws the picture where this cell stands, most often at another fraction than the
    // reading's: drawn there too, the next opening's first paint finds both.
    const platform::View* parent = shown->superview();
    if (!parent) {
        return;
    }
    const platform::Point inWindow = parent->convertToWindow(frame.origin);
    const double panelHeight = std::ceil(view->host()->frameInScreen().size.height * scale - 1e-9);
    const PixelFraction panel =
        pixelFraction(scale * inWindow.x, panelHeight - scale * (inWindow.y + height));
    if (panel.x == reading.x && panel.y == reading.y) {
        return;
    }
    // A drawing of the picture alone whose left edge falls `panel.x` into a device pixel and its
    // top edge `panel.y`: the area begins that far left of the picture and reaches below it far
    // enough that the rounded-up device height above puts the top there.
    const double drawnHeight = scale * height;
    const double below = std::ceil(drawnHeight) + 1 - panel.y - drawnHeight;
    picture->snapshot({{-panel.x / scale, -below / scale},
                       {frame.size.width + panel.x / scale, height + below / scale}},
                      scale);
}

std::shared_ptr<BoxItemView> HoverTower::firstChildView(const ItemIdentity& identity) const {
    for (const auto& view : childViews_) {
        if (view->identity() == identity) {
            return view;
        }
    }
    return nullptr;
}

} // namespace vorlane
