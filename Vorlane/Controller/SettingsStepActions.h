// The step header's eight actions over a running bar: what the settings undo stack (read through
// the settings coordinator's port) and the
// retained versions can step, the undo and redo commands, and the preview of a retained version
// with its apply and cancel. The actions keep no bar alive: each reaches it anew on every call and,
// once it is gone, reads nothing to step and does nothing. Main thread only.
#pragma once

#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsWindowPresets.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <functional>
#include <memory>
#include <string_view>

namespace vorlane {

class BarController;

// The planted fault: the header's two steps move a second stack of the actions' own, which the
// header then shows, instead of dispatching the settings stack's commands.
inline constexpr std::string_view secondStackFault = "settings-step-header-second-stack";
// The planted fault of the retained versions' reach: the way back stays available at the oldest
// version of a preview, as though every retained version had one older than it.
inline constexpr std::string_view historyBackAtOldestFault = "history-step-back-enabled-at-oldest";

// The bar's settings port, its settings coordinator's port for the window and its presets port,
// as they stand at the moment of the call; null once the bar is gone.
using SettingsBarResolver = std::function<std::shared_ptr<shell::SettingsBarPort>()>;
using WindowSettingsResolver = std::function<std::shared_ptr<SettingsWindowSettings>()>;
using WindowPresetsResolver = std::function<std::shared_ptr<SettingsWindowPresets>()>;

// Builds the record only: nothing is read or called until an action runs. The two steps of the
// undo stack dispatch the undo and redo commands through the bar's command registry on a later
// turn, so a read right after one still shows the stack before it; every other action acts at
// once.
SettingsStepActions makeSettingsStepActions(SettingsBarResolver bar,
                                            WindowSettingsResolver settings,
                                            WindowPresetsResolver presets);
// The same over the controller, held weakly.
SettingsStepActions makeSettingsStepActions(const std::shared_ptr<BarController>& controller);

} // namespace vorlane
