// The settings window's left pane: a search field over an outline of the host model's sidebar
// tree and, while a query is typed, a list of search results in the outline's place. It tells
// the window of an entry chosen in the outline and of a result opened from the list, and
// announces how many settings a query found.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsSearchIndex.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

class SidebarViewController {
public:
    // Beyond the widest label: what the sidebar keeps clear at its trailing edge.
    static constexpr int trailingRoom = 8;
    static constexpr int resultRowHeight = 40;

    // `nodes` defaults to the model's sidebar tree, taken once: the outline keeps the tree as it
    // was when the window was made. Every node with children starts expanded and the first row
    // selected, before any callback is set.
    SidebarViewController(std::shared_ptr<const SettingsHostModel> model,
                          std::optional<SettingsHostModel::SidebarNodes> nodes = std::nullopt);
    ~SidebarViewController();
    SidebarViewController(const SidebarViewController&) = delete;
    SidebarViewController& operator=(const SidebarViewController&) = delete;

    // Told when the outline's selection moves to a node, by a click or in code.
    std::function<void(const SettingsHostModel::Entry&)> onSelect;
    // Told when a search result is opened.
    std::function<void(const SettingsSearchResult&)> onSelectResult;

    // The pane; whoever embeds it owns it.
    QWidget& view() const;
    QWidget& searchField() const;
    QWidget& outline() const;
    QWidget& resultsList() const;

    // The width at which every row label of the outline shows whole.
    int fittingSidebarWidth();

    // Expands the tree and selects (and scrolls to) the row of that entry, when a node has it.
    void selectEntry(const std::string& id);
    std::optional<std::string> selectedEntryID() const;

    // Runs the query as typed and shows the results instead of the outline unless it is blank.
    void updateSearch(const std::string& query);
    const std::vector<SettingsSearchResult>& results() const { return results_; }
    // Opens the selected result, when there is one.
    void openSelectedResult();

    // The text of the last count announcement ("No settings found", "1 setting found", ...).
    static std::string announcementText(std::size_t count);

    // Shows the node list again, each row's title read afresh from its node. The rows are the
    // same ones, matched to the same node objects, so a section open before stays open.
    void reloadOutline();
    // Whether the outline shows the row of that entry open; none when no row has it.
    std::optional<bool> isExpanded(const std::string& id) const;
    // Opens or closes the row of that entry, as its disclosure arrow would; false when no row has
    // it.
    bool setExpanded(const std::string& id, bool expanded);

private:
    struct Views;
    std::shared_ptr<const SettingsHostModel> model_;
    SettingsHostModel::SidebarNodes nodes_;
    std::vector<SettingsSearchResult> results_;
    std::unique_ptr<Views> views_;
};

} // namespace vorlane
