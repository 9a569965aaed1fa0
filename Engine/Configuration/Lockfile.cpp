// JSON forms of lockfiles, their entries and extension sources.
#include "Engine/Configuration/Lockfile.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

namespace vorlane {

namespace {

struct SourceJson {
    nlohmann::json operator()(const ExtensionSource::Store& c) const {
        return platform::caseObject("store", nlohmann::json{{"storeID", c.storeID}});
    }
    nlohmann::json operator()(const ExtensionSource::Url& c) const {
        return platform::caseObject0("url", c.address);
    }
    nlohmann::json operator()(const ExtensionSource::Bundled&) const {
        return platform::emptyCase("bundled");
    }
};

} // namespace

nlohmann::json toJson(const ExtensionSource& value) {
    return value.visit(SourceJson{});
}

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

nlohmann::json toJson(const LockfileEntry& value) {
    return nlohmann::json{{"id", value.id},
                          {"version", toJson(value.version)},
                          {"source", toJson(value.source)},
                          {"trustClass", value.trustClass}};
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

nlohmann::json toJson(const Lockfile& value) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : value.extensions) {
        entries.push_back(toJson(entry));
    }
    return nlohmann::json{{"extensions", std::move(entries)}};
}

void fromJson(const platform::JsonReader& reader, Lockfile& out) {
    out = Lockfile{decodeArray<LockfileEntry>(reader.member("extensions"))};
}

} // namespace vorlane
