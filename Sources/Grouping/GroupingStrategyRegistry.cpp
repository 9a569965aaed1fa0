// Registering, listing and making grouping strategies.
#include "Sources/Grouping/GroupingStrategyRegistry.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

GroupingStrategyRegistry::GroupingStrategyRegistry() : state_(std::make_shared<State>()) {}

std::shared_ptr<platform::Disposable>
GroupingStrategyRegistry::registerStrategy(std::string id, std::string displayName, Make make) {
    platform::assertMainThread("GroupingStrategyRegistry.register");
    if (!make) {
        throw std::invalid_argument("a grouping strategy row needs a factory");
    }
    const std::int64_t token = state_->nextToken++;
    state_->entries.emplace(
        token, Entry{GroupingStrategyRow{std::move(id), std::move(displayName)}, std::move(make)});
    state_->order.push_back(token);
    return platform::makeRegistryToken<State>(state_, [token](State& state) {
        platform::assertMainThread("GroupingStrategyRegistry.dispose");
        state.entries.erase(token);
        std::erase(state.order, token);
    });
}

std::vector<GroupingStrategyRow> GroupingStrategyRegistry::registeredRows() const {
    platform::assertMainThread("GroupingStrategyRegistry.registeredRows");
    std::vector<GroupingStrategyRow> rows;
    for (const std::int64_t token : state_->order) {
        if (const auto found = state_->entries.find(token); found != state_->entries.end()) {
            rows.push_back(found->second.row);
        }
    }
    return rows;
}

std::shared_ptr<GroupingStrategy>
GroupingStrategyRegistry::strategy(const std::string& rowID) const {
    platform::assertMainThread("GroupingStrategyRegistry.strategy");
    for (const std::int64_t token : state_->order) {
        const auto found = state_->entries.find(token);
        if (found != state_->entries.end() && found->second.row.id == rowID) {
            return found->second.make();
        }
    }
    return nullptr;
}

bool GroupingStrategyRegistry::isRegistered(const std::string& rowID) const {
    const auto rows = registeredRows();
    return std::ranges::any_of(rows,
                               [&](const GroupingStrategyRow& row) { return row.id == rowID; });
}

} // namespace vorlane
