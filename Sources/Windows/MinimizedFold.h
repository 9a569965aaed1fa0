// Folding a group's minimized members out of its drawn members, so they stay reachable through the
// group without a place of their own.
#pragma once

#include "Engine/Resolution/SourceItem.h"
#include "Sources/Windows/MinimizedWindowPlacement.h"

#include <cstddef>
#include <vector>

namespace vorlane {

namespace MinimizedFold {

struct Outcome {
    // The members that get a place of their own.
    std::vector<SourceItem> drawn;
    // Every member, reachable through the group.
    std::vector<SourceItem> reachable;

    std::size_t foldedCount() const { return reachable.size() - drawn.size(); }
    bool foldsAny() const { return reachable.size() > drawn.size(); }
    bool operator==(const Outcome&) const = default;
};

// Whether the item carries "signify:minimized".
bool isMinimized(const SourceItem& item);
// keepsPlace draws every item; foldsIntoApplication draws the items that are not minimized, in
// order, unless that leaves none: a group never folds all of its members away.
Outcome apply(const std::vector<SourceItem>& items, MinimizedWindowPlacement placement);

} // namespace MinimizedFold

} // namespace vorlane
