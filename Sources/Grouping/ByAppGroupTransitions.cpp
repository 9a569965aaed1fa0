// Finding the applications whose representing item changed identity between two lists.
#include "Sources/Grouping/ByAppGroupTransitions.h"

#include "Engine/Model/ItemIdentityForms.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Windows/WindowSource.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

void ByAppGroupTransitions::Representatives::add(const SourceItem& item) {
    add(item.identity, item.traits);
}

// The two tests are independent: the identity can make the item a group item, the traits can make
// it count as a window item, and one item may do both. An item that passes neither leaves no
// entry.
void ByAppGroupTransitions::Representatives::add(const ItemIdentity& identity,
                                                 const TextSet& traits) {
    if (auto bundleID = GroupIdentity::appGroupBundleID(identity.token)) {
        auto& entry = byApplication_[std::move(*bundleID)];
        // The first group item wins; later ones for the same application change nothing.
        if (!entry.group) {
            entry.group = identity;
        }
    }
    if (auto bundleID = WindowSource::bundleID(traits)) {
        auto& entry = byApplication_[std::move(*bundleID)];
        // The first window item is remembered and stays in the entry as the count grows. After
        // windows w1 and w2, count is 2 and only is still w1, so it means something only while
        // count is 1, which of() checks.
        if (++entry.count == 1) {
            entry.only = identity;
        }
    }
}

std::optional<ItemIdentity>
ByAppGroupTransitions::Representatives::of(const std::string& bundleID) const {
    const auto found = byApplication_.find(bundleID);
    if (found == byApplication_.end()) {
        return std::nullopt;
    }
    // A group stands for its application whatever the window count is.
    if (found->second.group) {
        return found->second.group;
    }
    return found->second.count == 1 ? found->second.only : std::nullopt;
}

std::vector<std::pair<std::string, ItemIdentity>>
ByAppGroupTransitions::Representatives::all() const {
    std::vector<std::pair<std::string, ItemIdentity>> standing;
    for (const auto& [bundleID, entry] : byApplication_) {
        if (auto representative = of(bundleID)) {
            standing.emplace_back(bundleID, std::move(*representative));
        }
    }
    return standing;
}

std::vector<ByAppGroupTransitions::Migration>
ByAppGroupTransitions::migrations(const Representatives& before, const Representatives& after) {
    platform::assertMainThread("ByAppGroupTransitions.migrations");
    std::vector<Migration> result;
    // An application can only have moved when it stands in both lists, and it is looked at only
    // when one of them holds an item of its windows.
    for (const auto& [bundleID, entry] : before.byApplication_) {
        const auto next = after.byApplication_.find(bundleID);
        // The window test needs just one side: a lone window before (count 1) and a group item
        // without window traits after (count 0) still passes. Two group items with no window on
        // either side are skipped, even if their identities differ.
        if (next == after.byApplication_.end() || (entry.count == 0 && next->second.count == 0)) {
            continue;
        }
        auto from = before.of(bundleID);
        auto to = after.of(bundleID);
        // From one window w1 to a group g gives the migration w1 to g. From w1 to two ungrouped
        // windows gives none, because the later list has no representative.
        if (from && to && !(*from == *to)) {
            result.push_back(Migration{std::move(*from), std::move(*to)});
        }
    }
    return result;
}

std::vector<ByAppGroupTransitions::Migration>
ByAppGroupTransitions::migrations(const std::vector<SourceItem>& previous,
                                  const std::vector<SourceItem>& next) {
    // Items are added in list order, which decides which group item counts as the first.
    Representatives before;
    for (const auto& item : previous) {
        before.add(item);
    }
    Representatives after;
    for (const auto& item : next) {
        after.add(item);
    }
    return migrations(before, after);
}

} // namespace vorlane
