// Folding minimized members of a group.
#include "Sources/Windows/MinimizedFold.h"

#include "Sources/Common/IdentityGrammar.h"

namespace vorlane::MinimizedFold {

bool isMinimized(const SourceItem& item) {
    return textSetContains(item.traits, SignifyTraits::minimized);
}

Outcome apply(const std::vector<SourceItem>& items, MinimizedWindowPlacement placement) {
    if (placement == MinimizedWindowPlacement::keepsPlace) {
        return Outcome{items, items};
    }
    std::vector<SourceItem> drawn;
    for (const auto& item : items) {
        if (!isMinimized(item)) {
            drawn.push_back(item);
        }
    }
    if (drawn.empty()) {
        return Outcome{items, items};
    }
    return Outcome{std::move(drawn), items};
}

} // namespace vorlane::MinimizedFold
