// The hover tower strategy's expansion of an item into placed children, and the "Window
// Switcher" extension: its manifest, what its activation registers (and nothing more), and its
// page with the rows' visibility.
#include "Strategies/Towers/HoverTowerExtension.h"

#include "Engine/Model/CapabilityKeys.h"
#include "Sources/Common/SourceItemList.h"
#include "tests/Strategies/Support/RecordingContext.h"
#include "tests/Support/ExecutorFixture.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace vorlane {
namespace {

SourceItem item(const std::string& id) {
    return SourceItem::forTest(id, ItemIdentity{"window:com.example:" + id},
                               Placement{"primary", ItemPlacement::end()}, {});
}

platform::Task<std::vector<SourceItem>> answer(std::vector<SourceItem> children) {
    co_return children;
}

platform::Task<std::vector<SourceItem>> fail() {
    throw std::runtime_error("the application went away");
    co_return std::vector<SourceItem>{};
}

SourceItem parentWith(std::vector<SourceItem> children) {
    SourceItem parent = item("group");
    parent.capabilities.vend<NoArgs, std::vector<SourceItem>>(
        CapabilityKeys::expandable, [children](NoArgs) { return answer(children); });
    return parent;
}

class HoverTowerStrategyTest : public test_support::ExecutorFixture {
protected:
    std::vector<ChildPlacement> expand(SourceItem parent) {
        return finish(
            strategy.expand(std::move(parent), SubSurfaceHandle{Orientation::horizontal, 40}));
    }

    HoverTowerStrategy strategy;
};

TEST_F(HoverTowerStrategyTest, OpensOnHoverAndClosesWhenThePointerLeaves) {
    EXPECT_EQ(strategy.trigger(), ExpansionTrigger::hover);
    EXPECT_EQ(strategy.dismiss(), DismissTrigger::pointerLeave);
    EXPECT_EQ(HoverTowerStrategy().trigger(), ExpansionTrigger::hover);
    EXPECT_EQ(HoverTowerStrategy().dismiss(), DismissTrigger::pointerLeave);
}

TEST_F(HoverTowerStrategyTest, PlacesEachChildAtItsPositionInTheAnswer) {
    const auto placements = expand(parentWith({item("c"), item("a"), item("b")}));
    ASSERT_EQ(placements.size(), 3u);
    EXPECT_EQ(placements[0], (ChildPlacement{item("c"), ItemPlacement::index(0)}));
    EXPECT_EQ(placements[1], (ChildPlacement{item("a"), ItemPlacement::index(1)}));
    EXPECT_EQ(placements[2], (ChildPlacement{item("b"), ItemPlacement::index(2)}));
}

TEST_F(HoverTowerStrategyTest, AnEmptyAnswerOrNoHandlerGivesNoChildren) {
    EXPECT_TRUE(expand(parentWith({})).empty());
    EXPECT_TRUE(expand(item("plain")).empty());
    // Listed without a handler, as an item read back from JSON is.
    SourceItem listed = item("listed");
    listed.capabilities = CapabilitySet(TextSet{std::string(CapabilityKeys::expandable)});
    EXPECT_TRUE(expand(listed).empty());
}

TEST_F(HoverTowerStrategyTest, AFailingHandlerReachesTheCallerUnchanged) {
    SourceItem parent = item("group");
    parent.capabilities.vend<NoArgs, std::vector<SourceItem>>(CapabilityKeys::expandable,
                                                              [](NoArgs) { return fail(); });
    EXPECT_THROW(expand(parent), std::runtime_error);
}

TEST_F(HoverTowerStrategyTest, ChildrenAnsweredAsJsonAreReadBack) {
    SourceItem parent = item("group");
    const std::vector<SourceItem> children{item("x"), item("y")};
    parent.capabilities.vendRaw(CapabilityKeys::expandable, [children](CapabilityBytes) {
        return [](std::vector<SourceItem> list) -> platform::Task<CapabilityBytes> {
            co_return encodeCapabilityBytes(list);
        }(children);
    });
    const auto placements = expand(parent);
    ASSERT_EQ(placements.size(), 2u);
    EXPECT_EQ(placements[1].child.identity, item("y").identity);
    EXPECT_EQ(placements[1].placement, ItemPlacement::index(1));

    SourceItem garbled = item("garbled");
    garbled.capabilities.vendRaw(CapabilityKeys::expandable, [](CapabilityBytes) {
        return []() -> platform::Task<CapabilityBytes> {
            const std::string text = R"([{"id": 3}])";
            co_return CapabilityBytes(text.begin(), text.end());
        }();
    });
    EXPECT_THROW(expand(garbled), platform::DecodingError);
}

TEST(HoverTowerExtension, DeclaresItsManifest) {
    const auto extension = makeHoverTowerExtension();
    const ExtensionManifest& manifest = extension->manifest();
    EXPECT_EQ(manifest.id, "app.vorlane.hovertower");
    EXPECT_EQ(manifest.name, "Window Switcher");
    EXPECT_EQ(manifest.summary, "The bundled panel of an item's windows.");
    EXPECT_EQ(manifest.contributes,
              (std::vector<ContributionKind>{ContributionKind::expansionStrategy,
                                             ContributionKind::settingsPane}));
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (LocalizableStrings::Table{{"title", "Window Switcher"}}));
    EXPECT_TRUE(manifest.strings.locales.empty());
    EXPECT_TRUE(manifest.icons.empty());

