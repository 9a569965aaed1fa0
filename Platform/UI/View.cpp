// Views, their geometry and the routing of mouse events.
#include "Platform/UI/View.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Renderer.h"

#include <algorithm>
#include <stdexcept>

namespace vorlane::platform {

// Keeps a tree of views mirrored by a tree of layers, converts coordinates through it and delivers
// events to it. A view owns its subviews by shared pointer, while the way back up is a raw pointer
// cleared on removal and destruction. Geometry and visibility live in the layer, and requests to
// redraw climb to the root, whose host is the window. MouseRouter finds the target of a press by
// hit testing, sends the drags and release to that same view, and compares tracking areas on each
// move to report entries and exits.
View::View(const Rect& frame) : layer_(Layer::make()) {
    // A view's layer moves only inside an animation group, never implicitly.
    layer_->setTakesActions(false);
    layer_->setFrame(frame);
    // Bounds of the frame's size at origin zero start the view unscaled and unscrolled.
    layer_->setBounds(Rect{{0, 0}, frame.size});
}

View::~View() {
    // Subviews may outlive this view through other holders, so their raw back pointers must not be
    // left dangling.
    for (const auto& subview : subviews_) {
        subview->superview_ = nullptr;
    }
}

void View::setFrame(const Rect& frame) {
    assertMainThread("View.setFrame");
    // Both old sizes are read before the layer changes, since they cannot be recovered afterwards.
    const Size oldSize = bounds().size;
    const Size oldFrameSize = this->frame().size;
    layer_->setFrame(frame);
    // A pure move skips subview resizing and layout and only asks for a redraw.
    if (frame.size != oldFrameSize) {
        if (autoresizesSubviews_ && bounds().size != oldSize) {
            resizeSubviews(oldSize);
        }
        needsLayout_ = true;
    }
    setNeedsDisplay();
}

void View::setBounds(const Rect& bounds) {
    layer_->setBounds(bounds);
    setNeedsDisplay();
}

void View::setHidden(bool hidden) {
    layer_->setHidden(hidden);
    setNeedsDisplay();
}

bool View::isHiddenOrHasHiddenAncestor() const {
    for (const View* view = this; view; view = view->superview_) {
        if (view->isHidden()) {
            return true;
        }
    }
    return false;
}

void View::setAlpha(double alpha) {
    layer_->setOpacity(alpha);
    setNeedsDisplay();
}

void View::addSubview(std::shared_ptr<View> view) {
    assertMainThread("View.addSubview");
    if (!view) {
        throw std::invalid_argument("a null subview");
    }
    // Starts at this view, so adding a view to itself is caught too. A cycle would make host()
    // climb forever.
    for (const View* ancestor = this; ancestor; ancestor = ancestor->superview_) {
        if (ancestor == view.get()) {
            throw std::invalid_argument("a view cannot hold itself or an ancestor");
        }
    }
    // Told before the tree changes, so the hooks still see the old superview and window. A move
    // within one window is not announced.
    if (ViewHost* window = host(); window != view->host()) {
        view->announceWindowMove(window);
    }
    if (view->superview_) {
        // The `view` parameter keeps the view alive while its old superview lets go. Adding it
        // again to the same superview moves it to the front.
        auto& siblings = view->superview_->subviews_;
        std::erase_if(siblings, [&](const auto& sibling) { return sibling == view; });
    }
    view->superview_ = this;
    layer_->addSublayer(view->layer_);
    subviews_.push_back(std::move(view));
    setNeedsDisplay();
}

void View::addCoveringSubview(std::shared_ptr<View> view) {
    if (!view) {
        throw std::invalid_argument("a null subview");
    }
    view->removeFromSuperview();
    // A subview's frame is in this view's bounds coordinates, so the bounds, origin included,
    // cover it exactly. With both sizes flexible and no flexible margins, later size changes go
    // wholly to the subview.
    view->setFrame(bounds());
    view->setAutoresizingMask(kViewWidthSizable | kViewHeightSizable);
    addSubview(std::move(view));
}

void View::removeFromSuperview() {
    if (!superview_) {
        return;
    }
    // The superview's list may hold the last reference; without this one the view could be
    // destroyed midway.
    const auto keep = shared_from_this();
    // Once detached, the view is its own root and its window is host_, so that is the one
    // announced.
    if (host() != host_) {
        announceWindowMove(host_);
    }
    if (!superview_) {
        // Moved elsewhere while it was told.
        return;
    }
    // Asked for while still attached: after the detachment host() no longer leads to the old
    // window.
    setNeedsDisplay();
    // Looked up after the announcement, since a hook may have moved the view to another superview.
    auto& siblings = superview_->subviews_;
    std::erase_if(siblings, [&](const auto& sibling) { return sibling.get() == this; });
    superview_ = nullptr;
    layer_->removeFromSuperlayer();
}

namespace {

// Moves one axis of a subview when its superview's extent changes by delta, sharing the change
// among the flexible parts (leading margin, extent, trailing margin) in proportion to their
// present sizes, or evenly when they are all zero.
void resizeAxis(double& origin, double& extent, double oldSuper, double delta, bool lead,
                bool grows, bool trail) {
    // In an old extent of 200, origin 20 and extent 100 leave a trailing margin of 80. If extent
    // and trailing margin are flexible and delta is 90, they take 90 * 100 / 180 = 50 and 40, so
    // the extent becomes 150.
    const double trailing = oldSuper - origin - extent;
    const double parts[3] = {origin, extent, trailing};
    const bool flexible[3] = {lead, grows, trail};
    double total = 0.0;
    int count = 0;
    for (int i = 0; i < 3; ++i) {
        if (flexible[i]) {
            // A negative margin, from a subview reaching past the edge, counts as zero and gets no
            // share while another part is positive.
            total += std::max(parts[i], 0.0);
            ++count;
        }
    }
    if (count == 0) {
        return;
    }
    auto share = [&](int i) {
        if (!flexible[i]) {
            return 0.0;
        }
        return total > 0.0 ? delta * std::max(parts[i], 0.0) / total : delta / count;
    };
    // The shares come from the copies in parts, so changing origin first does not disturb the
    // extent's share. The trailing margin is not stored; it is what remains.
    origin += share(0);
    extent += share(1);
}

} // namespace

void View::resizeSubviews(Size oldSize) {
    const Size newSize = bounds().size;
    for (const auto& subview : subviews_) {
        const unsigned mask = subview->autoresizingMask_;
        if (mask == kViewNotSizable) {
            continue;
        }
        Rect frame = subview->frame();
        // Margins are measured from the superview's visible edge: with a bounds origin of 10, a
        // subview at 30 has a leading margin of 20. The origin is added back below.
        frame.origin.x -= bounds().origin.x;
        frame.origin.y -= bounds().origin.y;
        resizeAxis(frame.origin.x, frame.size.width, oldSize.width, newSize.width - oldSize.width,
                   mask & kViewMinXMargin, mask & kViewWidthSizable, mask & kViewMaxXMargin);
        resizeAxis(frame.origin.y, frame.size.height, oldSize.height,
                   newSize.height - oldSize.height, mask & kViewMinYMargin,
                   mask & kViewHeightSizable, mask & kViewMaxYMargin);
        frame.origin.x += bounds().origin.x;
        frame.origin.y += bounds().origin.y;
        // Goes through setFrame, so a changed size carries on to the subview's own subviews and
        // marks it for layout.
        subview->setFrame(frame);
    }
}

void View::setNeedsLayout(bool needs) {
    // Passing false cancels a pending layout without asking for a redraw.
    needsLayout_ = needs;
    if (needs) {
        setNeedsDisplay();
    }
}

void View::layoutSubtreeIfNeeded() {
    if (needsLayout_) {
        // Cleared first, so a layout that asks for another one keeps the flag set for the next
        // pass.
        needsLayout_ = false;
        layout();
    }
    // A copy: layout may add or remove subviews.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        // Subviews follow their superview, whose layout may just have resized them and marked them
        // for layout.
        subview->layoutSubtreeIfNeeded();
    }
}

