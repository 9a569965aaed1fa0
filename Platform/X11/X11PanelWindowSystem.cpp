// Panel requests through the one xcb layer.
#include "Platform/X11/X11PanelWindowSystem.h"

#include "Platform/Desktop/WindowCoverage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/SelectionFollowing.h"
#include "Platform/X11/UnmanagedStacking.h"
#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbKeyboard.h"
#include "Platform/X11/XcbReply.h"

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

namespace vorlane::platform::x11 {
namespace {

// The windows, in the order given, where they lie and whether they are viewable; one that is
// gone is left out.
std::vector<StackedWindow> stackedBottomFirst(XcbConnection& connection,
                                              const std::vector<WindowID>& windows) {
    const auto placements = connection.placements(windows);
    std::vector<StackedWindow> bottomFirst;
    for (std::size_t index = 0; index < windows.size() && index < placements.size(); ++index) {
        if (placements[index]) {
            bottomFirst.push_back(StackedWindow{windows[index], placements[index]->rect,
                                                placements[index]->viewable});
        }
    }
    return bottomFirst;
}

// _NET_RESTACK_WINDOW from a pager, which window managers honour.
constexpr std::uint32_t pagerSource = 2;
constexpr std::uint32_t stackAbove = 0;
constexpr std::uint32_t stackBelow = 1;
constexpr std::uint32_t allDesktops = 0xFFFFFFFFu;
// Predefined atoms of the core protocol: the types of the properties written here.
constexpr AtomID atomType = 4;
constexpr AtomID cardinalType = 6;

// Whether the event tells of a change among the root's children (mapped, unmapped, moved or
// restacked top-level windows): each of these names the window whose children changed.
bool changesRootStacking(const xcb_generic_event_t* generic, xcb_window_t root) {
    switch (generic->response_type & 0x7F) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(generic)->event == root;
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t*>(generic)->event == root;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t*>(generic)->event == root;
    case XCB_CIRCULATE_NOTIFY:
        return reinterpret_cast<const xcb_circulate_notify_event_t*>(generic)->event == root;
    case XCB_DESTROY_NOTIFY:
        return reinterpret_cast<const xcb_destroy_notify_event_t*>(generic)->event == root;
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(generic)->event == root;
    case XCB_GRAVITY_NOTIFY:
        return reinterpret_cast<const xcb_gravity_notify_event_t*>(generic)->event == root;
    case XCB_CREATE_NOTIFY:
        return reinterpret_cast<const xcb_create_notify_event_t*>(generic)->parent == root;
    default:
        return false;
    }
}

} // namespace

bool X11PanelWindowSystem::listsHint(const std::optional<PropertyValue>& supported,
                                     unsigned hintAtom) {
    if (!supported) {
        return false;
    }
    const auto hints = supported->cardinals();
    return std::find(hints.begin(), hints.end(), hintAtom) != hints.end();
}

std::shared_ptr<X11PanelWindowSystem> X11PanelWindowSystem::over(void* toolkitConnection) {
    auto connection = XcbConnection::borrow(toolkitConnection);
    if (!connection) {
        return nullptr;
    }
    return std::shared_ptr<X11PanelWindowSystem>(
        new X11PanelWindowSystem(std::move(connection), toolkitConnection));
}

X11PanelWindowSystem::X11PanelWindowSystem(std::unique_ptr<XcbConnection> connection,
                                           void* toolkitConnection)
    : connection_(std::move(connection)), toolkitConnection_(toolkitConnection),
      unmanaged_(std::make_unique<UnmanagedStacking>(
          *connection_, static_cast<xcb_connection_t*>(toolkitConnection))) {}

X11PanelWindowSystem::~X11PanelWindowSystem() = default;

bool X11PanelWindowSystem::supports(unsigned hintAtom) {
    const auto supported = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::netSupported)}});
    return listsHint(supported[0], hintAtom);
}

