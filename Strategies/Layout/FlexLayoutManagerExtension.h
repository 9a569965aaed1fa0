// The built-in "Regions" extension: the settings of the bar's flex layout, that is the order and
// compaction of the sections and how the sections are distributed along the bar ("justify").
// The flex layout manager that applies them is the host's own; this extension registers only
// its settings page.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Engine/Layout/MainAlign.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class FlexLayoutManagerExtension final : public Extension {
public:
    // The identifier the host loads it under.
    static constexpr std::string_view builtInID = "app.vorlane.layout.flex";

    static constexpr std::string_view justifyConfigKey = "justify";
    static constexpr std::string_view justifyConfigLabel = "Alignment";
    // The custom list the settings window draws for the section order.
    static constexpr std::string_view sectionOverviewViewKey = "sectionOverview";
    static constexpr MainAlign justifyDefault = MainAlign::center;
    // start, center, end, space.
    static const std::vector<MainAlign>& justifyOptions();

    explicit FlexLayoutManagerExtension(std::string id);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Registers the "Regions" page and nothing else; the token is not kept. Main thread.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page activate() registers, identified by the manifest's identifier and ".settings".
    SettingsPage settingsPage() const;

    // "start", "center", "end", "spaced".
    static const std::string& token(MainAlign align);
    // "Start", "Center", "End", "Spaced".
    static const std::string& displayName(MainAlign align);
    // The alignment whose token is exactly the text; nothing stored, or no match, gives center.
    // Main thread.
    static MainAlign mainAlign(const std::optional<std::string>& text);

private:
    ExtensionManifest manifest_;
};

// The extension as the host builds it, under builtInID.
std::shared_ptr<FlexLayoutManagerExtension> makeFlexLayoutManagerExtension();

} // namespace vorlane
