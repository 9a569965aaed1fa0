// Reading the views' accessibility, and Qt accessible interfaces over it.
#include "Platform/UI/Accessibility.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/QtAccessibility.h"
#include "Platform/UI/ServedAccessibility.h"
#include "Platform/UI/View.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include <cmath>
#include <map>

namespace vorlane::platform {

// Carries what views say of themselves along two paths: straight into AccessibilityNode trees, and
// through Qt accessible interfaces that can be read back as ServedAccessibleElement trees. The
// registered windows sit in one shared map; the factory gives each of them a PanelAccessible,
// which reaches its views through interfaceFor and so through ViewAccessible. Interfaces hold
// views weakly and read them afresh on every call, so they follow the live tree and fall back to
// empty answers once a view is gone. Windows are registered through the detail functions, and the
// factory is asked only after installAccessibilityExport has run.
const char* toString(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::none:
        return "none";
    case AccessibilityRole::group:
        return "group";
    case AccessibilityRole::button:
        return "button";
    case AccessibilityRole::image:
        return "image";
    case AccessibilityRole::staticText:
        return "staticText";
    case AccessibilityRole::list:
        return "list";
    case AccessibilityRole::window:
        return "window";
    }
    return "none";
}

namespace {

// Copies the view and, by recursion, everything below it, so the result is a snapshot that later
// changes to the views don't touch.
AccessibilityNode nodeOf(const View& view) {
    AccessibilityNode node;
    node.role = view.accessibilityRole();
    node.label = view.accessibilityLabel();
    node.identifier = view.accessibilityIdentifier();
    node.value = view.accessibilityValue();
    node.selected = view.isAccessibilitySelected();
    node.focused = view.isAccessibilityFocused();
    for (const auto& child : view.accessibilityChildren()) {
        node.children.push_back(nodeOf(*child));
    }
    return node;
}

} // namespace

// Gives exactly one node when the view is an element, and an empty list when it is neither an
// element nor has accessible children.
std::vector<AccessibilityNode> readAccessibilityTree(const View& view) {
    if (view.isAccessibilityElement()) {
        return {nodeOf(view)};
    }
    std::vector<AccessibilityNode> nodes;
    for (const auto& child : view.accessibilityChildren()) {
        nodes.push_back(nodeOf(*child));
    }
    return nodes;
}

// Qt's side.

namespace {

struct WindowEntry {
    // Weak, so registering a window doesn't keep its views alive. A window whose root has gone
    // still counts as registered, but has no children and an empty name.
    std::weak_ptr<View> root;
};

// Keyed by the window's address. Both interface classes ask this map in isValid, so erasing an
// entry turns the panel and all its view interfaces invalid at once.
std::map<QWindow*, WindowEntry>& windows() {
    static std::map<QWindow*, WindowEntry> all;
    return all;
}

QAccessible::Role qtRole(AccessibilityRole role) {
    switch (role) {
    case AccessibilityRole::button:
        return QAccessible::Button;
    case AccessibilityRole::image:
        return QAccessible::Graphic;
    case AccessibilityRole::staticText:
        return QAccessible::StaticText;
    case AccessibilityRole::list:
        return QAccessible::List;
    case AccessibilityRole::window:
        return QAccessible::Window;
    case AccessibilityRole::group:
    // An element without a role still has to appear as something that can hold children, so it
    // shares the role of a group.
    case AccessibilityRole::none:
        return QAccessible::Grouping;
    }
    return QAccessible::Grouping;
}

QRect toolkitRect(const Rect& inScreen) {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect g = primary ? primary->geometry() : QRect();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const Rect r = space.toToolkit(inScreen);
    return QRect(int(std::lround(r.origin.x)), int(std::lround(r.origin.y)),
                 int(std::lround(r.size.width)), int(std::lround(r.size.height)));
}

// Declared ahead because the two need each other: ViewAccessible calls it for parents and
// children, and it creates ViewAccessible objects.
QAccessibleInterface* interfaceFor(QWindow* window, const std::shared_ptr<View>& view);

// Finds children by identity and by position through the subclass's own child list.
class AccessibleWithChildren : public QAccessibleInterface {
public:
    // Comparing pointers is enough because interfaceFor hands back the same object for a view as
    // long as that one stays registered.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int i = 0; i < childCount(); ++i) {
            if (this->child(i) == child) {
                return i;
            }
        }
        return -1;
    }
    // Looks at direct children only, in screen pixels as rect() gives them. Where children
    // overlap, the first in order wins, not the topmost.
    QAccessibleInterface* childAt(int x, int y) const override {
        for (int i = 0; i < childCount(); ++i) {
            QAccessibleInterface* c = child(i);
            if (c && c->rect().contains(x, y)) {
                return c;
            }
        }
        return nullptr;
    }
    // Focus is told only through the focused flag in each view's state.
    QAccessibleInterface* focusChild() const override { return nullptr; }
};