// Bounds map onto the frame, scaled when their sizes differ. With bounds at 10, 100 wide, and a
// frame at 50, 200 wide, point 30 becomes 50 + 20 * 2 = 90. An axis of zero extent uses scale 1.
Point View::toSuperview(Point point) const {
    const Rect f = frame();
    const Rect b = bounds();
    const double sx = b.size.width != 0.0 ? f.size.width / b.size.width : 1.0;
    const double sy = b.size.height != 0.0 ? f.size.height / b.size.height : 1.0;
    return {f.origin.x + (point.x - b.origin.x) * sx, f.origin.y + (point.y - b.origin.y) * sy};
}

// The inverse of toSuperview: with the same numbers, 90 becomes 10 + 40 * 0.5 = 30.
Point View::fromSuperview(Point point) const {
    const Rect f = frame();
    const Rect b = bounds();
    const double sx = f.size.width != 0.0 ? b.size.width / f.size.width : 1.0;
    const double sy = f.size.height != 0.0 ? b.size.height / f.size.height : 1.0;
    return {b.origin.x + (point.x - f.origin.x) * sx, b.origin.y + (point.y - f.origin.y) * sy};
}

Point View::convertToWindow(Point point) const {
    // The root's own frame is applied as well, so window coordinates are those the root's frame is
    // given in.
    for (const View* view = this; view; view = view->superview_) {
        point = view->toSuperview(point);
    }
    return point;
}

