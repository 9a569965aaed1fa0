// The built-in "Window Switcher" extension: it contributes the hover tower strategy and the page
// on which the user edits the tower's placement, grid, nesting, previews and timing.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Strategies/Towers/HoverTowerStrategy.h"

#include <memory>
#include <string>
#include <string_view>

namespace vorlane {

class HoverTowerExtension final : public Extension {
public:
    // The identifier the host loads it under.
    static constexpr std::string_view builtInID = "app.vorlane.hovertower";

    // The manifest declares expansionStrategy and settingsPane, or only itemSource when
    // `declaresExpansion` is false (activation then asks for both registrations anyway, and the
    // context's gates refuse them).
    HoverTowerExtension(std::string id, bool declaresExpansion);

    const ExtensionManifest& manifest() const override { return manifest_; }
    const std::shared_ptr<HoverTowerStrategy>& strategy() const { return strategy_; }

    // Registers the strategy with the expansion registry, then the "Window Switcher" page,
    // keeping neither token. Main thread.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page activate() registers: the manifest identifier followed by ".settings", with the
    // sections "Placement", "Grid", "Nesting", "Previews" and "Timing". Main thread.
    SettingsPage settingsPage() const;

private:
    ExtensionManifest manifest_;
    std::shared_ptr<HoverTowerStrategy> strategy_;
};

// The extension as the host builds it, under builtInID, declaring its strategy.
std::shared_ptr<HoverTowerExtension> makeHoverTowerExtension();

} // namespace vorlane
