// One row of the preset settings field table: how one extension's settings bag is reshaped when
// a preset is built from the live settings and when a preset's bag is put back into them.
#pragma once

#include "Engine/Configuration/SettingsBag.h"

#include <functional>
#include <string>

namespace vorlane {

struct PresetSettingsField {
    using BagTransform = std::function<SettingsBag(const SettingsBag&)>;

    std::string extensionID;
    // Applied to the live bag when a preset is built; must be safe to call from any thread.
    BagTransform projectForBuild;
    // Applied to a preset's bag before it is stored in the live settings; any thread.
    BagTransform transformForApply;
};

} // namespace vorlane
