// The program's extensions port of the settings window: made over the extension scanner and the
// runner host of a bar, all held weakly.
#pragma once

#include "Vorlane/Settings/SettingsWindowPorts.h"

#include <memory>

namespace vorlane {

class ExtensionScanning;
class RunnerExtensionHost;

std::shared_ptr<SettingsWindowExtensions>
makeSettingsWindowExtensions(std::weak_ptr<const void> bar,
                             std::weak_ptr<ExtensionScanning> scanner,
                             std::weak_ptr<RunnerExtensionHost> runners);

} // namespace vorlane
