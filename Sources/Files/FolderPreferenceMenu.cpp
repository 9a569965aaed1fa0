// The folder preference rows.
#include "Sources/Files/FolderPreferenceMenu.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Files/FolderSource.h"

#include <cstdint>
#include <utility>

namespace vorlane {

namespace {

// Builds the context menu rows that let a folder change its sort key, direction and presentation.
// Each call of entries() first resolves what the folder uses now, stored preferences before
// defaults, then walks the three choice lists and leaves out the current value of each. A row
// holds a title and a capability key and changes nothing by itself. The defaults come from
// callables asked on every call, so a changed default shows in the next menu built.
std::string presentationTitle(FolderPresentation value) {
    switch (value) {
    case FolderPresentation::list:
        return "Show as List";
    case FolderPresentation::grid:
        return "Show as Grid";
    case FolderPresentation::off:
        break;
    }
    return "Don't Open on Hover";
}

// The section and the kind of action are fixed here, so rows differ only in title, key and order.
MenuEntry row(std::string title, std::string key, std::int64_t order) {
    return MenuEntry{std::move(title), MenuAction::capability(std::move(key)), MenuSection::item,
                     order, false};
}

} // namespace

FolderPreferenceMenu::FolderPreferenceMenu(
    std::shared_ptr<ItemPreferenceStore> preferences, std::string sourceID,
    std::function<FolderSortKey()> defaultSortKey,
    std::function<FolderSortDirection()> defaultSortDirection,
    std::function<FolderPresentation()> defaultPresentation)
    : preferences_(std::move(preferences)), sourceID_(std::move(sourceID)),
      defaultSortKey_(std::move(defaultSortKey)),
      defaultSortDirection_(std::move(defaultSortDirection)),
      defaultPresentation_(std::move(defaultPresentation)) {}

ItemFilter FolderPreferenceMenu::filter() const {
    return ItemFilter{.traits = TextSet{std::string(FolderSource::preferenceMenuTrait)}};
}

std::vector<MenuEntry> FolderPreferenceMenu::entries(const ItemFacts& facts) {
    platform::assertMainThread("FolderPreferenceMenu.entries");
    // The source id must be the one the preferences were stored under; otherwise the stored
    // choices are not found and a default is taken for the current choice.
    const FolderExpansionChoice current = FolderExpansionOverride::resolve(
        facts.identity, sourceID_, *preferences_, defaultSortKey_(), defaultSortDirection_(),
        defaultPresentation_());
    std::vector<MenuEntry> rows;
    std::int64_t position = 0;
    for (const FolderSortKey key : allFolderSortKeys()) {
        if (key != current.sortKey) {
            rows.push_back(row("Sort by " + label(key), capabilityKey(key), 10 + position));
        }
        // Skipped choices are counted too, so a row keeps its number whatever is current: with
        // dateAdded in use the rows get 10, 12, 13 and 14. The bases lie ten apart, so a group can
        // grow to ten choices before its numbers run into the next.
        ++position;
    }
    position = 0;
    for (const FolderSortDirection direction : allFolderSortDirections()) {
        if (direction != current.sortDirection) {
            rows.push_back(row(label(direction), capabilityKey(direction), 20 + position));
        }
        ++position;
    }
    position = 0;
    for (const FolderPresentation presentation : allFolderPresentations()) {
        if (presentation != current.presentation) {
            rows.push_back(
                row(presentationTitle(presentation), capabilityKey(presentation), 30 + position));
        }
        ++position;
    }
    return rows;
}

} // namespace vorlane
