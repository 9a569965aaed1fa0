/*
 * Hands out three ports held by the bar and flips two kinds of compaction switch through them;
 * each setter fetches its port anew through a getter here, whose main-thread check therefore
 * covers the setter too.
 */
#include "Probes/Seam/SettingsWindowPort.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/SettingsBarPort.h"

namespace vorlane::driving {

std::shared_ptr<SettingsWindowSettings> settingsWindowPort(BarController& bar) {
    platform::assertMainThread("driving.settingsWindowPort");
    return bar.settingsCoordinator();
}

std::shared_ptr<shell::SettingsBarPort> settingsBarPort(BarController& bar) {
    platform::assertMainThread("driving.settingsBarPort");
    return bar.settingsBarPort();
}

std::shared_ptr<SettingsWindowExtensions> settingsWindowExtensions(BarController& bar) {
    platform::assertMainThread("driving.settingsWindowExtensions");
    return bar.settingsWindowExtensions();
}

void setCompactionStepEnabled(BarController& bar, const std::string& strategyID, bool enabled) {
    // The local shared pointer keeps the port alive until the call returns; a null one skips the
    // write silently, so callers get no sign of it.
    if (const auto port = settingsBarPort(bar)) {
        port->setCompactionEnabled(strategyID, enabled);
    }
}

void setSectionCompacts(BarController& bar, const std::string& section, bool compacts) {
    // Sections go through the settings port, whereas pipeline steps go through the bar port.
    if (const auto port = settingsWindowPort(bar)) {
        port->setSectionCompacts(section, compacts);
    }
}

} // namespace vorlane::driving
