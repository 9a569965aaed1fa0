// The values a configuration envelope carries, each under its path in the envelope's JSON form
// and with its origin: the setting that binds it, or why no setting does. The export, the
// import review and the narrowing all work over this list.
#pragma once

#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/SettingsBag.h"
#include "Hosting/Settings/SettingsField.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace vorlane::SharedConfigCarriedValues {

// A chrome value of the configuration and one setting behind it. A member set by several
// settings (the edge's two halves by one setting, the panel's corners by four) is listed once
// per setting.
struct CarriedChromeKey {
    std::string member;
    SettingsField field;

    bool operator==(const CarriedChromeKey&) const = default;
};

// The chrome strategy's and the bar material's settings behind the configuration's chrome, in
// the configuration's member order; the four panel corners last, in the chrome strategy's
// corner order.
const std::vector<CarriedChromeKey>& carriedChromeKeys();

// The settings whose values say how the file is built or steer how other values resolve, so no
// part of a shared file offers them as the user's values.
const std::unordered_map<SettingsField, SharedConfigNonValueClass>& nonValueFields();

// Appends one value per key of the bag, keys in plain string order, each under
// prefix + ".values." + key.
void appendBagValuePaths(const std::string& prefix, const std::string& extensionID,
                         const SettingsBag& bag, std::vector<SharedConfigCarriedValue>& values);

// Every value the envelope carries: the format's own members and the sections, each strategy
// slot's identifier and bag, each source's identifier and bag, each extension's bag, then the
// chrome values. Reads only the envelope.
std::vector<SharedConfigCarriedValue> carriedValuePaths(const PresetEnvelope& envelope);

} // namespace vorlane::SharedConfigCarriedValues
