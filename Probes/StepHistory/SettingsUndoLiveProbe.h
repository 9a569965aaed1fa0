// The settings undo check on the running bar: an edit of the undo command's shortcut made
// through the settings coordinator, stepped back and forward again, over a scratch copy of the
// configuration. Undo and redo restore the values and write no file, an undo of the first edit
// of a key that held nothing leaves it holding nothing, and the configuration the store pointed
// at when the check began keeps its bytes.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <optional>
#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view settingsUndoLiveVariable = "VORLANE_PROBE_SETTINGS_UNDO_LIVE";
// The seeded value, the edit and the edit of the key that held nothing.
inline constexpr std::string_view undoLiveBaselineCombo = "control+option+1";
inline constexpr std::string_view undoLiveEditCombo = "control+option+9";
inline constexpr std::string_view undoLiveFreshKeyCombo = "control+option+8";
inline constexpr std::string_view undoLiveFreshKeyCriterion =
    "settings-undo-live-nil-before-left-at-committed-value";

// The judgement of the key that held nothing before its first edit, read after that edit was
// undone: it must hold nothing again.
bool freshKeyUndoLeavesItUnset(const std::optional<std::string>& afterUndo);

// Runs the check over the running bar and ends the process with its verdict.
void runSettingsUndoLiveProbe(const ProbeRun& run);

} // namespace vorlane::probes
