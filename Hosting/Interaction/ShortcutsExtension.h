// The built-in "Shortcuts" extension: one capture row per declared command on its page, where the
// user records the key combination of each command.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class ShortcutsExtension final : public Extension {
public:
    // The identifier the host gives it.
    static constexpr std::string_view hostIdentifier = "app.vorlane.shortcuts";
    static constexpr std::string_view captureViewKeyPrefix = "capture.";

    explicit ShortcutsExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Declares the page with the commands declared now (the host activates this extension after
    // the others declared theirs); the token is not kept.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page for these commands, in their order.
    SettingsPage settingsPage(const std::vector<DeclaredCommand>& commands) const;

    // "capture." and the command identifier: the view the settings window draws the row with.
    static std::string captureViewKey(const std::string& commandID);
    // The text after "capture.", or absent when the key does not begin with it.
    static std::optional<std::string> commandID(std::string_view captureViewKey);

private:
    ExtensionManifest manifest_;
};

} // namespace vorlane
