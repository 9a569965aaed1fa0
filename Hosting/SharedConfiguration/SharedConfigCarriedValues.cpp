// The values a configuration envelope carries.
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <utility>

namespace vorlane::SharedConfigCarriedValues {

namespace {

// Lists what a preset envelope carries as pairs of path and origin, without the values themselves.
// carriedValuePaths walks the envelope in a fixed order and hands each settings bag to
// appendBagValuePaths, while the chrome paths come from carriedChromeKeys, a table built once from
// the layout of ChromeConfig. Bag keys and chrome keys both pass through originOf, which looks the
// field up in nonValueFields, so a setting listed there is marked as a non-value on either route.
SharedConfigCarriedValue::Origin originOf(const SettingsField& field) {
    const auto& table = nonValueFields();
    const auto found = table.find(field);
    return found == table.end() ? SharedConfigCarriedValue::Origin::boundField(field)
                                : SharedConfigCarriedValue::Origin::nonValue(found->second);
}

SharedConfigCarriedValue nonValue(std::string path, SharedConfigNonValueClass valueClass) {
    return {std::move(path), SharedConfigCarriedValue::Origin::nonValue(valueClass)};
}

} // namespace

const std::vector<CarriedChromeKey>& carriedChromeKeys() {
    // The lambda runs on the first call alone and the list is kept from then on, so the planted
    // fault at its end is also asked about just once.
    static const std::vector<CarriedChromeKey> keys = [] {
        // A key in the configuration's member order: the chrome's settings first, then the
        // materials', each in the order the record declares its members.
        struct Placed {
            ChromeSettingOwner owner;
            std::ptrdiff_t offset;
            CarriedChromeKey key;
        };
        // Only the addresses of this record's members matter, not their values: a member declared
        // later lies further from the start, so its byte distance can stand for its place in the
        // declaration.
        static const ChromeConfig probe;
        const auto offsetOf = [](const auto member) {
            return reinterpret_cast<const char*>(&(probe.*member)) -
                   reinterpret_cast<const char*>(&probe);
        };
        std::vector<Placed> placed;
        const auto add = [&](ChromeSettingOwner owner, std::ptrdiff_t offset,
                             std::string_view member, std::string_view key) {
            const std::string& extensionID =
                owner == ChromeSettingOwner::chrome ? builtin::chrome : builtin::materials;
            placed.push_back(
                Placed{owner, offset,
                       CarriedChromeKey{std::string(member), {extensionID, std::string(key)}}});
        };
        const auto chrome = ChromeSettingOwner::chrome;
        const auto materials = ChromeSettingOwner::materials;
        for (const auto& field : chromeNumberFields) {
            add(field.setting.owner, offsetOf(field.member), field.name, field.setting.key);
        }
        for (const auto& field : chromeFlagFields) {
            add(field.setting.owner, offsetOf(field.member), field.name, field.setting.key);
        }
        // The members with a stored form of their own.
        add(chrome, offsetOf(&ChromeConfig::orientation), "orientation", builtin::chromeEdgeKey);
        add(chrome, offsetOf(&ChromeConfig::crossSide), "crossSide", builtin::chromeEdgeKey);
        add(chrome, offsetOf(&ChromeConfig::sizing), "sizing", "sizing");
        add(chrome, offsetOf(&ChromeConfig::panelCornerCurve), "panelCornerCurve", "corner-curve");
        add(chrome, offsetOf(&ChromeConfig::panelCastsShadow), "panelCastsShadow", "panel-shadow");
        add(chrome, offsetOf(&ChromeConfig::normalPresence), "normalPresence", "normal-presence");
        add(chrome, offsetOf(&ChromeConfig::fullscreenPresence), "fullscreenPresence",
            "fullscreen-presence");
        add(materials, offsetOf(&ChromeConfig::material), "material", "material");
        add(materials, offsetOf(&ChromeConfig::surfaceTintColor), "surfaceTintColor", "tintColor");
        // The calls above add numbers, then flags, then the rest. Comparing the owner first and
        // the offset second restores the declared order, so a flag declared between two numbers
        // lands between them again.
        std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
            return std::pair(a.owner, a.offset) < std::pair(b.owner, b.offset);
        });
        std::vector<CarriedChromeKey> declared;
        for (auto& entry : placed) {
            declared.push_back(std::move(entry.key));
        }
        // The panel's four corners last, in the chrome strategy's corner order.
        for (const char* corner :
             {"corner-start-outer", "corner-end-outer", "corner-start-inner", "corner-end-inner"}) {
            // Appended after the sort, so these chrome settings also follow the materials' keys.
            // All four name the same member and differ only in their field.
            declared.push_back(CarriedChromeKey{"panelRoundedCorners", {builtin::chrome, corner}});
        }
        // The planted fault of the declaration: a chrome member the format writes goes
        // undeclared, so no part carries it.
        if (platform::plantedFault("chrome-key-undeclared")) {
            std::erase_if(declared, [](const CarriedChromeKey& key) {
                return key.member == "revealDebounce";
            });
        }
        return declared;
    }();
    return keys;
}

