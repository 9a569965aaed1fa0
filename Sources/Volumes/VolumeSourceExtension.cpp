// Activating the volume extension and its settings page.
#include "Sources/Volumes/VolumeSourceExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/StoredSettingText.h"
#include "Sources/Volumes/VolumeSource.h"

#include <utility>

namespace vorlane {

VolumeSourceExtension::VolumeSourceExtension(std::string id, std::string sourceID,
                                             std::function<bool()> isEnabled)
    : manifest_(builtInSourceManifest(
          std::move(id), "Volumes",
          "Holds a mounted volume on the bar so you can open or eject it from there.",
          {ContributionKind::itemSource, ContributionKind::settingsPane})),
      sourceID_(std::move(sourceID)), isEnabled_(std::move(isEnabled)) {}

void VolumeSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("VolumeSourceExtension.activate");
    auto volumes = requireHostService<VolumeService, VolumeActivationError>(
        *context, VolumeService::serviceKey);
    VolumeSource::create(sourceID_, std::move(volumes), isEnabled_)->registerIn(context->sources());
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

bool VolumeSourceExtension::isEnabled(const std::optional<std::string>& stored) {
    return StoredSettingText::isOnUnlessFalse(stored);
}

std::vector<std::string> VolumeSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

SettingsPage VolumeSourceExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsToggle hold;
    hold.label = "Hold mounted volumes on the bar";
    hold.keywords = {"volume", "disk", "mount", "eject", "unmount", "drive", "usb"};
    hold.caption = "A mounted volume shows on the bar so you can open it with one click, or "
                   "eject it by dragging it onto the Trash.";
    hold.defaultValue = defaultEnabled;
    hold.binding = SettingsBinding{std::string(enabledConfigKey), std::nullopt};
    return SettingsPage{manifest.id + ".settings",
                        manifest.name,
                        {SettingsSection{"Volumes", {SettingsRow::toggle(std::move(hold))}}},
                        {}};
}

} // namespace vorlane
