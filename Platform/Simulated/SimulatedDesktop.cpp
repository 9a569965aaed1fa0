// The simulated desktop: scripted state, the answers read from it, and the record of what it was
// asked to do.
#include "Platform/Simulated/SimulatedDesktop.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {
namespace {

std::string windowLabel(std::uint32_t number) {
    return "window " + std::to_string(number);
}

bool contains(const std::vector<std::int64_t>& values, std::int64_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

std::shared_ptr<SimulatedDesktop> SimulatedDesktop::create() {
    return std::shared_ptr<SimulatedDesktop>(new SimulatedDesktop());
}

SimulatedDesktop::~SimulatedDesktop() = default;

DesktopServices SimulatedDesktop::services() {
    auto self = shared_from_this();
    return DesktopServices{self, self, self, self, self, nullptr, self, self};
}

// ---- Applications ----

void SimulatedDesktop::addApplication(std::int32_t pid, std::optional<std::string> bundleID) {
    Application application;
    application.pid = pid;
    application.bundleID = std::move(bundleID);
    if (const auto existing = applications_.find(pid); existing != applications_.end()) {
        application.element = existing->second.element;
        application.menuBar = existing->second.menuBar;
    } else {
        Node node;
        node.kind = NodeKind::application;
        node.pid = pid;
        node.role = "AXApplication";
        application.element = newNode(std::move(node));
    }
    application.started = ++launches_;
    applications_[pid] = application;
    announce(WorkspaceEvent{WorkspaceEventKind::launched, describe(application)});
}

RunningApplication SimulatedDesktop::describe(const Application& application) const {
    RunningApplication described{application.pid, application.bundleID};
    described.activationPolicy = application.policy;
    described.localizedName = application.name;
    return described;
}

void SimulatedDesktop::terminateApplication(std::int32_t pid) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        return;
    }
    std::vector<std::uint32_t> owned;
    for (const auto& [number, window] : windows_) {
        if (window.description.pid == pid) {
            owned.push_back(number);
        }
    }
    for (const auto number : owned) {
        removeWindow(number);
    }
    const RunningApplication ended = describe(found->second);
    applications_.erase(found);
    std::erase_if(notificationObservers_,
                  [pid](const auto& entry) { return entry.second.pid == pid; });
    if (frontmost_ == pid) {
        frontmost_.reset();
    }
    announce(WorkspaceEvent{WorkspaceEventKind::terminated, ended});
}

void SimulatedDesktop::activateApplication(std::int32_t pid) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    frontmost_ = pid;
    splitFocus_.reset();
    announce(WorkspaceEvent{WorkspaceEventKind::activated, describe(found->second)});
}

void SimulatedDesktop::announceWillLaunch(std::int32_t pid, std::optional<std::string> bundleID) {
    announce(WorkspaceEvent{WorkspaceEventKind::willLaunch,
                            RunningApplication{pid, std::move(bundleID)}});
}

void SimulatedDesktop::setAccessibilityReadable(std::int32_t pid, bool readable) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.readable = readable;
}

void SimulatedDesktop::setActivationPolicy(std::int32_t pid, ActivationPolicy policy) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.policy = policy;
}

void SimulatedDesktop::setLocalizedName(std::int32_t pid, std::optional<std::string> name) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.name = std::move(name);
}

void SimulatedDesktop::setResponding(std::int32_t pid, bool responding) {
    const std::lock_guard lock(responsivenessLock_);
    responding_[pid] = responding;
}

std::size_t SimulatedDesktop::probeCount(std::int32_t pid) const {
    const std::lock_guard lock(responsivenessLock_);
    const auto found = probes_.find(pid);
    return found == probes_.end() ? 0 : found->second;
}

void SimulatedDesktop::setProbeable(std::int32_t pid, bool probeable) {
    if (probeable) {
        unprobeable_.erase(pid);
    } else {
        unprobeable_.insert(pid);
    }
}

ResponsivenessAnswer SimulatedDesktop::probe(std::int32_t pid, Duration) {
    const std::lock_guard lock(responsivenessLock_);
    ++probes_[pid];
    const auto found = responding_.find(pid);
    return found != responding_.end() && !found->second ? ResponsivenessAnswer::cannotComplete
                                                        : ResponsivenessAnswer::answered;
}

// ---- Windows ----

