// Asks the menu contributions that apply to an item for their rows.
#pragma once

#include "Engine/Commands/MenuContribution.h"
#include "Engine/Commands/MenuEntry.h"
#include "Engine/Model/ItemFacts.h"

#include <memory>
#include <vector>

namespace vorlane {

class MenuContributionApplication final {
public:
    MenuContributionApplication() = delete;

    // For each contribution in the order given whose filter matches the item, all its rows in
    // the order it returns them; a contribution whose filter does not match is not asked. Rows
    // are not sorted, merged or dropped here. Main thread (asserted).
    static std::vector<MenuEntry>
    entries(const ItemFacts& facts,
            const std::vector<std::shared_ptr<MenuContribution>>& contributions);
};

} // namespace vorlane
