// The menu bar read a level at a time: each level's requests go out together over the worker's
// connection, and their answers shape the next level.
#include "Platform/X11/AccessibilityBusState.h"

#include <atspi/atspi-constants.h>
#include <gio/gio.h>

#include <algorithm>
#include <utility>

namespace vorlane::platform::x11 {

namespace {

using accessibility::desktop;
using accessibility::propertiesInterface;
using accessibility::Reference;
using accessibility::Role;

} // namespace
namespace {

using MenuNode = MenuBarAccess::Node;
using MenuRequest = AccessibilityBus::State::Request;

// A menu element of one level of the walk, where its node stands and with its parent's role.
struct MenuLevelItem {
    Reference element;
    MenuNode* node;
    std::optional<Role> parentRole;
};

// An item that opens at this level, with its own role.
struct OpenedMenuItem {
    MenuLevelItem item;
    std::optional<Role> role;
};

// One breadth-first walk down an application's menu bar, `levels` deep: every level's requests
// go out together and their answers come back together.
class MenuBarWalk {
public:
    MenuBarWalk(AccessibilityBus::State& state, int levels) : state_(state), levels_(levels) {}

    std::optional<MenuNode> tree(const Reference& bar) {
        MenuNode root{
            {state_.remember(bar)}, std::string("AXMenuBar"), std::nullopt, std::nullopt, {}};
        const auto topLevel = state_.childrenOf(bar);
        if (!topLevel) {
            return std::nullopt;
        }
        std::vector<MenuLevelItem> items;
        adoptForNextLevel(items, root, *topLevel, ATSPI_ROLE_MENU_BAR);
        for (int level = 1; !items.empty(); ++level) {
            const std::vector<OpenedMenuItem> opened = describe(items, level);
            if (opened.empty()) {
                break;
            }
            items = openLevel(opened);
        }
        return root;
    }

private:
    // Gives `parent` a node for each child, remembered for later calls; where the first of them
    // stands.
    std::size_t adopt(MenuNode& parent, const std::vector<Reference>& children) {
        const std::size_t first = parent.children.size();
        parent.children.reserve(first + children.size());
        for (const auto& child : children) {
            parent.children.push_back(
                MenuNode{{state_.remember(child)}, std::nullopt, std::nullopt, std::nullopt, {}});
        }
        return first;
    }

    // Adopts the children and queues each for the next level, as items of a `role`.
    void adoptForNextLevel(std::vector<MenuLevelItem>& queue, MenuNode& parent,
                           const std::vector<Reference>& children, Role role) {
        const std::size_t first = adopt(parent, children);
        for (std::size_t at = 0; at < children.size(); ++at) {
            queue.push_back(MenuLevelItem{children[at], &parent.children[first + at], role});
        }
    }

