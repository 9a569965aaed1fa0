// Views: a tree of rectangles, each backed by a layer, that lay out, convert points, find the
// view under the mouse and take mouse events. Geometry is bottom-left with y up; a view's frame
// is in its superview's bounds, a root view's frame in its window.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Accessibility.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Layer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// Which margins and sides stretch when the superview's size changes.
enum AutoresizingMask : unsigned {
    kViewNotSizable = 0,
    kViewMinXMargin = 1,
    kViewWidthSizable = 2,
    kViewMaxXMargin = 4,
    kViewMinYMargin = 8,
    kViewHeightSizable = 16,
    kViewMaxYMargin = 32,
};

enum class MouseButton { left, right, other };

struct MouseEvent {
    Point locationInWindow;
    MouseButton button = MouseButton::left;
    int clickCount = 1;
    // The system's modifier flags (see Events.h).
    std::uint64_t modifiers = 0;
    double timestamp = 0.0;
};

// What a window offers the root view it shows.
class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The window's frame in global coordinates (bottom-left of the primary screen, y up).
    virtual Rect frameInScreen() const = 0;
    virtual double backingScale() const = 0;
    // The frame of the screen the window stands on now, in global coordinates; none where the
    // window system does not tell.
    virtual std::optional<Rect> screenFrame() const { return std::nullopt; }
    // Something in the tree changed: draw again soon.
    virtual void viewNeedsDisplay() = 0;
};

class View : public std::enable_shared_from_this<View> {
public:
    explicit View(const Rect& frame = Rect::zero());
    View(const View&) = delete;
    View& operator=(const View&) = delete;
    virtual ~View();

    Rect frame() const { return layer_->model().frame; }
    // Inside Transaction::animateViews the frame glides from its presented value. A new size
    // resizes the subviews by their autoresizing masks.
    void setFrame(const Rect& frame);
    Rect bounds() const { return layer_->model().bounds; }
    // Bounds of another size than the frame scale what the view shows.
    void setBounds(const Rect& bounds);
    bool isHidden() const { return layer_->model().hidden; }
    void setHidden(bool hidden);
    // Hidden itself or under a hidden ancestor.
    bool isHiddenOrHasHiddenAncestor() const;
    double alpha() const { return layer_->model().opacity; }
    // Inside Transaction::animateViews the alpha glides from its presented value.
    void setAlpha(double alpha);
    const std::shared_ptr<Layer>& layer() const { return layer_; }

    // Subviews, back to front. Adding a view that is already a subview moves it to the front;
    // adding one of another view's moves it here. Removing a view that has no superview does
    // nothing.
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    View* superview() const { return superview_; }
    void addSubview(std::shared_ptr<View> view);
    // Puts `view` above every other subview, covering this view's bounds and following its size
    // (an overlay such as a drop target or a pointer tracker).
    void addCoveringSubview(std::shared_ptr<View> view);
    void removeFromSuperview();

