// The staged applications' menu bars as another application's menu bars read: the simulated
// desktop's stand-in for the accessibility bus, for stages that ask for readable menu bars
// ("menuBarsReadable"). The bars are fixed when made (the applications running at staging, with
// the menus the stage gives them), so reads from any thread need no lock. An application staged
// with unreadable or slow element reads exposes no menu bar. Presses are refused: a press's
// effect belongs to the desktop's main thread, and nothing reading these bars presses them.
#pragma once

#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Simulated/SimulatedDesktopStage.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedMenuBars final : public MenuBarAccess {
public:
    // One bar per staged application with menus, under its staged pid.
    static std::shared_ptr<SimulatedMenuBars> staged(const SimulatedDesktopStage& stage);

    std::optional<Element> menuBar(std::int32_t pid, Duration timeout) override;
    std::optional<std::vector<Element>> children(Element element, Duration timeout) override;
    std::optional<std::string> role(Element element, Duration timeout) override;
    std::optional<std::string> title(Element element, Duration timeout) override;
    std::optional<bool> enabled(Element element, Duration timeout) override;
    bool press(Element element, Duration timeout) override;

private:
    struct Node {
        std::string role;
        std::string title;
        bool enabled = true;
        std::vector<std::uint64_t> children;
    };

    std::uint64_t add(Node node);
    const Node* node(Element element) const;

    // Handles are 1-based indexes into the nodes; 0 reaches nothing.
    std::vector<Node> nodes_;
    std::map<std::int32_t, std::uint64_t> bars_;
};

} // namespace vorlane::platform
