// The JSON writers of the configuration records, in one unit: only here are JSON values built,
// so the area's other units compile against the declaration of the JSON value alone.
#include "Engine/Common/JsonCoding.h"
#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/BarPresenceMode.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/ChromeOverride.h"
#include "Engine/Configuration/ConfigSnapshot.h"
#include "Engine/Configuration/ItemPreferenceOverride.h"
#include "Engine/Configuration/ItemPreferenceStore.h"
#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetOverrideRecords.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Engine/Configuration/SettingsValue.h"
#include "Platform/Json/EncodingError.h"
#include "Platform/Json/JsonWriter.h"

#include <nlohmann/json.hpp>

#include <array>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace vorlane {

namespace {

// Passes the key along with the value, so that the check for a finite number knows which member it
// is looking at.
nlohmann::json number(double value, const char* key) {
    return platform::finiteMember(value, key);
}

// An absent value leaves the key out instead of writing null. For optional flags and numbers the
// two plain overloads below are chosen, since overload resolution prefers a non-template function
// when the match is equally good.
template <class T>
void write(nlohmann::json& object, std::string_view key, const std::optional<T>& value) {
    if (value) {
        object[std::string(key)] = toJson(*value);
    }
}

// The test asks whether a value is present, not whether it is true: an override of false is
// written as false, and only an absent one is left out.
void write(nlohmann::json& object, std::string_view key, const std::optional<bool>& value) {
    if (value) {
        object[std::string(key)] = *value;
    }
}

// A present 0 is written like any other number. The value passes the finite check on its way out,
// which is how writing a ChromeOverride comes to throw for infinity or NaN.
void write(nlohmann::json& object, std::string_view key, const std::optional<double>& value) {
    if (value) {
        object[std::string(key)] = platform::finiteMember(*value, std::string(key));
    }
}

// A braced list whose elements are all pairs starting with a text becomes a JSON object in
// nlohmann::json, so this gives the two members and not nested arrays.
template <class Selection> nlohmann::json selectionJson(const Selection& value) {
    return nlohmann::json{{"id", value.id}, {"settings", toJson(value.settings)}};
}

template <class Selection> nlohmann::json listJson(const std::vector<Selection>& values) {
    // A default-constructed JSON value is null, so starting from array() is what makes an empty
    // list come out as [].
    nlohmann::json array = nlohmann::json::array();
    for (const auto& value : values) {
        array.push_back(toJson(value));
    }
    return array;
}

// Visitor with one overload for each kind of extension source. They differ in payload: a store has
// a named member, a URL a single unnamed value, and a bundled extension none.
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

// An empty list gives [], which the envelope's writer relies on to tell a present but empty list
// from an absent one.
nlohmann::json partsJson(const std::vector<PresetCarriedPart>& parts) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& part : parts) {
        list.push_back(toJson(part));
    }
    return list;
}

nlohmann::json identities(const std::vector<ItemIdentity>& values) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& identity : values) {
        array.push_back(toJson(identity));
    }
    return array;
}

// In case order, so a case's position is its variant index.
constexpr std::array<std::string_view, 4> kSettingsValueCases{"bool", "int", "double", "string"};

} // namespace

nlohmann::json toJson(MediaFill value) {
    return toString(value);
}

nlohmann::json toJson(const BarMaterial& value) {
    return value.visit([](const auto& material) -> nlohmann::json {
        using C = std::decay_t<decltype(material)>;
        if constexpr (std::is_same_v<C, BarMaterial::Solid>) {
            return platform::caseObject0("solid", toJson(material.color));
        } else if constexpr (std::is_same_v<C, BarMaterial::Image>) {
            // The reference has no label of its own, so its "_0" key is spelled out here beside
            // the two labelled members.
            return platform::caseObject("image", {{"_0", toJson(material.ref)},
                                                  {"fill", toJson(material.fill)},
                                                  {"fallback", toJson(material.fallback)}});
        } else {
            // This branch takes whatever is neither solid nor image, so a further alternative with
            // a key and a fallback would be written under "material" too. A new case needs its own
            // branch above.
            return platform::caseObject(
                "material", {{"key", material.key}, {"fallback", toJson(material.fallback)}});
        }
    });
}

nlohmann::json toJson(BarPresenceMode value) {
    return toString(value);
}

// --- JSON ---------------------------------------------------------------------------------------