void X11PanelWindowSystem::declareStates(std::uint64_t window, const PanelWindowStates& states) {
    assertMainThread("X11PanelWindowSystem.declareStates");
    const auto id = static_cast<WindowID>(window);
    std::vector<std::uint32_t> atoms;
    if (states.sticky) {
        atoms.push_back(connection_->atom(Atom::netWmStateSticky));
        connection_->setProperty(id, connection_->atom(Atom::netWmDesktop), cardinalType,
                                 {allDesktops});
    }
    if (states.skipsTaskbarAndPager) {
        atoms.push_back(connection_->atom(Atom::netWmStateSkipTaskbar));
        atoms.push_back(connection_->atom(Atom::netWmStateSkipPager));
    }
    if (states.above) {
        atoms.push_back(connection_->atom(Atom::netWmStateAbove));
    }
    connection_->setProperty(id, connection_->atom(Atom::netWmState), atomType, atoms);
    connection_->flush();
    statedWindows_.insert(static_cast<std::uint32_t>(id));
    unmanaged_->declare(id, states.above);
    hearRootStacking();
}

bool X11PanelWindowSystem::sparesToolkit(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (generic && rootStackingHeard_ && !toolkitHearsStacking_ &&
        changesRootStacking(generic, static_cast<xcb_window_t>(connection_->root()))) {
        // Asked for here, not by the toolkit.
        return true;
    }
    if (!generic || (generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto& changed = *static_cast<const xcb_property_notify_event_t*>(event);
    return statedWindows_.contains(changed.window) &&
           (changed.atom == connection_->atom(Atom::wmState) ||
            changed.atom == connection_->atom(Atom::netWmState));
}

void X11PanelWindowSystem::restack(std::uint64_t window, std::uint64_t sibling, bool above) {
    assertMainThread("X11PanelWindowSystem.restack");
    const auto id = static_cast<WindowID>(window);
    const auto other = static_cast<WindowID>(sibling);
    if (supports(connection_->atom(Atom::netRestackWindow))) {
        // A managed window is restacked by its manager.
        connection_->sendToRoot(id, connection_->atom(Atom::netRestackWindow),
                                {pagerSource, other, above ? stackAbove : stackBelow, 0, 0});
        return;
    }
    connection_->configureStacking(id, other, above);
    connection_->flush();
}

std::uint64_t X11PanelWindowSystem::focusedWindow() {
    return connection_->inputFocus();
}

void X11PanelWindowSystem::focus(std::uint64_t window) {
    connection_->setInputFocus(static_cast<WindowID>(window));
    connection_->flush();
}

void X11PanelWindowSystem::returnFocus(std::uint64_t previous) {
    assertMainThread("X11PanelWindowSystem.returnFocus");
    const auto id = static_cast<WindowID>(previous);
    // The very window that had the focus, directly: many toolkits keep it on a child window of
    // their own that no window manager knows (asked to activate that one, it does nothing), and
    // a key typed at once after must land there, before any manager has acted. The manager
    // follows the focus as it moves.
    if (id != 0) {
        const auto placement = connection_->placements({id});
        if (!placement.empty() && placement.front() && placement.front()->viewable) {
            connection_->setInputFocus(id);
            connection_->flush();
            return;
        }
    }
    // Gone or hidden since, or none known: the pointer's root, from where the window manager
    // hands the focus on as it sees fit.
    connection_->setInputFocus(0);
    connection_->flush();
}

void X11PanelWindowSystem::hearKeys(std::uint64_t window) {
    assertMainThread("X11PanelWindowSystem.hearKeys");
    // On the toolkit's own connection, so the key events reach the toolkit's window.
    connection_->selectKeys(static_cast<WindowID>(window));
    connection_->flush();
}

bool X11PanelWindowSystem::compositing() {
    if (compositing_ && hearsEvents_) {
        return *compositing_;
    }
    // Every drawn frame asks (a panel cut to its shape without one, its background blended over
    // black): a round trip each, which waits out the window manager while it holds the server.
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    const auto selection = static_cast<xcb_atom_t>(connection_->atom(Atom::netWmCmS0));
    if (compositingFollowed_ || !connection) {
        return connection_->selectionOwned(selection);
    }
    compositingFollowed_ = true;
    // One round trip.
    compositor_ = followSelection(connection, connection_->root(), selection);
    if (!compositor_.owned) {
        return connection_->selectionOwned(selection);
    }
    compositing_ = compositor_.owned;
    return *compositor_.owned;
}

void X11PanelWindowSystem::heard(const void* event) {
    hearsEvents_ = true;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (!generic) {
        return;
    }
    const auto root = static_cast<xcb_window_t>(connection_->root());
    const auto type = generic->response_type & 0x7F;
    unmanaged_->heard(event);
    if (rootStackingHeard_ && changesRootStacking(generic, root)) {
        unmanaged_->stackingChanged();
    }
    hearRootStacking();
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto& changed = *static_cast<const xcb_property_notify_event_t*>(event);
        const bool strut = changed.atom == connection_->atom(Atom::netWmStrutPartial) ||
                           changed.atom == connection_->atom(Atom::netWmStrut);
        if (changed.window == root) {
            // A window manager's own panel changes the work area it keeps.
            if (changed.atom == connection_->atom(Atom::netClientList) ||
                changed.atom == connection_->atom(Atom::netSupported) ||
                changed.atom == connection_->atom(Atom::netWorkarea)) {
                stripsRead_.reset();
            }
            if (changed.atom == connection_->atom(Atom::kdeNetWmBlurBehindRegion)) {
                blurAnnounced_.reset();
            }
        } else if (strut && stripClients_.contains(changed.window)) {
            stripsRead_.reset();
        }
        return;
    }
    if (type == XCB_DESTROY_NOTIFY) {
        // The server may hand the id to another window of the toolkit's, one that follows its
        // states.
        const auto gone = static_cast<const xcb_destroy_notify_event_t*>(event)->window;
        statedWindows_.erase(gone);
        unmanaged_->destroyed(gone);
        return;
    }
    if (type == XCB_CONFIGURE_NOTIFY) {
        // The root resized: the older struts run along its whole edges, the bottom and right
        // ones are measured from its far edge.
        if (static_cast<const xcb_configure_notify_event_t*>(event)->window == root) {
            rootFrame_.reset();
            stripsRead_.reset();
        }
        return;
    }
    const auto owned = selectionNotice(event, compositor_, connection_->atom(Atom::netWmCmS0));
    if (!owned) {
        return;
    }
    // A new owner, or the owner's window or client gone; what the last one announced is asked
    // again.
    blurAnnounced_.reset();
    const bool before = compositing_.value_or(!*owned);
    compositing_ = *owned;
    if (*owned != before) {
        // A copy: a call may end the last observation and so the list.
        const auto observers = compositingObservers_;
        observers->callEach();
    }
}

std::shared_ptr<Disposable>
X11PanelWindowSystem::observeCompositing(std::function<void()> changed) {
    assertMainThread("X11PanelWindowSystem.observeCompositing");
    // Followed from its first asking on.
    (void)compositing();
    const auto id = compositingObservers_->add([changed = std::move(changed)] { changed(); });
    return makeRegistryToken<HandlerList<>>(
        compositingObservers_, [id](HandlerList<>& observers) { observers.remove(id); });
}

template <class Reading, class Read>
Reading X11PanelWindowSystem::keptWhileHeard(std::optional<Reading>& kept, Read read) {
    if (hearsEvents_ && kept) {
        return *kept;
    }
    followRoot();
    Reading reading = read();
    if (hearsEvents_) {
        kept = reading;
    }
    return reading;
}

bool X11PanelWindowSystem::blursBehind() {
    assertMainThread("X11PanelWindowSystem.blursBehind");
    if (!compositing()) {
        return false;
    }
    // Asked by each backdrop's refresh, every frame of a slide: kept until the root's property or
    // the compositing manager changes.
    return keptWhileHeard(blurAnnounced_, [&] {
        const auto announced = connection_->properties(
            {PropertyRequest{connection_->root(),
                             connection_->atom(Atom::kdeNetWmBlurBehindRegion)}},
            1);
        return announced[0].has_value();
    });
}

void X11PanelWindowSystem::declareInputRegion(std::uint64_t window,
                                              const std::optional<std::vector<Rect>>& region) {
    assertMainThread("X11PanelWindowSystem.declareInputRegion");
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    const auto* shape = xcb_get_extension_data(connection, &xcb_shape_id);
    if (!shape || !shape->present) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window);
    if (!region) {
        xcb_shape_mask(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, id, 0, 0, XCB_NONE);
        xcb_flush(connection);
        return;
    }
    std::vector<xcb_rectangle_t> rectangles;
    for (const Rect& rect : *region) {
        const double left = std::floor(rect.origin.x);
        const double top = std::floor(rect.origin.y);
        const double right = std::ceil(rect.origin.x + rect.size.width);
        const double bottom = std::ceil(rect.origin.y + rect.size.height);
        if (right <= left || bottom <= top) {
            continue;
        }
        rectangles.push_back(xcb_rectangle_t{
            static_cast<std::int16_t>(left), static_cast<std::int16_t>(top),
            static_cast<std::uint16_t>(right - left), static_cast<std::uint16_t>(bottom - top)});
    }
    xcb_shape_rectangles(connection, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                         XCB_CLIP_ORDERING_UNSORTED, id, 0, 0,
                         static_cast<std::uint32_t>(rectangles.size()), rectangles.data());
    xcb_flush(connection);
}