Point View::convertFromWindow(Point point) const {
    std::vector<const View*> chain;
    for (const View* view = this; view; view = view->superview_) {
        chain.push_back(view);
    }
    // The chain was gathered from this view upwards; converting down must begin at the root.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        point = (*it)->fromSuperview(point);
    }
    return point;
}

namespace {

// Accepts the corners in either order, so the result never has a negative size.
Rect spanning(Point a, Point b) {
    return Rect{{std::min(a.x, b.x), std::min(a.y, b.y)},
                {std::abs(b.x - a.x), std::abs(b.y - a.y)}};
}

} // namespace

Rect View::convertToWindow(const Rect& rect) const {
    // Standardized first, so that the origin and the maximum are opposite corners even for a
    // negative size.
    const Rect r = rect.standardized();
    return spanning(convertToWindow(r.origin), convertToWindow(Point{r.maxX(), r.maxY()}));
}

Rect View::convertFromWindow(const Rect& rect) const {
    const Rect r = rect.standardized();
    return spanning(convertFromWindow(r.origin), convertFromWindow(Point{r.maxX(), r.maxY()}));
}

std::optional<Point> View::convertToScreen(Point point) const {
    const ViewHost* window = host();
    if (!window) {
        return std::nullopt;
    }
    const Point inWindow = convertToWindow(point);
    const Rect frame = window->frameInScreen();
    // Window to screen is a plain offset; scaling happens only between views.
    return Point{frame.origin.x + inWindow.x, frame.origin.y + inWindow.y};
}

std::optional<Point> View::convertFromScreen(Point point) const {
    const ViewHost* window = host();
    if (!window) {
        return std::nullopt;
    }
    const Rect frame = window->frameInScreen();
    return convertFromWindow(Point{point.x - frame.origin.x, point.y - frame.origin.y});
}

std::optional<Rect> View::convertToScreen(const Rect& rect) const {
    const ViewHost* window = host();
    if (!window) {
        return std::nullopt;
    }
    const Rect frame = window->frameInScreen();
    return convertToWindow(rect).offsetBy(frame.origin.x, frame.origin.y);
}

// By default an event climbs until a view overrides the handler; past the root it is dropped.
void View::mouseDown(const MouseEvent& event) {
    if (superview_) {
        // The handler may remove the superview from the tree, so it is held until the call
        // returns.
        const auto keep = superview_->shared_from_this();
        superview_->mouseDown(event);
    }
}

void View::mouseDragged(const MouseEvent& event) {
    if (superview_) {
        const auto keep = superview_->shared_from_this();
        superview_->mouseDragged(event);
    }
}

void View::mouseUp(const MouseEvent& event) {
    if (superview_) {
        const auto keep = superview_->shared_from_this();
        superview_->mouseUp(event);
    }
}

void View::scrollWheel(const Event& event) {
    if (superview_) {
        const auto keep = superview_->shared_from_this();
        superview_->scrollWheel(event);
    }
}

