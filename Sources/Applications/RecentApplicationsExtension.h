// The built-in extension of recent applications: the source and its two settings, "enabled"
// (off by default) and "count" (5, from 1 to 15 on the slider).
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Applications/RecentApplicationsReader.h"
#include "Sources/Common/MissingServiceError.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct RecentApplicationsActivationTag {};
using RecentApplicationsActivationError = MissingServiceError<RecentApplicationsActivationTag>;

class RecentApplicationsExtension final : public Extension {
public:
    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr bool defaultEnabled = false;
    static constexpr std::string_view countConfigKey = "count";
    static constexpr double defaultCount = 5.0;
    static constexpr double minCount = 1.0;
    static constexpr double maxCount = 15.0;

    RecentApplicationsExtension(std::string id, std::string sourceID,
                                std::shared_ptr<RecentApplicationsReader> reader,
                                std::function<bool()> isEnabled,
                                std::function<std::int64_t()> limit);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "apps" and then "membership" (the first missing or mistyped one fails with
    // RecentApplicationsActivationError and nothing is registered), registers the source (a
    // registry error propagates), then declares the settings page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }

    // The stored "count" as the limit: 5 when nothing is stored or the text is no number (see
    // StoredSettingText::count, which also sends non-finite and out-of-range numbers to 5);
    // otherwise truncated toward zero, unclamped.
    static std::int64_t count(const std::optional<std::string>& stored);
    // "launchers".
    static std::vector<std::string> sectionTargets();
    static SettingsPage settingsPage(const ExtensionManifest& manifest);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    std::shared_ptr<RecentApplicationsReader> reader_;
    std::function<bool()> isEnabled_;
    std::function<std::int64_t()> limit_;
};

} // namespace vorlane