void X11PanelWindowSystem::declareBlurBehind(std::uint64_t window,
                                             const std::optional<std::vector<Rect>>& region) {
    assertMainThread("X11PanelWindowSystem.declareBlurBehind");
    const auto id = static_cast<WindowID>(window);
    const AtomID property = connection_->atom(Atom::kdeNetWmBlurBehindRegion);
    if (!region) {
        connection_->deleteProperty(id, property);
        connection_->flush();
        return;
    }
    std::vector<std::uint32_t> values;
    for (const Rect& rect : *region) {
        const double left = std::max(0.0, std::floor(rect.origin.x));
        const double top = std::max(0.0, std::floor(rect.origin.y));
        const double right = std::ceil(rect.origin.x + rect.size.width);
        const double bottom = std::ceil(rect.origin.y + rect.size.height);
        if (right <= left || bottom <= top) {
            continue;
        }
        values.push_back(static_cast<std::uint32_t>(left));
        values.push_back(static_cast<std::uint32_t>(top));
        values.push_back(static_cast<std::uint32_t>(right - left));
        values.push_back(static_cast<std::uint32_t>(bottom - top));
    }
    if (values.empty()) {
        // An empty region would ask for the whole window.
        connection_->deleteProperty(id, property);
    } else {
        connection_->setProperty(id, property, cardinalType, values);
    }
    connection_->flush();
}

