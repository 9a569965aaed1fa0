// The automatic groups settings page and the readings of its stored values.
#include "Sources/Grouping/GroupingSettingsExtension.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Text/NumberText.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vorlane {

namespace {

ExtensionManifest settingsManifest(std::string id) {
    ExtensionManifest manifest;
    manifest.id = std::move(id);
    manifest.name = "Automatic Groups";
    manifest.summary = "Switches the bar between one item per app and one item per window.";
    manifest.contributes = {ContributionKind::settingsPane};
    manifest.minimumHostVersion = SemanticVersion{1, 0, 0};
    manifest.version = SemanticVersion{1, 0, 0};
    manifest.userMayDisable = true;
    manifest.strings.en = {{"title", "Automatic Groups"}};
    return manifest;
}

} // namespace

GroupingSettingsExtension::GroupingSettingsExtension(std::string id,
                                                     std::vector<GroupingStrategyRow> strategyRows)
    : manifest_(settingsManifest(std::move(id))), strategyRows_(std::move(strategyRows)) {}

void GroupingSettingsExtension::activate(std::shared_ptr<ExtensionContext> context) {
    platform::assertMainThread("GroupingSettingsExtension.activate");
    (void)context->settingsPane()->registerPage(settingsPage());
}

SettingsPage GroupingSettingsExtension::settingsPage() const {
    std::vector<PickerOption> options{
        PickerOption{std::string(ungroupedLabel), std::string(ungroupedToken)}};
    for (const auto& row : strategyRows_) {
        options.push_back(PickerOption{row.displayName, row.id});
    }
    const bool offersAppIcon = std::ranges::any_of(
        strategyRows_, [](const GroupingStrategyRow& row) { return row.id == appIconStrategyID; });

    SettingsPicker picker{"Windows",
                          {"group", "app", "stack", "deck", "none", "loose", "window"},
                          std::move(options),
                          std::string(offersAppIcon ? appIconStrategyID : ungroupedToken),
                          "How the bar shows an app's windows.",
                          std::nullopt,
                          SettingsBinding{std::string(groupingChoiceSettingsKey), std::nullopt}};
    SettingsContinuousSlider overlap{
        "Stack overlap",
        {"stack", "overlap", "deck", "cards", "spacing", "gap"},
        0.0,
        100.0,
        1.0,
        defaultStackOverlapPercent,
        "%",
        "How far a stack's cards cover each other. Zero spaces them like any other item.",
        SettingsCondition(std::string(groupingChoiceSettingsKey),
                          {std::string(appStackStrategyID)}),
        SettingsBinding{std::string(stackOverlapSettingsKey), std::nullopt}};

    return SettingsPage{manifest_.id + ".page",
                        "Automatic Groups",
                        {SettingsSection{"Automatic",
                                         {SettingsRow::picker(std::move(picker)),
                                          SettingsRow::continuousSlider(std::move(overlap))}}},
                        {}};
}

bool GroupingSettingsExtension::resolvedGroupByApp(std::optional<bool> stored) {
    return stored.value_or(groupByAppDefault);
}

std::optional<std::string>
GroupingSettingsExtension::resolvedStrategyID(const std::optional<std::string>& stored,
                                              std::optional<bool> legacyGroupByApp) {
    if (stored && !stored->empty()) {
        if (*stored == ungroupedToken) {
            return std::nullopt;
        }
        return *stored;
    }
    if (legacyGroupByApp.value_or(true)) {
        return std::string(appIconStrategyID);
    }
    return std::nullopt;
}

double
GroupingSettingsExtension::resolvedStackOverlapFraction(const std::optional<std::string>& stored) {
    platform::assertMainThread("GroupingSettingsExtension.resolvedStackOverlapFraction");
    std::optional<double> percent;
    if (stored) {
        percent = platform::parseCFloatingPoint(*stored);
    }
    double value = percent.value_or(defaultStackOverlapPercent);
    // Not the shared band clamp: a stored NaN means a full overlap here, not none.
    if (std::isnan(value) || value >= 100.0) {
        value = 100.0;
    } else if (value < 0.0) {
        value = 0.0;
    }
    return value / 100.0;
}

} // namespace vorlane
