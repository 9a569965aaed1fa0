// The "Automatic Groups" settings page: how the bar shows an application's windows (one item per
// window or a registered grouping strategy) and how far a stack's cards overlap, with the readings
// of the stored values, the older "group-by-app" switch included.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Sources/Grouping/GroupingStrategyRegistry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

class GroupingSettingsExtension final : public Extension {
public:
    static constexpr std::string_view groupingChoiceSettingsKey = "grouping-strategy";
    // The older boolean switch.
    static constexpr std::string_view groupByAppSettingsKey = "group-by-app";
    static constexpr std::string_view stackOverlapSettingsKey = "stack-overlap";
    // The picker's value for no automatic grouping.
    static constexpr std::string_view ungroupedToken = "none";
    static constexpr std::string_view ungroupedLabel = "One item per window";
    static constexpr std::string_view appIconStrategyID = "app.vorlane.grouping.app-icon";
    static constexpr std::string_view appStackStrategyID = "app.vorlane.grouping.app-stack";
    static constexpr std::string_view defaultStrategyID = appIconStrategyID;
    static constexpr bool groupByAppDefault = true;
    static constexpr double defaultStackOverlapPercent = 55.0;

    // The rows are the strategies the picker offers, fixed for this extension's life.
    GroupingSettingsExtension(std::string id, std::vector<GroupingStrategyRow> strategyRows);

    const ExtensionManifest& manifest() const override { return manifest_; }
    // Declares the page; the token is not kept.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page as activate() declares it.
    SettingsPage settingsPage() const;

    // The stored "group-by-app", or true.
    static bool resolvedGroupByApp(std::optional<bool> stored);
    // The strategy row to use, absent for no automatic grouping: a stored choice as it is ("none"
    // meaning none, an unknown row kept); without one, the older switch decides (on by default).
    static std::optional<std::string> resolvedStrategyID(const std::optional<std::string>& stored,
                                                         std::optional<bool> legacyGroupByApp);
    // The stored percentage as a fraction between 0 and 1; text that does not read whole as a
    // number gives the default, 55 %.
    static double resolvedStackOverlapFraction(const std::optional<std::string>& stored);

private:
    ExtensionManifest manifest_;
    std::vector<GroupingStrategyRow> strategyRows_;
};

} // namespace vorlane