    EXPECT_EQ(HoverTowerExtension("x.tower", false).manifest().contributes,
              std::vector<ContributionKind>{ContributionKind::itemSource});
}

TEST(HoverTowerExtension, ActivationRegistersItsStrategyThenItsPage) {
    const auto extension = makeHoverTowerExtension();
    auto context = std::make_shared<test_support::RecordingContext>();
    extension->activate(context);
    EXPECT_EQ(context->journal, (std::vector<std::string>{"expansion", "settingsPane"}));
    ASSERT_EQ(context->expansionStrategies.size(), 1u);
    EXPECT_EQ(context->expansionStrategies[0], extension->strategy());
    ASSERT_EQ(context->pages.size(), 1u);
    EXPECT_EQ(context->pages[0].id, "app.vorlane.hovertower.settings");
    EXPECT_EQ(context->pages[0].title, "Window Switcher");
}

TEST(HoverTowerExtension, LoadsThroughTheLoaderAndBecomesTheExpansionInForce) {
    test_support::BuiltInHost host({});
    const auto extension = makeHoverTowerExtension();
    ASSERT_EQ(host.load(extension), ActivationStatus::active());
    test_support::HostInventory expected;
    expected.expansionActive = true;
    expected.pageIDs = {"app.vorlane.hovertower.settings"};
    EXPECT_EQ(test_support::inventory(host), expected);
    EXPECT_EQ(host.registries->expansion().active(), extension->strategy());

    EXPECT_TRUE(host.loader->deactivate("app.vorlane.hovertower"));
    EXPECT_EQ(test_support::inventory(host), test_support::HostInventory{});
}

TEST(HoverTowerExtension, WithoutTheDeclarationTheGatesRefuseBothRegistrations) {
    test_support::BuiltInHost host({});
    EXPECT_EQ(host.load(std::make_shared<HoverTowerExtension>("app.vorlane.hovertower", false)),
              ActivationStatus::crashedOnActivate());
    EXPECT_EQ(test_support::inventory(host), test_support::HostInventory{});
}

struct ExpectedRow {
    std::string section;
    SettingsRow::Kind kind;
    std::string label;
    std::string key;
    std::string defaultValue; // as the store would hold it
};

TEST(HoverTowerExtension, ThePageHoldsItsSixteenRowsInOrder) {
    using Kind = SettingsRow::Kind;
    const std::vector<ExpectedRow> expected = {
        {"Placement", Kind::continuousSlider, "Distance from bar", "bar-offset", "4.0"},
        {"Placement", Kind::picker, "Alignment", "tower-align", "center"},
        {"Grid", Kind::picker, "Fill direction", "grid-fill", "along"},
        {"Grid", Kind::continuousSlider, "Previews per row", "line-cap", "5.0"},
        {"Grid", Kind::picker, "Row alignment", "line-align", "start"},
        {"Grid", Kind::picker, "Sort windows", "tower-order", "none"},
        {"Grid", Kind::picker, "Direction", "tower-order-direction", "ascending"},
        {"Nesting", Kind::picker, "An entry with its own contents", "nested-open", "beside"},
        {"Previews", Kind::continuousSlider, "Preview size", "preview-scale", "1.0"},
        {"Previews", Kind::picker, "Preview aspect", "preview-aspect", "screen"},
        {"Previews", Kind::continuousSlider, "Scroll speed", "marquee-speed", "1.0"},
        {"Previews", Kind::picker, "Preview alignment", "preview-align", "start"},
        {"Timing", Kind::continuousSlider, "Open delay", "open-dwell-ms", "500.0"},
        {"Timing", Kind::continuousSlider, "Swap delay", "swap-dwell-ms", "50.0"},
        {"Timing", Kind::continuousSlider, "Close delay", "grace-ms", "100.0"},
        {"Timing", Kind::continuousSlider, "Re-entry window", "reentry-window-ms", "3000.0"},
    };
    const SettingsPage page = makeHoverTowerExtension()->settingsPage();
    EXPECT_TRUE(page.subpages.empty());
    std::vector<ExpectedRow> actual;
    std::vector<std::string> sections;
    for (const auto& section : page.sections) {
        sections.push_back(section.title);
        for (const auto& row : section.rows) {
            EXPECT_EQ(row.boundControls().at(0).binding.extensionID, std::nullopt);
            actual.push_back(ExpectedRow{section.title, row.kind(), row.searchLabel(), row.rowKey(),
                                         row.declaredDefault()->value});
        }
    }
    EXPECT_EQ(sections,
              (std::vector<std::string>{"Placement", "Grid", "Nesting", "Previews", "Timing"}));
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].label);
        EXPECT_EQ(actual[i].section, expected[i].section);
        EXPECT_EQ(actual[i].kind, expected[i].kind);
        EXPECT_EQ(actual[i].label, expected[i].label);
        EXPECT_EQ(actual[i].key, expected[i].key);
        EXPECT_EQ(actual[i].defaultValue, expected[i].defaultValue);
    }
}

