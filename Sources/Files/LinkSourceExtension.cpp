// Activating the link extension and its settings page.
#include "Sources/Files/LinkSourceExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Sources/Common/StoredSettingText.h"

#include <utility>

namespace vorlane {

// The two contribution kinds in the manifest match the two things activate() registers, the source
// and the settings page; a change to one belongs in the other too.
LinkSourceExtension::LinkSourceExtension(std::string id, std::string sourceID,
                                         std::function<bool()> isEnabled,
                                         LinkSource::OpenReport onOpenFailed,
                                         LinkSource::OpenReport onOpenSucceeded)
    : manifest_(builtInSourceManifest(
          std::move(id), "Links",
          "Holds a web address dropped on the bar and opens it in your default browser.",
          {ContributionKind::itemSource, ContributionKind::settingsPane})),
      sourceID_(std::move(sourceID)), isEnabled_(std::move(isEnabled)),
      onOpenFailed_(std::move(onOpenFailed)), onOpenSucceeded_(std::move(onOpenSucceeded)) {}

void LinkSourceExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("LinkSourceExtension.activate");
    // Both lookups stand before the source is created, so a failure in either leaves no
    // half-registered source behind.
    auto links =
        requireHostService<LinkService, LinkActivationError>(*context, LinkService::serviceKey);
    auto membership = requireHostService<MembershipReader, LinkActivationError>(
        *context, LinkService::membershipKey);
    // The pointer from create() is a temporary that ends with this statement; the source lives on
    // through the reference handed to the registry. The switch and the callbacks are copied, not
    // moved, so the extension's own members stay usable.
    LinkSource::create(sourceID_, std::move(links), std::move(membership), isEnabled_,
                       onOpenFailed_, onOpenSucceeded_)
        ->registerIn(context->sources());
    (void)context->settingsPane()->registerPage(settingsPage(manifest_));
}

// Nothing stored counts as on, in agreement with defaultEnabled; so do "true", "0" and "False",
// since only the exact text "false" switches it off.
bool LinkSourceExtension::isEnabled(const std::optional<std::string>& stored) {
    return StoredSettingText::isOnUnlessFalse(stored);
}

std::vector<std::string> LinkSourceExtension::sectionTargets() {
    return {std::string(primarySectionAffinity)};
}

SettingsPage LinkSourceExtension::settingsPage(const ExtensionManifest& manifest) {
    SettingsToggle hold;
    hold.label = "Hold web addresses dropped on the bar";
    hold.keywords = {"link", "url", "address", "web", "drop", "hold", "open", "browser"};
    hold.caption = "A link dragged onto the bar, from a browser or a saved link file, stays there "
                   "until you drag it off, so you can open it again with one click.";
    // The default shown must match what isEnabled() answers when nothing is stored; if only one
    // changed, the page would show a state the source does not follow.
    hold.defaultValue = defaultEnabled;
    hold.binding = SettingsBinding{std::string(enabledConfigKey), std::nullopt};
    // The page's identifier derives from the manifest's, so an extension "x" gets the page
    // "x.settings".
    return SettingsPage{manifest.id + ".settings",
                        manifest.name,
                        {SettingsSection{"Links", {SettingsRow::toggle(std::move(hold))}}},
                        {}};
}

} // namespace vorlane
