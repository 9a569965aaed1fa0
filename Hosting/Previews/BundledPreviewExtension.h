// The built-in "Window Previews" extension: the realizers of the preview keys "icon", "cached" and
// "live", the page on which the user picks what a window preview shows, and the rule that turns
// the stored choice into the key the towers use.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Hosting/Previews/WindowPreviewRealizerRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The keys of the realizers the bar ships.
namespace BundledPreviewKey {
inline constexpr std::string_view cached = "cached";
inline constexpr std::string_view live = "live";
inline constexpr std::string_view icon = "icon";
} // namespace BundledPreviewKey

// Main thread only.
class BundledPreviewExtension final : public Extension {
public:
    static constexpr std::string_view previewModeConfigKey = "previewMode";
    static constexpr std::string_view previewModeConfigLabel = "Window previews";
    static constexpr std::string_view previewModeDefault = BundledPreviewKey::cached;
    static constexpr std::string_view keepLiveConfigKey = "keepLiveManyWindows";
    static constexpr std::string_view keepLiveConfigLabel = "Keep live with many windows";
    static constexpr bool defaultKeepLive = false;

    // `declaresRealizer` false leaves the preview realizers out of the manifest, so the gated
    // registry refuses them and the activation fails.
    explicit BundledPreviewExtension(std::string id, bool declaresRealizer = true);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Registers the three realizers with the "previews" service when there is one (keeping no
    // tokens), then the page.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page as activate() declares it.
    SettingsPage settingsPage() const;

    // The key the towers use: the choice ("cached" when none); a captured key without the grant,
    // and any key no realizer of `host` answers for, degrade to "icon".
    static std::string resolvePreviewKey(const std::optional<std::string>& choice,
                                         const WindowPreviewRealizerRegistry& host,
                                         bool grantGranted);

private:
    ExtensionManifest manifest_;
    std::vector<std::shared_ptr<WindowPreviewRealizer>> realizers_;
};

// The built-in candidate beside the others (the candidates sit below the realizer registries, so
// this one sits with its extension).
namespace BundledExtensionCandidates {

// The "Window Previews" extension, declaring its preview realizers; no image, a fresh extension on
// every build.
ExtensionCandidate preview(const std::string& id);

} // namespace BundledExtensionCandidates

} // namespace vorlane