std::uint32_t SimulatedDesktop::addWindow(SimulatedWindowDescription description) {
    if (applications_.find(description.pid) == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    std::uint32_t number = 0;
    if (description.number) {
        number = *description.number;
        if (number == 0 || windows_.count(number) != 0) {
            throw std::invalid_argument("SimulatedDesktop: that window number is taken");
        }
    } else {
        number = windows_.empty() ? 1 : windows_.rbegin()->first + 1;
    }
    if (description.spaces.empty() && currentSpace_) {
        if (const Space* current = findSpace(*currentSpace_); current && isDesktop(*current)) {
            description.spaces.push_back(*currentSpace_);
        }
    }
    Window window;
    window.number = number;
    window.firstSeenOrder = nextFirstSeenOrder_++;
    window.picture = drawnPicture(64, 48);
    Node node;
    node.kind = NodeKind::window;
    node.pid = description.pid;
    node.window = number;
    node.role = "AXWindow";
    window.element = newNode(std::move(node));
    Node closeButton;
    closeButton.kind = NodeKind::closeButton;
    closeButton.pid = description.pid;
    closeButton.window = number;
    closeButton.role = "AXButton";
    window.closeButton = newNode(std::move(closeButton));
    window.description = std::move(description);
    window.description.number = number;
    windows_.emplace(number, std::move(window));
    return number;
}

void SimulatedDesktop::removeWindow(std::uint32_t number) {
    Window& removed = window(number);
    // Told while the element still names its window, as a live tree does.
    notify(removed.description.pid, removed.element, accessibility_names::elementDestroyed);
    dropFullScreenSpace(removed);
    nodes_.erase(removed.element);
    nodes_.erase(removed.closeButton);
    for (auto& [pid, application] : applications_) {
        if (application.focusedWindow == number) {
            application.focusedWindow.reset();
        }
    }
    windows_.erase(number);
}

void SimulatedDesktop::setTitle(std::uint32_t number, std::string title) {
    window(number).description.title = std::move(title);
}

void SimulatedDesktop::setBounds(std::uint32_t number, Rect bounds) {
    window(number).description.bounds = bounds;
}

void SimulatedDesktop::setSubrole(std::uint32_t number, std::optional<std::string> subrole) {
    window(number).description.subrole = std::move(subrole);
}

void SimulatedDesktop::setSharingState(std::uint32_t number, std::int64_t sharingState) {
    window(number).description.sharingState = sharingState;
}

void SimulatedDesktop::setMinimized(std::uint32_t number, bool minimized) {
    Window& changed = window(number);
    if (changed.minimized == minimized) {
        return;
    }
    changed.minimized = minimized;
    notify(changed.description.pid, changed.element,
           minimized ? accessibility_names::windowMiniaturized
                     : accessibility_names::windowDeminiaturized);
}

void SimulatedDesktop::setSpaces(std::uint32_t number, std::vector<std::int64_t> spaces) {
    window(number).description.spaces = std::move(spaces);
}

void SimulatedDesktop::focusWindow(std::uint32_t number) {
    const Window& focused = window(number);
    applications_.at(focused.description.pid).focusedWindow = number;
    if (frontmost_ != focused.description.pid) {
        activateApplication(focused.description.pid);
    }
}

std::int64_t SimulatedDesktop::setFullScreen(std::uint32_t number, bool fullScreen) {
    Window& target = window(number);
    if (!fullScreen) {
        dropFullScreenSpace(target);
        return 0;
    }
    if (target.fullscreenSpace) {
        return *target.fullscreenSpace;
    }
    const std::int64_t id = nextSpaceNumber();
    SimulatedSpaceDescription description;
    description.managedSpaceID = id;
    description.type = 4;
    description.fullscreenWindowNumber = number;
    description.ownerPID = target.description.pid;
    description.id64 = static_cast<std::uint64_t>(id);
    auto at = spaces_.end();
    if (currentSpace_) {
        at = std::find_if(spaces_.begin(), spaces_.end(), [&](const Space& space) {
            return space.description.managedSpaceID == currentSpace_;
        });
        if (at != spaces_.end()) {
            ++at;
        }
    }
    spaces_.insert(at, Space{description});
    target.fullscreenSpace = id;
    setCurrentSpace(id);
    return id;
}

void SimulatedDesktop::dropFullScreenSpace(Window& target) {
    if (!target.fullscreenSpace) {
        return;
    }
    const std::int64_t id = *target.fullscreenSpace;
    target.fullscreenSpace.reset();
    std::erase_if(spaces_,
                  [&](const Space& space) { return space.description.managedSpaceID == id; });
    if (currentSpace_ == id) {
        std::optional<std::int64_t> home;
        for (const auto candidate : target.description.spaces) {
            if (findSpace(candidate)) {
                home = candidate;
                break;
            }
        }
        if (!home) {
            for (const Space& space : spaces_) {
                if (isDesktop(space) && space.description.managedSpaceID) {
                    home = space.description.managedSpaceID;
                    break;
                }
            }
        }
        currentSpace_.reset();
        if (home) {
            setCurrentSpace(*home);
        }
    }
}

void SimulatedDesktop::setPicture(std::uint32_t number, std::optional<CapturedImage> picture) {
    window(number).picture = std::move(picture);
}

void SimulatedDesktop::setCaptureDelay(Duration delay) {
    captureDelay_ = delay < Duration::zero() ? Duration::zero() : delay;
}

void SimulatedDesktop::addRawWindowListEntry(WindowListEntry entry) {
    rawEntries_.push_back(std::move(entry));
}

SimulatedDesktop::Window& SimulatedDesktop::window(std::uint32_t number) {
    const auto found = windows_.find(number);
    if (found == windows_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no window with that number");
    }
    return found->second;
}

bool SimulatedDesktop::isOnScreen(const Window& window) const {
    if (window.minimized) {
        return false;
    }
    if (window.fullscreenSpace) {
        return currentSpace_ == window.fullscreenSpace;
    }
    if (window.description.spaces.empty()) {
        return true;
    }
    return currentSpace_ && contains(window.description.spaces, *currentSpace_);
}

// ---- Spaces ----

std::int64_t SimulatedDesktop::nextSpaceNumber() const {
    std::int64_t highest = 0;
    for (const Space& space : spaces_) {
        highest = std::max(highest, space.description.managedSpaceID.value_or(0));
    }
    return highest + 1;
}

std::int64_t SimulatedDesktop::addDesktopSpace() {
    const std::int64_t id = nextSpaceNumber();
    SimulatedSpaceDescription description;
    description.managedSpaceID = id;
    description.type = 0;
    description.id64 = static_cast<std::uint64_t>(id);
    spaces_.push_back(Space{description});
    if (!currentSpace_) {
        currentSpace_ = id;
    }
    return id;
}

void SimulatedDesktop::addSpace(SimulatedSpaceDescription description) {
    spaces_.push_back(Space{std::move(description)});
}

void SimulatedDesktop::setCurrentSpace(std::int64_t managedSpaceID) {
    if (!findSpace(managedSpaceID)) {
        throw std::invalid_argument("SimulatedDesktop: no Space with that number");
    }
    currentSpace_ = managedSpaceID;
    if (spaceChangesAnnounced_) {
        announce(WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

void SimulatedDesktop::setFullScreenWindowOnCurrentSpace(std::optional<std::uint32_t> number) {
    fullScreenWindowOnCurrentSpace_ = number;
    if (spaceChangesAnnounced_) {
        announce(WorkspaceEvent{WorkspaceEventKind::activeSpaceChanged, std::nullopt});
    }
}

bool SimulatedDesktop::isDesktop(const Space& space) const {
    return !space.description.type || *space.description.type == 0;
}

const SimulatedDesktop::Space* SimulatedDesktop::findSpace(std::int64_t managedSpaceID) const {
    for (const Space& space : spaces_) {
        if (space.description.managedSpaceID == managedSpaceID) {
            return &space;
        }
    }
    return nullptr;
}

std::vector<std::int64_t> SimulatedDesktop::spaceWindows(const Space& space) const {
    std::vector<std::int64_t> numbers;
    if (space.description.managedSpaceID) {
        const std::int64_t id = *space.description.managedSpaceID;
        for (const auto& [number, window] : windows_) {
            const bool member = window.fullscreenSpace ? window.fullscreenSpace == id
                                                       : contains(window.description.spaces, id);
            if (member) {
                numbers.push_back(number);
            }
        }
    }
    numbers.insert(numbers.end(), space.description.extraWindows.begin(),
                   space.description.extraWindows.end());
    return numbers;
}

SpaceEntry SimulatedDesktop::entryOf(const Space& space) const {
    SpaceEntry entry;
    entry.managedSpaceID = space.description.managedSpaceID;
    entry.type = space.description.type;
    entry.fullscreenWindowNumber = space.description.fullscreenWindowNumber;
    entry.ownerPID = space.description.ownerPID;
    entry.id64 = space.description.id64;
    entry.windows = spaceWindows(space);
    return entry;
}

std::optional<std::vector<DisplaySpaces>> SimulatedDesktop::managedDisplaySpaces() const {
    if (!spaceListReadable_) {
        return std::nullopt;
    }
    int displays = spaces_.empty() ? 0 : 1;
    for (const Space& space : spaces_) {
        displays = std::max(displays, space.description.display + 1);
    }
    std::vector<DisplaySpaces> result(static_cast<std::size_t>(displays));
    for (int display = 0; display < displays; ++display) {
        DisplaySpaces& entry = result[static_cast<std::size_t>(display)];
        entry.spaces.emplace();
        for (const Space& space : spaces_) {
            if (space.description.display != display) {
                continue;
            }
            entry.spaces->push_back(entryOf(space));
            const bool isCurrent =
                currentSpace_ && space.description.managedSpaceID == currentSpace_;
            if (isCurrent || (!entry.currentSpace && display != 0)) {
                entry.currentSpace = entryOf(space);
            }
        }
    }
    return result;
}

std::optional<std::vector<std::int64_t>>
SimulatedDesktop::windowsOnSpaces(const std::vector<std::uint64_t>& id64s) const {
    if (!spaceWindowQueryAvailable_ || !spaceListReadable_) {
        return std::nullopt;
    }
    std::vector<std::int64_t> numbers;
    for (const Space& space : spaces_) {
        if (!space.description.id64 ||
            std::find(id64s.begin(), id64s.end(), *space.description.id64) == id64s.end()) {
            continue;
        }
        for (const auto number : spaceWindows(space)) {
            if (!contains(numbers, number)) {
                numbers.push_back(number);
            }
        }
    }
    return numbers;
}

std::optional<std::vector<std::int64_t>>
SimulatedDesktop::spacesOfWindows(const std::vector<std::uint32_t>& windowNumbers) const {
    if (!spaceWindowQueryAvailable_ || !spaceListReadable_) {
        return std::nullopt;
    }
    std::vector<std::int64_t> result;
    for (const Space& space : spaces_) {
        if (!space.description.managedSpaceID) {
            continue;
        }
        for (const auto number : spaceWindows(space)) {
            const bool asked = std::find(windowNumbers.begin(), windowNumbers.end(), number) !=
                               windowNumbers.end();
            if (asked && !contains(result, *space.description.managedSpaceID)) {
                result.push_back(*space.description.managedSpaceID);
            }
        }
    }
    return result;
}

bool SimulatedDesktop::switchToSpace(std::int64_t managedSpaceID) {
    const bool known = spaceSwitchAvailable_ && findSpace(managedSpaceID) != nullptr;
    record("switchSpace", "space " + std::to_string(managedSpaceID), "", known);
    if (known) {
        setCurrentSpace(managedSpaceID);
    }
    return known;
}

// ---- Window list ----

std::optional<std::vector<WindowListEntry>>
SimulatedDesktop::windowList(WindowListScope scope) const {
    const std::size_t read = ++windowListReads_;
    if (!windowListReadable_) {
        return std::nullopt;
    }
    std::vector<WindowListEntry> entries;
    entries.reserve(windows_.size() + rawEntries_.size());
    for (const auto& [number, window] : windows_) {
        const bool onScreen = isOnScreen(window);
        if (scope == WindowListScope::onScreen && !onScreen) {
            continue;
        }
        const auto& gaps = window.description.absentFromListReads;
        if (std::find(gaps.begin(), gaps.end(), read) != gaps.end()) {
            continue;
        }
        WindowListEntry entry;
        entry.layer = window.description.layer;
        entry.number = number;
        entry.ownerPID = window.description.pid;
        if (!window.description.title.empty()) {
            entry.name = window.description.title;
        }
        entry.bounds = window.description.bounds;
        entry.onScreen = onScreen;
        entry.sharingState = window.description.sharingState;
        entry.firstSeenOrder = window.firstSeenOrder;
        entries.push_back(std::move(entry));
    }
    for (const WindowListEntry& raw : rawEntries_) {
        if (scope == WindowListScope::onScreen && raw.onScreen != true) {
            continue;
        }
        entries.push_back(raw);
    }
    return entries;
}

// ---- Element trees ----

std::uint64_t SimulatedDesktop::newNode(Node node) {
    const std::uint64_t handle = nextNode_++;
    nodes_.emplace(handle, std::move(node));
    return handle;
}

const SimulatedDesktop::Node* SimulatedDesktop::node(const AccessibilityElement& element) const {
    const auto found = nodes_.find(element.handle);
    return found == nodes_.end() ? nullptr : &found->second;
}

bool SimulatedDesktop::answers(const Node& node) const {
    const auto application = applications_.find(node.pid);
    if (application == applications_.end() || !application->second.readable) {
        return false;
    }
    if (application->second.accessibilityLatency > messagingTimeout_) {
        record("readTimedOut", "application " + std::to_string(node.pid), "", false);
        return false;
    }
    return true;
}

AccessibilityElement SimulatedDesktop::menuBar(std::int32_t pid) {
    auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    if (found->second.menuBar == 0) {
        Node node;
        node.pid = pid;
        node.role = "AXMenuBar";
        found->second.menuBar = newNode(std::move(node));
    }
    return AccessibilityElement{found->second.menuBar};
}

AccessibilityElement SimulatedDesktop::addElement(AccessibilityElement parent, std::string role,
                                                  std::string title,
                                                  std::vector<std::string> actions) {
    const auto found = nodes_.find(parent.handle);
    if (found == nodes_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no such parent element");
    }
    Node node;
    node.pid = found->second.pid;
    node.role = std::move(role);
    node.title = std::move(title);
    node.actions = std::move(actions);
    const std::uint64_t handle = newNode(std::move(node));
    nodes_.at(parent.handle).children.push_back(handle);
    return AccessibilityElement{handle};
}

AccessibilityElement SimulatedDesktop::windowElement(std::uint32_t number) const {
    const auto found = windows_.find(number);
    if (found == windows_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no window with that number");
    }
    return AccessibilityElement{found->second.element};
}

void SimulatedDesktop::setIdentifier(AccessibilityElement element, std::string identifier) {
    const auto found = nodes_.find(element.handle);
    if (found == nodes_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no such element");
    }
    found->second.identifier = std::move(identifier);
}

std::shared_ptr<Disposable> SimulatedDesktop::observeNotifications(
    std::int32_t pid, std::vector<std::string> names,
    std::function<void(const AccessibilityElement&, std::string_view)> handler) {
    const auto found = applications_.find(pid);
    if (found == applications_.end() || !found->second.readable) {
        return nullptr;
    }
    const std::uint64_t id = nextObserver_++;
    notificationObservers_.emplace(id,
                                   NotificationObserver{pid, std::move(names), std::move(handler)});
    return makeRegistryToken<SimulatedDesktop>(weak_from_this(), [id](SimulatedDesktop& desktop) {
        desktop.notificationObservers_.erase(id);
    });
}

void SimulatedDesktop::notify(std::int32_t pid, std::uint64_t element, std::string_view name) {
    std::vector<std::uint64_t> ids;
    for (const auto& [id, observer] : notificationObservers_) {
        if (observer.pid == pid &&
            std::find(observer.names.begin(), observer.names.end(), name) != observer.names.end()) {
            ids.push_back(id);
        }
    }
    const auto application = applications_.find(pid);
    const bool windowState = name == accessibility_names::windowMiniaturized ||
                             name == accessibility_names::windowDeminiaturized;
    if (windowState && application != applications_.end() &&
        application->second.notificationLatency > Duration::zero()) {
        mainExecutor().schedule(application->second.notificationLatency,
                                [weak = weak_from_this(), ids, element, text = std::string(name)] {
                                    if (const auto held = weak.lock()) {
                                        held->deliver(ids, element, text);
                                    }
                                });
        return;
    }
    deliver(ids, element, name);
}

void SimulatedDesktop::deliver(const std::vector<std::uint64_t>& observers, std::uint64_t element,
                               std::string_view name) {
    for (const auto id : observers) {
        const auto found = notificationObservers_.find(id);
        if (found != notificationObservers_.end()) {
            const auto handler = found->second.handler;
            handler(AccessibilityElement{element}, name);
        }
    }
}

AccessibilityElement SimulatedDesktop::applicationElement(std::int32_t pid) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        // A handle that reaches nothing: every read through it fails.
        return AccessibilityElement{0};
    }
    return AccessibilityElement{found->second.element};
}

std::optional<AccessibilityValue> SimulatedDesktop::attribute(const AccessibilityElement& element,
                                                              std::string_view name) const {
    namespace ax = accessibility_names;
    const Node* found = node(element);
    if (!found || !answers(*found)) {
        return std::nullopt;
    }
    if (name == ax::role) {
        return AccessibilityValue{found->role};
    }
    switch (found->kind) {
    case NodeKind::application: {
        const Application& application = applications_.at(found->pid);
        if (name == ax::windows) {
            std::vector<AccessibilityElement> listed;
            for (const auto& [number, window] : windows_) {
                if (window.description.pid == found->pid && window.description.inAccessibility) {
                    listed.push_back(AccessibilityElement{window.element});
                }
            }
            return AccessibilityValue{std::move(listed)};
        }
        if (name == ax::focusedWindow && application.focusedWindow) {
            const Window& focused = windows_.at(*application.focusedWindow);
            if (focused.description.inAccessibility) {
                return AccessibilityValue{AccessibilityElement{focused.element}};
            }
            return std::nullopt;
        }
        if (name == ax::frontmost) {
            return AccessibilityValue{frontmost_ == found->pid};
        }
        if (name == ax::menuBar && application.menuBar != 0) {
            return AccessibilityValue{AccessibilityElement{application.menuBar}};
        }
        if (name == ax::children && !found->children.empty()) {
            std::vector<AccessibilityElement> children;
            for (const auto child : found->children) {
                children.push_back(AccessibilityElement{child});
            }
            return AccessibilityValue{std::move(children)};
        }
        return std::nullopt;
    }
    case NodeKind::window: {
        const Window& window = windows_.at(found->window);
        if (name == ax::subrole && window.description.subrole) {
            return AccessibilityValue{*window.description.subrole};
        }
        if (name == ax::title) {
            if (window.description.accessibilityTitle) {
                return AccessibilityValue{*window.description.accessibilityTitle};
            }
            if (!window.description.title.empty()) {
                return AccessibilityValue{window.description.title};
            }
            return std::nullopt;
        }
        if (name == ax::minimized) {
            return AccessibilityValue{window.minimized};
        }
        if (name == ax::closeButton && window.description.hasCloseButton) {
            return AccessibilityValue{AccessibilityElement{window.closeButton}};
        }
        if (name == ax::fullScreen) {
            return AccessibilityValue{window.fullscreenSpace.has_value()};
        }
        if (name == ax::position) {
            return AccessibilityValue{window.description.bounds.origin};
        }
        if (name == ax::size) {
            return AccessibilityValue{window.description.bounds.size};
        }
        return std::nullopt;
    }
    case NodeKind::closeButton:
        return std::nullopt;
    case NodeKind::generic:
        if (name == ax::title) {
            return AccessibilityValue{found->title};
        }
        if (name == ax::identifier && found->identifier) {
            return AccessibilityValue{*found->identifier};
        }
        if (name == ax::children) {
            std::vector<AccessibilityElement> children;
            for (const auto child : found->children) {
                children.push_back(AccessibilityElement{child});
            }
            return AccessibilityValue{std::move(children)};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

std::vector<std::string> SimulatedDesktop::actionNames(const AccessibilityElement& element) const {
    const Node* found = node(element);
    if (!found || !answers(*found)) {
        return {};
    }
    if (found->kind == NodeKind::window) {
        return {std::string(accessibility_names::raise)};
    }
    if (found->kind == NodeKind::closeButton) {
        return {std::string(accessibility_names::press)};
    }
    return found->actions;
}

bool SimulatedDesktop::performAction(const AccessibilityElement& element, std::string_view action) {
    const auto names = actionNames(element);
    const bool accepted = std::find(names.begin(), names.end(), action) != names.end();
    record("perform", label(element), std::string(action), accepted);
    if (accepted) {
        const Node& target = *node(element);
        if (target.kind == NodeKind::window && action == accessibility_names::raise) {
            focusWindow(target.window);
        } else if (target.kind == NodeKind::closeButton) {
            removeWindow(target.window);
        } else if (const auto effect = pressEffects_.find(element.handle);
                   effect != pressEffects_.end()) {
            // A copy: the effect may change the tree, and with it the effects.
            const auto run = effect->second;
            run();
        }
    }
    return accepted;
}

std::optional<bool> SimulatedDesktop::isAttributeSettable(const AccessibilityElement& element,
                                                          std::string_view name) const {
    namespace ax = accessibility_names;
    const Node* found = node(element);
    if (!found || !answers(*found)) {
        return std::nullopt;
    }
    if (found->kind == NodeKind::window) {
        if (name == ax::fullScreen) {
            return windows_.at(found->window).description.fullScreenSettable;
        }
        return name == ax::minimized || name == ax::main || name == ax::position ||
               name == ax::size;
    }
    if (found->kind == NodeKind::application) {
        return name == ax::focusedWindow || name == ax::frontmost;
    }
    return false;
}

bool SimulatedDesktop::setAttribute(const AccessibilityElement& element, std::string_view name,
                                    const AccessibilityValue& value) {
    namespace ax = accessibility_names;
    const Node* found = node(element);
    const bool reachable = found && answers(*found);
    const bool isWindow = reachable && found->kind == NodeKind::window;
    const bool isApplication = reachable && found->kind == NodeKind::application;
    const bool isBool = std::holds_alternative<bool>(value);
    std::optional<std::uint32_t> focusTarget;
    if (isApplication && name == ax::focusedWindow &&
        std::holds_alternative<AccessibilityElement>(value)) {
        const Node* target = node(std::get<AccessibilityElement>(value));
        if (target && target->kind == NodeKind::window && target->pid == found->pid) {
            focusTarget = target->window;
        }
    }
    const Window* target = isWindow ? &windows_.at(found->window) : nullptr;
    const auto* point = std::get_if<Point>(&value);
    const auto* size = std::get_if<Size>(&value);
    const bool positionTaken = target && name == ax::position && point && std::isfinite(point->x) &&
                               std::isfinite(point->y);
    // The frame the write asks for, kept inside the window's screen as the window server keeps
    // it; an oversized size is asked as what fits there, then held to the window's maximum.
    std::optional<Rect> asked;
    if (positionTaken) {
        asked = frameInsideWorkArea(Rect{*point, target->description.bounds.size}, screenAreas_);
    }
    const std::optional<Size> maximum =
        target ? target->description.maximumSize : std::optional<Size>{};
    if (target && name == ax::size && size && std::isfinite(size->width) &&
        std::isfinite(size->height) && size->width > 0.0 && size->height > 0.0) {
        asked = frameInsideWorkArea(Rect{target->description.bounds.origin, *size}, screenAreas_);
    }
    const bool sizeTaken = asked && name == ax::size &&
                           (!maximum || (asked->size.width <= maximum->width &&
                                         asked->size.height <= maximum->height));
    const bool fullScreenTaken =
        target && name == ax::fullScreen && isBool && target->description.fullScreenSettable;
    // An application stops being frontmost only when another becomes it.
    const bool frontmostTaken =
        isApplication && name == ax::frontmost && isBool && std::get<bool>(value);
    const bool accepted = (isWindow && isBool && (name == ax::minimized || name == ax::main)) ||
                          focusTarget.has_value() || positionTaken || sizeTaken ||
                          fullScreenTaken || frontmostTaken;
    record("setAttribute", label(element), std::string(name), accepted);
    if (!accepted) {
        return false;
    }
    if (focusTarget) {
        applications_.at(found->pid).focusedWindow = *focusTarget;
    } else if (frontmostTaken) {
        const auto& application = applications_.at(found->pid);
        if (ownActivationKeepsFrontmost_ && found->pid == static_cast<std::int32_t>(getpid()) &&
            application.focusedWindow && frontmost_ != found->pid) {
            splitFocus_ = *application.focusedWindow;
        } else {
            followActivation(found->pid);
            activateApplication(found->pid);
        }
    } else if (positionTaken) {
        // A move keeps the size: only a size write changes it.
        window(found->window).description.bounds.origin = asked->origin;
    } else if (sizeTaken) {
        window(found->window).description.bounds = *asked;
    } else if (fullScreenTaken) {
        setFullScreen(found->window, std::get<bool>(value));
    } else if (name == ax::minimized) {
        setMinimized(found->window, std::get<bool>(value));
    } else if (std::get<bool>(value)) {
        applications_.at(found->pid).focusedWindow = found->window;
    }
    return true;
}

std::optional<std::uint32_t>
SimulatedDesktop::windowNumber(const AccessibilityElement& element) const {
    if (!windowNumberLookup_) {
        return std::nullopt;
    }
    const Node* found = node(element);
    if (!found || found->kind != NodeKind::window) {
        return std::nullopt;
    }
    const Window& window = windows_.at(found->window);
    return window.description.accessibilityNumber.value_or(window.number);
}

std::optional<AccessibilityElement> SimulatedDesktop::keyboardFocusedWindow() const {
    std::optional<std::uint32_t> number = splitFocus_;
    if (!number && frontmost_) {
        if (const auto found = applications_.find(*frontmost_); found != applications_.end()) {
            number = found->second.focusedWindow;
        }
    }
    if (!number) {
        return std::nullopt;
    }
    const auto found = windows_.find(*number);
    if (found == windows_.end() || !found->second.description.inAccessibility) {
        return std::nullopt;
    }
    return AccessibilityElement{found->second.element};
}

std::optional<std::int32_t>
SimulatedDesktop::elementOwner(const AccessibilityElement& element) const {
    const Node* found = node(element);
    if (!found || applications_.count(found->pid) == 0) {
        return std::nullopt;
    }
    return found->pid;
}

void SimulatedDesktop::setMessagingTimeout(Duration timeout) {
    messagingTimeout_ = timeout;
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(timeout);
    record("setMessagingTimeout", "", std::to_string(milliseconds.count()), true);
}

bool SimulatedDesktop::post(PostedPointerEvent event, Point at) {
    const bool finite = std::isfinite(at.x) && std::isfinite(at.y);
    record("post", "pointer",
           std::string(toString(event)) + " at (" + formatDouble(at.x) + ", " + formatDouble(at.y) +
               ")",
           finite);
    return finite;
}

std::string SimulatedDesktop::label(const AccessibilityElement& element) const {
    const Node* found = node(element);
    if (!found) {
        return "element " + std::to_string(element.handle);
    }
    switch (found->kind) {
    case NodeKind::application:
        return "application " + std::to_string(found->pid);
    case NodeKind::window:
        return windowLabel(found->window);
    case NodeKind::closeButton:
        return "close button of " + windowLabel(found->window);
    case NodeKind::generic:
        break;
    }
    return "element " + std::to_string(element.handle) + " (" + found->title + ")";
}

// ---- Workspace ----

std::optional<RunningApplication> SimulatedDesktop::runningApplication(std::int32_t pid) const {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        return std::nullopt;
    }
    return describe(found->second);
}

std::optional<RunningApplication> SimulatedDesktop::frontmostApplication() const {
    if (!frontmost_) {
        return std::nullopt;
    }
    return runningApplication(*frontmost_);
}

std::vector<RunningApplication> SimulatedDesktop::runningApplications() const {
    std::vector<RunningApplication> result;
    for (const auto& [pid, application] : applications_) {
        result.push_back(describe(application));
    }
    return result;
}

std::shared_ptr<Disposable>
SimulatedDesktop::observe(std::function<void(const WorkspaceEvent&)> handler) {
    const std::uint64_t id = observers_.add(std::move(handler));
    return makeRegistryToken<SimulatedDesktop>(
        weak_from_this(), [id](SimulatedDesktop& desktop) { desktop.observers_.remove(id); });
}

bool SimulatedDesktop::activate(std::int32_t pid) {
    const bool known = applications_.count(pid) != 0;
    record("activate", "application " + std::to_string(pid), "", known);
    if (known) {
        followActivation(pid);
        activateApplication(pid);
    }
    return known;
}

void SimulatedDesktop::followActivation(std::int32_t pid) {
    if (!activationMovesToWindowDesktop_) {
        return;
    }
    std::optional<std::uint32_t> front = applications_.at(pid).focusedWindow;
    for (const auto& [number, window] : windows_) {
        if (!front && window.description.pid == pid) {
            front = number;
        }
    }
    if (!front) {
        return;
    }
    const auto& spaces = windows_.at(*front).description.spaces;
    if (!spaces.empty() && (!currentSpace_ || !contains(spaces, *currentSpace_)) &&
        findSpace(spaces.front())) {
        record("switchSpace", "space " + std::to_string(spaces.front()), "activation", true);
        setCurrentSpace(spaces.front());
    }
}

bool SimulatedDesktop::hide(std::int32_t pid) {
    const auto found = applications_.find(pid);
    const bool known = found != applications_.end();
    record("hide", "application " + std::to_string(pid), "", known);
    if (!known) {
        return false;
    }
    found->second.hidden = true;
    std::vector<std::uint32_t> minimizing;
    for (const auto& [number, window] : windows_) {
        if (window.description.pid == pid && !window.minimized) {
            minimizing.push_back(number);
        }
    }
    for (const auto number : minimizing) {
        found->second.hiddenWindows.insert(number);
        setMinimized(number, true);
    }
    return true;
}

bool SimulatedDesktop::unhide(std::int32_t pid) {
    const auto found = applications_.find(pid);
    const bool hidden = found != applications_.end() && found->second.hidden;
    record("unhide", "application " + std::to_string(pid), "", hidden);
    if (!hidden) {
        return false;
    }
    found->second.hidden = false;
    const auto restoring = std::move(found->second.hiddenWindows);
    found->second.hiddenWindows.clear();
    for (const auto number : restoring) {
        if (windows_.count(number) != 0) {
            setMinimized(number, false);
        }
    }
    return true;
}

bool SimulatedDesktop::isHidden(std::int32_t pid) const {
    const auto found = applications_.find(pid);
    return found != applications_.end() && found->second.hidden;
}

bool SimulatedDesktop::canProbeResponsiveness(std::int32_t pid) const {
    return unprobeable_.count(pid) == 0;
}

bool SimulatedDesktop::terminate(std::int32_t pid) {
    const auto found = applications_.find(pid);
    const bool known = found != applications_.end();
    record("terminate", "application " + std::to_string(pid), "", known);
    if (known && !found->second.declinesTermination) {
        terminateApplication(pid);
    }
    return known;
}

bool SimulatedDesktop::forceTerminate(std::int32_t pid) {
    const auto found = applications_.find(pid);
    const bool ends = found != applications_.end() && !found->second.refusesForceTermination;
    record("forceTerminate", "application " + std::to_string(pid), "", ends);
    if (ends) {
        terminateApplication(pid);
    }
    return ends;
}

bool SimulatedDesktop::suspend(std::int32_t pid) {
    const bool known = applications_.count(pid) != 0;
    record("suspend", "application " + std::to_string(pid), "", known);
    if (known && !plantedFault("suspend-reaches-nothing")) {
        setResponding(pid, false);
    }
    return known;
}

bool SimulatedDesktop::resume(std::int32_t pid) {
    const bool known = applications_.count(pid) != 0;
    record("resume", "application " + std::to_string(pid), "", known);
    if (known) {
        setResponding(pid, true);
    }
    return known;
}

std::optional<std::uint64_t> SimulatedDesktop::processStartTime(std::int32_t pid) const {
    const auto found = applications_.find(pid);
    return found == applications_.end() ? std::nullopt : found->second.started;
}

void SimulatedDesktop::setProcessStartTime(std::int32_t pid, std::optional<std::uint64_t> started) {
    if (const auto found = applications_.find(pid); found != applications_.end()) {
        found->second.started = started;
    }
}

std::map<std::string, std::int64_t> SimulatedDesktop::notificationCounts() const {
    std::map<std::string, std::int64_t> counts;
    for (const auto& [pid, count] : notificationCounts_) {
        const auto application = runningApplication(pid);
        if (application && application->bundleID) {
            counts[*application->bundleID] = count;
        }
    }
    return counts;
}

void SimulatedDesktop::setNotificationCount(std::int32_t pid, std::int64_t count) {
    if (count > 0) {
        notificationCounts_[pid] = count;
    } else {
        notificationCounts_.erase(pid);
    }
}

std::optional<std::string> SimulatedDesktop::applicationVersion(std::int32_t pid) const {
    const auto found = applications_.find(pid);
    return found == applications_.end() ? std::nullopt : found->second.version;
}

void SimulatedDesktop::setDeclinesTermination(std::int32_t pid, bool declines) {
    if (const auto found = applications_.find(pid); found != applications_.end()) {
        found->second.declinesTermination = declines;
    }
}

void SimulatedDesktop::setRefusesForceTermination(std::int32_t pid, bool refuses) {
    if (const auto found = applications_.find(pid); found != applications_.end()) {
        found->second.refusesForceTermination = refuses;
    }
}

void SimulatedDesktop::setApplicationVersion(std::int32_t pid, std::optional<std::string> version) {
    if (const auto found = applications_.find(pid); found != applications_.end()) {
        found->second.version = std::move(version);
    }
}

void SimulatedDesktop::setHidden(std::int32_t pid, bool hidden) {
    if (const auto found = applications_.find(pid); found != applications_.end()) {
        found->second.hidden = hidden;
    }
}

void SimulatedDesktop::setPressEffect(AccessibilityElement element, std::function<void()> effect) {
    if (nodes_.count(element.handle) == 0) {
        throw std::invalid_argument("SimulatedDesktop: no such element");
    }
    pressEffects_[element.handle] = std::move(effect);
}

void SimulatedDesktop::setAccessibilityLatency(std::int32_t pid, Duration latency) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.accessibilityLatency = latency;
}

void SimulatedDesktop::setNotificationLatency(std::int32_t pid, Duration latency) {
    const auto found = applications_.find(pid);
    if (found == applications_.end()) {
        throw std::invalid_argument("SimulatedDesktop: no application with that pid");
    }
    found->second.notificationLatency = latency < Duration::zero() ? Duration::zero() : latency;
}

std::optional<std::uint32_t> SimulatedDesktop::openDocument(std::int32_t pid,
                                                            const std::string& path) {
    const bool known = applications_.count(pid) != 0;
    record("open", "application " + std::to_string(pid), path, known);
    if (!known) {
        return std::nullopt;
    }
    SimulatedWindowDescription description;
    description.pid = pid;
    const auto slash = path.find_last_of('/');
    description.title = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto number = addWindow(description);
    focusWindow(number);
    return number;
}

bool SimulatedDesktop::revealInFiles(const std::vector<std::string>& paths) {
    std::optional<std::int32_t> files;
    for (const auto& [pid, application] : applications_) {
        if (!files && application.bundleID == fileManagerID) {
            files = pid;
        }
    }
    std::string joined;
    for (const auto& path : paths) {
        joined += (joined.empty() ? "" : " ") + path;
    }
    const bool shown = files.has_value() && !paths.empty();
    record("reveal", files ? "application " + std::to_string(*files) : "", joined, shown);
    if (!shown) {
        return false;
    }
    std::string folder = paths.front();
    if (const auto slash = folder.find_last_of('/'); slash != std::string::npos) {
        folder = folder.substr(0, slash);
    }
    const auto slash = folder.find_last_of('/');
    SimulatedWindowDescription description;
    description.pid = *files;
    description.title = slash == std::string::npos ? folder : folder.substr(slash + 1);
    if (description.title.empty()) {
        description.title = "/";
    }
    focusWindow(addWindow(description));
    return true;
}

void SimulatedDesktop::announce(WorkspaceEvent event) {
    observers_.callEach(event);
}

// ---- Capture ----

Task<std::optional<CapturedImage>> SimulatedDesktop::captureImage(std::uint32_t windowNumber,
                                                                  CaptureVariant variant) {
    std::string detail;
    detail += variant.ignoresFraming ? "ignoresFraming" : "";
    if (variant.nominalResolution) {
        detail += detail.empty() ? "nominalResolution" : " nominalResolution";
    }
    record("capture", windowLabel(windowNumber), detail, windows_.count(windowNumber) != 0);
    return deliverPicture(weak_from_this(), windowNumber, captureDelay_, variant);
}

Task<std::optional<CapturedImage>>
SimulatedDesktop::deliverPicture(std::weak_ptr<SimulatedDesktop> desktop, std::uint32_t number,
                                 Duration delay, CaptureVariant variant) {
    if (delay > Duration::zero()) {
        co_await sleepFor(mainExecutor(), delay);
    }
    const auto held = desktop.lock();
    if (!held) {
        co_return std::nullopt;
    }
    const auto found = held->windows_.find(number);
    if (found == held->windows_.end()) {
        // None of the staged windows: one of the program's own, as its windowing drew it.
        if (held->ownPictures_ && held->ownCapturesAvailable_) {
            co_return held->ownPictures_(number, variant);
        }
        co_return std::nullopt;
    }
    co_return found->second.picture;
}

// ---- Screen capture ----

Task<std::optional<std::vector<CaptureDisplay>>> SimulatedDesktop::displays() {
    co_return captureDisplays_;
}

Task<std::optional<CapturedImage>> SimulatedDesktop::captureStrip(StripRequest request) {
    const bool leavesOut = request.excludedApplication.has_value();
    stripRequests_.push_back(std::move(request));
    co_return leavesOut&& beneathScripted_ ? stripPictureBeneath_ : stripPicture_;
}

// ---- Streams ----

// What one stream's thread reads: the window it shows and the picture handed to it for its next
// frame, set on the main thread and read on the stream's.
struct SimulatedDesktop::StreamFeed {
    std::uint32_t window = 0;
    WindowStreamSettings settings;
    std::shared_ptr<FrameSink> sink;
    std::mutex lock;
    std::optional<CapturedImage> picture;
    // Declared last, so that it ends (and is joined) before the rest goes.
    std::unique_ptr<StreamThread> thread;

    void takeFrame() {
        std::optional<CapturedImage> taken;
        {
            const std::lock_guard<std::mutex> held(lock);
            taken = std::move(picture);
            picture.reset();
        }
        if (taken) {
            sink->offer(fittedImage(std::move(*taken), settings.width, settings.height));
        }
    }
};

namespace {

class SimulatedWindowStream final : public WindowStream {
public:
    explicit SimulatedWindowStream(std::shared_ptr<void> feed, StreamThread& thread)
        : feed_(std::move(feed)), thread_(&thread) {}

    void requestStop() override { thread_->requestStop(); }
    bool hasEnded() const override { return thread_->hasEnded(); }

private:
    std::shared_ptr<void> feed_;
    StreamThread* thread_;
};

} // namespace

std::unique_ptr<WindowStream> SimulatedDesktop::startWindowStream(std::uint32_t windowNumber,
                                                                  WindowStreamSettings settings,
                                                                  std::shared_ptr<FrameSink> sink) {
    const bool found = windows_.count(windowNumber) != 0;
    record("stream", windowLabel(windowNumber),
           std::to_string(settings.width) + "x" + std::to_string(settings.height) + " at " +
               std::to_string(settings.framesPerSecond) + " fps",
           found && streamsAvailable_);
    if (!found || !streamsAvailable_ || !sink) {
        return nullptr;
    }
    auto feed = std::make_shared<StreamFeed>();
    feed->window = windowNumber;
    feed->settings = settings;
    feed->sink = std::move(sink);
    StreamFeed* const fed = feed.get();
    feed->thread = std::make_unique<StreamThread>(std::nullopt, [fed] { fed->takeFrame(); });
    streams_.push_back(feed);
    StreamThread& thread = *feed->thread;
    return std::make_unique<SimulatedWindowStream>(std::move(feed), thread);
}

void SimulatedDesktop::advanceStreams() {
    for (const auto& weak : streams_) {
        const auto feed = weak.lock();
        if (!feed) {
            continue;
        }
        const auto found = windows_.find(feed->window);
        {
            const std::lock_guard<std::mutex> held(feed->lock);
            feed->picture = found == windows_.end() ? std::nullopt : found->second.picture;
        }
        feed->thread->nudge();
    }
}

bool SimulatedDesktop::settleStreams(Duration timeout) {
    bool settled = true;
    for (const auto& weak : streams_) {
        if (const auto feed = weak.lock()) {
            settled = feed->thread->waitForTurns(timeout) && settled;
        }
    }
    return settled;
}

std::size_t SimulatedDesktop::runningStreamCount() {
    std::erase_if(streams_, [](const std::weak_ptr<StreamFeed>& weak) { return weak.expired(); });
    return streams_.size();
}

CapturedImage SimulatedDesktop::drawnPicture(int width, int height) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Stripes of light and dark across a gradient: opaque, and far from flat.
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            const auto shade = static_cast<std::uint8_t>(light ? 220 - (x % 32) : 30 + (y % 32));
            image.rgba.push_back(shade);
            image.rgba.push_back(static_cast<std::uint8_t>(shade / 2 + 40));
            image.rgba.push_back(static_cast<std::uint8_t>(255 - shade));
            image.rgba.push_back(255);
        }
    }
    return image;
}

CapturedImage SimulatedDesktop::solidPicture(int width, int height, std::uint8_t red,
                                             std::uint8_t green, std::uint8_t blue,
                                             std::uint8_t alpha) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    for (int index = 0; index < width * height; ++index) {
        image.rgba.insert(image.rgba.end(), {red, green, blue, alpha});
    }
    return image;
}

void SimulatedDesktop::record(std::string verb, std::string target, std::string detail,
                              bool accepted) const {
    actions_.push_back(
        SimulatedAction{std::move(verb), std::move(target), std::move(detail), accepted});
}

} // namespace vorlane::platform
