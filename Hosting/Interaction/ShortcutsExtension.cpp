// The "Shortcuts" extension and its capture rows.
#include "Hosting/Interaction/ShortcutsExtension.h"

#include "Hosting/Interaction/Keymap.h"
#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

namespace {

ExtensionManifest shortcutsManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Shortcuts";
    manifest.summary = "The keys that drive the bar's commands.";
    manifest.contributes = {ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Shortcuts"}};
    return manifest;
}

} // namespace

ShortcutsExtension::ShortcutsExtension(std::string id)
    : manifest_(shortcutsManifest(std::move(id))) {}

void ShortcutsExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("ShortcutsExtension.activate");
    (void)context->settingsPane()->registerPage(
        settingsPage(context->commands()->declaredCommands()));
}

SettingsPage ShortcutsExtension::settingsPage(const std::vector<DeclaredCommand>& commands) const {
    std::vector<SettingsRow> rows;
    rows.reserve(commands.size());
    for (const auto& command : commands) {
        rows.push_back(SettingsRow::custom(SettingsCustomViewKey{
            captureViewKey(command.id),
            command.label,
            {"shortcut", "key", "keyboard", "bind", "combo"},
            "Click the field, then press the key combination you want, or one key alone. Escape "
            "alone cancels.",
            false,
            {SettingsBinding{Keymap::configKey(command.id), std::nullopt}},
            std::nullopt}));
    }
    return SettingsPage{
        manifest_.id + ".settings", "Shortcuts", {SettingsSection{"Keys", std::move(rows)}}, {}};
}

std::string ShortcutsExtension::captureViewKey(const std::string& commandID) {
    return std::string(captureViewKeyPrefix) + commandID;
}

std::optional<std::string> ShortcutsExtension::commandID(std::string_view captureViewKey) {
    if (!captureViewKey.starts_with(captureViewKeyPrefix)) {
        return std::nullopt;
    }
    return std::string(captureViewKey.substr(captureViewKeyPrefix.size()));
}

} // namespace vorlane
