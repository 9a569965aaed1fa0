// Doubles for the menu readers: a worker that holds its jobs until the test runs them (an
// application that has not answered yet), and a scripted menu bar per application, shaped as
// toolkits expose theirs: a bar item holds one menu, which holds the items.
#pragma once

#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Scheduling/Worker.h"
#include "tests/Support/HeldWorker.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorlane::test_support {

// Safe from any thread, as the real one is.
class ScriptedMenuBar final : public platform::MenuBarAccess {
public:
    // Returns a handle to pass to addItem() or the readers. The lock covers the whole call,
    // because the bar, the item and the link between them must appear together to a reader on
    // another thread.
    Element addBarItem(std::int32_t pid, std::string title, bool enabled = true) {
        std::lock_guard lock(mutex_);
        // Indexing inserts 0 for a process seen for the first time. Handles start at 1, so 0 can
        // stand for "no bar yet".
        auto& bar = bars_[pid];
        if (bar == 0) {
            bar = make("AXMenuBar", "", true);
        }
        const auto item = make("AXMenuBarItem", std::move(title), enabled);
        nodes_[bar].children.push_back(item);
        return Element{item};
    }
    // An item in the parent's menu (made on first use).
    Element addItem(Element parent, std::string title, bool enabled = true) {
        std::lock_guard lock(mutex_);
        // Keyed by the parent's handle, so a second item under the same parent reuses its menu. On
        // a new object, one bar item and one item under it give bar 1, bar item 2, menu 3 and item
        // 4, with 3 as the child of 2. A menu item can be a parent too, which makes a submenu.
        auto& menu = menus_[parent.handle];
        if (menu == 0) {
            menu = make("AXMenu", "", true);
            nodes_[parent.handle].children.push_back(menu);
        }
        const auto item = make("AXMenuItem", std::move(title), enabled);
        nodes_[menu].children.push_back(item);
        return Element{item};
    }
    void setRefusesPresses(bool refuses) {
        std::lock_guard lock(mutex_);
        refusesPresses_ = refuses;
    }
    // Returns a copy made under the lock, so a test can read it while another thread presses.
    std::vector<std::string> pressed() const {
        std::lock_guard lock(mutex_);
        return pressed_;
    }

    // The time limit is ignored here and in the other readers, as the answer is at hand. The
    // lookup does not insert, so asking about a process does not give it a bar.
    std::optional<Element> menuBar(std::int32_t pid, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = bars_.find(pid);
        return found == bars_.end() ? std::nullopt : std::optional(Element{found->second});
    }
    std::optional<std::vector<Element>> children(Element element, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = nodes_.find(element.handle);
        // An unknown element gives no value, whereas a known one without children gives an empty
        // list.
        if (found == nodes_.end()) {
            return std::nullopt;
        }
        std::vector<Element> result;
        for (const auto child : found->second.children) {
            result.push_back(Element{child});
        }
        return result;
    }
    std::optional<std::string> role(Element element, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = nodes_.find(element.handle);
        return found == nodes_.end() ? std::nullopt : std::optional(found->second.role);
    }
    std::optional<std::string> title(Element element, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = nodes_.find(element.handle);
        // An empty title is reported as no title. That is the case for the bar and the menus,
        // which are made with an empty one.
        if (found == nodes_.end() || found->second.title.empty()) {
            return std::nullopt;
        }
        return found->second.title;
    }
    std::optional<bool> enabled(Element element, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = nodes_.find(element.handle);
        return found == nodes_.end() ? std::nullopt : std::optional(found->second.enabled);
    }
    bool press(Element element, platform::Duration) override {
        std::lock_guard lock(mutex_);
        const auto found = nodes_.find(element.handle);
        // A refused press is not recorded. The enabled flag plays no part, so a disabled item can
        // be pressed here.
        if (found == nodes_.end() || refusesPresses_) {
            return false;
        }
        // Records the title, not the handle, so items that share a title cannot be told apart in
        // the list.
        pressed_.push_back(found->second.title);
        return true;
    }

private:
    struct Node {
        std::string role;
        std::string title;
        bool enabled = true;
        std::vector<std::uint64_t> children;
    };
    // The caller must already hold mutex_. It cannot be locked again here, since std::mutex is not
    // recursive. Handles count upwards and are not reused.
    std::uint64_t make(std::string role, std::string title, bool enabled) {
        const auto handle = next_++;
        nodes_[handle] = Node{std::move(role), std::move(title), enabled, {}};
        return handle;
    }

    // Mutable so that the const reader pressed() can lock it.
    mutable std::mutex mutex_;
    std::map<std::int32_t, std::uint64_t> bars_;
    std::map<std::uint64_t, std::uint64_t> menus_;
    std::map<std::uint64_t, Node> nodes_;
    std::vector<std::string> pressed_;
    bool refusesPresses_ = false;
    std::uint64_t next_ = 1;
};

} // namespace vorlane::test_support
