#include "Hosting/Settings/SettingsRenderedDestination.h"

namespace vorlane {

SettingsPage SettingsRenderedDestination::page() const {
    return SettingsSectionOwnership::page(id, title, sections);
}

SettingsPage SettingsRenderedDestination::gatePage() const {
    return SettingsSectionOwnership::page(id, title,
                                          gateContextSections ? *gateContextSections : sections);
}

} // namespace vorlane
