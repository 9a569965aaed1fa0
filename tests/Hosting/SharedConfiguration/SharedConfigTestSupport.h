// Small builders for the shared configuration tests: settings destinations with bound rows, carried
// values, and documents as bytes.
#pragma once

#include "Engine/Configuration/Lockfile.h"
#include "Engine/Configuration/SettingsRow.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/SharedConfiguration/SharedConfigCarriedValue.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "tests/Support/Bytes.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace vorlane {

// Failures name a field by its extension id and key.
inline void PrintTo(const SettingsField& field, std::ostream* out) {
    *out << "{" << field.extensionID << ", " << field.key << "}";
}

// Failures name a carried value by its path and origin.
inline void PrintTo(const SharedConfigCarriedValue& value, std::ostream* out) {
    *out << value.path << " ";
    if (const auto* bound = value.origin.as<SharedConfigCarriedValue::Origin::BoundField>()) {
        PrintTo(bound->field, out);
    } else {
        *out << toString(value.origin.as<SharedConfigCarriedValue::Origin::NonValue>()->valueClass);
    }
}

} // namespace vorlane

namespace vorlane::test_support {

// A lockfile of bundled extensions at 1.0.0, one for each id.
inline Lockfile lockfileOf(const std::vector<std::string>& ids) {
    Lockfile lockfile;
    for (const auto& id : ids) {
        lockfile.extensions.push_back(
            LockfileEntry{id, SemanticVersion{1, 0, 0}, ExtensionSource::bundled(), "A"});
    }
    return lockfile;
}

inline SettingsBinding binding(std::string key, std::optional<std::string> extensionID = {}) {
    return SettingsBinding{std::move(key), std::move(extensionID)};
}

inline SettingsRow toggleRow(std::string key, std::optional<std::string> extensionID = {},
                             std::string label = "Toggle") {
    SettingsToggle toggle;
    toggle.label = std::move(label);
    toggle.binding = binding(std::move(key), std::move(extensionID));
    return SettingsRow::toggle(std::move(toggle));
}

inline SettingsRow customRow(std::vector<SettingsBinding> bindings, std::string label = "Custom") {
    SettingsCustomViewKey custom;
    custom.key = "view";
    custom.label = std::move(label);
    custom.bindings = std::move(bindings);
    return SettingsRow::custom(std::move(custom));
}

// A matrix of one row whose cells bind the given keys.
inline SettingsRow matrixRow(const std::vector<std::string>& keys) {
    SettingsMatrixRow row;
    row.label = "Row";
    for (const auto& key : keys) {
        SettingsPicker cell;
        cell.label = key;
        cell.binding = binding(key);
        row.cells.push_back(std::move(cell));
    }
    SettingsMatrix matrix;
    matrix.label = "Matrix";
    matrix.rows.push_back(std::move(row));
    return SettingsRow::matrix(std::move(matrix));
}

inline OwnedSettingsSection section(std::string owner, std::vector<SettingsRow> rows) {
    return OwnedSettingsSection{std::move(owner), SettingsSection{"Section", std::move(rows)}};
}

inline SettingsRenderedDestination destination(std::string id, std::string title,
                                               std::vector<OwnedSettingsSection> sections,
                                               std::optional<std::string> parentTitle = {}) {
    return SettingsRenderedDestination{
        std::move(id), std::move(title), std::move(parentTitle), std::move(sections), {}};
}

inline SharedConfigPart part(std::string id, std::vector<SettingsField> fields,
                             std::string title = "") {
    if (title.empty()) {
        title = "Title of " + id;
    }
    return SharedConfigPart{std::move(id), std::move(title), std::nullopt, std::move(fields)};
}

inline SharedConfigCarriedValue bound(std::string path, std::string extensionID, std::string key) {
    return SharedConfigCarriedValue{std::move(path),
                                    SharedConfigCarriedValue::Origin::boundField(
                                        SettingsField{std::move(extensionID), std::move(key)})};
}

inline SharedConfigCarriedValue
nonValue(std::string path,
         SharedConfigNonValueClass valueClass = SharedConfigNonValueClass::resolverInput) {
    return SharedConfigCarriedValue{std::move(path),
                                    SharedConfigCarriedValue::Origin::nonValue(valueClass)};
}

inline std::vector<std::uint8_t> bytesOfDocument(const nlohmann::json& document) {
    return bytesOf(document.dump());
}

inline nlohmann::json documentOf(const std::vector<std::uint8_t>& bytes) {
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

} // namespace vorlane::test_support
