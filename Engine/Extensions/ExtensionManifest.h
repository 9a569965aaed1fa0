// How every extension, built in or loaded from an image, declares itself: identifier, display
// texts, the contribution kinds it intends to make, versions, whether the user may switch it
// off, its strings and its icons. The manifest holds no behaviour; its users make every check.
#pragma once

#include "Engine/Contributions/ContributionKind.h"
#include "Engine/Extensions/LocalizableStrings.h"
#include "Engine/Look/ImageRef.h"
#include "Engine/Model/SemanticVersion.h"
#include "Platform/Json/JsonReader.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <string>
#include <vector>

namespace vorlane {

struct ExtensionManifest {
    // Unique among loaded extensions; with "." after it, the prefix of the extension's command
    // and decoration identifiers.
    std::string id;
    std::string name;
    std::string summary;
    // In the order given; a kind listed twice is harmless.
    std::vector<ContributionKind> contributes;
    SemanticVersion minimumHostVersion;
    SemanticVersion version;
    bool userMayDisable = false;
    LocalizableStrings strings;
    std::map<std::string, ImageRef> icons; // by key

    bool operator==(const ExtensionManifest&) const = default;
};

// An object with exactly the nine members "id", "name", "summary", "contributes" (array of kind
// texts), "minimumHostVersion", "version" (version objects), "userMayDisable", "strings" and
// "icons" (an object of image references). Reading is strict: every member is required, with no
// defaults (an extension without icons writes "icons": {}), kinds are matched case-sensitively,
// and any failure is the decoding error of the offending member. Other members are ignored.
nlohmann::json toJson(const ExtensionManifest& value);
void fromJson(const platform::JsonReader& reader, ExtensionManifest& out);

} // namespace vorlane
