// The shortcut capture check: on a started fixture bar with its settings window off screen, the
// record button of Open Settings' capture control on the Shortcuts page is clicked and
// Control-Alt-Tab pressed into the window; 150 ms later the bar's live keymap must run Open
// Settings for that combination and still run the next-window-in-group command for its shipped
// default. The control's clear button is clicked last, and neither the user's files nor the
// launch's own copies may have changed. Four pictures of the window go to the evidence folder.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Probes/Kit/ProbeRun.h"

#include <string>
#include <string_view>

namespace vorlane::probes {

inline constexpr std::string_view shortcutCaptureVariable = "VORLANE_PROBE_SHORTCUT_CAPTURE";
inline constexpr std::string_view shortcutCaptureDirVariable = "VORLANE_PROBE_SHORTCUT_CAPTURE_DIR";

// Control (1 << 18) and option (1 << 19) with Tab (48): what the check records.
inline const KeyCombo capturedShortcutCombo{(1u << 18) | (1u << 19), 48};

// The detail of the check's FAIL line for its two keymap readings.
std::string shortcutCaptureKeymapDetail(bool capturedFires, bool defaultStillFires);

// Starts the probe as a task; it ends the process (0, 1 or 2). Main thread only.
void runShortcutCaptureProbe(const ProbeRun& run);

} // namespace vorlane::probes
