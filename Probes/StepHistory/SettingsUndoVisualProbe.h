// Pictures of the running bar around a settings undo, for inspection: the material edited
// through the settings coordinator and undone, the bar captured before the edit, during it and
// after the undo, and the configuration then flushed as a quit flushes it; and the check for a
// second launch over the same configuration, which reads the material that survived and whether
// a step back is still offered, judges both when it is told the material the undo restored, and
// captures the bar once more. Neither compares pictures.
#pragma once

#include "Probes/Kit/ProbeRun.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {
class BarController;
}

namespace vorlane::probes {

class ProbeReport;

inline constexpr std::string_view undoVisualVariable = "VORLANE_PROBE_UNDO_VISUAL";
inline constexpr std::string_view undoVisualFolderVariable = "VORLANE_PROBE_UNDO_VISUAL_DIR";
inline constexpr std::string_view undoRelaunchCheckVariable = "VORLANE_PROBE_UNDO_RELAUNCH_CHECK";
// The material the relaunch check must find: the one the first launch's undo restored, as the
// launcher knows it from that launch's configuration. Without it the check only reads.
inline constexpr std::string_view undoRelaunchMaterialVariable =
    "VORLANE_PROBE_UNDO_RELAUNCH_MATERIAL";

// "undo-visual-" + tag + ".png".
std::string undoVisualFileName(std::string_view tag);

// Captures the bar's content view into the evidence folder as that file, printing exactly one
// line "PROBE settings-undo-visual-capture-<tag>: OK path=<file>" or ": FAIL <reason>"; whether
// the file was written. No folder: the capture fails with the folder's refusal.
bool captureUndoVisual(const BarController& bar, const std::optional<std::filesystem::path>& folder,
                       const std::string& folderRefusal, std::string_view tag, ProbeReport& report);

void runSettingsUndoVisualProbe(const ProbeRun& run);
void runSettingsUndoRelaunchCheck(const ProbeRun& run);

} // namespace vorlane::probes
