// The compaction pipeline as the compaction extension's settings hold it: read back reconciled
// with the strategies registered now, and changed as one written setting, so each change is a
// user's write of that setting.
#pragma once

#include "Engine/Layout/CompactionPipeline.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {

class SettingsStore;

// Main thread only.
class CompactionPipelineStore {
public:
    // Writes one setting of an extension as a user's write.
    using Write = std::function<void(const std::string& extensionID, const std::string& key,
                                     const std::string& value)>;

    CompactionPipelineStore(std::shared_ptr<SettingsStore> settings,
                            std::shared_ptr<const CompactionStrategyRegistry> registry,
                            Write write);

    // The stored pipeline reconciled with the registered strategies; the default order when
    // nothing readable is stored.
    std::vector<CompactionPipelineEntry> pipeline() const;
    // The "Crowding" list's rows of that pipeline.
    std::vector<CompactionStrategyRow> rows() const;
    // Switches one step of the pipeline; nothing for a strategy the pipeline lacks.
    void setStepEnabled(const std::string& strategyID, bool enabled);
    // Stores the steps in this order, each keeping its flag (on for one the pipeline lacks), and
    // answers the rows of that order.
    std::vector<CompactionStrategyRow> reorderSteps(const std::vector<std::string>& orderedIDs);

    // overlap on, shrink-icons on, remove-labels on, hard-item-cap off.
    static std::vector<CompactionPipelineEntry> defaultOrder();

private:
    void store(const std::vector<CompactionPipelineEntry>& entries);

    std::shared_ptr<SettingsStore> settings_;
    std::shared_ptr<const CompactionStrategyRegistry> registry_;
    Write write_;
};

} // namespace vorlane
