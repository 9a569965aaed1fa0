// The rows a folder's context menu gets for choosing its own sort key, direction and
// presentation: every choice the folder does not have now. Picking one invokes the choice's
// capability key, which the host's verb routing records as the folder's preference.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Sources/Files/FolderPresentation.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only.
class FolderPreferenceMenu final : public MenuContribution {
public:
    FolderPreferenceMenu(std::shared_ptr<ItemPreferenceStore> preferences, std::string sourceID,
                         std::function<FolderSortKey()> defaultSortKey,
                         std::function<FolderSortDirection()> defaultSortDirection,
                         std::function<FolderPresentation()> defaultPresentation);

    // Items carrying "folder:preferences"; nothing else is constrained.
    ItemFilter filter() const override;
    // Sort keys ("Sort by " and the label, orders 10 to 14), directions (the label, 20 and 21)
    // and presentations ("Show as List", "Show as Grid", "Don't Open on Hover", 30 to 32), each
    // without the row of the folder's current choice; section item, no separators.
    std::vector<MenuEntry> entries(const ItemFacts& facts) override;

private:
    std::shared_ptr<ItemPreferenceStore> preferences_;
    std::string sourceID_;
    std::function<FolderSortKey()> defaultSortKey_;
    std::function<FolderSortDirection()> defaultSortDirection_;
    std::function<FolderPresentation()> defaultPresentation_;
};

} // namespace vorlane