std::optional<std::uint32_t> X11PanelWindowSystem::unshiftedKeySymbol(std::uint32_t nativeKeyCode) {
    assertMainThread("X11PanelWindowSystem.unshiftedKeySymbol");
    if (nativeKeyCode > 255) {
        return std::nullopt;
    }
    return XcbKeyboard(*connection_).unshiftedKeySymbol(static_cast<std::uint8_t>(nativeKeyCode));
}

std::optional<bool> X11PanelWindowSystem::standsUncovered(std::uint64_t window) {
    assertMainThread("X11PanelWindowSystem.standsUncovered");
    const auto id = static_cast<WindowID>(window);
    const auto stacking = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::netClientListStacking)}});
    std::vector<WindowID> order = stacking[0] ? stacking[0]->cardinals() : std::vector<WindowID>{};
    if (std::find(order.begin(), order.end(), id) == order.end()) {
        // A window kept out of the manager's hands is in no list of its: its place is among the
        // root's own children, which the server stacks bottom first.
        order = connection_->children(connection_->root());
        if (std::find(order.begin(), order.end(), id) == order.end()) {
            return stacking[0] ? std::optional<bool>(false) : std::nullopt;
        }
    }
    // Only the window and those stacked above it matter.
    const std::vector<WindowID> relevant(std::find(order.begin(), order.end(), id), order.end());
    return platform::standsUncovered(window, stackedBottomFirst(*connection_, relevant));
}

