// The values a configuration envelope carries.
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Settings/SectionOrderStorage.h"
#include "Platform/Faults/PlantedFault.h"

#include <algorithm>

namespace vorlane::SharedConfigCarriedValues {

namespace {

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
    static const std::vector<CarriedChromeKey> keys = [] {
        const auto chrome = [](const char* member, const char* key) {
            return CarriedChromeKey{member, {builtin::chrome, key}};
        };
        const auto material = [](const char* member, const char* key) {
            return CarriedChromeKey{member, {builtin::materials, key}};
        };
        std::vector<CarriedChromeKey> declared{
            chrome("orientation", "edge"),
            chrome("crossSide", "edge"),
            chrome("autoHide", "auto-hide"),
            chrome("sizing", "sizing"),
            chrome("edgeInset", "edge-inset"),
            chrome("itemSize", "icon-size"),
            chrome("gapModifier", "item-gap-modifier"),
            chrome("wallMinimum", "wall-minimum"),
            chrome("containerPadMinimum", "container-pad-minimum"),
            chrome("containerPadMaximum", "container-pad-maximum"),
            chrome("endPad", "end-pad"),
            chrome("crossPad", "cross-pad"),
            chrome("cornerRoundness", "corner-roundness"),
            chrome("itemCornerRoundness", "item-corner-roundness"),
            chrome("panelCornerCurve", "corner-curve"),
            chrome("panelCastsShadow", "panel-shadow"),
            chrome("showsItemLabels", "show-labels"),
            chrome("drawsLegibilityFill", "legibility-fill"),
            chrome("visibleInFullscreen", "show-in-fullscreen"),
            chrome("reservesSpace", "reserve-space"),
            chrome("normalPresence", "normal-presence"),
            chrome("fullscreenPresence", "fullscreen-presence"),
            chrome("revealDebounce", "reveal-debounce"),
            material("material", "material"),
            material("surfaceOpacity", "opacity"),
            material("surfaceTintColor", "tintColor"),
            material("surfaceTintStrength", "tintStrength"),
            chrome("panelRoundedCorners", "corner-start-outer"),
            chrome("panelRoundedCorners", "corner-end-outer"),
            chrome("panelRoundedCorners", "corner-start-inner"),
            chrome("panelRoundedCorners", "corner-end-inner"),
        };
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
    std::vector<std::string> keys;
    keys.reserve(bag.values.size());
    for (const auto& entry : bag.values) {
        keys.push_back(entry.first);
    }
    std::sort(keys.begin(), keys.end());
    for (auto& key : keys) {
        auto origin = originOf({extensionID, key});
        values.push_back({prefix + ".values." + key, std::move(origin)});
    }
}

std::vector<SharedConfigCarriedValue> carriedValuePaths(const PresetEnvelope& envelope) {
    const auto& config = envelope.config;
    std::vector<SharedConfigCarriedValue> values;
    for (const char* fixed : {"formatVersion", "meta", "lockfile"}) {
        values.push_back(nonValue(fixed, SharedConfigNonValueClass::formatCarrier));
    }
    values.push_back(nonValue("config.sections", SharedConfigNonValueClass::resolverInput));
    const std::pair<const char*, const StrategySelection*> slots[] = {
        {"layoutManager", &config.layoutManager},
        {"expansionStrategy", &config.expansionStrategy},
        {"chromeStrategy", &config.chromeStrategy},
    };
    for (const auto& [slot, selection] : slots) {
        const std::string prefix = std::string("config.") + slot;
        values.push_back(nonValue(prefix + ".id", SharedConfigNonValueClass::formatCarrier));
        appendBagValuePaths(prefix + ".settings", selection->id, selection->settings, values);
    }
    for (std::size_t i = 0; i < config.sources.size(); ++i) {
        const std::string prefix = "config.sources[" + std::to_string(i) + "]";
        values.push_back(nonValue(prefix + ".id", SharedConfigNonValueClass::resolverInput));
        appendBagValuePaths(prefix + ".settings", config.sources[i].id, config.sources[i].settings,
                            values);
    }
    for (std::size_t i = 0; i < config.extensionSettings.size(); ++i) {
        appendBagValuePaths("config.extensionSettings[" + std::to_string(i) + "].settings",
                            config.extensionSettings[i].id, config.extensionSettings[i].settings,
                            values);
    }
    for (const auto& key : carriedChromeKeys()) {
        values.push_back({"config.chrome." + key.member, originOf(key.field)});
    }
    return values;
}

} // namespace vorlane::SharedConfigCarriedValues
