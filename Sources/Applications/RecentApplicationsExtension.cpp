// Activating the recent-applications extension and its settings page.
#include "Sources/Applications/RecentApplicationsExtension.h"

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Applications/RecentApplicationsSource.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/StoredSettingText.h"

#include <utility>

namespace vorlane {

RecentApplicationsExtension::RecentApplicationsExtension(
    std::string id, std::string sourceID, std::shared_ptr<RecentApplicationsReader> reader,
    std::function<bool()> isEnabled, std::function<std::int64_t()> limit)
    : manifest_(builtInSourceManifest(
          std::move(id), "Recent Applications", "The applications a person used recently.",
          {ContributionKind::itemSource, ContributionKind::settingsPane})),
      sourceID_(std::move(sourceID)), reader_(std::move(reader)), isEnabled_(std::move(isEnabled)),
      limit_(std::move(limit)) {}

void RecentApplicationsExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("RecentApplicationsExtension.activate");
    auto apps = requireHostService<AppService, RecentApplicationsActivationError>(
        *context, HostServiceKeys::apps);
    auto membership = requireHostService<MembershipReader, RecentApplicationsActivationError>(
        *context, HostServiceKeys::membership);
    RecentApplicationsSource::create(sourceID_, std::move(apps), reader_, std::move(membership),
                                     isEnabled_, limit_)
        ->registerIn(context->sources());
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

std::int64_t RecentApplicationsExtension::count(const std::optional<std::string>& stored) {
    return StoredSettingText::count(stored, static_cast<std::int64_t>(defaultCount));
}

std::vector<std::string> RecentApplicationsExtension::sectionTargets() {
    return {std::string(launchersSectionAffinity)};
}

SettingsPage RecentApplicationsExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsToggle show;
    show.label = "Show recently used applications";
    show.keywords = {"recent", "recently used", "applications", "apps", "history", "show", "hide"};
    show.caption = "Offers the applications you used recently, most recent first.";
    show.defaultValue = defaultEnabled;
    show.binding = SettingsBinding{std::string(enabledConfigKey), std::nullopt};

    SettingsContinuousSlider number;
    number.label = "Number to show";
    number.keywords = {"recent", "count", "how many", "number"};
    number.min = minCount;
    number.max = maxCount;
    number.step = 1.0;
    number.defaultValue = defaultCount;
    number.caption = "The most recent applications to offer, at most.";
    number.visibleWhen = SettingsCondition(std::string(enabledConfigKey), {"true"});
    number.binding = SettingsBinding{std::string(countConfigKey), std::nullopt};

    return SettingsPage{manifest.id + ".settings",
                        manifest.name,
                        {SettingsSection{"Recent Applications",
                                         {SettingsRow::toggle(std::move(show)),
                                          SettingsRow::continuousSlider(std::move(number))}}},
                        {}};
}

} // namespace vorlane