nlohmann::json toJson(const ChromeConfig& value) {
    nlohmann::json object = nlohmann::json::object();
    object["orientation"] = toJson(value.orientation);
    object["crossSide"] = toJson(value.crossSide);
    object["sizing"] = toJson(value.sizing);
    object["material"] = toJson(value.material);
    object["surfaceTintColor"] = toJson(value.surfaceTintColor);
    // The field list drives the output: each entry pairs a JSON name with a pointer to member, so
    // a number added to the list is written without a change here. The full record needs no test
    // of `overriding`, which matters only for overrides.
    for (const auto& field : chromeNumberFields) {
        // The owning string serves both as the object key and as the null-terminated text that
        // number() takes.
        const std::string name(field.name);
        object[name] = number(value.*field.member, name.c_str());
    }
    for (const auto& field : chromeFlagFields) {
        object[std::string(field.name)] = value.*field.member;
    }
    object["panelRoundedCorners"] = toJson(value.panelRoundedCorners);
    object["panelCornerCurve"] = toJson(value.panelCornerCurve);
    object["panelCastsShadow"] = value.panelCastsShadow;
    // Both presence modes are optional, and an unset one is left out, not written as null.
    if (value.normalPresence) {
        object["normalPresence"] = toJson(*value.normalPresence);
    }
    if (value.fullscreenPresence) {
        object["fullscreenPresence"] = toJson(*value.fullscreenPresence);
    }
    return object;
}

nlohmann::json toJson(const ChromeOverride& value) {
    nlohmann::json object = nlohmann::json::object();
    write(object, "orientation", value.orientation);
    write(object, "crossSide", value.crossSide);
    write(object, "sizing", value.sizing);
    write(object, "material", value.material);
    for (const auto& field : chromeNumberFields) {
        // A null `overriding` pointer marks a number that a partial configuration does not carry.
        // It must be skipped, since applying a null pointer to member is undefined behaviour. The
        // reader and ChromeConfig::applying make the same test, so all three agree on the fields.
        if (field.overriding) {
            write(object, field.name, value.*field.overriding);
        }
    }
    // The order of these calls does not show in the result, because nlohmann::json keeps object
    // keys sorted.
    write(object, "panelRoundedCorners", value.panelRoundedCorners);
    write(object, "panelCornerCurve", value.panelCornerCurve);
    write(object, "panelCastsShadow", value.panelCastsShadow);
    for (const auto& field : chromeFlagFields) {
        if (field.overriding) {
            write(object, field.name, value.*field.overriding);
        }
    }
    return object;
}

// namespace

nlohmann::json toJson(const StrategySelection& value) {
    return selectionJson(value);
}

nlohmann::json toJson(const SourceSelection& value) {
    return selectionJson(value);
}

nlohmann::json toJson(const ExtensionSelection& value) {
    return selectionJson(value);
}

nlohmann::json toJson(const ConfigSnapshot& value) {
    // Both lists go through listJson, so an empty one is still written, as []. Reading requires
    // "sources" to be there, while "extensionSettings" may be missing.
    return nlohmann::json{
        {"layoutManager", toJson(value.layoutManager)},
        {"expansionStrategy", toJson(value.expansionStrategy)},
        {"chromeStrategy", toJson(value.chromeStrategy)},
        {"chrome", toJson(value.chrome)},
        {"sections", toJson(value.sections)},
        {"sources", listJson(value.sources)},
        {"extensionSettings", listJson(value.extensionSettings)},
    };
}

nlohmann::json toJson(const ItemPreferenceOverride& value) {
    // Starting from object() makes an override without values come out as {"values":{}} and not
    // with a null inside.
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [name, text] : value.values) {
        values[name] = text;
    }
    return nlohmann::json{{"values", std::move(values)}};
}

nlohmann::json toJson(const ItemPreferenceEntry& value) {
    return nlohmann::json{{"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"context", toJson(value.context)},
                          {"override", toJson(value.override)}};
}

// namespace

nlohmann::json toJson(const ExtensionSource& value) {
    return value.visit(SourceJson{});
}

nlohmann::json toJson(const LockfileEntry& value) {
    return nlohmann::json{{"id", value.id},
                          {"version", toJson(value.version)},
                          {"source", toJson(value.source)},
                          {"trustClass", value.trustClass}};
}

nlohmann::json toJson(const Lockfile& value) {
    nlohmann::json entries = nlohmann::json::array();
    for (const auto& entry : value.extensions) {
        entries.push_back(toJson(entry));
    }
    // The outer braces hold one pair, which makes an object with one member. With a single pair of
    // braces the same text and list would become a two-element array.
    return nlohmann::json{{"extensions", std::move(entries)}};
}

nlohmann::json toJson(const PresetMeta& value) {
    nlohmann::json object{
        {"name", value.name},
        {"author", value.author},
        {"description", value.description},
    };
    // The build is written only when known, so its absence can be told from an empty text.
    if (value.writtenByBuild) {
        object["writtenByBuild"] = *value.writtenByBuild;
    }
    return object;
}

nlohmann::json toJson(const PresetCarriedPart& value) {
    return nlohmann::json{{"id", value.id}, {"authorTitle", value.authorTitle}};
}

nlohmann::json toJson(const PresetEnvelope& value) {
    nlohmann::json object{
        {"formatVersion", value.formatVersion},
        {"meta", toJson(value.meta)},
        {"lockfile", toJson(value.lockfile)},
        {"config", toJson(value.config)},
    };
    // Tests for presence, not for content: an absent list leaves the key out, while a present
    // empty one is written as []. The same holds for the applied parts.
    if (value.carriedParts) {
        object["carriedParts"] = partsJson(*value.carriedParts);
    }
    if (value.appliedParts) {
        object["appliedParts"] = partsJson(*value.appliedParts);
    }
    return object;
}

// namespace

nlohmann::json toJson(const PresetOverride& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"placement", toJson(value.placement)}};
}

