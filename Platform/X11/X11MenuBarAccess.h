// Other applications' menu bars over the accessibility bus, for readers on worker threads: each
// call goes to the bus's one worker and waits for it at most its time-out, so a hung
// application holds the calling thread no longer than that and never the main thread.
#pragma once

#include "Platform/Desktop/MenuBarAccess.h"

#include <memory>

namespace vorlane::platform::x11 {

class AccessibilityBus;

// Safe from any thread.
class X11MenuBarAccess final : public MenuBarAccess {
public:
    explicit X11MenuBarAccess(std::shared_ptr<AccessibilityBus> bus);

    std::optional<Element> menuBar(std::int32_t pid, Duration timeout) override;
    std::optional<std::vector<Element>> children(Element element, Duration timeout) override;
    std::optional<std::string> role(Element element, Duration timeout) override;
    std::optional<std::string> title(Element element, Duration timeout) override;
    std::optional<bool> enabled(Element element, Duration timeout) override;
    bool press(Element element, Duration timeout) override;
    // A level of the tree a round trip.
    std::optional<Node> menuBarTree(std::int32_t pid, int levels, Duration timeout) override;

private:
    std::shared_ptr<AccessibilityBus> bus_;
};

} // namespace vorlane::platform::x11