// A field matches by extension id and key together: "group-by-app" in the bag of another extension
// is still an ordinary bound setting.
const std::unordered_map<SettingsField, SharedConfigNonValueClass>& nonValueFields() {
    static const std::unordered_map<SettingsField, SharedConfigNonValueClass> table = {
        {{builtin::flexLayout, std::string(SectionOrderStorage::placementSchemaVersionKey)},
         SharedConfigNonValueClass::formatCarrier},
        {{builtin::groupingSettings, "group-by-app"}, SharedConfigNonValueClass::resolverInput},
        {{builtin::chrome, std::string(builtin::chromeAutoHideKey)},
         SharedConfigNonValueClass::resolverInput},
        {{builtin::chrome, "show-in-fullscreen"}, SharedConfigNonValueClass::resolverInput},
    };
    return table;
}

void appendBagValuePaths(const std::string& prefix, const std::string& extensionID,
                         const SettingsBag& bag, std::vector<SharedConfigCarriedValue>& values) {
    // The keys are collected and sorted before any path is built, so the result does not depend on
    // the order in which the bag is iterated.
    std::vector<std::string> keys;
    keys.reserve(bag.values.size());
    for (const auto& entry : bag.values) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());
    for (auto& key : keys) {
        auto origin = originOf({extensionID, key});
        // With the prefix "config.sources[0].settings" and the key "size", the path is
        // "config.sources[0].settings.values.size".
        values.push_back({prefix + ".values." + key, std::move(origin)});
    }
}

std::vector<SharedConfigCarriedValue> carriedValuePaths(const PresetEnvelope& envelope) {
    const auto& config = envelope.config;
    std::vector<SharedConfigCarriedValue> values;
    // Each of these is one entry for the whole member, added whatever the member holds.
    for (const char* fixed : {"formatVersion", "meta", "lockfile"}) {
        values.push_back(nonValue(fixed, SharedConfigNonValueClass::formatCarrier));
    }
    values.push_back(nonValue("config.sections", SharedConfigNonValueClass::resolverInput));
    // The pointers refer into the envelope, so the loop reads the selections without copying them.
    const std::pair<const char*, const StrategySelection*> slots[] = {
        {"layoutManager", &config.layoutManager},
        {"expansionStrategy", &config.expansionStrategy},
        {"chromeStrategy", &config.chromeStrategy},
    };
    for (const auto& [slot, selection] : slots) {
        const std::string prefix = std::string("config.") + slot;
        values.push_back(nonValue(prefix + ".id", SharedConfigNonValueClass::formatCarrier));
        // The selection's id serves as the extension id of its bag, so the origin of a key depends
        // on which strategy fills the slot, while its path names only the slot.
        appendBagValuePaths(prefix + ".settings", selection->id, selection->settings, values);
    }
    for (std::size_t i = 0; i < config.sources.size(); ++i) {
        // Sources are told apart by position, not by id: the second one is "config.sources[1]".
        // Reordering the sources therefore changes their paths.
        const std::string prefix = "config.sources[" + std::to_string(i) + "]";
        values.push_back(nonValue(prefix + ".id", SharedConfigNonValueClass::resolverInput));
        appendBagValuePaths(prefix + ".settings", config.sources[i].id, config.sources[i].settings,
                            values);
    }
    // Unlike a slot or a source, an extension entry adds no value for its id, so an entry with an
    // empty bag leaves nothing in the list.
    for (std::size_t i = 0; i < config.extensionSettings.size(); ++i) {
        appendBagValuePaths("config.extensionSettings[" + std::to_string(i) + "].settings",
                            config.extensionSettings[i].id, config.extensionSettings[i].settings,
                            values);
    }
    // Neither paths nor fields are unique here. "config.chrome.panelRoundedCorners" appears four
    // times, once per corner setting, while the paths of orientation and crossSide share the one
    // edge setting.
    for (const auto& key : carriedChromeKeys()) {
        values.push_back({"config.chrome." + key.member, originOf(key.field)});
    }
    return values;
}

} // namespace vorlane::SharedConfigCarriedValues