const SettingsRow& rowLabelled(const SettingsPage& page, const std::string& label) {
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            if (row.searchLabel() == label) {
                return row;
            }
        }
    }
    throw std::logic_error("no row " + label);
}

TEST(HoverTowerExtension, PickersAndSlidersOfferTheirChoices) {
    const SettingsPage page = makeHoverTowerExtension()->settingsPage();
    const auto options = [&](const std::string& label) {
        std::vector<std::pair<std::string, std::string>> pairs;
        for (const auto& option : rowLabelled(page, label).control<SettingsPicker>()->options) {
            pairs.emplace_back(option.label, option.value);
        }
        return pairs;
    };
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(options("Alignment"), (Pairs{{"Center", "center"},
                                           {"Start", "start"},
                                           {"End", "end"},
                                           {"Center on first column", "center-first-column"}}));
    EXPECT_EQ(options("Fill direction"), (Pairs{{"Along the bar first", "along"},
                                                {"Auto (square)", "auto"},
                                                {"Away from the bar first", "away"}}));
    EXPECT_EQ(options("Sort windows"), (Pairs{{"Unsorted", "none"},
                                              {"By age", "age"},
                                              {"By window name", "window-name"},
                                              {"By app name", "app-name"}}));
    EXPECT_EQ(options("Preview aspect"), (Pairs{{"Screen", "screen"},
                                                {"Auto (window)", "auto"},
                                                {"16:9", "16:9"},
                                                {"16:10", "16:10"},
                                                {"1:1", "1:1"}}));
    EXPECT_EQ(
        options("An entry with its own contents"),
        (Pairs{{"Opens beside, on a rest", "beside"}, {"Opens in place, on a click", "in-place"}}));

    const auto* offset = rowLabelled(page, "Distance from bar").control<SettingsContinuousSlider>();
    EXPECT_EQ(std::make_tuple(offset->min, offset->max, offset->step, offset->unit),
              std::make_tuple(-32.0, 64.0, 4.0, std::optional<std::string>("pt")));
    const auto* cap = rowLabelled(page, "Previews per row").control<SettingsContinuousSlider>();
    EXPECT_EQ(std::make_tuple(cap->min, cap->max, cap->step, cap->unit),
              std::make_tuple(1.0, 10.0, 1.0, std::optional<std::string>()));
    const auto* scale = rowLabelled(page, "Preview size").control<SettingsContinuousSlider>();
    EXPECT_EQ(std::make_tuple(scale->min, scale->max, scale->step, scale->unit),
              std::make_tuple(0.5, 1.5, 0.1, std::optional<std::string>("x")));
    const auto* reentry = rowLabelled(page, "Re-entry window").control<SettingsContinuousSlider>();
    EXPECT_EQ(std::make_tuple(reentry->min, reentry->max, reentry->step, reentry->unit),
              std::make_tuple(0.0, 5000.0, 250.0, std::optional<std::string>("ms")));
    EXPECT_EQ(
        rowLabelled(page, "Re-entry window").searchKeywords(),
        (std::vector<std::string>{"re-entry", "reentry", "warm", "warmth", "window", "timing"}));
}

TEST(HoverTowerExtension, RowsShowOnlyWhereTheirSettingMatters) {
    const SettingsPage page = makeHoverTowerExtension()->settingsPage();
    const auto shows = [&](const std::string& label, std::map<std::string, std::string> stored) {
        const auto& condition = rowLabelled(page, label).visibility();
        return !condition || condition->isSatisfied([&](const std::string& key) {
            const auto entry = stored.find(key);
            return entry == stored.end() ? std::optional<std::string>{}
                                         : std::optional<std::string>{entry->second};
        });
    };
    EXPECT_TRUE(shows("Previews per row", {{"grid-fill", "along"}}));
    EXPECT_FALSE(shows("Previews per row", {{"grid-fill", "auto"}}));
    EXPECT_FALSE(shows("Previews per row", {{"grid-fill", "away"}}));
    EXPECT_FALSE(shows("Direction", {{"tower-order", "none"}}));
    for (const auto* order : {"age", "window-name", "app-name"}) {
        EXPECT_TRUE(shows("Direction", {{"tower-order", order}})) << order;
    }
    EXPECT_FALSE(shows("Preview alignment", {{"preview-aspect", "auto"}}));
    for (const auto* aspect : {"screen", "16:9", "16:10", "1:1"}) {
        EXPECT_TRUE(shows("Preview alignment", {{"preview-aspect", aspect}})) << aspect;
    }
    EXPECT_TRUE(shows("Open delay", {}));
    EXPECT_TRUE(shows("Alignment", {{"grid-fill", "away"}}));
}

} // namespace
} // namespace vorlane
