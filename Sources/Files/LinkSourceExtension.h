// The built-in extension that puts held web addresses on the bar, with one switch, "enabled",
// and the host's callbacks for opens the desktop refused or accepted.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"
#include "Sources/Files/LinkSource.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct LinkActivationTag {};
using LinkActivationError = MissingServiceError<LinkActivationTag>;

class LinkSourceExtension final : public Extension {
public:
    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr bool defaultEnabled = true;

    LinkSourceExtension(std::string id, std::string sourceID, std::function<bool()> isEnabled,
                        LinkSource::OpenReport onOpenFailed,
                        LinkSource::OpenReport onOpenSucceeded);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "link-service" and then "link-membership" (the first missing or mistyped one
    // fails with LinkActivationError and nothing is registered), registers the source (a
    // registry error propagates and the page is not declared), then the page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }

    // On unless the stored text is exactly "false".
    static bool isEnabled(const std::optional<std::string>& stored);
    // "primary".
    static std::vector<std::string> sectionTargets();
    static SettingsPage settingsPage(const ExtensionManifest& manifest);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::function<bool()> isEnabled_;
    LinkSource::OpenReport onOpenFailed_;
    LinkSource::OpenReport onOpenSucceeded_;
};

} // namespace vorlane
