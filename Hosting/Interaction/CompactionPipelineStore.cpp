/*
 * Reads the compaction pipeline from one text setting and turns each edit into one write of the
 * whole list. Reads go through pipeline(), which parses the JSON, reconciles it with the
 * registered identifiers and otherwise falls back to the default order. The edits start from that
 * result, change a copy and hand it to store(), which serialises it and calls the injected writer.
 * The object caches no pipeline, so a later read shows an edit only once the writer has brought it
 * into the settings store.
 */
#include "Hosting/Interaction/CompactionPipelineStore.h"

#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <utility>

namespace vorlane {
namespace {

// The stored pipeline: a JSON array of entries, or nothing when the text is not one.
std::optional<std::vector<CompactionPipelineEntry>> decodePipeline(const std::string& text) {
    try {
        const nlohmann::json document = platform::JsonReader::parse(text);
        return decodeArray<CompactionPipelineEntry>(platform::JsonReader(document));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

CompactionPipelineStore::CompactionPipelineStore(
    std::shared_ptr<SettingsStore> settings,
    std::shared_ptr<const CompactionStrategyRegistry> registry, Write write)
    : settings_(std::move(settings)), registry_(std::move(registry)), write_(std::move(write)) {}

// The identifiers repeat the strategyID constants of the built-in strategies as literals, so both
// places must change together.
std::vector<CompactionPipelineEntry> CompactionPipelineStore::defaultOrder() {
    return {{"app.vorlane.compaction.overlap", true},
            {"app.vorlane.compaction.shrink-icons", true},
            {"app.vorlane.compaction.remove-labels", true},
            {"app.vorlane.compaction.hard-item-cap", false}};
}

std::vector<CompactionPipelineEntry> CompactionPipelineStore::pipeline() const {
    std::vector<std::string> registered;
    for (const auto& row : registry_->registeredRows()) {
        registered.push_back(row.id);
    }
    const auto stored = settings_->reader(builtin::compaction)
                            ->textValue(std::string(builtin::compactionPipelineKey));
    if (stored) {
        // What counts is whether decoding succeeded, not whether the list has entries: an empty
        // list is still reconciled.
        if (auto decoded = decodePipeline(*stored)) {
            return CompactionPipeline::reconciled(CompactionPipeline{std::move(*decoded)},
                                                  registered, CompactionPipeline{defaultOrder()})
                .entries;
        }
    }
    // Returned as it is, without being matched against the registered strategies.
    return defaultOrder();
}

std::vector<CompactionStrategyRow> CompactionPipelineStore::rows() const {
    return CompactionSettingsRows::rows(CompactionPipeline{pipeline()}, *registry_);
}

void CompactionPipelineStore::setStepEnabled(const std::string& strategyID, bool enabled) {
    // The edit works on the reconciled list, so storing it also stores whatever reconciliation
    // changed.
    auto entries = pipeline();
    for (auto& entry : entries) {
        if (entry.strategyID == strategyID) {
            entry.enabled = enabled;
            store(entries);
            return;
        }
    }
}

std::vector<CompactionStrategyRow>
CompactionPipelineStore::reorderSteps(const std::vector<std::string>& orderedIDs) {
    // The flags are gathered before anything is written. With a on and b off, the order b, c, a is
    // stored as b off, c on, a on; the stored list holds exactly the identifiers passed in.
    std::map<std::string, bool> flags;
    for (const auto& entry : pipeline()) {
        flags[entry.strategyID] = entry.enabled;
    }
    std::vector<CompactionPipelineEntry> reordered;
    for (const auto& id : orderedIDs) {
        const auto flag = flags.find(id);
        reordered.push_back({id, flag == flags.end() ? true : flag->second});
    }
    store(reordered);
    // Built from the local list rather than by reading back, so the answer does not depend on when
    // the write takes effect.
    return CompactionSettingsRows::rows(CompactionPipeline{reordered}, *registry_);
}

void CompactionPipelineStore::store(const std::vector<CompactionPipelineEntry>& entries) {
    std::string text;
    try {
        nlohmann::json array = nlohmann::json::array();
        for (const auto& entry : entries) {
            array.push_back(toJson(entry));
        }
        text = array.dump();
    } catch (const std::exception&) {
        // A failed serialisation, such as text that is not valid UTF-8, leaves the stored setting
        // as it was.
        return;
    }
    // Outside the try, so an exception from the writer reaches the caller.
    write_(builtin::compaction, std::string(builtin::compactionPipelineKey), text);
}

} // namespace vorlane
