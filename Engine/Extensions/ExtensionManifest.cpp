// The strict JSON form of extension manifests.
#include "Engine/Extensions/ExtensionManifest.h"

#include "Engine/Common/JsonCoding.h"

#include <utility>

namespace vorlane {

// Decodes the manifest member by member into a local value and hands it to the caller in one step
// at the end.
void fromJson(const platform::JsonReader& reader, ExtensionManifest& out) {
    ExtensionManifest manifest;
    manifest.id = reader.string("id");
    manifest.name = reader.string("name");
    manifest.summary = reader.string("summary");
    manifest.contributes = decodeArray<ContributionKind>(reader.member("contributes"));
    manifest.minimumHostVersion = decodeMember<SemanticVersion>(reader, "minimumHostVersion");
    manifest.version = decodeMember<SemanticVersion>(reader, "version");
    manifest.userMayDisable = reader.boolean("userMayDisable");
    manifest.strings = decodeMember<LocalizableStrings>(reader, "strings");
    // Icon keys are free-form, so the members are walked rather than looked up by name; an empty
    // object leaves the map empty.
    for (const auto& [key, image] : reader.member("icons").members()) {
        manifest.icons.emplace(key, decodeJson<ImageRef>(image));
    }
    // Assigned last, so a decoding error thrown above leaves `out` untouched.
    out = std::move(manifest);
}

} // namespace vorlane
