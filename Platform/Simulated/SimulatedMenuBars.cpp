// The staged menu bars, built once as a tree of bar items, menus and items.
#include "Platform/Simulated/SimulatedMenuBars.h"

namespace vorlane::platform {

std::shared_ptr<SimulatedMenuBars> SimulatedMenuBars::staged(const SimulatedDesktopStage& stage) {
    auto bars = std::make_shared<SimulatedMenuBars>();
    for (const auto& application : stage.applications) {
        if (application.accessibility != SimulatedStageReads::readable ||
            application.menus.empty()) {
            continue;
        }
        std::vector<std::uint64_t> barItems;
        for (const auto& menu : application.menus) {
            std::vector<std::uint64_t> items;
            for (const auto& item : menu.items) {
                items.push_back(bars->add(Node{"AXMenuItem", item.title, item.enabled, {}}));
            }
            const auto list = bars->add(Node{"AXMenu", menu.title, true, std::move(items)});
            barItems.push_back(bars->add(Node{"AXMenuBarItem", menu.title, true, {list}}));
        }
        bars->bars_[application.pid] = bars->add(Node{"AXMenuBar", "", true, std::move(barItems)});
    }
    return bars;
}

std::uint64_t SimulatedMenuBars::add(Node node) {
    nodes_.push_back(std::move(node));
    return nodes_.size();
}

const SimulatedMenuBars::Node* SimulatedMenuBars::node(Element element) const {
    if (element.handle == 0 || element.handle > nodes_.size()) {
        return nullptr;
    }
    return &nodes_[element.handle - 1];
}

std::optional<MenuBarAccess::Element> SimulatedMenuBars::menuBar(std::int32_t pid, Duration) {
    const auto found = bars_.find(pid);
    if (found == bars_.end()) {
        return std::nullopt;
    }
    return Element{found->second};
}

std::optional<std::vector<MenuBarAccess::Element>> SimulatedMenuBars::children(Element element,
                                                                               Duration) {
    const auto* found = node(element);
    if (!found) {
        return std::nullopt;
    }
    std::vector<Element> elements;
    for (const auto child : found->children) {
        elements.push_back(Element{child});
    }
    return elements;
}

std::optional<std::string> SimulatedMenuBars::role(Element element, Duration) {
    const auto* found = node(element);
    return found ? std::optional<std::string>(found->role) : std::nullopt;
}

std::optional<std::string> SimulatedMenuBars::title(Element element, Duration) {
    const auto* found = node(element);
    return found ? std::optional<std::string>(found->title) : std::nullopt;
}

std::optional<bool> SimulatedMenuBars::enabled(Element element, Duration) {
    const auto* found = node(element);
    return found ? std::optional<bool>(found->enabled) : std::nullopt;
}

bool SimulatedMenuBars::press(Element, Duration) {
    return false;
}

} // namespace vorlane::platform
