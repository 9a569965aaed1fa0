// The built-in extension that brings the launcher source onto the bar, with its one setting,
// "arrangement": launchers in a section of their own or among the window items.
#pragma once

#include "Engine/Extensions/Extension.h"
#include "Sources/Applications/LauncherSource.h"
#include "Sources/Common/MissingServiceError.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct LauncherActivationTag {};
using LauncherActivationError = MissingServiceError<LauncherActivationTag>;

class LauncherExtension final : public Extension {
public:
    static constexpr std::string_view arrangementConfigKey = "arrangement";
    static constexpr std::string_view defaultArrangement = "own-section";

    // `arrangement` and `files` are handed unchanged to the source it builds.
    LauncherExtension(std::string id, std::string sourceID,
                      LauncherSource::ArrangementReader arrangement,
                      std::shared_ptr<FileProbe> files);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "apps" and then "membership" (the first missing or mistyped one fails with
    // LauncherActivationError and nothing is registered), registers the launcher source (a
    // registry error propagates and the page is not declared), then declares the settings page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }

    // The stored "arrangement" text as a case: "intermingled" gives intermingled; nothing stored
    // and every other text give ownSection.
    static LauncherArrangement arrangement(const std::optional<std::string>& stored);
    // "launchers", "primary".
    static std::vector<std::string> sectionTargets();
    // The page this extension declares.
    static SettingsPage settingsPage(const ExtensionManifest& manifest);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    LauncherSource::ArrangementReader arrangement_;
    std::shared_ptr<FileProbe> files_;
};

} // namespace vorlane
