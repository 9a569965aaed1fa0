// What a shortcut capture control announces, read from one the settings window's own maker
// builds where no window shows it.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"

#include <optional>
#include <string>

namespace vorlane {

struct SettingsHostActions;

// The accessible name of the capture control the settings window makes for `command` over
// `actions`. Main thread.
std::optional<std::string> shortcutCaptureAccessibleName(const DeclaredCommand& command,
                                                         const SettingsHostActions& actions);

} // namespace vorlane
