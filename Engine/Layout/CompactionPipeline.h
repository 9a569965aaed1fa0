// The user's order of the compaction strategies tried when the bar runs out of room, each
// switched on or off; kept as JSON text in the compaction extension's settings and reconciled
// with the strategies registered now and their default order.
#pragma once

#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <string>
#include <vector>

namespace vorlane {

struct CompactionPipelineEntry {
    std::string strategyID;
    bool enabled = true;

    bool operator==(const CompactionPipelineEntry&) const = default;
};

struct CompactionPipeline {
    // In the order the strategies are tried.
    std::vector<CompactionPipelineEntry> entries;

    // The stored entries of strategies still registered, in stored order with their flags;
    // then each registered strategy the default order knows but the stored one does not, with its
    // default flag, just before the first kept entry that comes after it by default (else last);
    // then every other registered strategy, switched on, in registration order.
    static CompactionPipeline reconciled(const CompactionPipeline& stored,
                                         const std::vector<std::string>& registered,
                                         const CompactionPipeline& defaultOrder);

    bool operator==(const CompactionPipeline&) const = default;
};

// {"strategyID": "...", "enabled": true}; both written and required, other keys ignored.
nlohmann::json toJson(const CompactionPipelineEntry& value);
void fromJson(const platform::JsonReader& reader, CompactionPipelineEntry& out);

// {"entries": [...]}; required.
nlohmann::json toJson(const CompactionPipeline& value);
void fromJson(const platform::JsonReader& reader, CompactionPipeline& out);

} // namespace vorlane