    unsigned autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool resizes) { autoresizesSubviews_ = resizes; }

    bool needsLayout() const { return needsLayout_; }
    void setNeedsLayout(bool needs);
    // Places the subviews; the default does nothing (autoresizing has already run).
    virtual void layout() {}
    // Runs layout() on this view and every view below that needs it, parents first.
    void layoutSubtreeIfNeeded();

    // Between this view's bounds and its window's coordinates (bottom-left, y up), and the
    // screen's; a view without a window takes its root's superview space as the window.
    Point convertToWindow(Point point) const;
    Point convertFromWindow(Point point) const;
    Rect convertToWindow(const Rect& rect) const;
    Rect convertFromWindow(const Rect& rect) const;
    // Absent when the view is in no window.
    std::optional<Point> convertToScreen(Point point) const;
    std::optional<Point> convertFromScreen(Point point) const;
    std::optional<Rect> convertToScreen(const Rect& rect) const;

    // The deepest visible view under a point given in the superview's bounds: subviews are
    // asked front to back, and one that answers none lets the search go on to the next and then
    // to this view. Hidden views answer none.
    virtual View* hitTest(Point pointInSuperview);

    // Passed on to the superview unless a view takes them, so a press on a picture or a label
    // inside a view that acts on clicks reaches that view.
    virtual void mouseDown(const MouseEvent& event);
    virtual void mouseDragged(const MouseEvent& event);
    virtual void mouseUp(const MouseEvent& event);
    virtual void mouseEntered(const MouseEvent&) {}
    virtual void mouseExited(const MouseEvent&) {}
    // Passed on to the superview unless a view scrolls (a scroll view over its rows).
    virtual void scrollWheel(const Event& event);
    virtual void keyDown(const Event&) {}
    virtual void keyUp(const Event&) {}
    // Whether a click that activates the window also acts.
    virtual bool acceptsFirstMouse() const { return false; }

    // Accessibility: an element has a role and speaks for itself; a view that is none lets its
    // elements below speak directly to its accessible parent.
    bool isAccessibilityElement() const { return accessibilityRole_ != AccessibilityRole::none; }
    AccessibilityRole accessibilityRole() const { return accessibilityRole_; }
    void setAccessibilityRole(AccessibilityRole role) { accessibilityRole_ = role; }
    const std::string& accessibilityLabel() const { return accessibilityLabel_; }
    void setAccessibilityLabel(std::string label) { accessibilityLabel_ = std::move(label); }
    const std::string& accessibilityIdentifier() const { return accessibilityIdentifier_; }
    void setAccessibilityIdentifier(std::string id) { accessibilityIdentifier_ = std::move(id); }
    virtual std::optional<std::string> accessibilityValue() const { return std::nullopt; }
    virtual bool isAccessibilitySelected() const { return false; }
    virtual bool isAccessibilityFocused() const { return false; }
    // The elements below, in order: the default is each subview that is an element, and the
    // children of each that is not.
    virtual std::vector<std::shared_ptr<View>> accessibilityChildren() const;
    // A press from an assistive program; whether the view acted.
    virtual bool accessibilityPerformPress() { return false; }

    // As a drag destination: the types it takes, and its answers while a drag with one of them
    // is over it. The operation answered is one of the system's values.
    void registerForDraggedTypes(std::vector<std::string> types) {
        draggedTypes_ = std::move(types);
    }
    const std::vector<std::string>& registeredDraggedTypes() const { return draggedTypes_; }
    virtual unsigned draggingEntered(const DraggingInfo&) { return dragop::none; }
    virtual unsigned draggingUpdated(const DraggingInfo& info) { return draggingEntered(info); }
    virtual void draggingExited(const DraggingInfo*) {}
    virtual bool performDragOperation(const DraggingInfo&) { return false; }
    // Once per drag that entered, however it ended.
    virtual void draggingEnded(const DraggingInfo&) {}

    // The program's appearance; the hooks run once per view when it or reduce motion changes
    // (the panel showing the tree calls notifyAppearanceChange).
    AppearanceName effectiveAppearance() const { return SystemAppearance::shared().appearance(); }
    virtual void viewDidChangeEffectiveAppearance() {}
    virtual void viewDidChangeReduceMotion() {}
    // Runs the hooks the change calls for on this view and every view below, parents first.
    void notifyAppearanceChange(const AppearanceChange& change);

    // Rectangles in the view's bounds that get entered and exited events.
    std::uint64_t addTrackingArea(const Rect& rect);
    void removeTrackingArea(std::uint64_t id);
    const std::vector<std::pair<std::uint64_t, Rect>>& trackingAreas() const {
        return trackingAreas_;
    }

    // The window the root of this tree is shown in, if any.
    ViewHost* host() const;
    // Set by the window on its root view.
    void setHost(ViewHost* host);
    // Called on this view and every view below it, parents first, just before the tree it is
    // in moves to another window or out of any (`window` null): on a move to another
    // superview, a removal, or a window taking or giving up the root.
    virtual void viewWillMoveToWindow(ViewHost* window) { (void)window; }
    // Asks the window to draw again.
    void setNeedsDisplay() const;

    // The view's drawing of a rectangle of its bounds, at a pixel scale, as the window shows it.
    Bitmap snapshot(const Rect& rectInBounds, double scale) const;

private:
    void resizeSubviews(Size oldSize);
    // Tells this view and its tree of the coming window, parents first.
    void announceWindowMove(ViewHost* window);
    Point toSuperview(Point point) const;
    Point fromSuperview(Point point) const;

    std::shared_ptr<Layer> layer_;
    std::vector<std::shared_ptr<View>> subviews_;
    View* superview_ = nullptr;
    ViewHost* host_ = nullptr;
    unsigned autoresizingMask_ = kViewNotSizable;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    std::vector<std::pair<std::uint64_t, Rect>> trackingAreas_;
    std::uint64_t nextTrackingArea_ = 1;
    std::vector<std::string> draggedTypes_;
    AccessibilityRole accessibilityRole_ = AccessibilityRole::none;
    std::string accessibilityLabel_;
    std::string accessibilityIdentifier_;
};

// Delivers a window's mouse events to the views of its tree: presses to the view under the
// mouse, drags and the release to the view that took the press, entered and exited to tracking
// areas as the mouse crosses them.
class MouseRouter {
public:
    explicit MouseRouter(std::shared_ptr<View> root);

    void mouseDown(const MouseEvent& event);
    void mouseDragged(const MouseEvent& event);
    void mouseUp(const MouseEvent& event);
    void mouseMoved(const MouseEvent& event);
    // The mouse left the window: every area it was in is exited.
    void mouseLeftWindow(const MouseEvent& event);
    // Any event of the window by its type: mouse events as above, a scroll to the view under
    // the pointer, keys to the key view (the root unless set).
    void route(const Event& event);
    void setKeyView(const std::shared_ptr<View>& view) { keyView_ = view; }

private:
    struct Inside {
        std::weak_ptr<View> view;
        std::uint64_t area;
    };
    std::shared_ptr<View> root_;
    std::weak_ptr<View> pressed_;
    std::weak_ptr<View> keyView_;
    std::vector<Inside> inside_;
};

} // namespace vorlane::platform
