/*
 * Answers the settings window's questions by reading the declared panes into a local Snapshot,
 * deriving entries and a two-level sidebar tree from it, and turning entries into destination
 * views. Those views borrow their sections by pointer from the snapshot, so destination and
 * destinations materialize them before it goes away. The list of destinations and the search both
 * walk the sidebar tree, which keeps them in step with what the sidebar lists. The query methods
 * assert the main thread, and a host page builder may run more than once within a single query.
 */
#include "Hosting/Settings/SettingsHostModel.h"

#include "Hosting/Settings/SettingsDestinationView.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/CanonicalString.h"

#include <algorithm>
#include <deque>
#include <tuple>
#include <unordered_set>

namespace vorlane {

namespace {

// The planted fault of the sidebar: no subpage gets a destination of its own, whatever it shows.
constexpr std::string_view subpagesWithheldFault = "settings-subpages-withheld";

} // namespace

// The empty id set alone makes sections() return nullopt before it reaches the builder. The
// builder is still a callable one, and it spells out its optional return type so that it matches
// Builder.
SettingsHostPages SettingsHostPages::none() {
    return SettingsHostPages{
        {}, [](const std::string&) { return std::optional<std::vector<OwnedSettingsSection>>(); }};
}

std::optional<std::vector<OwnedSettingsSection>>
SettingsHostPages::sections(const std::string& id) const {
    // The id is checked before the builder runs, so a builder is not asked for pages outside the
    // set. The second test covers a default-made value, whose empty std::function would throw when
    // called.
    if (!ids.contains(id) || !build) {
        return std::nullopt;
    }
    return build(id);
}

SettingsSidebarNode::SettingsSidebarNode(SettingsHostModel::Entry entry,
                                         SettingsHostModel::SidebarNodes children)
    : entry_(std::move(entry)), children_(std::move(children)) {
    platform::assertMainThread("SettingsSidebarNode.init");
}

namespace {

using Entry = SettingsHostModel::Entry;
using EntryKind = SettingsHostModel::EntryKind;

// The same id serves as the entry's destination id and as the host page id inside its kind, so a
// lookup by either one reaches the same page.
Entry hostEntry(std::string_view id, std::string_view title) {
    return Entry{std::string(id), std::string(title), EntryKind::hostOwned(std::string(id))};
}

// When an extension has several panes in the list, the earliest one wins. The pointer leads into
// the given vector, so it holds only while that vector lives and is not changed.
const DeclaredSettingsPane* firstPane(const std::vector<DeclaredSettingsPane>& all,
                                      const std::string& extensionID) {
    for (const auto& pane : all) {
        if (pane.extensionID == extensionID) {
            return &pane;
        }
    }
    return nullptr;
}

// Stores the addresses of the owner id and of each section, copying neither. Pass the id string
// held by the pane itself; the address of a temporary would dangle as soon as the call ends.
void borrow(std::vector<BorrowedSettingsSection>& into, const std::string& extensionID,
            const std::vector<SettingsSection>& sections) {
    for (const auto& section : sections) {
        into.push_back(BorrowedSettingsSection{&extensionID, &section});
    }
}

// Sorts by title, then id, each in code point order of the composed text.
template <class T, class Title, class ID>
void sortByTitleThenID(std::vector<T>& items, Title title, ID id) {
    // The composed title and id are made once per item here rather than again in each comparison.
    // The item itself travels in the tuple, so sorting the keys sorts the items with them.
    std::vector<std::tuple<platform::CanonicalString, platform::CanonicalString, T>> keyed;
    keyed.reserve(items.size());
    for (auto& item : items) {
        // The std::move is only a cast at this point. Both keys are computed as arguments before
        // the tuple takes over the item, so title and id still read an intact value.
        keyed.emplace_back(platform::CanonicalString(title(item)),
                           platform::CanonicalString(id(item)), std::move(item));
    }
    // The id decides only between equal titles, and the stable sort leaves items equal in both in
    // their incoming order. Letter case counts: "Zoom" comes before "alpha", because Z is code
    // point 90 and a is 97.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        if (const auto order = std::get<0>(a) <=> std::get<0>(b); order != 0) {
            return order < 0;
        }
        return (std::get<1>(a) <=> std::get<1>(b)) < 0;
    });
    items.clear();
    for (auto& entry : keyed) {
        items.push_back(std::move(std::get<2>(entry)));
    }
}

