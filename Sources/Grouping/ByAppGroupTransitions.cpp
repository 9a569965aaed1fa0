// Finding the applications whose representing item changed identity between two lists.
#include "Sources/Grouping/ByAppGroupTransitions.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Windows/WindowSource.h"

#include <optional>
#include <set>
#include <string>

namespace vorlane {

namespace {

std::optional<ItemIdentity> representative(const std::vector<SourceItem>& items,
                                           const std::string& bundleID) {
    const std::string groupToken = "group:app:" + bundleID;
    for (const auto& item : items) {
        if (item.identity.token == groupToken) {
            return item.identity;
        }
    }
    std::optional<ItemIdentity> only;
    for (const auto& item : items) {
        if (WindowSource::bundleID(item.traits) == bundleID) {
            if (only) {
                return std::nullopt;
            }
            only = item.identity;
        }
    }
    return only;
}

} // namespace

std::vector<ByAppGroupTransitions::Migration>
ByAppGroupTransitions::migrations(const std::vector<SourceItem>& previous,
                                  const std::vector<SourceItem>& next) {
    platform::assertMainThread("ByAppGroupTransitions.migrations");
    std::set<std::string> applications;
    for (const auto* list : {&previous, &next}) {
        for (const auto& item : *list) {
            if (auto bundleID = WindowSource::bundleID(item.traits)) {
                applications.insert(std::move(*bundleID));
            }
        }
    }
    std::vector<Migration> result;
    for (const auto& bundleID : applications) {
        auto from = representative(previous, bundleID);
        auto to = representative(next, bundleID);
        if (from && to && !(*from == *to)) {
            result.push_back(Migration{std::move(*from), std::move(*to)});
        }
    }
    return result;
}

} // namespace vorlane
