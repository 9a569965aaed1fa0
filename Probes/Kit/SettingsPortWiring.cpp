#include "Probes/Kit/SettingsPortWiring.h"

#include "Hosting/Settings/SettingsHostModel.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"

#include <vector>

namespace vorlane::probes {

std::vector<OwnedSettingsSection> declaredSections(const SettingsHostModel& model) {
    std::vector<OwnedSettingsSection> sections;
    for (const auto& destination : model.destinations()) {
        sections.insert(sections.end(), destination.sections.begin(), destination.sections.end());
    }
    return sections;
}

void wireSettingsPortToWindow(shell::SettingsBarPort& port,
                              const std::shared_ptr<const SettingsHostModel>& model,
                              const std::weak_ptr<SettingsSidebarController>& window) {
    const std::weak_ptr<const SettingsHostModel> weakModel = model;
    port.setDeclaredSectionsRead([weakModel] {
        const auto live = weakModel.lock();
        return live ? declaredSections(*live) : std::vector<OwnedSettingsSection>{};
    });
    port.setOnUndoHistoryChange([window] {
        if (const auto shown = window.lock()) {
            shown->stepHeader().applyPresentation();
        }
    });
}

} // namespace vorlane::probes
