// JSON forms of lockfiles, their entries and extension sources.
#include "Engine/Configuration/Lockfile.h"

#include "Engine/Common/JsonCoding.h"

namespace vorlane {

void fromJson(const platform::JsonReader& reader, ExtensionSource& out) {
    // Case names in case order: store, url, bundled.
    const auto found = reader.readCase("ExtensionSource", {"store", "url", "bundled"});
    switch (found.index) {
    case 0:
        out = ExtensionSource::store(found.payload.string("storeID"));
        break;
    case 1:
        out = ExtensionSource::url(found.payload.string("_0"));
        break;
    default:
        // Members of the bundled case's object carry nothing and are ignored.
        out = ExtensionSource::bundled();
        break;
    }
}

void fromJson(const platform::JsonReader& reader, LockfileEntry& out) {
    LockfileEntry entry;
    entry.id = reader.string("id");
    entry.version = decodeMember<SemanticVersion>(reader, "version");
    entry.source = decodeMember<ExtensionSource>(reader, "source");
    entry.trustClass = reader.string("trustClass");
    out = std::move(entry);
}

std::unordered_set<std::string> Lockfile::ids() const {
    std::unordered_set<std::string> result;
    for (const auto& entry : extensions) {
        result.insert(entry.id);
    }
    return result;
}

void fromJson(const platform::JsonReader& reader, Lockfile& out) {
    out = Lockfile{decodeArray<LockfileEntry>(reader.member("extensions"))};
}

} // namespace vorlane