// Added and removed identities are both written even when empty, so a record that only removes
// items still has "added" as [].
nlohmann::json toJson(const MembershipOverrideRecord& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"added", identities(value.added)},
                          {"removed", identities(value.removed)}};
}

nlohmann::json toJson(const PresetRenderOverride& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"render", toJson(value.render)}};
}

nlohmann::json toJson(const PresetItemPreferenceRecord& value) {
    return nlohmann::json{{"context", toJson(value.context)},
                          {"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"preference", toJson(value.preference)}};
}

nlohmann::json toJson(const RenderOverrideEntry& value) {
    return nlohmann::json{{"sourceID", value.sourceID},
                          {"identity", toJson(value.identity)},
                          {"context", toJson(value.context)},
                          {"override", toJson(value.override)}};
}

nlohmann::json toJson(const SettingsBag& value) {
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, setting] : value.values) {
        // The inner error knows only the path within one setting. For a setting "size" that holds
        // infinity it is "double", "_0", and the rethrown error carries "values", "size",
        // "double", "_0".
        try {
            values[key] = toJson(setting);
        } catch (const platform::EncodingError& error) {
            // Say which setting could not be written, not just which payload.
            platform::CodingPath path{platform::CodingPathComponent::key("values"),
                                      platform::CodingPathComponent::key(key)};
            // The inner path goes after the two outer keys, because a coding path runs from the
            // outermost key inwards.
            path.insert(path.end(), error.codingPath().begin(), error.codingPath().end());
            throw platform::EncodingError::invalidValue(std::move(path), error.debugDescription());
        }
    }
    return nlohmann::json{{"values", std::move(values)}};
}

nlohmann::json toJson(const SettingsValue& value) {
    // The kind's numeric value indexes the name table, so the enumerators and the table must keep
    // the same order. A mismatch would write a value under another case's name. A kind past the
    // end makes at() throw std::out_of_range.
    const std::string_view name = kSettingsValueCases.at(static_cast<std::size_t>(value.kind()));
    switch (value.kind()) {
    case SettingsValue::Kind::boolean:
        // Each accessor's result is dereferenced only under the kind it belongs to, so keep every
        // case paired with its own accessor.
        return platform::caseObject0(name, *value.asBool());
    case SettingsValue::Kind::integer:
        return platform::caseObject0(name, *value.asInt());
    case SettingsValue::Kind::real:
        // Of the four kinds only this one can hold a value that JSON has no number for, namely
        // infinity or NaN, so it alone goes through a check. The path handed over names the case
        // and its payload key.
        return platform::caseObject0(
            name, platform::finiteDouble(*value.asDouble(),
                                         {platform::CodingPathComponent::key(std::string(name)),
                                          platform::CodingPathComponent::key("_0")}));
    case SettingsValue::Kind::text:
        return platform::caseObject0(name, *value.asText());
    }
    return nullptr; // not reached: every kind is handled above
}

// The reader sits beside the writer because both use the one table of case names. The index of the
// case found is turned back into a Kind by position, the reverse of what the writer does.
void fromJson(const platform::JsonReader& reader, SettingsValue& out) {
    const auto found =
        reader.readCase("SettingsValue", std::span<const std::string_view>(kSettingsValueCases));
    // Every case keeps its single payload under "_0", so it can be fetched once before the switch.
    // Only its type depends on the case.
    const platform::JsonReader payload = found.payload.member("_0");
    switch (static_cast<SettingsValue::Kind>(found.index)) {
    case SettingsValue::Kind::boolean:
        out = SettingsValue::boolean(payload.asBool());
        return;
    case SettingsValue::Kind::integer:
        // The case name decides the type, not how the number looks: 3 under "int" becomes an
        // integer and 3 under "double" a real. Here as in the other cases, the conversion runs
        // before the assignment, so a payload of the wrong type that throws leaves `out`
        // untouched.
        out = SettingsValue::integer(payload.asInt64());
        return;
    case SettingsValue::Kind::real:
        out = SettingsValue::real(payload.asDouble());
        return;
    case SettingsValue::Kind::text:
        out = SettingsValue::text(payload.asString());
        return;
    }
}

} // namespace vorlane
