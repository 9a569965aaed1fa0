// Which configuration parts bind a key combination of a declared command: such parts open
// unchecked when a received file is loaded, so a file never rebinds keys unasked.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane {

class SharedConfigKeyBindingParts final {
public:
    SharedConfigKeyBindingParts() = delete;

    // The settings key of each command's combination: "combo." followed by its id, for every
    // command, with or without a default combination.
    static std::set<std::string> keys(const std::vector<DeclaredCommand>& commands);

    // Whether the key of any field is one of the combination keys; extension ids are not
    // compared.
    static bool binds(const std::vector<SettingsField>& fields, const std::set<std::string>& keys);

    // The ids of the parts that bind a combination key of the declared commands.
    static std::set<std::string> ids(const std::vector<SharedConfigPart>& parts,
                                     const std::vector<DeclaredCommand>& commands);
};

} // namespace vorlane