// One view that is an element. Qt owns it once registered; it turns invalid when the view goes.
class ViewAccessible final : public AccessibleWithChildren, public QAccessibleActionInterface {
public:
    ViewAccessible(QWindow* window, std::weak_ptr<View> view)
        : window_(window), view_(std::move(view)) {}

    bool isValid() const override { return !view_.expired() && windows().count(window_); }
    // A view is no QObject, so Qt can't find this interface by object; that is why interfaceFor
    // registers it by hand and remembers its id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return window_; }

    QAccessibleInterface* parent() const override {
        auto view = view_.lock();
        if (!view) {
            return nullptr;
        }
        // Skips superviews that aren't elements, as they have no place in the exported tree. A
        // button inside a plain container inside a list element has the list as its parent.
        for (View* up = view->superview(); up; up = up->superview()) {
            if (up->isAccessibilityElement()) {
                return interfaceFor(window_, up->shared_from_this());
            }
        }
        // With no element above it, the view is a child of the window itself, in line with what
        // PanelAccessible::elements lists.
        return QAccessible::queryAccessibleInterface(window_);
    }
    QAccessibleInterface* child(int index) const override {
        auto view = view_.lock();
        if (!view) {
            return nullptr;
        }
        // Read again on each call, so an index is checked against the tree as it is now, which may
        // differ from the one childCount saw.
        const auto children = view->accessibilityChildren();
        if (index < 0 || index >= int(children.size())) {
            return nullptr;
        }
        return interfaceFor(window_, children[std::size_t(index)]);
    }
    int childCount() const override {
        auto view = view_.lock();
        return view ? int(view->accessibilityChildren().size()) : 0;
    }

