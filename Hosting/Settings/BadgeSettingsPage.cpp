#include "Hosting/Settings/BadgeSettingsPage.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/IndicatorStyles.h"
#include "Engine/Rendering/BadgeDraw.h"
#include "Engine/Rendering/BadgeKindSettings.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Strategies/Chrome/BundledChromeStrategyExtension.h"

#include <algorithm>

#include <string>
#include <string_view>
#include <utility>

namespace vorlane::BadgeSettingsPage {

namespace {

// The planted fault of the page: it also shows the notification kind's look row, which belongs
// to the pane of the extension that produces the kind.
constexpr std::string_view repeatsProducerLookFault = "badge-page-repeats-producer-look";

std::string stopLabel(BadgeDraw::BadgeSize size) {
    switch (size) {
    case BadgeDraw::BadgeSize::small:
        return "Small";
    case BadgeDraw::BadgeSize::medium:
        return "Medium";
    case BadgeDraw::BadgeSize::large:
        return "Large";
    }
    return {};
}

// Whether the kind is drawn only while the bar's "Multiple windows" picker is on its count: a
// corner given to it shows nothing under any other choice, so the page says where to choose it.
bool drawnOnlyAsTheWindowCount(const BadgeKindDescriptor& kind) {
    const auto* claim = kind.visibility.as<BadgeVisibilityDeclaration::ClaimedBy>();
    if (claim == nullptr || claim->extensionID != builtin::chrome ||
        claim->condition.key() !=
            std::string(BundledChromeStrategyExtension::multiplicityStyleConfigKey)) {
        return false;
    }
    const auto values = claim->condition.visibleValues();
    return values &&
           std::ranges::find(*values, rawValue(MultiplicityStyle::count)) != values->end();
}

std::string cornersCaption(const std::vector<BadgeKindDescriptor>& kinds) {
    using Chrome = BundledChromeStrategyExtension;
    std::string caption = "Assigns each badge to a corner of the item it marks.";
    for (const auto& kind : kinds) {
        if (drawnOnlyAsTheWindowCount(kind)) {
            caption += " \u201c" + kind.label + "\u201d is drawn only while \u201c" +
                       std::string(Chrome::multiplicityStyleConfigLabel) + "\u201d (Bar, " +
                       std::string(Chrome::itemDetailSubpageTitle) + ") is \u201c" +
                       std::string(Chrome::multiplicityCountLabel) + "\u201d.";
        }
    }
    return caption;
}

SettingsSection cornersSection(const std::vector<BadgeKindDescriptor>& kinds) {
    platform::assertMainThread("BadgeSettingsPage.cornersSection");
    SettingsCustomViewKey wells{std::string(cornerWellsViewKey),
                                "Badge corners",
                                {"badge", "corner", "placement", "drag", "shelf", "well"},
                                cornersCaption(kinds),
                                true,
                                {},
                                std::nullopt};
    for (const auto& kind : kinds) {
        wells.bindings.push_back(
            SettingsBinding{BadgeKindSettings::cornerKey(kind.kind), kind.extensionID});
    }
    return SettingsSection{"Corners", {SettingsRow::custom(std::move(wells))}};
}

SettingsSection contentSection() {
    return SettingsSection{"Content",
                           {SettingsRow::picker(SettingsPicker{
                               "Badge content",
                               {},
                               {{"Values and pictures", std::string(contentValuesAndPictures)},
                                {"Dots only", std::string(contentDotsOnly)}},
                               std::string(contentValuesAndPictures),
                               "A dot shows that something is there without saying how much.",
                               std::nullopt,
                               SettingsBinding{std::string(contentConfigKey)}})}};
}

SettingsSection sizeSection() {
    platform::assertMainThread("BadgeSettingsPage.sizeSection");
    std::vector<SliderStop> stops;
    for (const auto size : allBadgeSizes()) {
        stops.push_back(SliderStop{toString(size), stopLabel(size)});
    }
    return SettingsSection{"Size",
                           {SettingsRow::slider(SettingsSlider{
                               "Size",
                               {},
                               std::move(stops),
                               std::string(defaultSize),
                               "Larger badges keep their number readable on small icons.",
                               std::nullopt,
                               SettingsBinding{std::string(sizeConfigKey)}})}};
}

} // namespace

std::optional<SettingsPage> page(const std::vector<BadgeKindDescriptor>& kinds) {
    platform::assertMainThread("BadgeSettingsPage.page");
    if (kinds.empty()) {
        return std::nullopt;
    }
    SettingsPage result{std::string(pageID), "Badges", {}, {}};
    SettingsSection visibility{"Visibility", {}};
    for (const auto& kind : kinds) {
        if (kind.visibility.is<BadgeVisibilityDeclaration::OwnRow>()) {
            visibility.rows.push_back(BadgeKindSettings::visibilityRow(kind));
        }
    }
    if (!visibility.rows.empty()) {
        result.sections.push_back(std::move(visibility));
    }
    result.sections.push_back(cornersSection(kinds));
    auto content = contentSection();
    if (platform::plantedFault(repeatsProducerLookFault)) {
        for (const auto& kind : kinds) {
            if (kind.kind == "notifications") {
                content.rows.push_back(BadgeKindSettings::contentRow(kind));
            }
        }
    }
    result.sections.push_back(std::move(content));
    result.sections.push_back(sizeSection());
    return result;
}

} // namespace vorlane::BadgeSettingsPage
