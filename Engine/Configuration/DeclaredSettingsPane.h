// A settings page an extension declares for the settings window, with the declaring extension.
#pragma once

#include "Engine/Configuration/SettingsPage.h"

#include <string>

namespace vorlane {

struct DeclaredSettingsPane {
    SettingsPage page;
    std::string extensionID;

    bool operator==(const DeclaredSettingsPane&) const = default;
};

} // namespace vorlane