void X11PanelWindowSystem::declareStrip(std::uint64_t window,
                                        const std::optional<PanelWindowStrip>& strip) {
    assertMainThread("X11PanelWindowSystem.declareStrip");
    const auto id = static_cast<WindowID>(window);
    // Left, right, top, bottom; then the start and end of each along its edge.
    std::vector<std::uint32_t> partial(12, 0);
    const auto root = rootFrame();
    if (strip && root) {
        const Rect& screen = *root;
        const Rect& frame = strip->frame;
        const auto whole = [](double value) {
            return static_cast<std::uint32_t>(std::max(0.0, std::round(value)));
        };
        const std::uint32_t startX = whole(frame.minX());
        const std::uint32_t endX = std::max(startX, whole(frame.maxX()) - 1);
        const std::uint32_t startY = whole(frame.minY());
        const std::uint32_t endY = std::max(startY, whole(frame.maxY()) - 1);
        switch (strip->edge) {
        case PanelWindowStrip::Edge::left:
            partial = {whole(frame.maxX()), 0, 0, 0, startY, endY, 0, 0, 0, 0, 0, 0};
            break;
        case PanelWindowStrip::Edge::right:
            partial = {0, whole(screen.maxX() - frame.minX()), 0, 0, 0, 0, startY, endY, 0, 0, 0,
                       0};
            break;
        case PanelWindowStrip::Edge::top:
            partial = {0, 0, whole(frame.maxY()), 0, 0, 0, 0, 0, startX, endX, 0, 0};
            break;
        case PanelWindowStrip::Edge::bottom:
            partial = {0, 0,      0,   whole(screen.maxY() - frame.minY()), 0, 0, 0, 0, 0,
                       0, startX, endX};
            break;
        }
    }
    const bool reserves =
        std::any_of(partial.begin(), partial.begin() + 4, [](std::uint32_t v) { return v > 0; });
    if (reserves && declaredStrips_.insert(window).second) {
        // A window of the program's own no longer counts among the others', nor does the window
        // manager's frame that holds it.
        stripsRead_.reset();
    }
    connection_->setProperty(id, connection_->atom(Atom::netWmStrutPartial), cardinalType, partial);
    connection_->setProperty(id, connection_->atom(Atom::netWmStrut), cardinalType,
                             {partial[0], partial[1], partial[2], partial[3]});
    connection_->flush();
}

std::optional<std::vector<PanelWindowStrip>> X11PanelWindowSystem::stripsOfOthers() {
    assertMainThread("X11PanelWindowSystem.stripsOfOthers");
    // The screen's metrics read this several times as the bar starts and again whenever the
    // frontmost window changes, three round trips each: once the toolkit's events are heard, a
    // reading is kept until a notice says what it was read from changed.
    return keptWhileHeard(stripsRead_, [&] { return readStripsOfOthers(); });
}

std::vector<std::optional<std::uint32_t>>
X11PanelWindowSystem::eventMasks(const std::vector<WindowID>& windows) {
    // What this connection hears of each window, every question sent before any answer is
    // waited for: one round trip.
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    std::vector<xcb_get_window_attributes_cookie_t> asked;
    asked.reserve(windows.size());
    for (const auto window : windows) {
        asked.push_back(xcb_get_window_attributes(connection, window));
    }
    std::vector<std::optional<std::uint32_t>> masks;
    masks.reserve(windows.size());
    for (const auto cookie : asked) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(connection, cookie, nullptr));
        masks.push_back(attributes ? std::optional<std::uint32_t>(attributes->your_event_mask)
                                   : std::nullopt);
    }
    return masks;
}

