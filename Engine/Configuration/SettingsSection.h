// A titled group of settings rows on a settings page.
#pragma once

#include "Engine/Configuration/SettingsRow.h"

#include <string>
#include <vector>

namespace vorlane {

struct SettingsSection {
    std::string title;
    std::vector<SettingsRow> rows;

    bool operator==(const SettingsSection&) const = default;
};

} // namespace vorlane
