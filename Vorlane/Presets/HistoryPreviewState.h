// A history preview as the preset coordinator keeps it: the configuration live before it began,
// the versions being scrubbed and the one shown, the warnings of its last apply and its observer.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Hosting/History/HistoryEntry.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct HistoryPreviewState {
    std::optional<PresetEnvelope> baseline;
    std::optional<std::vector<HistoryEntry>> entries;
    std::optional<std::int64_t> position;
    // Where the settings undo history began among the retained versions: the newest one kept
    // before its first step, or before the last Apply of a version (none when there was none).
    // The versions after it are states the undo history itself reaches, or the applied one, so
    // the header's step back from the live configuration goes on from there, never round to the
    // state the undos have just taken back. Unset while no step or Apply has been made.
    bool undoHistoryBegan = false;
    std::optional<std::string> newestBeforeUndoHistory;
    std::vector<PresetWarning> dropWarnings;
    // Told when the preview starts, moves or ends, and when a new version is kept.
    std::function<void()> onChange;
};

} // namespace vorlane
