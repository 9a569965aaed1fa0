// The compaction strategies registered now, published to extensions as the host service
// "compaction", and the rows the "Crowding" list shows for the stored pipeline.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Layout/CompactionPipeline.h"
#include "Hosting/Interaction/CompactionStrategy.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only. A later registration under an identifier shadows an earlier one until it is
// disposed; tokens refer to the registry weakly and are never reused.
class CompactionStrategyRegistry final : public HostService {
public:
    struct StrategyRow {
        std::string id;
        std::string displayName;

        bool operator==(const StrategyRow&) const = default;
    };

    CompactionStrategyRegistry();
    CompactionStrategyRegistry(const CompactionStrategyRegistry&) = delete;
    CompactionStrategyRegistry& operator=(const CompactionStrategyRegistry&) = delete;

    // Throws std::invalid_argument for a null strategy. A token disposed off the main thread
    // removes the registration on the main executor's next turn (at once when none is installed).
    std::shared_ptr<platform::Disposable>
    registerStrategy(std::shared_ptr<CompactionStrategy> strategy);
    // The newest registration under the identifier, or null.
    std::shared_ptr<CompactionStrategy> strategy(const std::string& id) const;
    // One row per identifier, in the order of its first live registration, with the newest
    // registration's display name.
    std::vector<StrategyRow> registeredRows() const;

private:
    struct Registration {
        std::int64_t token = 0;
        std::shared_ptr<CompactionStrategy> strategy;
    };
    struct State {
        std::vector<Registration> registrations;
        std::int64_t nextToken = 0;
    };

    std::shared_ptr<State> state_;
};

// A row of the "Crowding" list: the pipeline's entries in order.
struct CompactionStrategyRow {
    std::string id;
    std::string displayName;
    bool enabled = true;

    bool operator==(const CompactionStrategyRow&) const = default;
};

namespace CompactionSettingsRows {

// One row per pipeline entry in its order, named by the registry (the identifier itself when the
// registry does not know it), with the entry's flag; registered strategies the pipeline lacks get
// no row. The host passes the pipeline already reconciled with the registered strategies.
std::vector<CompactionStrategyRow> rows(const CompactionPipeline& pipeline,
                                        const CompactionStrategyRegistry& registry);

} // namespace CompactionSettingsRows

} // namespace vorlane
