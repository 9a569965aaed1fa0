// Activating the launcher extension and its settings page.
#include "Sources/Applications/LauncherExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"

#include <utility>

namespace vorlane {

LauncherExtension::LauncherExtension(std::string id, std::string sourceID,
                                     LauncherSource::ArrangementReader arrangement,
                                     std::shared_ptr<FileProbe> files)
    : manifest_(
          builtInSourceManifest(std::move(id), "Launcher", "The bundled app launcher source.",
                                {ContributionKind::itemSource, ContributionKind::settingsPane})),
      sourceID_(std::move(sourceID)), arrangement_(std::move(arrangement)),
      files_(std::move(files)) {}

void LauncherExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("LauncherExtension.activate");
    auto apps =
        requireHostService<AppService, LauncherActivationError>(*context, HostServiceKeys::apps);
    auto membership = requireHostService<MembershipReader, LauncherActivationError>(
        *context, HostServiceKeys::membership);
    // The pins' kept command lines, where the host keeps item preferences.
    auto preferences = hostServiceAs<ItemPreferenceStore>(
        context->service(std::string(ItemPreferenceStore::serviceKey)));
    auto source = LauncherSource::create(sourceID_, std::move(apps), std::move(membership),
                                         arrangement_, files_, std::move(preferences));
    source->registerIn(context->sources());
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

LauncherArrangement LauncherExtension::arrangement(const std::optional<std::string>& stored) {
    return stored && *stored == "intermingled" ? LauncherArrangement::intermingled
                                               : LauncherArrangement::ownSection;
}

std::vector<std::string> LauncherExtension::sectionTargets() {
    return {std::string(launchersSectionAffinity), std::string(primarySectionAffinity)};
}

SettingsPage LauncherExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsPicker placement;
    placement.label = "Placement";
    placement.keywords = {"launcher",    "pin",          "keep",  "section", "dock",
                          "intermingle", "intermingled", "mixed", "windows"};
    placement.options = {PickerOption{"Its own section", "own-section"},
                         PickerOption{"Intermingled with windows", "intermingled"}};
    placement.defaultValue = std::string(defaultArrangement);
    placement.caption = "Own section keeps every launcher together. Intermingled places a "
                        "launcher among window items, first.";
    placement.binding = SettingsBinding{std::string(arrangementConfigKey), std::nullopt};
    return SettingsPage{
        manifest.id + ".settings",
        manifest.name,
        {SettingsSection{"Arrangement", {SettingsRow::picker(std::move(placement))}}},
        {}};
}

} // namespace vorlane
