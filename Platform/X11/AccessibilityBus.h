// Other applications' menus as they expose them on the accessibility bus (AT-SPI). Every request
// to the bus runs on one worker thread of its own, over a connection of its own whose answers go
// to that worker alone (the program's main loop never dispatches it), and waits for its answer at
// most what is left of the caller's time-out, as the caller waits for the worker: an application
// that hangs makes its menus unreadable for that long, never the bar.
#pragma once

#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Scheduling/Clock.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace vorlane::platform::x11 {

// Safe from any thread: calls queue for the one worker and wait for it at most their time-out.
// Element numbers are this reader's own, never 0.
class AccessibilityBus final {
public:
    AccessibilityBus();
    // Stops the worker; a call still waiting for its answer delays this by at most what is left
    // of its time-out.
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // The menu bar of the application running as `pid`; absent when it exposes none, there is
    // no bus, or the answer does not come in time.
    std::optional<std::uint64_t> menuBar(std::int32_t pid, Duration timeout);
    // The element's role as the bar's rules name them ("AXMenuBar", "AXMenuBarItem", "AXMenu",
    // "AXMenuItem"; others "AXUnknown"). A GTK item that opens a submenu is a "menu" whose
    // children are the submenu's items; it is told as an item, with one child of its own, an
    // "AXMenu" standing for its submenu, whose children are its items, as other toolkits shape
    // a menu bar.
    std::optional<std::string> role(std::uint64_t element, Duration timeout);
    std::optional<std::string> name(std::uint64_t element, Duration timeout);
    std::optional<std::vector<std::uint64_t>> children(std::uint64_t element, Duration timeout);
    // Whether the element can be pressed (it offers an action).
    std::optional<bool> pressable(std::uint64_t element, Duration timeout);
    // Whether the element is enabled now (it is sensitive).
    std::optional<bool> enabled(std::uint64_t element, Duration timeout);
    // Whether the press was accepted in time.
    bool press(std::uint64_t element, Duration timeout);
    // The application's menu bar read as MenuBarAccess::menuBarTree describes, a level of the
    // tree at a time: the requests of a level go out together and their answers come back
    // together, so a read costs a few round trips rather than several per element. Elements are
    // numbered as the calls above number them.
    std::optional<MenuBarAccess::Node> menuBarTree(std::int32_t pid, int levels, Duration timeout);

    // What the worker keeps (its connection, the elements handed out), and what it shares with
    // the callers (the queue); both live in the implementation.
    struct State;
    struct Worker;

private:
    // Runs `work` on the worker and waits for it at most `timeout`, which also bounds the work's
    // own calls; whether it finished. Work whose caller gave up before the worker came to it is
    // dropped.
    bool run(std::function<void(State&)> work, Duration timeout);
    // Runs `work` on the worker, which sets the answer it found; absent when it found none or did
    // not finish within `timeout` (the answer then stays with the work, which may still run).
    template <typename T>
    std::optional<T> ask(std::function<void(State&, std::optional<T>&)> work, Duration timeout) {
        auto answer = std::make_shared<std::optional<T>>();
        const bool finished =
            run([answer, work = std::move(work)](State& state) { work(state, *answer); }, timeout);
        return finished ? *answer : std::nullopt;
    }

    std::shared_ptr<Worker> worker_;
    std::thread thread_;
};

} // namespace vorlane::platform::x11
