// Which setting a settings control edits: a key in one extension's settings bag.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

struct SettingsBinding {
    std::string key;
    // The extension whose bag holds the key; nullopt means the extension that declared the page.
    std::optional<std::string> extensionID;

    // The extension whose bag holds the key, for a control on the page of `pageExtensionID`.
    std::string owner(std::string_view pageExtensionID) const {
        return extensionID ? *extensionID : std::string(pageExtensionID);
    }

    bool operator==(const SettingsBinding&) const = default;
};

// One setting a row edits, with the label the settings window names it by (undo steps, search).
struct SettingsBoundControl {
    SettingsBinding binding;
    std::string label;

    bool operator==(const SettingsBoundControl&) const = default;
};

} // namespace vorlane
