// A part of this machine's configuration that a shared file can carry: what one settings
// destination binds. Also a field that several parts bind.
#pragma once

#include "Hosting/Settings/SettingsField.h"

#include <optional>
#include <string>
#include <vector>

namespace vorlane {

struct SharedConfigPart {
    // The destination's id: how a part declared in a file is matched on another machine.
    std::string id;
    std::string title;
    // Present for a subpage.
    std::optional<std::string> parentTitle;
    // Each once, in order of first appearance.
    std::vector<SettingsField> fields;

    bool operator==(const SharedConfigPart&) const = default;
};

struct SharedConfigPartConflict {
    SettingsField field;
    // The binding parts' ids, in part order.
    std::vector<std::string> partIDs;

    bool operator==(const SharedConfigPartConflict&) const = default;
};

} // namespace vorlane
