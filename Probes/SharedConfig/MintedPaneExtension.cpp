// The settings pane made while a check runs.
#include "Probes/SharedConfig/MintedPaneExtension.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Extensions/ExtensionContext.h"
#include "Platform/Crypto/Uuid.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace vorlane::probes {

namespace mintedpane {

// The title serves as both the name and the English "title" string, so the pane reads the same
// wherever either is shown.
ExtensionManifest mintedManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = std::string(mintedPaneTitle);
    manifest.summary = "Run-time fixture";
    manifest.contributes = {ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    // The loader withdraws only an extension the user may disable.
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", std::string(mintedPaneTitle)}};
    return manifest;
}

} // namespace mintedpane

// Member order matters here: manifest_ is built first, then key_, then the body fills page_ from
// both.
MintedPaneExtension::MintedPaneExtension(std::string_view prefix, std::string key)
    : manifest_(mintedpane::mintedManifest(std::string(prefix) + lowerCaseUuid())),
      key_(std::move(key)) {
    // Binds key_, not the parameter key, which has been moved from by now.
    SettingsToggle toggle{std::string(mintedPaneTitle),       {}, std::nullopt, false, std::nullopt,
                          SettingsBinding{key_, std::nullopt}};
    // Derived from the minted identifier, so two panes never share a page id.
    page_.id = manifest_.id + ".settings";
    page_.title = std::string(mintedPaneTitle);
    page_.sections = {
        SettingsSection{std::string(mintedPaneTitle), {SettingsRow::toggle(std::move(toggle))}}};
}

void MintedPaneExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("MintedPaneExtension.activate");
    (void)context->settingsPane()->registerPage(page_);
}

// The factory captures the shared pointer, so the candidate keeps the extension alive, and each
// call returns that same instance. The check can therefore read page() and key() of the very
// object the loader activates.
ExtensionCandidate mintedPaneCandidate(const std::shared_ptr<MintedPaneExtension>& extension) {
    return ExtensionCandidate(
        extension->manifest(), [extension]() -> std::shared_ptr<Extension> { return extension; },
        std::nullopt, std::nullopt);
}

std::string lowerCaseUuid() {
    std::string text = platform::makeUuidString();
    // Lowers in place. The unsigned char parameter matters, as std::tolower is undefined for
    // negative values.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Each call gives another key, so a caller needing the key again must keep it.
std::string mintedSettingKey() {
    return "k-" + lowerCaseUuid();
}

} // namespace vorlane::probes
