// The built-in "Crowding" extension: publishes the compaction strategy registry as the host
// service "compaction" and contributes the page where the user orders the steps, switches them
// on and off, and sets how far the gap may tighten.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

class CompactionExtension final : public Extension {
public:
    // The identifier the host gives it.
    static constexpr std::string_view hostIdentifier = "app.vorlane.compaction";
    static constexpr std::string_view listViewKey = "compactionStrategyList";
    static constexpr std::string_view pipelineConfigKey = "compactionPipeline";
    static constexpr std::string_view gapMinimumConfigKey = "gap-minimum";
    // Gaps tighten into overlap before icons shrink: a crowded bar first lays neighbours over
    // each other (the one under the pointer raised). A minimum of 0, chosen on the page, keeps
    // them side by side.
    static constexpr double defaultGapMinimum = -3.375;
    static constexpr double gapMinimumStep = 0.125;
    static constexpr double gapMinimumSliderMax = 3.0;
    // Published for the bar sizing.
    static constexpr double minimumAdvanceFraction = 0.25;

    // Throws std::invalid_argument for a null registry.
    CompactionExtension(std::string id, std::shared_ptr<CompactionStrategyRegistry> registry);

    const ExtensionManifest& manifest() const override { return manifest_; }
    const std::shared_ptr<CompactionStrategyRegistry>& registry() const { return registry_; }

    // Publishes the registry under "compaction" (an error there is thrown on, and nothing else is
    // registered), then declares the page. The tokens are not kept: the contributions last as
    // long as the activation.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page as activate() declares it.
    SettingsPage settingsPage() const;

    // The stored text read whole as a finite number (no blank before it, nothing after it), else
    // the default; then clamped to the chrome's gap-modifier band.
    static double gapMinimum(const std::optional<std::string>& stored);

private:
    ExtensionManifest manifest_;
    std::shared_ptr<CompactionStrategyRegistry> registry_;
};

} // namespace vorlane