    QString text(QAccessible::Text t) const override {
        auto view = view_.lock();
        if (!view) {
            return {};
        }
        switch (t) {
        case QAccessible::Name:
            return QString::fromStdString(view->accessibilityLabel());
        case QAccessible::Value:
            // A view without a value reads the same as one with an empty value here; only
            // AccessibilityNode keeps the two apart.
            return QString::fromStdString(view->accessibilityValue().value_or(std::string()));
        default:
            // A null string, which servedText reports as no text at all.
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        auto view = view_.lock();
        if (!view) {
            return {};
        }
        const auto inScreen = view->convertToScreen(view->bounds());
        // A view that has no place on a screen gives an empty rectangle.
        return inScreen ? toolkitRect(*inScreen) : QRect();
    }
    QAccessible::Role role() const override {
        auto view = view_.lock();
        return view ? qtRole(view->accessibilityRole()) : QAccessible::NoRole;
    }
    QAccessible::State state() const override {
        QAccessible::State s;
        auto view = view_.lock();
        if (!view) {
            s.invalid = true;
            return s;
        }
        // Set for every view, so servedElement always reports a view's selected state, true or
        // false, while a panel's stays unset.
        s.selectable = true;
        s.selected = view->isAccessibilitySelected();
        s.focused = view->isAccessibilityFocused();
        s.invisible = view->isHiddenOrHasHiddenAncestor();
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // The cast matters: the class has two bases, and Qt reads the returned void pointer as the
        // action interface, so it must point at that base and not at the start of the object.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        // The fault hides the action from the list only; doAction still answers to its name.
        if (plantedFault(accessibleNoPressFault)) {
            return {};
        }
        return {pressAction()};
    }
    void doAction(const QString& name) override {
        if (name == pressAction()) {
            // The lock keeps the view alive until the press returns, even if the press takes it
            // out of its tree. Other action names are ignored.
            if (auto view = view_.lock()) {
                view->accessibilityPerformPress();
            }
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // Only in process: Qt's interface has no text for it.
    std::optional<std::string> identifier() const {
        auto view = view_.lock();
        if (!view || view->accessibilityIdentifier().empty()) {
            return std::nullopt;
        }
        return view->accessibilityIdentifier();
    }

private:
    QWindow* window_;
    std::weak_ptr<View> view_;
};

// A panel's window: its children are its root view's elements.
class PanelAccessible final : public AccessibleWithChildren {
public:
    explicit PanelAccessible(QWindow* window) : window_(window) {}

    bool isValid() const override { return windows().count(window_) != 0; }
    QObject* object() const override { return window_; }
    QWindow* window() const override { return window_; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(qApp);
    }
    // Follows the same rule as readAccessibilityTree: a root that is an element is the only child,
    // else its accessible children stand directly under the window. Empty when the window is
    // unregistered or the root is gone.
    std::vector<std::shared_ptr<View>> elements() const {
        const auto found = windows().find(window_);
        if (found == windows().end()) {
            return {};
        }
        auto root = found->second.root.lock();
        if (!root) {
            return {};
        }
        if (root->isAccessibilityElement()) {
            return {root};
        }
        return root->accessibilityChildren();
    }
    QAccessibleInterface* child(int index) const override {
        const auto all = elements();
        if (index < 0 || index >= int(all.size())) {
            return nullptr;
        }
        return interfaceFor(window_, all[std::size_t(index)]);
    }
    int childCount() const override { return int(elements().size()); }
    // The window is named by its root view's label, not by the window's title.
    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name) {
            return {};
        }
        const auto found = windows().find(window_);
        auto root = found != windows().end() ? found->second.root.lock() : nullptr;
        return root ? QString::fromStdString(root->accessibilityLabel()) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return window_->geometry(); }
    QAccessible::Role role() const override { return QAccessible::Window; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !window_->isVisible();
        return s;
    }

private:
    QWindow* window_;
};

// One registered interface per view, made again when an old one's view has gone.
QAccessibleInterface* interfaceFor(QWindow* window, const std::shared_ptr<View>& view) {
    struct Entry {
        std::weak_ptr<View> view;
        // The id is kept rather than the pointer, since Qt owns the interface and an id can still
        // be looked up after Qt has deleted it.
        QAccessible::Id id;
    };
    static std::map<const View*, Entry> made;
    auto found = made.find(view.get());
    if (found != made.end()) {
        // An address alone doesn't prove it is the same view: a new view may be allocated where a
        // dead one was. The dead one's weak pointer then locks to null, which differs from the new
        // view, and the stale interface is deleted before a fresh one is made.
        if (found->second.view.lock() == view) {
            if (auto* existing = QAccessible::accessibleInterface(found->second.id)) {
                return existing;
            }
        } else {
            QAccessible::deleteAccessibleInterface(found->second.id);
        }
        made.erase(found);
    }
    auto* created = new ViewAccessible(window, view);
    const auto id = QAccessible::registerAccessibleInterface(created);
    made[view.get()] = {view, id};
    return created;
}

// Null for anything but a registered window leaves the object to Qt's other factories.
QAccessibleInterface* factory(const QString&, QObject* object) {
    auto* window = qobject_cast<QWindow*>(object);
    if (window && windows().count(window)) {
        return new PanelAccessible(window);
    }
    return nullptr;
}

// Reads back what qtRole chose, so a view with no role comes out as a group. A view that has gone
// has NoRole and comes out as unknown.
std::string servedRole(QAccessible::Role role) {
    switch (role) {
    case QAccessible::Window:
        return "AXWindow";
    case QAccessible::Grouping:
        return "AXGroup";
    case QAccessible::Button:
        return "AXButton";
    case QAccessible::Graphic:
        return "AXImage";
    case QAccessible::StaticText:
        return "AXStaticText";
    case QAccessible::List:
        return "AXList";
    default:
        return "AXUnknown";
    }
}

// Tells a text that isn't offered (null) from one that is offered but empty.
std::optional<std::string> servedText(const QAccessibleInterface& element, QAccessible::Text t) {
    const QString text = element.text(t);
    if (text.isNull()) {
        return std::nullopt;
    }
    return text.toStdString();
}

// Goes through the Qt interface, so it shows what a screen reader would be given, apart from the
// identifier. Depth counts the levels below this element: 0 gives it without children, 1 adds its
// children but not theirs.
ServedAccessibleElement servedElement(QAccessibleInterface& element, int depth) {
    ServedAccessibleElement served;
    served.role = servedRole(element.role());
    served.title = servedText(element, QAccessible::Name);
    served.description = servedText(element, QAccessible::Description);
    // Only view interfaces carry an identifier; for a panel or another toolkit element it stays
    // unset.
    if (const auto* ours = dynamic_cast<const ViewAccessible*>(&element)) {
        served.identifier = ours->identifier();
    }
    if (auto* actions = element.actionInterface()) {
        for (const QString& name : actions->actionNames()) {
            served.actions.push_back(name == QAccessibleActionInterface::pressAction()
                                         ? std::string("AXPress")
                                         : name.toStdString());
        }
    }
    const QRect r = element.rect();
    // Stays in Qt's coordinates, already rounded by toolkitRect; it isn't turned back into the
    // program's screen space.
    served.frame = Rect{{double(r.x()), double(r.y())}, {double(r.width()), double(r.height())}};
    const QAccessible::State state = element.state();
    if (state.selectable) {
        served.selected = bool(state.selected);
    }
    if (depth > 0) {
        const int count = element.childCount();
        for (int i = 0; i < count; ++i) {
            if (QAccessibleInterface* child = element.child(i); child && child->isValid()) {
                served.children.push_back(servedElement(*child, depth - 1));
            }
        }
    }
    return served;
}

} // namespace

