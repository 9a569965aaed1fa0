// Other applications' menu bars, read and pressed away from the main thread. Another
// application may be slow or hung, so every call may hold its thread up to the time-out it is
// given; callers run them on workers, never on the main thread. Roles and attributes keep the
// names the bar's rules are written in ("AXMenuBar", "AXMenuBarItem", "AXMenu", "AXMenuItem").
#pragma once

#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

// Safe from any thread. A handle whose element is gone stays valid to hold; every read or press
// through it fails.
class MenuBarAccess {
public:
    struct Element {
        std::uint64_t handle = 0;
        bool operator==(const Element&) const = default;
    };

    virtual ~MenuBarAccess() = default;

    // The menu bar of the application running as `pid`; absent when it exposes none or does not
    // answer in time.
    virtual std::optional<Element> menuBar(std::int32_t pid, Duration timeout) = 0;
    // The element's children ("AXChildren"), in order; absent when they cannot be read.
    virtual std::optional<std::vector<Element>> children(Element element, Duration timeout) = 0;
    // Its role ("AXRole").
    virtual std::optional<std::string> role(Element element, Duration timeout) = 0;
    // Its title ("AXTitle").
    virtual std::optional<std::string> title(Element element, Duration timeout) = 0;
    // Whether it can be chosen now ("AXEnabled"); absent when the element does not say.
    virtual std::optional<bool> enabled(Element element, Duration timeout) = 0;
    // Presses it ("AXPress"); whether the application accepted the press in time.
    virtual bool press(Element element, Duration timeout) = 0;

    // An element of a menu bar read at once: its role, title and enabled state as the calls
    // above answer them, and the children the read went on to.
    struct Node {
        Element element;
        std::optional<std::string> role;
        std::optional<std::string> title;
        std::optional<bool> enabled;
        std::vector<Node> children;
    };
    // The application's menu bar with its items: each item's title and enabled state, and for
    // an item with a title at most `levels` deep (the bar's own items are level 1), its children
    // with their roles and, for an "AXMenu" child, that menu's items one level deeper. Absent
    // when there is no menu bar or it does not answer in time. This default reads element by
    // element through the calls above; a backend may read in fewer round trips.
    virtual std::optional<Node> menuBarTree(std::int32_t pid, int levels, Duration timeout);
};

} // namespace vorlane::platform
