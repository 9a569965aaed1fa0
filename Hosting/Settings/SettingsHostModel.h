// The model behind the settings window: the pages the host builds itself and those extensions
// declare, the window's entries and sidebar tree, the destination each entry shows and the search
// over them. The panes of the grouping and badge extensions the window names are merged into the
// host's Grouping and Badges pages instead of having pages of their own. Nothing is cached: every
// query reads the declared panes and the current settings afresh, so a pane declared or
// withdrawn, or a setting that shows or hides rows, counts at the next query.
#pragma once

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsSearchIndex.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace vorlane {

// The pages the host program builds, by host page id.
struct SettingsHostPages {
    using Builder =
        std::function<std::optional<std::vector<OwnedSettingsSection>>(const std::string& id)>;

    // The host pages this program has.
    std::set<std::string> ids;
    // A page's sections, their owners named by the host; nullopt when it cannot be built now.
    // Called on the main thread.
    Builder build;

    // No pages: no ids, and nothing is ever built.
    static SettingsHostPages none();

    // What `build` gives for an id among `ids`; nullopt for any other id.
    std::optional<std::vector<OwnedSettingsSection>> sections(const std::string& id) const;
};

class SettingsSidebarNode;
struct SettingsDestinationView;

class SettingsHostModel final {
public:
    static constexpr std::string_view generalID = "host.general";
    static constexpr std::string_view extensionsID = "host.extensions";
    static constexpr std::string_view badgesID = "host.badges";
    static constexpr std::string_view groupingID = "host.grouping";
    static constexpr std::string_view historyID = "host.history";
    static constexpr std::string_view generalTitle = "General";
    static constexpr std::string_view extensionsTitle = "Extensions";
    static constexpr std::string_view badgesTitle = "Badges";
    static constexpr std::string_view historyTitle = "History";
    static constexpr std::string_view groupingTitle = "Grouping";

    class EntryKind {
    public:
        // A page the host builds, by its host page id.
        struct HostOwned {
            std::string id;
            bool operator==(const HostOwned&) const = default;
        };
        struct ExtensionPane {
            std::string extensionID;
            bool operator==(const ExtensionPane&) const = default;
        };
        struct ExtensionSubpage {
            std::string extensionID;
            std::string subpageID;
            bool operator==(const ExtensionSubpage&) const = default;
        };

        using Case = std::variant<HostOwned, ExtensionPane, ExtensionSubpage>;

        static EntryKind hostOwned(std::string id) { return EntryKind(HostOwned{std::move(id)}); }
        static EntryKind extensionPane(std::string extensionID) {
            return EntryKind(ExtensionPane{std::move(extensionID)});
        }
        static EntryKind extensionSubpage(std::string extensionID, std::string subpageID) {
            return EntryKind(ExtensionSubpage{std::move(extensionID), std::move(subpageID)});
        }

        const Case& value() const { return case_; }
        template <class C> bool is() const { return std::holds_alternative<C>(case_); }
        template <class C> const C* as() const { return std::get_if<C>(&case_); }

        bool operator==(const EntryKind&) const = default;

    private:
        explicit EntryKind(Case value) : case_(std::move(value)) {}

        Case case_;
    };

    // One entry of the window; `id` is the destination id used everywhere in the window.
    struct Entry {
        std::string id;
        std::string title;
        EntryKind kind;

        bool operator==(const Entry&) const = default;
    };

    using SidebarNodes = std::vector<std::shared_ptr<const SettingsSidebarNode>>;

    // A setting's current value as text, for visibility conditions.
    using SettingValue = std::function<std::optional<std::string>(const std::string& extensionID,
                                                                  const std::string& key)>;

    // An empty `settingValue` means that visibility conditions are ignored: every row shows.
    SettingsHostModel(std::shared_ptr<const DeclaredSettingsPaneRegistry> paneRegistry,
                      std::vector<std::string> mergedGroupingExtensionIDs,
                      std::vector<std::string> mergedBadgeExtensionIDs, SettingsHostPages hostPages,
                      SettingValue settingValue);

    // The extension identifier, "/" and the subpage id, joined without escaping.
    static std::string subpageDestinationID(const std::string& extensionID,
                                            const std::string& subpageID);

    // Every member below runs on the main thread (asserted).

    // General and Extensions always; History when the host builds it; Badges when the host
    // builds it or a badge pane is merged; Grouping when a grouping pane is merged.
    std::vector<Entry> hostEntries() const;
    // For each merged identifier in order, the first declared pane of that extension (an
    // identifier listed twice contributes its pane twice).
    std::vector<DeclaredSettingsPane> mergedGroupingPanes() const;
    std::vector<DeclaredSettingsPane> mergedBadgePanes() const;
    // One entry per shown extension pane: not merged, and with a top-level section or a subpage
    // with a shown row; by page title, then extension identifier (code point order of the
    // composed text, letter case counting).
    std::vector<Entry> extensionEntries() const;
    // hostEntries, then extensionEntries; subpages are never entries here.
    std::vector<Entry> entries() const;
    // General and Extensions first (when the host has those pages), then the shown extension
    // panes with History, Badges and Grouping, all by title and then id. A pane's children are
    // its subpages that have a shown row.
    SidebarNodes sidebarNodes() const;
    // The first child of the node with this id (depth first), when the node shows no destination
    // of its own: the window moves the selection from a pane of subpages alone to its first.
    std::optional<Entry> firstChild(const std::string& entryID) const;

    // The declared page of an extension pane entry; nullopt for every other kind.
    std::optional<SettingsPage> page(const Entry& entry) const;
    // What the detail pane shows for the entry; nullopt when there is nothing to show (no merged
    // pane, an unbuilt host page, a pane of subpages alone, a missing pane or subpage).
    std::optional<SettingsRenderedDestination> destination(const Entry& entry) const;
    // The destinations of the sidebar, depth first, each pane followed by its subpages.
    std::vector<SettingsRenderedDestination> destinations() const;
    // The entry of the first sidebar node with this id, depth first; hidden panes and subpages
    // have none.
    std::optional<Entry> entry(const std::string& destinationID) const;

    // The search results over `destinations`, less the rows currently hidden by their
    // conditions (all rows count while `settingValue` is empty).
    std::vector<SettingsSearchResult> searchResults(std::string_view query) const;

private:
    // What one query reads: the declared panes, and the host pages built while it runs, which the
    // destination views borrow their sections from.
    struct Snapshot;

    std::vector<const DeclaredSettingsPane*> mergedPanes(const Snapshot& snapshot,
                                                         const std::vector<std::string>& ids) const;
    std::vector<const DeclaredSettingsPane*> shownPanes(const Snapshot& snapshot) const;
    bool hasShownRow(const DeclaredSettingsPane& pane, const SettingsSubpage& subpage) const;
    std::vector<Entry> presentHostEntries(const Snapshot& snapshot,
                                          bool includeAlwaysPresent) const;
    SidebarNodes sidebarNodes(const Snapshot& snapshot) const;
    std::optional<SettingsDestinationView> destinationView(const Entry& entry,
                                                           Snapshot& snapshot) const;
    std::vector<SettingsDestinationView> destinationViews(Snapshot& snapshot) const;
    bool isHidden(const SettingsSearchResult& result,
                  const std::vector<SettingsDestinationView>& shown) const;

    std::shared_ptr<const DeclaredSettingsPaneRegistry> paneRegistry_;
    std::vector<std::string> mergedGroupingExtensionIDs_;
    std::vector<std::string> mergedBadgeExtensionIDs_;
    SettingsHostPages hostPages_;
    SettingValue settingValue_;
};

// One node of the sidebar tree: an entry and its children (an extension page's subpages), fixed
// when made. The sidebar holds nodes by identity. Made, read and released on the main thread.
class SettingsSidebarNode final {
public:
    // Asserts the main thread.
    SettingsSidebarNode(SettingsHostModel::Entry entry, SettingsHostModel::SidebarNodes children);
    SettingsSidebarNode(const SettingsSidebarNode&) = delete;
    SettingsSidebarNode& operator=(const SettingsSidebarNode&) = delete;

    const SettingsHostModel::Entry& entry() const { return entry_; }
    const SettingsHostModel::SidebarNodes& children() const { return children_; }

private:
    const SettingsHostModel::Entry entry_;
    const SettingsHostModel::SidebarNodes children_;
};

} // namespace vorlane