void X11PanelWindowSystem::hearAlso(const std::vector<WindowID>& windows, std::uint32_t wanted) {
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    const auto masks = eventMasks(windows);
    for (std::size_t index = 0; index < windows.size(); ++index) {
        // A window gone already is heard of no more.
        if (masks[index] && (*masks[index] & wanted) != wanted) {
            const std::uint32_t mask = *masks[index] | wanted;
            xcb_change_window_attributes(connection, windows[index], XCB_CW_EVENT_MASK, &mask);
        }
    }
}

void X11PanelWindowSystem::followRoot() {
    if (followsRoot_ || !toolkitConnection_) {
        return;
    }
    followsRoot_ = true;
    // The client list, the supported hints, the blur's announcement and the root's size, added
    // to what the toolkit hears of the root (its own takes both already).
    hearAlso({connection_->root()},
             XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY);
}

void X11PanelWindowSystem::followClients(const std::vector<WindowID>& clients) {
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    if (!connection) {
        return;
    }
    // Another program's window, never one of the toolkit's own: its property changes are added
    // to what this connection hears of it (the toolkit may follow one, a tray's, for its end).
    const xcb_setup_t* setup = xcb_get_setup(connection);
    std::set<WindowID> kept;
    std::vector<WindowID> added;
    for (const auto client : clients) {
        if ((client & ~setup->resource_id_mask) == setup->resource_id_base) {
            continue;
        }
        kept.insert(client);
        if (!stripClients_.contains(client)) {
            added.push_back(client);
        }
    }
    hearAlso(added, XCB_EVENT_MASK_PROPERTY_CHANGE);
    stripClients_ = std::move(kept);
}

std::optional<Rect> X11PanelWindowSystem::rootFrame() {
    return keptWhileHeard(rootFrame_, [&] {
        const auto root = connection_->placements({connection_->root()});
        return !root.empty() && root[0] ? std::optional<Rect>(root[0]->rect) : std::nullopt;
    });
}