// Visits a node, then its children, then the next sibling, so the first match in sidebar order
// wins. The nodes own the result: callers keep the list in a local and copy the entry out.
const SettingsSidebarNode* findNode(const SettingsHostModel::SidebarNodes& nodes,
                                    const std::string& id) {
    for (const auto& node : nodes) {
        if (node->entry().id == id) {
            return node.get();
        }
        if (const auto* found = findNode(node->children(), id)) {
            return found;
        }
    }
    return nullptr;
}

// The declared default of a key over sections in order, as in a page made of them.
std::optional<std::string> declaredDefault(const std::string& key,
                                           const std::vector<BorrowedSettingsSection>& sections) {
    for (const auto& borrowed : sections) {
        for (const auto& row : borrowed.section->rows) {
            // A declared default is keyed by the row's own key; skipping other rows first
            // spares writing their defaults as text.
            if (row.rowKey() != key) {
                continue;
            }
            // A row with the right key but no declared default does not end the search; a later
            // row with that key can still supply one.
            if (auto declared = row.declaredDefault(); declared && declared->key == key) {
                return std::move(declared->value);
            }
        }
    }
    return std::nullopt;
}

} // namespace

// Pane pointers, borrowed sections and destination views all lead into this object. It therefore
// has to outlive them, and its panes must stay unchanged while they are in use. Queries that build
// no destination view hold it const.
struct SettingsHostModel::Snapshot {
    std::vector<DeclaredSettingsPane> panes;
    // Host pages built during the query; a deque keeps each list where it is as others are added.
    std::deque<std::vector<OwnedSettingsSection>> hostBuilt;
};

SettingsHostModel::SettingsHostModel(
    std::shared_ptr<const DeclaredSettingsPaneRegistry> paneRegistry,
    std::vector<std::string> mergedGroupingExtensionIDs,
    std::vector<std::string> mergedBadgeExtensionIDs, SettingsHostPages hostPages,
    SettingValue settingValue)
    : paneRegistry_(std::move(paneRegistry)),
      mergedGroupingExtensionIDs_(std::move(mergedGroupingExtensionIDs)),
      mergedBadgeExtensionIDs_(std::move(mergedBadgeExtensionIDs)),
      hostPages_(std::move(hostPages)), settingValue_(std::move(settingValue)) {}

// For example, "ext.a" and "colors" give "ext.a/colors". The two parts also travel separately in
// EntryKind, which is what destinationView reads, so nothing here splits the joined text again.
std::string SettingsHostModel::subpageDestinationID(const std::string& extensionID,
                                                    const std::string& subpageID) {
    return extensionID + "/" + subpageID;
}

// The order of the ids, not that of the declared panes, decides the result, and through it the
// order of sections on a merged page. Ids without a declared pane are skipped: a, b, a with only a
// declared gives a's pane twice.
std::vector<const DeclaredSettingsPane*>
SettingsHostModel::mergedPanes(const Snapshot& snapshot,
                               const std::vector<std::string>& ids) const {
    std::vector<const DeclaredSettingsPane*> result;
    for (const auto& id : ids) {
        if (const auto* pane = firstPane(snapshot.panes, id)) {
            result.push_back(pane);
        }
    }
    return result;
}

namespace {

// The callers' snapshot is a local, so pointers into it would dangle once they return; the panes
// are copied out instead.
std::vector<DeclaredSettingsPane> copies(const std::vector<const DeclaredSettingsPane*>& panes) {
    std::vector<DeclaredSettingsPane> result;
    result.reserve(panes.size());
    for (const auto* pane : panes) {
        result.push_back(*pane);
    }
    return result;
}

} // namespace

std::vector<DeclaredSettingsPane> SettingsHostModel::mergedGroupingPanes() const {
    platform::assertMainThread("SettingsHostModel.mergedGroupingPanes");
    const Snapshot snapshot{paneRegistry_->allPanes(), {}};
    return copies(mergedPanes(snapshot, mergedGroupingExtensionIDs_));
}

std::vector<DeclaredSettingsPane> SettingsHostModel::mergedBadgePanes() const {
    platform::assertMainThread("SettingsHostModel.mergedBadgePanes");
    const Snapshot snapshot{paneRegistry_->allPanes(), {}};
    return copies(mergedPanes(snapshot, mergedBadgeExtensionIDs_));
}

