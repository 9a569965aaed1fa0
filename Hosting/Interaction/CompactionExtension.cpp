// The "Crowding" extension: the compaction service and its settings page.
#include "Hosting/Interaction/CompactionExtension.h"

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace vorlane {

namespace {

ExtensionManifest compactionManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Crowding";
    manifest.summary =
        "Provides the compaction-strategy registry that degrades bar items under pressure.";
    // These kinds mirror the two registrations in activate(): the registry as a host service and
    // the settings page. A further contribution there belongs in this list too.
    manifest.contributes = {ContributionKind::hostService, ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Crowding"}};
    return manifest;
}

} // namespace

CompactionExtension::CompactionExtension(std::string id,
                                         std::shared_ptr<CompactionStrategyRegistry> registry)
    : manifest_(compactionManifest(std::move(id))), registry_(std::move(registry)) {
    // Tests the member, because the parameter has already been moved from and would be null even
    // for a valid registry.
    if (!registry_) {
        throw std::invalid_argument("the compaction extension needs a registry");
    }
}

void CompactionExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("CompactionExtension.activate");
    (void)context->hostServices()->registerService(makeHostService(registry_),
                                                   std::string(HostServiceKeys::compaction));
    (void)context->settingsPane()->registerPage(settingsPage());
}

// Builds a fresh page on each call from constants and the manifest's identifier. It reads no
// stored value; the bindings name the settings that the rows stand for.
SettingsPage CompactionExtension::settingsPage() const {
    SettingsList steps;
    // The list's own key differs from the compactionPipeline setting to which the binding below
    // ties it.
    steps.key = std::string(listViewKey);
    steps.label = "Crowding steps";
    steps.keywords = {"compaction", "overflow", "condense", "shrink",
                      "order",      "reorder",  "toggle",   "pressure"};
    steps.caption = "Drag to set the order the bar uses when items run out of room. A strategy "
                    "that does not run is skipped.";
    steps.reorders = true;
    steps.toggleColumnTitle = "Runs";
    steps.bindings = {SettingsBinding{std::string(pipelineConfigKey), std::nullopt}};

    // The arguments are positional: after the label and keywords come lower end, upper end, step
    // and default. The default of -3.375 lies 27 steps of 0.125 below zero and the upper end of
    // 3.0 lies 24 above it, so both fall on whole steps from zero.
    SettingsContinuousSlider tightest{
        "Tightest gap",
        {"gap", "spacing", "overlap", "minimum", "floor", "tight", "pressure"},
        ChromeConfig::gapModifierFloor,
        gapMinimumSliderMax,
        gapMinimumStep,
        defaultGapMinimum,
        "×",
        "How far the gap tightens before the icons start to shrink.",
        std::nullopt,
        SettingsBinding{std::string(gapMinimumConfigKey), std::nullopt}};

    // The page identifier derives from the extension's own, so "app.vorlane.compaction" gives
    // "app.vorlane.compaction.page".
    return SettingsPage{
        manifest_.id + ".page",
        "Crowding",
        {SettingsSection{"Steps", {SettingsRow::list(std::move(steps))}},
         SettingsSection{"Limits", {SettingsRow::continuousSlider(std::move(tightest))}}},
        {}};
}

double CompactionExtension::gapMinimum(const std::optional<std::string>& stored) {
    double value = defaultGapMinimum;
    if (stored) {
        const auto parsed = platform::parseCFloatingPoint(*stored);
        // A number that parses but is infinite or NaN is passed over like unreadable text, so the
        // clamp below is handed a finite value.
        if (parsed && std::isfinite(*parsed)) {
            value = *parsed;
        }
    }
    // The default goes through the clamp as well. Stored text "1.5x" fails the parse, leaves value
    // at -3.375 and is clamped from there.
    return ChromeConfig::clampedGapModifier(value);
}

} // namespace vorlane