View* View::hitTest(Point pointInSuperview) {
    // Checked before descending, so a part of a subview outside this view's frame cannot be hit.
    // The result is a raw pointer: a caller that runs handlers must hold the view itself.
    if (isHidden() || !frame().contains(pointInSuperview)) {
        return nullptr;
    }
    const Point local = fromSuperview(pointInSuperview);
    // A copy: a view's hit test may change the tree.
    const auto subviews = subviews_;
    // Later subviews lie in front, so they are tried first.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (View* hit = (*it)->hitTest(local)) {
            return hit;
        }
    }
    return this;
}

std::vector<std::shared_ptr<View>> View::accessibilityChildren() const {
    std::vector<std::shared_ptr<View>> children;
    for (const auto& subview : subviews_) {
        // Skips everything below a hidden subview too.
        if (subview->isHidden()) {
            continue;
        }
        if (subview->isAccessibilityElement()) {
            // An element stands for its whole subtree; what lies below is left for it to report.
            children.push_back(subview);
        } else {
            // A view that is no element is replaced, in its place in the order, by the elements
            // below it.
            const auto below = subview->accessibilityChildren();
            children.insert(children.end(), below.begin(), below.end());
        }
    }
    return children;
}

void View::notifyAppearanceChange(const AppearanceChange& change) {
    // A hook may drop the last other reference to this view while the call still needs it.
    const auto keep = shared_from_this();
    if (change.appearance) {
        viewDidChangeEffectiveAppearance();
    }
    if (change.reduceMotion) {
        viewDidChangeReduceMotion();
    }
    // A copy: a hook may change the tree.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        subview->notifyAppearanceChange(change);
    }
    setNeedsDisplay();
}

std::uint64_t View::addTrackingArea(const Rect& rect) {
    // Ids are unique only within one view, which is why MouseRouter compares the view and the id
    // together.
    const auto id = nextTrackingArea_++;
    trackingAreas_.emplace_back(id, rect);
    return id;
}

void View::removeTrackingArea(std::uint64_t id) {
    // If the pointer was inside, the exit is reported at the router's next mouse move, when the
    // area is no longer found.
    std::erase_if(trackingAreas_, [id](const auto& area) { return area.first == id; });
}

void View::setHost(ViewHost* host) {
    // Only a root announces here; below a superview the root's host counts. The hooks run before
    // host_ changes, so host() still gives the old window.
    if (!superview_ && host != host_) {
        announceWindowMove(host);
    }
    host_ = host;
}

void View::announceWindowMove(ViewHost* window) {
    // The view hears of the move before its subviews do.
    viewWillMoveToWindow(window);
    // A view may rearrange what lies below it when told; the ones there now are told.
    const auto below = subviews_;
    for (const auto& view : below) {
        view->announceWindowMove(window);
    }
}

ViewHost* View::host() const {
    const View* root = this;
    while (root->superview_) {
        root = root->superview_;
    }
    return root->host_;
}

void View::setNeedsDisplay() const {
    if (ViewHost* window = host()) {
        window->viewNeedsDisplay();
    }
}

Bitmap View::snapshot(const Rect& rectInBounds, double scale) const {
    return Renderer::renderLayerContents(*layer_, rectInBounds, scale);
}

MouseRouter::MouseRouter(std::shared_ptr<View> root) : root_(std::move(root)) {}

void MouseRouter::mouseDown(const MouseEvent& event) {
    View* hit = root_->hitTest(event.locationInWindow);
    // Held weakly, so a press does not keep a removed view alive. A press that hits nothing clears
    // the earlier target.
    pressed_ = hit ? hit->weak_from_this() : std::weak_ptr<View>();
    if (auto view = pressed_.lock()) {
        view->mouseDown(event);
    }
}

void MouseRouter::mouseDragged(const MouseEvent& event) {
    if (auto view = pressed_.lock()) {
        view->mouseDragged(event);
    }
}

void MouseRouter::mouseUp(const MouseEvent& event) {
    auto view = pressed_.lock();
    // Cleared before the handler runs, so a press routed from within it is not wiped afterwards.
    pressed_.reset();
    if (view) {
        view->mouseUp(event);
    }
}

