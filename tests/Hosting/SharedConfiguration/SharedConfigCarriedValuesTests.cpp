// The carried values of a configuration envelope: their order, their paths and which of them
// are no user values.
#include "Hosting/SharedConfiguration/SharedConfigCarriedValues.h"
#include "tests/Hosting/SharedConfiguration/SharedConfigTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace vorlane {
namespace {

using namespace test_support;
using SharedConfigCarriedValues::carriedChromeKeys;
using SharedConfigCarriedValues::carriedValuePaths;
using ::testing::ElementsAre;

const std::string chromeExt = "app.vorlane.chrome";
const std::string layoutExt = "app.vorlane.layout.flex";
const std::string groupingExt = "app.vorlane.grouping.settings";

SettingsBag bag(std::initializer_list<std::string> keys) {
    SettingsBag result;
    for (const auto& key : keys) {
        result.values.emplace(key, SettingsValue::boolean(true));
    }
    return result;
}

// The entry at `path`; none when nothing is carried there.
std::optional<SharedConfigCarriedValue> at(const std::vector<SharedConfigCarriedValue>& values,
                                           const std::string& path) {
    const auto found = std::find_if(values.begin(), values.end(),
                                    [&](const auto& value) { return value.path == path; });
    if (found == values.end()) {
        return std::nullopt;
    }
    return *found;
}

std::vector<std::string> pathsOf(const std::vector<SharedConfigCarriedValue>& values) {
    std::vector<std::string> paths;
    for (const auto& value : values) {
        paths.push_back(value.path);
    }
    return paths;
}

TEST(SharedConfigCarriedValues, AnEmptyConfigurationCarriesTheFixedEntriesTheSlotsAndTheChrome) {
    const auto values = carriedValuePaths(PresetEnvelope{});
    // The seven fixed entries, then one per chrome key the record declares, in their order.
    const auto& chrome = carriedChromeKeys();
    ASSERT_EQ(values.size(), 7u + chrome.size());
    for (std::size_t i = 0; i < chrome.size(); ++i) {
        EXPECT_EQ(values[7 + i].path, "config.chrome." + chrome[i].member) << i;
    }
    const std::vector<SharedConfigCarriedValue> head(values.begin(), values.begin() + 7);
    EXPECT_THAT(
        head, ElementsAre(
                  nonValue("formatVersion", SharedConfigNonValueClass::formatCarrier),
                  nonValue("meta", SharedConfigNonValueClass::formatCarrier),
                  nonValue("lockfile", SharedConfigNonValueClass::formatCarrier),
                  nonValue("config.sections", SharedConfigNonValueClass::resolverInput),
                  nonValue("config.layoutManager.id", SharedConfigNonValueClass::formatCarrier),
                  nonValue("config.expansionStrategy.id", SharedConfigNonValueClass::formatCarrier),
                  nonValue("config.chromeStrategy.id", SharedConfigNonValueClass::formatCarrier)));
    // The chrome values follow, one per setting behind them; two of them steer resolution.
    EXPECT_EQ(values[7], bound("config.chrome.orientation", chromeExt, "edge"));
    EXPECT_EQ(values[8], bound("config.chrome.crossSide", chromeExt, "edge"));
    EXPECT_EQ(values[9],
              nonValue("config.chrome.autoHide", SharedConfigNonValueClass::resolverInput));
    EXPECT_EQ(
        at(values, "config.chrome.visibleInFullscreen"),
        nonValue("config.chrome.visibleInFullscreen", SharedConfigNonValueClass::resolverInput));
    EXPECT_EQ(at(values, "config.chrome.material"),
              bound("config.chrome.material", "app.vorlane.materials", "material"));
    const std::vector<SharedConfigCarriedValue> corners(values.end() - 4, values.end());
    EXPECT_THAT(
        corners,
        ElementsAre(bound("config.chrome.panelRoundedCorners", chromeExt, "corner-start-outer"),
                    bound("config.chrome.panelRoundedCorners", chromeExt, "corner-end-outer"),
                    bound("config.chrome.panelRoundedCorners", chromeExt, "corner-start-inner"),
                    bound("config.chrome.panelRoundedCorners", chromeExt, "corner-end-inner")));
}

TEST(SharedConfigCarriedValues, BagsAreListedKeySortedAfterTheirSlotSourceOrExtension) {
    PresetEnvelope envelope;
    envelope.config.layoutManager = {layoutExt, bag({"placementSchemaVersion", "justify"})};
    envelope.config.expansionStrategy = {"x.expand", bag({})};
    envelope.config.chromeStrategy = {chromeExt, bag({"b", "a"})};
    envelope.config.sources = {{"x.first", bag({})}, {"x.second", bag({"z"})}};
    envelope.config.extensionSettings = {{groupingExt, bag({"group-by-app", "mode"})},
                                         {layoutExt, bag({"placementSchemaVersion"})}};
    const auto values = carriedValuePaths(envelope);
    // The chrome's entries end the list.
    const auto chromeEntries = static_cast<std::ptrdiff_t>(carriedChromeKeys().size());
    const std::vector<SharedConfigCarriedValue> listed(values.begin() + 4,
                                                       values.end() - chromeEntries);
    EXPECT_THAT(
        listed,
        ElementsAre(
            nonValue("config.layoutManager.id", SharedConfigNonValueClass::formatCarrier),
            bound("config.layoutManager.settings.values.justify", layoutExt, "justify"),
            nonValue("config.layoutManager.settings.values.placementSchemaVersion",
                     SharedConfigNonValueClass::formatCarrier),
            nonValue("config.expansionStrategy.id", SharedConfigNonValueClass::formatCarrier),
            nonValue("config.chromeStrategy.id", SharedConfigNonValueClass::formatCarrier),
            bound("config.chromeStrategy.settings.values.a", chromeExt, "a"),
            bound("config.chromeStrategy.settings.values.b", chromeExt, "b"),
            nonValue("config.sources[0].id", SharedConfigNonValueClass::resolverInput),
            nonValue("config.sources[1].id", SharedConfigNonValueClass::resolverInput),
            bound("config.sources[1].settings.values.z", "x.second", "z"),
            nonValue("config.extensionSettings[0].settings.values.group-by-app",
                     SharedConfigNonValueClass::resolverInput),
            bound("config.extensionSettings[0].settings.values.mode", groupingExt, "mode"),
            nonValue("config.extensionSettings[1].settings.values.placementSchemaVersion",
                     SharedConfigNonValueClass::formatCarrier)));
}

TEST(SharedConfigCarriedValues, AKeyIsANonValueOnlyUnderTheExtensionTheTableNames) {
    // The same keys under other extensions are the user's values.
    PresetEnvelope envelope;
    envelope.config.extensionSettings = {
        {"x.other",
         bag({"auto-hide", "group-by-app", "placementSchemaVersion", "show-in-fullscreen"})}};
    const auto values = carriedValuePaths(envelope);
    const auto chromeEntries = static_cast<std::ptrdiff_t>(carriedChromeKeys().size());
    const std::vector<SharedConfigCarriedValue> listed(values.begin() + 7,
                                                       values.end() - chromeEntries);
    EXPECT_THAT(pathsOf(listed),
                ElementsAre("config.extensionSettings[0].settings.values.auto-hide",
                            "config.extensionSettings[0].settings.values.group-by-app",
                            "config.extensionSettings[0].settings.values.placementSchemaVersion",
                            "config.extensionSettings[0].settings.values.show-in-fullscreen"));
    for (const auto& value : listed) {
        EXPECT_TRUE(value.origin.is<SharedConfigCarriedValue::Origin::BoundField>()) << value.path;
    }
}

} // namespace
} // namespace vorlane
