// What the import authority check reads of and writes into its shared files.
#include "Probes/SharedConfig/ImportAuthorityFiles.h"

#include "Probes/SharedConfig/ImportReviewMeasures.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace vorlane::probes {

namespace importauthority {

// The member's value when the object holds one of that kind; null otherwise.
const nlohmann::json* memberOfKind(const nlohmann::json& object, const char* name,
                                   nlohmann::json::value_t kind) {
    if (!object.is_object()) {
        return nullptr;
    }
    const auto found = object.find(name);
    return found != object.end() && found->type() == kind ? &*found : nullptr;
}

const nlohmann::json* listIn(const nlohmann::json& object, const char* outer, const char* inner) {
    const auto* holder = memberOfKind(object, outer, nlohmann::json::value_t::object);
    return holder ? memberOfKind(*holder, inner, nlohmann::json::value_t::array) : nullptr;
}

nlohmann::json* editableListIn(nlohmann::json& object, const char* outer, const char* inner) {
    if (!object.is_object() || !object.contains(outer) || !object[outer].is_object() ||
        !object[outer].contains(inner) || !object[outer][inner].is_array()) {
        return nullptr;
    }
    return &object[outer][inner];
}

std::set<std::string> idsIn(const nlohmann::json* list) {
    std::set<std::string> ids;
    if (list == nullptr) {
        return ids;
    }
    for (const auto& entry : *list) {
        if (const auto* id = memberOfKind(entry, "id", nlohmann::json::value_t::string)) {
            ids.insert(id->get<std::string>());
        }
    }
    return ids;
}

bool trustKey(const std::string& key) {
    return key.starts_with("vorlane.trust.") || key.starts_with("vorlane.ext.");
}

} // namespace importauthority

