// This machine's configuration divided into parts, one per settings destination whose rows bind
// a setting: which fields each part binds, which fields several parts bind, which part owns each
// value a configuration carries, and which parts a shared file declares are known here.
// Stateless and pure: the caller builds the parts afresh from the rendered destinations.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/SharedConfiguration/SharedConfigResolution.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane {

class SharedConfigPartCatalog final {
public:
    SharedConfigPartCatalog() = delete;

    // The fields the destination's shown sections bind, each once, in order of first
    // appearance; a binding without its own extension id belongs to the section's owner. The
    // sections kept only for gates are not read.
    static std::vector<SettingsField> fields(const SettingsRenderedDestination& destination);

    // One part per destination that binds at least one field, in destination order.
    static std::vector<SharedConfigPart>
    parts(const std::vector<SettingsRenderedDestination>& destinations);

    // Every field that more than one part binds, in the order the fields were first met.
    static std::vector<SharedConfigPartConflict>
    conflicts(const std::vector<SettingsRenderedDestination>& destinations);

    // One coverage per carried value, in the same order.
    static std::vector<SharedConfigCoverage>
    coverage(const std::vector<SharedConfigCarriedValue>& values,
             const std::vector<SharedConfigPart>& parts);

    // The extension ids of every field of every part.
    static std::set<std::string> owners(const std::vector<SharedConfigPart>& parts);

    // Each declaration, in the file's order, matched by id to the first part of this machine
    // with that id (repeated declarations are matched each time).
    static SharedConfigPartResolution resolve(const std::vector<PresetCarriedPart>& declared,
                                              const std::vector<SharedConfigPart>& parts);
};

} // namespace vorlane