std::vector<ServedAccessibleElement> readServedAccessibleWindows(int depth) {
    assertMainThread("readServedAccessibleWindows");
    std::vector<ServedAccessibleElement> served;
    // Takes every visible top-level window that Qt has a valid interface for, not only registered
    // panels.
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible()) {
            continue;
        }
        if (QAccessibleInterface* element = QAccessible::queryAccessibleInterface(window);
            element && element->isValid()) {
            served.push_back(servedElement(*element, depth));
        }
    }
    return served;
}

namespace detail {

void registerAccessibleWindow(QWindow* window, std::weak_ptr<View> root) {
    // Registering a window again replaces its root.
    windows()[window] = {std::move(root)};
}

void unregisterAccessibleWindow(QWindow* window) {
    windows().erase(window);
}

} // namespace detail

void installAccessibilityExport() {
    assertMainThread("installAccessibilityExport");
    // The static's initialiser runs once, so later calls do nothing. The factory goes in before
    // the root object is set, so a bridge that starts asking then already finds the panels.
    static const bool installed = [] {
        QAccessible::installFactory(&factory);
        // Makes the platform's bridge (AT-SPI) start and answer for the application.
        QAccessible::setRootObject(qApp);
        return true;
    }();
    (void)installed;
}

} // namespace vorlane::platform