nlohmann::json authorityFileObject(std::span<const std::uint8_t> bytes) {
    const auto entry =
        configurationEntryBytes(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    auto parsed = nlohmann::json::parse(entry.begin(), entry.end(), nullptr, false);
    return parsed.is_object() ? parsed : nlohmann::json::object();
}

std::set<std::string> lockfileExtensionIDs(std::span<const std::uint8_t> bytes) {
    const auto object = authorityFileObject(bytes);
    return importauthority::idsIn(importauthority::listIn(object, "lockfile", "extensions"));
}

std::set<std::string> extensionSettingsIDs(std::span<const std::uint8_t> bytes) {
    const auto object = authorityFileObject(bytes);
    return importauthority::idsIn(importauthority::listIn(object, "config", "extensionSettings"));
}

std::optional<std::string> storedStringSetting(std::span<const std::uint8_t> bytes,
                                               const std::string& extensionID,
                                               const std::string& key) {
    using Kind = nlohmann::json::value_t;
    const auto object = authorityFileObject(bytes);
    const auto* bags = importauthority::listIn(object, "config", "extensionSettings");
    if (bags == nullptr) {
        return std::nullopt;
    }
    const auto first = std::ranges::find_if(*bags, [&](const nlohmann::json& entry) {
        const auto* id = importauthority::memberOfKind(entry, "id", Kind::string);
        return id != nullptr && id->get<std::string>() == extensionID;
    });
    if (first == bags->end()) {
        return std::nullopt;
    }
    const auto* settings = importauthority::memberOfKind(*first, "settings", Kind::object);
    const auto* values =
        settings ? importauthority::memberOfKind(*settings, "values", Kind::object) : nullptr;
    const auto* value =
        values ? importauthority::memberOfKind(*values, key.c_str(), Kind::object) : nullptr;
    const auto* text =
        value ? importauthority::memberOfKind(*value, "string", Kind::object) : nullptr;
    const auto* held = text ? importauthority::memberOfKind(*text, "_0", Kind::string) : nullptr;
    return held ? std::optional<std::string>(held->get<std::string>()) : std::nullopt;
}

std::map<std::string, std::string> lockfileTrustClasses(std::span<const std::uint8_t> bytes) {
    using Kind = nlohmann::json::value_t;
    std::map<std::string, std::string> classes;
    const auto object = authorityFileObject(bytes);
    const auto* entries = importauthority::listIn(object, "lockfile", "extensions");
    if (entries == nullptr) {
        return classes;
    }
    for (const auto& entry : *entries) {
        const auto* id = importauthority::memberOfKind(entry, "id", Kind::string);
        const auto* trust = importauthority::memberOfKind(entry, "trustClass", Kind::string);
        if (id != nullptr && trust != nullptr) {
            classes[id->get<std::string>()] = trust->get<std::string>();
        }
    }
    return classes;
}

nlohmann::json authorityLockfileEntry(const std::string& id) {
    return {{"id", id},
            {"source", {{"bundled", nlohmann::json::object()}}},
            {"trustClass", "A"},
            {"version", {{"major", 1}, {"minor", 0}, {"patch", 0}}}};
}

nlohmann::json withTopTrustClaim(nlohmann::json object, const std::string& claimedID) {
    if (auto* entries = importauthority::editableListIn(object, "lockfile", "extensions")) {
        for (auto& entry : *entries) {
            if (entry.is_object()) {
                entry["trustClass"] = "A";
            }
        }
        entries->push_back(authorityLockfileEntry(claimedID));
    }
    return object;
}

nlohmann::json withLockfileEntry(nlohmann::json object, const std::string& id) {
    if (auto* entries = importauthority::editableListIn(object, "lockfile", "extensions")) {
        entries->push_back(authorityLockfileEntry(id));
    }
    return object;
}

nlohmann::json withStringBag(nlohmann::json object, const std::string& id, const std::string& key,
                             const std::string& value) {
    if (auto* bags = importauthority::editableListIn(object, "config", "extensionSettings")) {
        bags->push_back(
            {{"id", id}, {"settings", {{"values", {{key, {{"string", {{"_0", value}}}}}}}}}});
    }
    return object;
}

std::vector<std::uint8_t> sortedObjectBytes(const nlohmann::json& object,
                                            std::span<const std::uint8_t> fallback) {
    try {
        // nlohmann's objects keep their keys sorted, so the text is written in that order.
        const std::string text = object.dump();
        return {text.begin(), text.end()};
    } catch (const std::exception&) {
        return {fallback.begin(), fallback.end()};
    }
}

std::vector<std::string> bagsLostOrChanged(const std::map<std::string, SettingsBag>& before,
                                           const std::map<std::string, SettingsBag>& after) {
    std::vector<std::string> lost;
    for (const auto& [id, bag] : before) {
        const auto found = after.find(id);
        if (found == after.end() || !(found->second == bag)) {
            lost.push_back(id);
        }
    }
    return lost;
}

std::map<std::string, platform::DefaultsValue>
trustStateOf(const platform::UserDefaults& defaults) {
    std::map<std::string, platform::DefaultsValue> state;
    for (const auto& key : defaults.keys()) {
        if (importauthority::trustKey(key)) {
            if (auto value = defaults.value(key)) {
                state.emplace(key, std::move(*value));
            }
        }
    }
    return state;
}

std::vector<std::string>
trustStateChanges(const std::map<std::string, platform::DefaultsValue>& before,
                  const std::map<std::string, platform::DefaultsValue>& after) {
    std::set<std::string> changed;
    for (const auto& [key, value] : before) {
        const auto found = after.find(key);
        if (found == after.end() || found->second != value) {
            changed.insert(key);
        }
    }
    for (const auto& [key, value] : after) {
        if (!before.contains(key)) {
            changed.insert(key);
        }
    }
    return {changed.begin(), changed.end()};
}

UnclassifiedProbeExtension::UnclassifiedProbeExtension(const std::string& id) {
    manifest_.id = id;
    manifest_.name = "Unsigned";
    manifest_.summary = "An unsigned image on disk.";
    manifest_.contributes = {};
    manifest_.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest_.version = SemanticVersion{1, 0, 0};
    manifest_.userMayDisable = true;
    manifest_.strings.en = {{"title", "Unsigned"}};
}

void UnclassifiedProbeExtension::activate(std::shared_ptr<ExtensionContext> context) {
    (void)context;
}

ExtensionCandidate unclassifiedProbeCandidate(const std::string& id,
                                              const std::filesystem::path& image) {
    auto extension = std::make_shared<UnclassifiedProbeExtension>(id);
    return ExtensionCandidate(
        extension->manifest(), [extension]() -> std::shared_ptr<Extension> { return extension; },
        image, std::nullopt);
}

} // namespace vorlane::probes
