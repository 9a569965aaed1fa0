// The envelope's records and their JSON forms.
#include "Engine/Configuration/PresetEnvelope.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Text/UnicodeText.h"

#include <nlohmann/json.hpp>

#include <utility>

namespace vorlane {

namespace {

nlohmann::json partsJson(const std::vector<PresetCarriedPart>& parts) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& part : parts) {
        list.push_back(toJson(part));
    }
    return list;
}

std::optional<std::vector<PresetCarriedPart>> optionalParts(const platform::JsonReader& reader,
                                                            std::string_view key) {
    const auto member = reader.optionalMember(key);
    if (!member) {
        return std::nullopt;
    }
    return decodeArray<PresetCarriedPart>(*member);
}

} // namespace

bool PresetMeta::operator==(const PresetMeta& other) const {
    if (!platform::canonicallyEqual(name, other.name) ||
        !platform::canonicallyEqual(author, other.author) ||
        !platform::canonicallyEqual(description, other.description) ||
        writtenByBuild.has_value() != other.writtenByBuild.has_value()) {
        return false;
    }
    return !writtenByBuild || platform::canonicallyEqual(*writtenByBuild, *other.writtenByBuild);
}

nlohmann::json toJson(const PresetMeta& value) {
    nlohmann::json object{
        {"name", value.name},
        {"author", value.author},
        {"description", value.description},
    };
    if (value.writtenByBuild) {
        object["writtenByBuild"] = *value.writtenByBuild;
    }
    return object;
}

void fromJson(const platform::JsonReader& reader, PresetMeta& out) {
    auto name = reader.string("name");
    auto author = reader.string("author");
    auto description = reader.string("description");
    auto writtenByBuild = reader.optionalString("writtenByBuild");
    out = PresetMeta{std::move(name), std::move(author), std::move(description),
                     std::move(writtenByBuild)};
}

bool PresetCarriedPart::operator==(const PresetCarriedPart& other) const {
    return platform::canonicallyEqual(id, other.id) &&
           platform::canonicallyEqual(authorTitle, other.authorTitle);
}

nlohmann::json toJson(const PresetCarriedPart& value) {
    return nlohmann::json{{"id", value.id}, {"authorTitle", value.authorTitle}};
}

void fromJson(const platform::JsonReader& reader, PresetCarriedPart& out) {
    auto id = reader.string("id");
    auto authorTitle = reader.string("authorTitle");
    out = PresetCarriedPart{std::move(id), std::move(authorTitle)};
}

nlohmann::json toJson(const PresetEnvelope& value) {
    nlohmann::json object{
        {"formatVersion", value.formatVersion},
        {"meta", toJson(value.meta)},
        {"lockfile", toJson(value.lockfile)},
        {"config", toJson(value.config)},
    };
    if (value.carriedParts) {
        object["carriedParts"] = partsJson(*value.carriedParts);
    }
    if (value.appliedParts) {
        object["appliedParts"] = partsJson(*value.appliedParts);
    }
    return object;
}

PresetEnvelope decodePresetEnvelope(const platform::JsonReader& reader,
                                    const ChromeDecodingContext& context) {
    const auto formatVersion = reader.int64("formatVersion");
    auto meta = decodeMember<PresetMeta>(reader, "meta");
    auto lockfile = decodeMember<Lockfile>(reader, "lockfile");
    auto config = decodeConfigSnapshot(reader.member("config"), context);
    auto carriedParts = optionalParts(reader, "carriedParts");
    auto appliedParts = optionalParts(reader, "appliedParts");
    return PresetEnvelope{formatVersion,     std::move(meta),         std::move(lockfile),
                          std::move(config), std::move(carriedParts), std::move(appliedParts)};
}

void fromJson(const platform::JsonReader& reader, PresetEnvelope& out) {
    out = decodePresetEnvelope(reader, ChromeDecodingContext{});
}

} // namespace vorlane