// Decides whether a subpage appears at all. shownPanes uses it to judge panes that have only
// subpages and sidebarNodes to pick children, so both must keep asking the same question. A
// subpage whose sections hold no rows has nothing to show.
bool SettingsHostModel::hasShownRow(const DeclaredSettingsPane& pane,
                                    const SettingsSubpage& subpage) const {
    // With the fault on, children vanish from the tree, and so does a pane that has subpages but
    // no sections of its own, since shownPanes then finds no content in it.
    if (platform::plantedFault(subpagesWithheldFault)) {
        return false;
    }
    for (const auto& section : subpage.sections) {
        for (const auto& row : section.rows) {
            // Without a value source conditions are ignored, so the first row found settles it.
            // The test also keeps the lambda below from calling an empty std::function.
            if (!settingValue_) {
                return true;
            }
            // Keys are looked up under the pane's own extension id, so a condition refers to the
            // settings of the extension that declared the row.
            const auto valueForKey = [&](const std::string& key) {
                return settingValue_(pane.extensionID, key);
            };
            if (SettingsFormLayout::isShown(row, pane.page, valueForKey)) {
                return true;
            }
        }
    }
    return false;
}

std::vector<const DeclaredSettingsPane*>
SettingsHostModel::shownPanes(const Snapshot& snapshot) const {
    const auto merged = [](const std::vector<std::string>& ids, const std::string& id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    std::vector<const DeclaredSettingsPane*> shown;
    for (const auto& pane : snapshot.panes) {
        // A merged extension shows inside the Grouping or Badges page, so it gets no entry of its
        // own.
        if (merged(mergedGroupingExtensionIDs_, pane.extensionID) ||
            merged(mergedBadgeExtensionIDs_, pane.extensionID)) {
            continue;
        }
        // A top-level section counts even if its rows are all hidden just now, while a subpage
        // counts only with a shown row. The setting values are consulted only when the page has no
        // sections of its own.
        const bool hasContent =
            !pane.page.sections.empty() ||
            std::any_of(pane.page.subpages.begin(), pane.page.subpages.end(),
                        [&](const SettingsSubpage& subpage) { return hasShownRow(pane, subpage); });
        if (hasContent) {
            shown.push_back(&pane);
        }
    }
    sortByTitleThenID(
        shown, [](const DeclaredSettingsPane* pane) { return pane->page.title; },
        [](const DeclaredSettingsPane* pane) { return pane->extensionID; });
    return shown;
}

std::vector<SettingsHostModel::Entry>
SettingsHostModel::presentHostEntries(const Snapshot& snapshot, bool includeAlwaysPresent) const {
    std::vector<Entry> result;
    // sidebarNodes passes false because it places these two itself, ahead of the sorted entries;
    // adding them here as well would list them twice.
    if (includeAlwaysPresent) {
        result.push_back(hostEntry(generalID, generalTitle));
        result.push_back(hostEntry(extensionsID, extensionsTitle));
    }
    // Presence is tested by really running the builder and dropping the result; destinationView
    // builds the page again when it needs the sections. An empty list still counts as built, since
    // only nullopt means absent.
    if (hostPages_.sections(std::string(historyID))) {
        result.push_back(hostEntry(historyID, historyTitle));
    }
    // A merged badge pane is enough by itself, even when the host has no Badges page or cannot
    // build it now.
    if (hostPages_.sections(std::string(badgesID)) ||
        !mergedPanes(snapshot, mergedBadgeExtensionIDs_).empty()) {
        result.push_back(hostEntry(badgesID, badgesTitle));
    }
    // The builder is not asked about Grouping. This matches destinationView, which fills that page
    // from merged panes alone.
    if (!mergedPanes(snapshot, mergedGroupingExtensionIDs_).empty()) {
        result.push_back(hostEntry(groupingID, groupingTitle));
    }
    return result;
}

std::vector<SettingsHostModel::Entry> SettingsHostModel::hostEntries() const {
    platform::assertMainThread("SettingsHostModel.hostEntries");
    const Snapshot snapshot{paneRegistry_->allPanes(), {}};
    return presentHostEntries(snapshot, true);
}

std::vector<SettingsHostModel::Entry> SettingsHostModel::extensionEntries() const {
    platform::assertMainThread("SettingsHostModel.extensionEntries");
    const Snapshot snapshot{paneRegistry_->allPanes(), {}};
    std::vector<Entry> result;
    for (const auto* pane : shownPanes(snapshot)) {
        result.push_back(Entry{pane->extensionID, pane->page.title,
                               EntryKind::extensionPane(pane->extensionID)});
    }
    return result;
}

std::vector<SettingsHostModel::Entry> SettingsHostModel::entries() const {
    platform::assertMainThread("SettingsHostModel.entries");
    auto result = hostEntries();
    auto extensions = extensionEntries();
    result.insert(result.end(), std::make_move_iterator(extensions.begin()),
                  std::make_move_iterator(extensions.end()));
    return result;
}

SettingsHostModel::SidebarNodes SettingsHostModel::sidebarNodes(const Snapshot& snapshot) const {
    SidebarNodes nodes;
    // Here the host must really have the page, whereas hostEntries lists General and Extensions
    // unconditionally.
    if (hostPages_.ids.contains(std::string(generalID))) {
        nodes.push_back(std::make_shared<SettingsSidebarNode>(hostEntry(generalID, generalTitle),
                                                              SidebarNodes{}));
    }
    if (hostPages_.ids.contains(std::string(extensionsID))) {
        nodes.push_back(std::make_shared<SettingsSidebarNode>(
            hostEntry(extensionsID, extensionsTitle), SidebarNodes{}));
    }

    std::vector<Entry> sorted;
    for (const auto* pane : shownPanes(snapshot)) {
        sorted.push_back(Entry{pane->extensionID, pane->page.title,
                               EntryKind::extensionPane(pane->extensionID)});
    }
    auto hosted = presentHostEntries(snapshot, false);
    sorted.insert(sorted.end(), std::make_move_iterator(hosted.begin()),
                  std::make_move_iterator(hosted.end()));
    // Host pages and extension panes are sorted as one list. With panes titled "Alerts" and "Keys"
    // and all three host pages present, the order is Alerts, Badges, Grouping, History, Keys.
    sortByTitleThenID(
        sorted, [](const Entry& entry) { return entry.title; },
        [](const Entry& entry) { return entry.id; });

    for (auto& entry : sorted) {
        SidebarNodes children;
        if (const auto* kind = entry.kind.as<EntryKind::ExtensionPane>()) {
            // Looks the pane up by id, as destinationView does, so the children belong to the same
            // pane whose page the entry opens.
            if (const auto* pane = firstPane(snapshot.panes, kind->extensionID)) {
                for (const auto& subpage : pane->page.subpages) {
                    if (!hasShownRow(*pane, subpage)) {
                        continue;
                    }
                    // Subpage nodes get no children, so the tree is at most two levels deep.
                    children.push_back(std::make_shared<SettingsSidebarNode>(
                        Entry{subpageDestinationID(kind->extensionID, subpage.id), subpage.title,
                              EntryKind::extensionSubpage(kind->extensionID, subpage.id)},
                        SidebarNodes{}));
                }
            }
        }
        // kind points into entry, so entry can be moved away only now that the children are
        // complete.
        nodes.push_back(
            std::make_shared<SettingsSidebarNode>(std::move(entry), std::move(children)));
    }
    return nodes;
}

SettingsHostModel::SidebarNodes SettingsHostModel::sidebarNodes() const {
    platform::assertMainThread("SettingsHostModel.sidebarNodes");
    const Snapshot snapshot{paneRegistry_->allPanes(), {}};
    return sidebarNodes(snapshot);
}

std::optional<SettingsHostModel::Entry>
SettingsHostModel::firstChild(const std::string& entryID) const {
    platform::assertMainThread("SettingsHostModel.firstChild");
    Snapshot snapshot{paneRegistry_->allPanes(), {}};
    const auto nodes = sidebarNodes(snapshot);
    const auto* node = findNode(nodes, entryID);
    // A node that has a destination keeps the selection, even with children. A pane with no
    // sections and shown subpages a and b yields the entry of a. The snapshot is not const here
    // because destinationView may add built host pages to it.
    if (node == nullptr || node->children().empty() || destinationView(node->entry(), snapshot)) {
        return std::nullopt;
    }
    return node->children().front()->entry();
}

std::optional<SettingsPage> SettingsHostModel::page(const Entry& entry) const {
    platform::assertMainThread("SettingsHostModel.page");
    const auto* kind = entry.kind.as<EntryKind::ExtensionPane>();
    if (kind == nullptr) {
        return std::nullopt;
    }
    // The list is held in a local because the pane pointer leads into it; the page is copied out
    // on return.
    const auto all = paneRegistry_->allPanes();
    const auto* pane = firstPane(all, kind->extensionID);
    if (pane == nullptr) {
        return std::nullopt;
    }
    return pane->page;
}

// Resolves an entry by its kind, using ids rather than the tree, so an entry kept from an earlier
// query is checked against the current panes. The view's sections point into the snapshot, and the
// caller must keep that alive as long as the view.
std::optional<SettingsDestinationView>
SettingsHostModel::destinationView(const Entry& entry, Snapshot& snapshot) const {
    const auto hostBuilt = [&](const std::string& id) -> const std::vector<OwnedSettingsSection>* {
        auto built = hostPages_.sections(id);
        if (!built) {
            return nullptr;
        }
        // The list moves into the snapshot before any address in it is taken. Borrowing from the
        // local would leave the view with dangling pointers.
        snapshot.hostBuilt.push_back(std::move(*built));
        return &snapshot.hostBuilt.back();
    };
    const auto borrowBuilt = [](std::vector<BorrowedSettingsSection>& into,
                                const std::vector<OwnedSettingsSection>& built) {
        for (const auto& owned : built) {
            into.push_back(BorrowedSettingsSection{&owned.extensionID, &owned.section});
        }
    };

    if (const auto* host = entry.kind.as<EntryKind::HostOwned>()) {
        if (host->id == groupingID || host->id == badgesID) {
            const bool badges = host->id == badgesID;
            std::vector<BorrowedSettingsSection> sections;
            // The host's own badge sections come first, followed by those of the merged panes in
            // the order of their ids. Grouping has no host-built part.
            if (badges) {
                if (const auto* built = hostBuilt(host->id)) {
                    borrowBuilt(sections, *built);
                }
            }
            for (const auto* pane : mergedPanes(snapshot, badges ? mergedBadgeExtensionIDs_
                                                                 : mergedGroupingExtensionIDs_)) {
                borrow(sections, pane->extensionID, pane->page.sections);
            }
            // A merged page without sections has no destination, even if the builder returned an
            // empty list.
            if (sections.empty()) {
                return std::nullopt;
            }
            return SettingsDestinationView{host->id, entry.title, std::nullopt, std::move(sections),
                                           std::nullopt};
        }
        // On the remaining host pages an empty list does give a destination, one with no sections;
        // only nullopt from the builder gives none.
        const auto* built = hostBuilt(host->id);
        if (built == nullptr) {
            return std::nullopt;
        }
        std::vector<BorrowedSettingsSection> sections;
        borrowBuilt(sections, *built);
        return SettingsDestinationView{host->id, entry.title, std::nullopt, std::move(sections),
                                       std::nullopt};
    }
    if (const auto* kind = entry.kind.as<EntryKind::ExtensionPane>()) {
        const auto* pane = firstPane(snapshot.panes, kind->extensionID);
        if (pane == nullptr) {
            return std::nullopt;
        }
        const auto& page = pane->page;
        // Such a pane only groups its subpages. Returning nothing here is what lets firstChild
        // move the selection on to the first of them.
        if (page.sections.empty() && !page.subpages.empty()) {
            return std::nullopt;
        }
        std::vector<BorrowedSettingsSection> sections;
        borrow(sections, pane->extensionID, page.sections);
        return SettingsDestinationView{entry.id, entry.title, std::nullopt, std::move(sections),
                                       std::nullopt};
    }
    // The branches above return for the other two alternatives of the variant, so this pointer is
    // not null. A new alternative needs its own branch before this line.
    const auto& subpageKind = *entry.kind.as<EntryKind::ExtensionSubpage>();
    const auto* pane = firstPane(snapshot.panes, subpageKind.extensionID);
    if (pane == nullptr) {
        return std::nullopt;
    }
    const auto& page = pane->page;
    const auto subpage = std::find_if(
        page.subpages.begin(), page.subpages.end(),
        [&](const SettingsSubpage& candidate) { return candidate.id == subpageKind.subpageID; });
    if (subpage == page.subpages.end()) {
        return std::nullopt;
    }
    std::vector<BorrowedSettingsSection> sections;
    borrow(sections, pane->extensionID, subpage->sections);
    // The page's own sections, then every subpage's: the page's allSections.
    std::vector<BorrowedSettingsSection> gate;
    borrow(gate, pane->extensionID, page.sections);
    for (const auto& each : page.subpages) {
        borrow(gate, pane->extensionID, each.sections);
    }
    return SettingsDestinationView{entry.id, subpage->title, page.title, std::move(sections),
                                   std::move(gate)};
}

std::optional<SettingsRenderedDestination>
SettingsHostModel::destination(const Entry& entry) const {
    platform::assertMainThread("SettingsHostModel.destination");
    Snapshot snapshot{paneRegistry_->allPanes(), {}};
    const auto view = destinationView(entry, snapshot);
    if (!view) {
        return std::nullopt;
    }
    // Done while the snapshot still exists, because the view only borrows its sections.
    return view->materialized();
}

std::vector<SettingsDestinationView> SettingsHostModel::destinationViews(Snapshot& snapshot) const {
    std::vector<SettingsDestinationView> result;
    // The lambda calls itself through the captured variable, which is why it is a std::function
    // with a written-out type.
    const std::function<void(const SidebarNodes&)> walk = [&](const SidebarNodes& nodes) {
        for (const auto& node : nodes) {
            // A node without a destination is left out, but its children are still visited, so the
            // subpages of a pane without sections are not lost.
            if (auto shown = destinationView(node->entry(), snapshot)) {
                result.push_back(std::move(*shown));
            }
            walk(node->children());
        }
    };
    walk(sidebarNodes(snapshot));
    return result;
}

std::vector<SettingsRenderedDestination> SettingsHostModel::destinations() const {
    platform::assertMainThread("SettingsHostModel.destinations");
    Snapshot snapshot{paneRegistry_->allPanes(), {}};
    std::vector<SettingsRenderedDestination> result;
    for (const auto& view : destinationViews(snapshot)) {
        result.push_back(view.materialized());
    }
    return result;
}

std::optional<SettingsHostModel::Entry>
SettingsHostModel::entry(const std::string& destinationID) const {
    platform::assertMainThread("SettingsHostModel.entry");
    const auto nodes = sidebarNodes();
    const auto* node = findNode(nodes, destinationID);
    if (node == nullptr) {
        return std::nullopt;
    }
    return node->entry();
}

std::vector<SettingsSearchResult> SettingsHostModel::searchResults(std::string_view query) const {
    platform::assertMainThread("SettingsHostModel.searchResults");
    Snapshot snapshot{paneRegistry_->allPanes(), {}};
    // The views point into the snapshot declared above, which is destroyed after them. They are
    // needed beyond the search itself, because isHidden finds each result's row through them.
    const auto shown = destinationViews(snapshot);
    auto found = SettingsSearchIndex::borrowedResults(query, shown);
    if (!settingValue_) {
        return found;
    }
    std::vector<SettingsSearchResult> kept;
    kept.reserve(found.size());
    for (auto& result : found) {
        if (!isHidden(result, shown)) {
            kept.push_back(std::move(result));
        }
    }
    return kept;
}

// Finds the row behind a result and evaluates its condition. Whatever cannot be traced to a row
// with a condition counts as visible. settingValue_ must be set, since it is called without a
// test; searchResults returns early when it is empty.
bool SettingsHostModel::isHidden(const SettingsSearchResult& result,
                                 const std::vector<SettingsDestinationView>& shown) const {
    const auto destination =
        std::find_if(shown.begin(), shown.end(), [&](const SettingsDestinationView& candidate) {
            return candidate.id == result.destinationID;
        });
    if (destination == shown.end()) {
        return false;
    }
    const SettingsRow* row = nullptr;
    for (const auto& borrowed : destination->sections) {
        // A merged page mixes sections of several extensions, and two of them may use the same row
        // key, so the owner has to match as well.
        if (*borrowed.extensionID != result.extensionID) {
            continue;
        }
        for (const auto& candidate : borrowed.section->rows) {
            if (candidate.rowKey() == result.rowKey) {
                row = &candidate;
                break;
            }
        }
        // The break above leaves only the loop over rows; this one stops the search at the first
        // matching row.
        if (row != nullptr) {
            break;
        }
    }
    if (row == nullptr || !row->visibility()) {
        return false;
    }
    const auto& gateSections = destination->gateSections();
    // The current value comes first, then the declared default. If "mode" has no value and
    // declares "auto", the condition sees "auto"; with neither, it gets nullopt.
    return !row->visibility()->isSatisfied([&](const std::string& key) {
        if (auto value = settingValue_(result.extensionID, key)) {
            return value;
        }
        return declaredDefault(key, gateSections);
    });
}

} // namespace vorlane
