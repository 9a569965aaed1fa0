// The built-in extension of mounted volumes, with one switch that hides every volume item.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct VolumeActivationTag {};
using VolumeActivationError = MissingServiceError<VolumeActivationTag>;

class VolumeSourceExtension final : public Extension {
public:
    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr bool defaultEnabled = true;

    VolumeSourceExtension(std::string id, std::string sourceID, std::function<bool()> isEnabled);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "volume-service" (missing or mistyped: VolumeActivationError, nothing
    // registered), registers the source (a registry error propagates and the page is not
    // declared), then the page.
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
};

} // namespace vorlane
