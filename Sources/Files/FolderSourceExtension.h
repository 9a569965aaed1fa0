// The built-in extension that brings held folders to the bar: the folder source, the folder
// preference menu and the settings page with seven rows, and the parsers with which the host
// turns the stored settings into what the source asks for.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Common/MissingServiceError.h"
#include "Sources/Files/FolderSource.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct FolderActivationTag {};
using FolderActivationError = MissingServiceError<FolderActivationTag>;

class FolderSourceExtension final : public Extension {
public:
    static constexpr std::string_view enabledConfigKey = "enabled";
    static constexpr bool defaultEnabled = true;
    static constexpr std::string_view carriesOutConfigKey = "carriesOut";
    static constexpr bool defaultCarriesOut = true;
    static constexpr std::string_view revealOnHoverConfigKey = "revealOnHover";
    static constexpr bool defaultRevealOnHover = true;
    static constexpr std::string_view maxEntriesConfigKey = "maxEntries";
    static constexpr double defaultMaxEntries = 15.0;
    static constexpr double minEntries = 3.0;
    static constexpr double maxEntriesLimit = 40.0;
    static constexpr std::string_view sortKeyConfigKey = "sortKey";
    static constexpr FolderSortKey defaultSortKey = FolderSortKey::name;
    static constexpr std::string_view sortDirectionConfigKey = "sortDirection";
    static constexpr FolderSortDirection defaultSortDirection = FolderSortDirection::ascending;
    static constexpr std::string_view presentationConfigKey = "presentation";
    static constexpr FolderPresentation defaultPresentation = FolderPresentation::list;

    // `settings` goes to the source (boundedCount reading "maxEntries") and its three defaults
    // to the menu; `files` to the source.
    FolderSourceExtension(std::string id, std::string sourceID, FolderSource::Settings settings,
                          std::shared_ptr<FileProbe> files);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Looks up "folder-service", "folder-membership" and "item-preferences" in that order (the
    // first missing or mistyped one fails with FolderActivationError and nothing is
    // registered), registers the source, contributes the menu, then declares the page; an error
    // of the registry or the contribution propagates.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    const std::string& sourceID() const { return sourceID_; }

    // The stored "maxEntries": 15 when nothing is stored, when the text is no number, or when
    // the number is not finite or beyond a 64-bit integer; otherwise truncated toward zero,
    // unclamped (the source shows nothing for 0 or less).
    static std::int64_t maxEntries(const std::optional<std::string>& stored);
    // The case with that raw value, name otherwise.
    static FolderSortKey sortKey(const std::optional<std::string>& stored);
    // descending for exactly "descending", ascending otherwise.
    static FolderSortDirection sortDirection(const std::optional<std::string>& stored);
    // grid for exactly "grid", off for exactly "off", list otherwise.
    static FolderPresentation presentation(const std::optional<std::string>& stored);
    // On unless exactly "false": "enabled", "revealOnHover" and "carriesOut".
    static bool isOn(const std::optional<std::string>& stored);
    // "primary".
    static std::vector<std::string> sectionTargets();
    static SettingsPage settingsPage(const ExtensionManifest& manifest);

private:
    ExtensionManifest manifest_;
    std::string sourceID_;
    FolderSource::Settings settings_;
    std::shared_ptr<FileProbe> files_;
};

} // namespace vorlane
