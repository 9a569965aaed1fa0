// Panel requests through the one xcb layer.
#include "Platform/X11/X11PanelWindowSystem.h"

#include "Platform/Desktop/WindowCoverage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/X11/XcbConnection.h"

#include <algorithm>
#include <utility>

namespace vorlane::platform::x11 {
namespace {

// _NET_RESTACK_WINDOW from a pager, which window managers honour.
constexpr std::uint32_t pagerSource = 2;
constexpr std::uint32_t stackAbove = 0;
constexpr std::uint32_t stackBelow = 1;
constexpr std::uint32_t allDesktops = 0xFFFFFFFFu;
// Predefined atoms of the core protocol: the types of the properties written here.
constexpr AtomID atomType = 4;
constexpr AtomID cardinalType = 6;

} // namespace

std::shared_ptr<X11PanelWindowSystem> X11PanelWindowSystem::over(void* toolkitConnection) {
    auto connection = XcbConnection::borrow(toolkitConnection);
    if (!connection) {
        return nullptr;
    }
    return std::shared_ptr<X11PanelWindowSystem>(new X11PanelWindowSystem(std::move(connection)));
}

X11PanelWindowSystem::X11PanelWindowSystem(std::unique_ptr<XcbConnection> connection)
    : connection_(std::move(connection)) {}

X11PanelWindowSystem::~X11PanelWindowSystem() = default;

bool X11PanelWindowSystem::supports(unsigned hintAtom) {
    const auto supported = connection_->properties(
        {PropertyRequest{connection_->root(), connection_->atom(Atom::netSupported)}});
    if (!supported[0]) {
        return false;
    }
    const auto hints = supported[0]->cardinals();
    return std::find(hints.begin(), hints.end(), hintAtom) != hints.end();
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
    return connection_->selectionOwned(connection_->atom(Atom::netWmCmS0));
}

std::optional<std::uint32_t> X11PanelWindowSystem::unshiftedKeySymbol(std::uint32_t nativeKeyCode) {
    assertMainThread("X11PanelWindowSystem.unshiftedKeySymbol");
    if (nativeKeyCode > 255) {
        return std::nullopt;
    }
    return connection_->unshiftedKeySymbol(static_cast<std::uint8_t>(nativeKeyCode));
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
    const auto placements = connection_->placements(relevant);
    std::vector<StackedWindow> bottomFirst;
    for (std::size_t index = 0; index < relevant.size() && index < placements.size(); ++index) {
        if (placements[index]) {
            bottomFirst.push_back(StackedWindow{relevant[index], placements[index]->rect,
                                                placements[index]->viewable});
        }
    }
    return platform::standsUncovered(window, bottomFirst);
}

void X11PanelWindowSystem::flush() {
    connection_->flush();
}

} // namespace vorlane::platform::x11
