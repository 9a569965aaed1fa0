// A history preview as the preset coordinator keeps it: the configuration live before it began,
// the versions being scrubbed and the one shown, the warnings of its last apply and its observer.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/History/HistoryEntry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace vorlane {

struct HistoryPreviewState {
    std::optional<PresetEnvelope> baseline;
    std::optional<std::vector<HistoryEntry>> entries;
    std::optional<std::int64_t> position;
    std::vector<PresetWarning> dropWarnings;
    // Told when the preview starts, moves or ends, and when a new version is kept.
    std::function<void()> onChange;
};

} // namespace vorlane
