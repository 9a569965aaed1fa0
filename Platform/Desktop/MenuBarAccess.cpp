// A menu bar read whole, element by element.
#include "Platform/Desktop/MenuBarAccess.h"

namespace vorlane::platform {

namespace {

MenuBarAccess::Node readItem(MenuBarAccess& menus, MenuBarAccess::Element element, int level,
                             int levels, Duration timeout) {
    MenuBarAccess::Node node{
        element, std::nullopt, menus.title(element, timeout), std::nullopt, {}};
    if (!node.title || node.title->empty()) {
        return node;
    }
    node.enabled = menus.enabled(element, timeout);
    if (level > levels) {
        return node;
    }
    for (const auto child :
         menus.children(element, timeout).value_or(std::vector<MenuBarAccess::Element>{})) {
        MenuBarAccess::Node menu{child, menus.role(child, timeout), std::nullopt, std::nullopt, {}};
        if (menu.role == "AXMenu") {
            for (const auto item :
                 menus.children(child, timeout).value_or(std::vector<MenuBarAccess::Element>{})) {
                menu.children.push_back(readItem(menus, item, level + 1, levels, timeout));
            }
        }
        node.children.push_back(std::move(menu));
    }
    return node;
}

} // namespace

std::optional<MenuBarAccess::Node> MenuBarAccess::menuBarTree(std::int32_t pid, int levels,
                                                              Duration timeout) {
    const auto bar = menuBar(pid, timeout);
    if (!bar) {
        return std::nullopt;
    }
    Node root{*bar, std::string("AXMenuBar"), std::nullopt, std::nullopt, {}};
    for (const auto child : children(*bar, timeout).value_or(std::vector<Element>{})) {
        root.children.push_back(readItem(*this, child, 1, levels, timeout));
    }
    return root;
}

} // namespace vorlane::platform
