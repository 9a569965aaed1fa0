// A settings section tagged with the extension whose settings bag its rows write by default.
#pragma once

#include "Engine/Configuration/SettingsSection.h"

#include <string>

namespace vorlane {

struct OwnedSettingsSection {
    std::string extensionID;
    SettingsSection section;

    bool operator==(const OwnedSettingsSection&) const = default;
};

} // namespace vorlane