std::uint64_t X11PanelWindowSystem::placeSentinel(std::uint64_t sentinel,
                                                  const std::optional<Rect>& frame) {
    assertMainThread("X11PanelWindowSystem.placeSentinel");
    // On the toolkit's connection: its reader hands the sentinel's events to the toolkit's
    // native event filters, on the main thread.
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    auto id = static_cast<xcb_window_t>(sentinel);
    if (!frame) {
        if (id != 0) {
            xcb_unmap_window(connection, id);
            xcb_flush(connection);
        }
        return sentinel;
    }
    const double left = std::floor(frame->origin.x);
    const double top = std::floor(frame->origin.y);
    const double width = std::max(1.0, std::ceil(frame->origin.x + frame->size.width) - left);
    const double height = std::max(1.0, std::ceil(frame->origin.y + frame->size.height) - top);
    if (id == 0) {
        id = xcb_generate_id(connection);
        // Out of the window manager's hands, so it is neither framed nor listed, and drawn by
        // nobody: an input-only window has no pixels of its own.
        const std::uint32_t values[] = {1u, XCB_EVENT_MASK_ENTER_WINDOW};
        xcb_create_window(connection, 0, id, static_cast<xcb_window_t>(connection_->root()), 0, 0,
                          1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT,
                          XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
        sentinels_.insert(id);
    }
    const std::uint32_t geometry[] = {static_cast<std::uint32_t>(static_cast<std::int32_t>(left)),
                                      static_cast<std::uint32_t>(static_cast<std::int32_t>(top)),
                                      static_cast<std::uint32_t>(width),
                                      static_cast<std::uint32_t>(height), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection, id,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         geometry);
    // Mapped under a pointer that rests there, it is told of the pointer at once.
    xcb_map_window(connection, id);
    xcb_flush(connection);
    return id;
}

void X11PanelWindowSystem::removeSentinel(std::uint64_t sentinel) {
    assertMainThread("X11PanelWindowSystem.removeSentinel");
    if (sentinels_.erase(sentinel) == 0) {
        return;
    }
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    xcb_destroy_window(connection, static_cast<xcb_window_t>(sentinel));
    xcb_flush(connection);
}

std::optional<bool> X11PanelWindowSystem::sentinelCovered(std::uint64_t sentinel) {
    assertMainThread("X11PanelWindowSystem.sentinelCovered");
    const auto id = static_cast<WindowID>(sentinel);
    if (!sentinels_.contains(sentinel)) {
        return std::nullopt;
    }
    // The toolkit's own windows are told apart by the range of identifiers the server gave its
    // connection.
    const xcb_setup_t* setup = xcb_get_setup(static_cast<xcb_connection_t*>(toolkitConnection_));
    const auto toolkitOwns = [setup](WindowID window) {
        return (window & ~setup->resource_id_mask) == setup->resource_id_base;
    };
    // Out of the window manager's hands, the sentinel stands among the root's own children,
    // which the server stacks bottom first; only those above it matter.
    const auto order = connection_->children(connection_->root());
    const auto own = std::find(order.begin(), order.end(), id);
    if (own == order.end()) {
        return std::nullopt;
    }
    std::vector<WindowID> relevant{id};
    std::copy_if(std::next(own), order.end(), std::back_inserter(relevant),
                 [&](WindowID window) { return !toolkitOwns(window); });
    const auto bottomFirst = stackedBottomFirst(*connection_, relevant);
    if (bottomFirst.empty() || bottomFirst.front().window != id) {
        return std::nullopt;
    }
    if (!bottomFirst.front().viewable) {
        return false;
    }
    return !platform::standsUncovered(sentinel, bottomFirst);
}

void X11PanelWindowSystem::hearStacking(bool on) {
    assertMainThread("X11PanelWindowSystem.hearStacking");
    if (on == hearingStacking_) {
        return;
    }
    hearingStacking_ = on;
    hearRootStacking();
}

void X11PanelWindowSystem::hearRootStacking() {
    const bool wanted = hearingStacking_ || unmanaged_->followsStacking();
    if (wanted == rootStackingHeard_ || !toolkitConnection_) {
        return;
    }
    // The toolkit's connection has a mask of its own on the root: the stacking is added to it,
    // and taken off again only when the toolkit did not ask for it itself.
    auto* connection = static_cast<xcb_connection_t*>(toolkitConnection_);
    const auto root = static_cast<xcb_window_t>(connection_->root());
    const auto heard = eventMasks({root}).front();
    if (!heard) {
        return;
    }
    std::uint32_t mask = *heard;
    if (!rootStackingHeard_) {
        toolkitHearsStacking_ = (mask & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) != 0;
    }
    if (wanted) {
        mask |= XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    } else if (!toolkitHearsStacking_) {
        mask &= ~std::uint32_t(XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
    }
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);
    rootStackingHeard_ = wanted;
}

bool X11PanelWindowSystem::stackingChanged(const void* event, bool& toolkitAsked) {
    toolkitAsked = toolkitHearsStacking_;
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (!generic || !rootStackingHeard_ ||
        !changesRootStacking(generic, static_cast<xcb_window_t>(connection_->root()))) {
        return false;
    }
    // The toolkit may never see it: what stays above is looked at here too.
    unmanaged_->stackingChanged();
    return hearingStacking_;
}

std::uint64_t X11PanelWindowSystem::sentinelEntered(const void* event) {
    const auto* generic = static_cast<const xcb_generic_event_t*>(event);
    if (!generic || (generic->response_type & 0x7F) != XCB_ENTER_NOTIFY) {
        return 0;
    }
    const auto* entered = static_cast<const xcb_enter_notify_event_t*>(event);
    return sentinels_.contains(entered->event) ? entered->event : 0;
}

void X11PanelWindowSystem::flush() {
    connection_->flush();
}

} // namespace vorlane::platform::x11
