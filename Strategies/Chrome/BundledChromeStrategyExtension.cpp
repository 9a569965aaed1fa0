// The chrome extension's manifest and activation, and the key lists it owns.
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include "Engine/Rendering/BadgeKindSettings.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Common/BuiltInManifest.h"

#include <utility>

namespace vorlane {

namespace {

std::vector<ContributionKind> chromeContributions(bool declaresChrome) {
    if (declaresChrome) {
        return {ContributionKind::chromeStrategy, ContributionKind::barSurfaceBinding,
                ContributionKind::settingsPane};
    }
    return {ContributionKind::barSurfaceBinding, ContributionKind::settingsPane};
}

} // namespace

const AutoHideProfileKeys& BundledChromeStrategyExtension::normalAutoHideProfileKeys() {
    static const AutoHideProfileKeys keys{
        std::string(autoHideReachConfigKey), std::string(autoHideBandConfigKey),
        std::string(autoHideLingerConfigKey), std::string(autoHideSlideConfigKey),
        std::string(autoHideRevealThresholdConfigKey)};
    return keys;
}

const AutoHideProfileKeys& BundledChromeStrategyExtension::fullscreenAutoHideProfileKeys() {
    static const AutoHideProfileKeys keys{std::string(fullscreenAutoHideReachConfigKey),
                                          std::string(fullscreenAutoHideBandConfigKey),
                                          std::string(fullscreenAutoHideLingerConfigKey),
                                          std::string(fullscreenAutoHideSlideConfigKey),
                                          std::string(fullscreenAutoHideRevealThresholdConfigKey)};
    return keys;
}

const std::vector<BundledChromeStrategyExtension::CornerConfigKey>&
BundledChromeStrategyExtension::cornerConfigKeys() {
    platform::assertMainThread("BundledChromeStrategyExtension.cornerConfigKeys");
    static const std::vector<CornerConfigKey> keys{
        {PanelCornerSet::startOuter, "corner-start-outer"},
        {PanelCornerSet::endOuter, "corner-end-outer"},
        {PanelCornerSet::startInner, "corner-start-inner"},
        {PanelCornerSet::endInner, "corner-end-inner"}};
    return keys;
}

std::string BundledChromeStrategyExtension::cornerConfigKey(PanelCornerSet corner) {
    platform::assertMainThread("BundledChromeStrategyExtension.cornerConfigKey");
    for (const auto& entry : cornerConfigKeys()) {
        if (entry.corner == corner) {
            return std::string(entry.key);
        }
    }
    return {};
}

const std::set<std::string>& BundledChromeStrategyExtension::bagOnlyConfigKeys() {
    static const std::set<std::string> keys{"multiplicity-style",
                                            "multiplicity-overflow",
                                            "segment-division",
                                            "active-indicator-style",
                                            "active-indicator-side",
                                            "active-indicator-alignment",
                                            "active-indicator-bar-width",
                                            "active-indicator-thickness",
                                            "section-boundary-style",
                                            "section-boundary-thickness",
                                            "section-boundary-thickness-points",
                                            "hover-effect",
                                            "hover-rise",
                                            "hover-rise-magnitude",
                                            "fullscreen-placement",
                                            "region-preview",
                                            "auto-hide-reach",
                                            "auto-hide-band",
                                            "auto-hide-reveal-reach",
                                            "auto-hide-reveal-threshold",
                                            "auto-hide-slide",
                                            "auto-hide-linger",
                                            "fullscreen-auto-hide-reach",
                                            "fullscreen-auto-hide-band",
                                            "fullscreen-auto-hide-reveal-threshold",
                                            "fullscreen-auto-hide-slide",
                                            "fullscreen-auto-hide-linger",
                                            "badge-content",
                                            "badge-size"};
    return keys;
}

const ChromeBagExportFilter& BundledChromeStrategyExtension::bagExportFilter() {
    static const ChromeBagExportFilter filter = [] {
        ChromeBagExportFilter built;
        built.keys = bagOnlyConfigKeys();
        for (std::string_view prefix : BadgeKindSettings::configKeyPrefixes) {
            built.perKindBadgePrefixes.emplace_back(prefix);
        }
        return built;
    }();
    return filter;
}

BundledChromeStrategyExtension::BundledChromeStrategyExtension(std::string id, bool declaresChrome)
    : BundledChromeStrategyExtension(std::move(id), declaresChrome, ChromeConfig{}) {}

BundledChromeStrategyExtension::BundledChromeStrategyExtension(std::string id, bool declaresChrome,
                                                               ChromeConfig config)
    : manifest_(builtInSourceManifest(
          std::move(id), "Bar",
          "The bar's bundled look, its background's bindings, and its settings pane.",
          chromeContributions(declaresChrome))),
      strategy_(std::make_shared<BundledChromeStrategy>(std::move(config))) {}

void BundledChromeStrategyExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("BundledChromeStrategyExtension.activate");
    // The registrations stay until the loader withdraws the extension's contributions.
    (void)context->chrome()->registerStrategy(strategy_);
    (void)context->barSurfaceBindings()->registerBindings(
        BundledChromeStrategy::barSurfaceBindings());
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage BundledChromeStrategyExtension::settingsPage() const {
    return SettingsPage{manifest_.id + ".settings", "Bar", {}, settingsSubpages()};
}

std::shared_ptr<BundledChromeStrategyExtension>
makeBundledChromeStrategyExtension(ChromeConfig config) {
    return std::make_shared<BundledChromeStrategyExtension>(
        std::string(BundledChromeStrategyExtension::builtInID), true, std::move(config));
}

} // namespace vorlane
