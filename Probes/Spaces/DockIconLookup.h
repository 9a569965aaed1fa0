// Finding an application's icon in a dock's element tree by its title, as a user's eye would:
// breadth first from the dock's application element, so the icon nearest the root wins (then the
// earlier sibling), and bounded, so a deep or wide tree cannot hold the caller up: elements down
// to depth 6 are examined (the children of one at depth 6 are never read) and at most 4000 in all.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorlane::probes {

inline constexpr std::string_view dockItemSubrole = "AXApplicationDockItem";

struct DockIconLookupLimits {
    static constexpr int deepestReadChildren = 5;
    static constexpr std::size_t examinedElements = 4000;
};

// `Tree` answers, for one element, `subrole(e)` and `title(e)` (optional strings: none when the
// read fails or is no text) and `children(e)` (optional list: none when the read fails). The
// title is compared exactly, letter case included; only an element whose subrole is the dock
// item's counts.
template <typename Element, typename Tree>
std::optional<Element> findDockIcon(const Element& root, const Tree& tree, std::string_view title) {
    std::deque<std::pair<Element, int>> queue;
    queue.emplace_back(root, 0);
    std::size_t examined = 0;
    while (!queue.empty()) {
        auto [element, depth] = std::move(queue.front());
        queue.pop_front();
        if (examined >= DockIconLookupLimits::examinedElements) {
            return std::nullopt;
        }
        const std::optional<std::string> subrole = tree.subrole(element);
        if (subrole && *subrole == dockItemSubrole) {
            const std::optional<std::string> named = tree.title(element);
            if (named && *named == title) {
                return element;
            }
        }
        if (depth <= DockIconLookupLimits::deepestReadChildren) {
            if (const std::optional<std::vector<Element>> children = tree.children(element)) {
                for (const auto& child : *children) {
                    queue.emplace_back(child, depth + 1);
                }
            }
        }
        ++examined;
    }
    return std::nullopt;
}

} // namespace vorlane::probes
