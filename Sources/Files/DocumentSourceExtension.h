// The built-in extension that puts held documents on the bar, with two switches: holding
// documents ("enabled") and letting a drag give a held document to another application
// ("carriesOut", read by the host's drag-out handling).
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"
#include "Sources/Files/FileProbe.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct DocumentActivationTag {};
using DocumentActivationError = MissingServiceError<DocumentActivationTag>;

class DocumentSourceExtension final : public Extension {
public:
    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr bool defaultEnabled = true;
    static constexpr std::string_view carriesOutConfigKey = "carriesOut";
    static constexpr bool defaultCarriesOut = true;

    DocumentSourceExtension(std::string id, std::string sourceID, std::function<bool()> isEnabled,
                            std::shared_ptr<FileProbe> files);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "document-service" and then "document-membership" (the first missing or
    // mistyped one fails with DocumentActivationError and nothing is registered), registers the
    // source (a registry error propagates and the page is not declared), then the page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }

    // Stored texts of the two switches: on unless exactly "false".
    static bool isEnabled(const std::optional<std::string>& stored);
    static bool carriesOut(const std::optional<std::string>& stored);
    // "primary".
    static std::vector<std::string> sectionTargets();
    static SettingsPage settingsPage(const ExtensionManifest& manifest);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::function<bool()> isEnabled_;
    std::shared_ptr<FileProbe> files_;
};

} // namespace vorlane
