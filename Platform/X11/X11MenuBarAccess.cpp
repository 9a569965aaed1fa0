// The accessibility bus behind the menu-bar readers.
#include "Platform/X11/X11MenuBarAccess.h"

#include "Platform/X11/AccessibilityBus.h"

#include <utility>

namespace vorlane::platform::x11 {

X11MenuBarAccess::X11MenuBarAccess(std::shared_ptr<AccessibilityBus> bus) : bus_(std::move(bus)) {}

std::optional<MenuBarAccess::Element> X11MenuBarAccess::menuBar(std::int32_t pid,
                                                                Duration timeout) {
    if (const auto bar = bus_->menuBar(pid, timeout)) {
        return Element{*bar};
    }
    return std::nullopt;
}

std::optional<std::vector<MenuBarAccess::Element>> X11MenuBarAccess::children(Element element,
                                                                              Duration timeout) {
    const auto numbers = bus_->children(element.handle, timeout);
    if (!numbers) {
        return std::nullopt;
    }
    std::vector<Element> elements;
    elements.reserve(numbers->size());
    for (const auto number : *numbers) {
        elements.push_back(Element{number});
    }
    return elements;
}

std::optional<std::string> X11MenuBarAccess::role(Element element, Duration timeout) {
    return bus_->role(element.handle, timeout);
}

std::optional<std::string> X11MenuBarAccess::title(Element element, Duration timeout) {
    return bus_->name(element.handle, timeout);
}

std::optional<bool> X11MenuBarAccess::enabled(Element element, Duration timeout) {
    return bus_->enabled(element.handle, timeout);
}

bool X11MenuBarAccess::press(Element element, Duration timeout) {
    return bus_->press(element.handle, timeout);
}

std::optional<MenuBarAccess::Node> X11MenuBarAccess::menuBarTree(std::int32_t pid, int levels,
                                                                 Duration timeout) {
    return bus_->menuBarTree(pid, levels, timeout);
}

} // namespace vorlane::platform::x11
