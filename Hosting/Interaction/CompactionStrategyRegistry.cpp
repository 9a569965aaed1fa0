// Registering and looking up compaction strategies, and the rows of the "Crowding" list.
#include "Hosting/Interaction/CompactionStrategyRegistry.h"

#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace vorlane {

CompactionStrategyRegistry::CompactionStrategyRegistry() : state_(std::make_shared<State>()) {}

std::shared_ptr<platform::Disposable>
CompactionStrategyRegistry::registerStrategy(std::shared_ptr<CompactionStrategy> strategy) {
    platform::assertMainThread("CompactionStrategyRegistry.register");
    if (!strategy) {
        throw std::invalid_argument("a compaction strategy registration needs a strategy");
    }
    // The token marks the single registration, so two under the same identifier, or even of the
    // same strategy object, can be removed separately.
    const std::int64_t token = state_->nextToken++;
    state_->registrations.push_back(Registration{token, std::move(strategy)});
    // The removal holds the state weakly: a token that outlives the registry finds nothing to lock
    // and does nothing.
    const std::weak_ptr<State> weakState = state_;
    const auto remove = [weakState, token] {
        if (const auto state = weakState.lock()) {
            std::erase_if(state->registrations,
                          [token](const Registration& entry) { return entry.token == token; });
        }
    };
    return std::make_shared<platform::RegistryToken>(
        std::weak_ptr<const void>(weakState), [remove] {
            // Registrations are read and changed without a lock, so the removal has to run on the
            // main thread whenever an executor can take it there.
            if (platform::isMainThread()) {
                remove();
            } else if (auto* executor = platform::detail::installedMainExecutor()) {
                // Until the posted removal runs, lookups still find the strategy.
                executor->post(remove);
            } else {
                remove();
            }
        });
}

std::shared_ptr<CompactionStrategy>
CompactionStrategyRegistry::strategy(const std::string& id) const {
    platform::assertMainThread("CompactionStrategyRegistry.strategy");
    // Searching from the newest end is what makes a later registration shadow an earlier one. Once
    // the newer is removed, the same search finds the older again.
    for (auto entry = state_->registrations.rbegin(); entry != state_->registrations.rend();
         ++entry) {
        if (entry->strategy->id() == id) {
            return entry->strategy;
        }
    }
    return nullptr;
}

std::vector<CompactionStrategyRegistry::StrategyRow>
CompactionStrategyRegistry::registeredRows() const {
    platform::assertMainThread("CompactionStrategyRegistry.registeredRows");
    std::vector<StrategyRow> rows;
    for (const auto& entry : state_->registrations) {
        const std::string id = entry.strategy->id();
        // Searching the rows built so far, rather than collecting them in a sorted map, keeps the
        // order of registration.
        const auto found = std::find_if(rows.begin(), rows.end(),
                                        [&](const StrategyRow& row) { return row.id == id; });
        if (found == rows.end()) {
            rows.push_back(StrategyRow{id, entry.strategy->displayName()});
        } else {
            // Only the name is replaced and the row keeps its place: registrations a "One", b
            // "Two", a "Three" give a "Three", then b "Two".
            found->displayName = entry.strategy->displayName();
        }
    }
    return rows;
}

namespace CompactionSettingsRows {

std::vector<CompactionStrategyRow> rows(const CompactionPipeline& pipeline,
                                        const CompactionStrategyRegistry& registry) {
    platform::assertMainThread("CompactionSettingsRows.rows");
    // Names are gathered once up front, so the registry is not searched again for each pipeline
    // entry.
    std::map<std::string, std::string> names;
    for (const auto& row : registry.registeredRows()) {
        names[row.id] = row.displayName;
    }
    std::vector<CompactionStrategyRow> rows;
    rows.reserve(pipeline.entries.size());
    for (const auto& entry : pipeline.entries) {
        const auto name = names.find(entry.strategyID);
        // Each entry yields a row even when its strategy is not registered, so the rows match the
        // pipeline entries one to one.
        rows.push_back(CompactionStrategyRow{entry.strategyID,
                                             name == names.end() ? entry.strategyID : name->second,
                                             entry.enabled});
    }
    return rows;
}

} // namespace CompactionSettingsRows

} // namespace vorlane
