// A command that names itself for the keymap: its identifier, the label the keymap settings show
// and the key combination it has when the user set none.
#pragma once

#include <string>

namespace vorlane {

struct DeclaredCommand {
    std::string id;
    std::string label;
    std::string defaultCombo; // in the keymap's text notation of key combinations

    // The settings key of the user's own combination: "combo." followed by the identifier.
    std::string configKey() const { return "combo." + id; }

    bool operator==(const DeclaredCommand&) const = default;
};

} // namespace vorlane
