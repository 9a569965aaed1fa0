// The envelope's records and their JSON forms.
#include "Engine/Configuration/PresetEnvelope.h"

#include "Engine/Common/JsonCoding.h"
#include "Platform/Text/UnicodeText.h"

#include <utility>

namespace vorlane {

namespace {

// Compares the envelope's records and builds them from JSON, the envelope's decoder calling those
// of the records inside it. Each decoder gathers its members before it assigns or returns
// anything, so a member that throws leaves the caller's object as it was. The two parts lists go
// through one helper, which keeps an absent list apart from an empty one: a missing member gives
// nullopt, while [] gives a list of no elements.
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
    // Once the has_value results are known to match, testing one side below is enough to
    // dereference both. Two absent builds are equal; an absent build and an empty string are not.
    if (!platform::canonicallyEqual(name, other.name) ||
        !platform::canonicallyEqual(author, other.author) ||
        !platform::canonicallyEqual(description, other.description) ||
        writtenByBuild.has_value() != other.writtenByBuild.has_value()) {
        return false;
    }
    return !writtenByBuild || platform::canonicallyEqual(*writtenByBuild, *other.writtenByBuild);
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

void fromJson(const platform::JsonReader& reader, PresetCarriedPart& out) {
    auto id = reader.string("id");
    auto authorTitle = reader.string("authorTitle");
    out = PresetCarriedPart{std::move(id), std::move(authorTitle)};
}

PresetEnvelope decodePresetEnvelope(const platform::JsonReader& reader,
                                    const ChromeDecodingContext& context) {
    // The version is stored as read, with no range check; importDocument checks the range before
    // it decodes. How the chrome record is read depends on the context, not on this value, and
    // decodeEnvelope lets its caller pass a different version there.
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