void MouseRouter::mouseMoved(const MouseEvent& event) {
    std::vector<std::pair<std::shared_ptr<View>, std::uint64_t>> now;
    // Walks the whole tree rather than hit testing, so overlapping and covered areas all count as
    // holding the pointer. Shared pointers keep the views alive during the handlers below.
    std::vector<std::shared_ptr<View>> pending{root_};
    while (!pending.empty()) {
        auto view = std::move(pending.back());
        pending.pop_back();
        // Areas in a hidden subtree are not collected, so those holding the pointer get their exit
        // on the next move.
        if (view->isHidden()) {
            continue;
        }
        const Point local = view->convertFromWindow(event.locationInWindow);
        for (const auto& [id, rect] : view->trackingAreas()) {
            if (rect.contains(local)) {
                now.emplace_back(view, id);
            }
        }
        for (const auto& subview : view->subviews()) {
            pending.push_back(subview);
        }
    }
    auto isIn = [](const auto& list, const View* view, std::uint64_t area) {
        return std::any_of(list.begin(), list.end(), [&](const auto& entry) {
            // Serves both lists: remembered entries hold their views weakly, the current ones
            // strongly. An expired entry locks to null and matches no live view.
            if constexpr (std::is_same_v<std::decay_t<decltype(entry)>, Inside>) {
                return entry.view.lock().get() == view && entry.area == area;
            } else {
                return entry.first.get() == view && entry.second == area;
            }
        });
    };
    // Exits before entries, so a view moving between two areas sees them in order.
    const auto before = inside_;
    for (const auto& entry : before) {
        auto view = entry.view.lock();
        // A view that has since been destroyed is passed over without an exit.
        if (view && !isIn(now, view.get(), entry.area)) {
            view->mouseExited(event);
        }
    }
    std::vector<Inside> next;
    for (const auto& [view, area] : now) {
        if (!isIn(before, view.get(), area)) {
            view->mouseEntered(event);
        }
        // Areas already entered are carried over without a second entry event.
        next.push_back({view, area});
    }
    inside_ = std::move(next);
}

void MouseRouter::mouseLeftWindow(const MouseEvent& event) {
    // Emptied before the handlers run; when the pointer returns, its areas are reported as entered
    // again.
    const auto before = std::move(inside_);
    inside_.clear();
    for (const auto& entry : before) {
        if (auto view = entry.view.lock()) {
            view->mouseExited(event);
        }
    }
}

void MouseRouter::route(const Event& event) {
    MouseEvent mouse;
    mouse.locationInWindow = event.locationInWindow;
    mouse.button = event.buttonNumber == 0   ? MouseButton::left
                   : event.buttonNumber == 1 ? MouseButton::right
                                             : MouseButton::other;
    mouse.clickCount = event.clickCount;
    mouse.modifiers = event.modifierFlags;
    mouse.timestamp = event.timestamp;
    switch (event.type) {
    case EventType::leftMouseDown:
    case EventType::rightMouseDown:
    case EventType::otherMouseDown:
        mouseDown(mouse);
        break;
    case EventType::leftMouseUp:
    case EventType::rightMouseUp:
    case EventType::otherMouseUp:
        mouseUp(mouse);
        break;
    case EventType::leftMouseDragged:
    case EventType::rightMouseDragged:
    case EventType::otherMouseDragged:
        mouseDragged(mouse);
        break;
    case EventType::mouseMoved:
        mouseMoved(mouse);
        break;
    case EventType::mouseExited:
        mouseLeftWindow(mouse);
        break;
    case EventType::scrollWheel:
        // Scrolling goes to the view under the pointer, even while another one is pressed.
        if (View* hit = root_->hitTest(event.locationInWindow)) {
            const auto keep = hit->shared_from_this();
            hit->scrollWheel(event);
        }
        break;
    case EventType::keyDown:
    case EventType::keyUp: {
        // Keys go to the key view; when none is set or it has been destroyed, the root takes them.
        auto view = keyView_.lock();
        if (!view) {
            view = root_;
        }
        if (event.type == EventType::keyDown) {
            view->keyDown(event);
        } else {
            view->keyUp(event);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace vorlane::platform
