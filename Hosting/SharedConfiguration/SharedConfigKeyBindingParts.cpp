// Parts that bind key combinations of declared commands.
#include "Hosting/SharedConfiguration/SharedConfigKeyBindingParts.h"

#include <algorithm>

namespace vorlane {

// Collects the settings keys of the declared commands into a set, then tests each part's fields
// against it. ids builds that set once and asks binds for each part.
std::set<std::string>
SharedConfigKeyBindingParts::keys(const std::vector<DeclaredCommand>& commands) {
    std::set<std::string> keys;
    for (const auto& command : commands) {
        keys.insert(command.configKey());
    }
    return keys;
}

// Stops at the first match; a part without fields binds nothing.
bool SharedConfigKeyBindingParts::binds(const std::vector<SettingsField>& fields,
                                        const std::set<std::string>& keys) {
    return std::any_of(fields.begin(), fields.end(),
                       [&](const SettingsField& field) { return keys.contains(field.key); });
}

std::set<std::string>
SharedConfigKeyBindingParts::ids(const std::vector<SharedConfigPart>& parts,
                                 const std::vector<DeclaredCommand>& commands) {
    const auto combinationKeys = keys(commands);
    std::set<std::string> ids;
    // An empty set matches no field, so the scan of the parts can be skipped.
    if (combinationKeys.empty()) {
        return ids;
    }
    for (const auto& part : parts) {
        if (binds(part.fields, combinationKeys)) {
            ids.insert(part.id);
        }
    }
    return ids;
}

} // namespace vorlane
