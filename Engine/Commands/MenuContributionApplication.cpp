// Gathering contributed rows for one item.
#include "Engine/Commands/MenuContributionApplication.h"

#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

// Walks the contributions once, tests each filter against the item and gathers the rows of those
// that match in a single vector, which stays empty when none does.
std::vector<MenuEntry> MenuContributionApplication::entries(
    const ItemFacts& facts, const std::vector<std::shared_ptr<MenuContribution>>& contributions) {
    platform::assertMainThread("MenuContributionApplication.entries");
    std::vector<MenuEntry> rows;
    for (const auto& contribution : contributions) {
        // The null test comes first, so an empty pointer is skipped and never dereferenced.
        if (!contribution || !contribution->filter().matches(facts)) {
            continue;
        }
        auto added = contribution->entries(facts);
        rows.insert(rows.end(), std::make_move_iterator(added.begin()),
                    std::make_move_iterator(added.end()));
    }
    return rows;
}

} // namespace vorlane