    // Each item's title, state and role; the titled items this level may open.
    std::vector<OpenedMenuItem> describe(const std::vector<MenuLevelItem>& items, int level) {
        std::vector<MenuRequest> asks;
        for (const auto& item : items) {
            asks.push_back({item.element, propertiesInterface, "Get",
                            g_variant_new("(ss)", ATSPI_DBUS_INTERFACE_ACCESSIBLE, "Name"),
                            G_VARIANT_TYPE("(v)")});
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetState", nullptr,
                            G_VARIANT_TYPE("(au)")});
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr,
                            G_VARIANT_TYPE("(u)")});
        }
        const auto answers = state_.callAll(asks);
        std::vector<OpenedMenuItem> opened;
        for (std::size_t index = 0; index < items.size(); ++index) {
            const auto& item = items[index];
            item.node->title = AccessibilityBus::State::nameIn(answers[index * 3]);
            const auto sensitive = AccessibilityBus::State::sensitiveIn(answers[index * 3 + 1]);
            const auto role = AccessibilityBus::State::roleIn(answers[index * 3 + 2]);
            const bool opens = AccessibilityBus::State::opensSubmenu(role, item.parentRole);
            if (opens || role == ATSPI_ROLE_MENU_ITEM || role == ATSPI_ROLE_CHECK_MENU_ITEM ||
                role == ATSPI_ROLE_RADIO_MENU_ITEM) {
                item.node->role =
                    item.parentRole == ATSPI_ROLE_MENU_BAR ? "AXMenuBarItem" : "AXMenuItem";
            }
            if (!item.node->title || item.node->title->empty()) {
                continue;
            }
            item.node->enabled = sensitive;
            if (level <= levels_) {
                opened.push_back({item, role});
            }
        }
        return opened;
    }

    // The opened items' children: a submenu's items directly, other toolkits' children once
    // their roles tell which of them are menus. They are the next level.
    std::vector<MenuLevelItem> openLevel(const std::vector<OpenedMenuItem>& opened) {
        std::vector<MenuRequest> asks;
        for (const auto& [item, role] : opened) {
            asks.push_back({item.element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                            G_VARIANT_TYPE("(a(so))")});
        }
        const auto answers = state_.callAll(asks);
        std::vector<MenuLevelItem> next;
        std::vector<std::pair<MenuNode*, Reference>> unsorted;
        for (std::size_t index = 0; index < opened.size(); ++index) {
            const auto& item = opened[index].item;
            const auto children = AccessibilityBus::State::childrenIn(answers[index]);
            if (!children) {
                continue;
            }
            if (AccessibilityBus::State::opensSubmenu(opened[index].role, item.parentRole)) {
                // The stand-in for its submenu, and the submenu's items.
                const auto itemNumber = item.node->element.handle;
                item.node->children.push_back(MenuNode{{state_.submenuNumber(itemNumber)},
                                                       std::string("AXMenu"),
                                                       std::nullopt,
                                                       std::nullopt,
                                                       {}});
                adoptForNextLevel(next, item.node->children.back(), *children, ATSPI_ROLE_MENU);
                continue;
            }
            const std::size_t first = adopt(*item.node, *children);
            for (std::size_t at = 0; at < children->size(); ++at) {
                unsorted.emplace_back(&item.node->children[first + at], (*children)[at]);
            }
        }
        sortToolkitChildren(unsorted, next);
        return next;
    }

    // Children of other toolkits' items: their roles, and the items of those that are menus.
    void sortToolkitChildren(const std::vector<std::pair<MenuNode*, Reference>>& unsorted,
                             std::vector<MenuLevelItem>& next) {
        if (unsorted.empty()) {
            return;
        }
        std::vector<MenuRequest> asks;
        for (const auto& [node, element] : unsorted) {
            asks.push_back({element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetRole", nullptr,
                            G_VARIANT_TYPE("(u)")});
        }
        auto answers = state_.callAll(asks);
        std::vector<std::pair<MenuNode*, Reference>> menus;
        for (std::size_t index = 0; index < unsorted.size(); ++index) {
            const auto role = AccessibilityBus::State::roleIn(answers[index]);
            if (role == ATSPI_ROLE_MENU || role == ATSPI_ROLE_POPUP_MENU) {
                unsorted[index].first->role = "AXMenu";
                menus.push_back(unsorted[index]);
            } else {
                unsorted[index].first->role =
                    role == ATSPI_ROLE_SEPARATOR || role == ATSPI_ROLE_MENU_ITEM ||
                            role == ATSPI_ROLE_CHECK_MENU_ITEM || role == ATSPI_ROLE_RADIO_MENU_ITEM
                        ? "AXMenuItem"
                        : "AXUnknown";
            }
        }
        asks.clear();
        for (const auto& [node, element] : menus) {
            asks.push_back({element, ATSPI_DBUS_INTERFACE_ACCESSIBLE, "GetChildren", nullptr,
                            G_VARIANT_TYPE("(a(so))")});
        }
        answers = state_.callAll(asks);
        for (std::size_t index = 0; index < menus.size(); ++index) {
            const auto children = AccessibilityBus::State::childrenIn(answers[index]);
            if (!children) {
                continue;
            }
            adoptForNextLevel(next, *menus[index].first, *children, ATSPI_ROLE_MENU);
        }
    }

    AccessibilityBus::State& state_;
    int levels_;
};

} // namespace

std::optional<MenuBarAccess::Node> AccessibilityBus::menuBarTree(std::int32_t pid, int levels,
                                                                 Duration timeout) {
    return ask<MenuBarAccess::Node>(
        [pid, levels](State& state, std::optional<MenuBarAccess::Node>& result) {
            if (!state.ready()) {
                return;
            }
            std::optional<Reference> bar;
            for (const auto& application :
                 state.childrenOf(desktop).value_or(std::vector<Reference>{})) {
                if (state.processOf(application.bus) == pid) {
                    bar = state.findRole(application, ATSPI_ROLE_MENU_BAR, 3);
                    if (bar) {
                        break;
                    }
                }
            }
            if (bar) {
                result = MenuBarWalk(state, levels).tree(*bar);
            }
        },
        timeout);
}

} // namespace vorlane::platform::x11
