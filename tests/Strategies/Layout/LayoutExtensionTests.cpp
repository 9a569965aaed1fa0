// Edge names, the "Regions" extension with its justify tokens, and full-screen placement by
// section.
#include "Strategies/Chrome/ChromeEdgeName.h"
#include "Strategies/Layout/FlexLayoutManagerExtension.h"
#include "Strategies/Layout/FullscreenPlacement.h"

#include "tests/Strategies/Support/RecordingContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane {
namespace {

// Checks the tokens, defaults and ordering of edge names, of the flex layout extension and of
// full-screen placement. The edge tests run from a table and convert each edge to its token, back
// again and to a config. The extension is activated against a recording context, then loaded
// through the loader, and its settings page is compared field by field. The placement tests
// arrange short item lists and compare the resulting order as a string. No test depends on
// another, since the helpers they share hold no changing state.
TEST(ChromeEdgeName, EachTokenNamesAnEdgeWithItsOrientationAndSide) {
    struct Case {
        ChromeEdgeName edge;
        std::string token;
        std::string display;
        Orientation orientation;
        CrossSide side;
    };
    const std::vector<Case> cases = {
        {ChromeEdgeName::horizontalEnd, "bottom", "Bottom", Orientation::horizontal,
         CrossSide::end},
        {ChromeEdgeName::horizontalStart, "top", "Top", Orientation::horizontal, CrossSide::start},
        {ChromeEdgeName::verticalStart, "left", "Left", Orientation::vertical, CrossSide::start},
        {ChromeEdgeName::verticalEnd, "right", "Right", Orientation::vertical, CrossSide::end},
    };
    // Collects the edges in table order, so the rows above also fix the order expected of
    // allChromeEdgeNames; swapping two rows makes the check after the loop fail.
    std::vector<ChromeEdgeName> inOrder;
    for (const auto& c : cases) {
        // The EXPECT checks let the loop go on after a failure, so the token is added to each
        // message to show which row failed.
        SCOPED_TRACE(c.token);
        inOrder.push_back(c.edge);
        EXPECT_EQ(rawValue(c.edge), c.token);
        EXPECT_EQ(displayName(c.edge), c.display);
        EXPECT_EQ(parseChromeEdgeName(c.token), c.edge);
        EXPECT_EQ(orientation(c.edge), c.orientation);
        EXPECT_EQ(crossSide(c.edge), c.side);
        // Starts from the default config and sets two fields, so a chromeConfig that altered some
        // other field would fail the comparison.
        ChromeConfig expected;
        expected.orientation = c.orientation;
        expected.crossSide = c.side;
        EXPECT_EQ(chromeConfig(c.edge), expected);
    }
    EXPECT_EQ(allChromeEdgeNames(), inOrder);
    EXPECT_EQ(defaultChromeEdgeName, ChromeEdgeName::horizontalEnd);
}

TEST(ChromeEdgeName, OnlyTheExactTokenNamesAnEdge) {
    // The token must match in full: a capital letter, a trailing space, an empty string and the
    // enumerator's own name all give no edge.
    EXPECT_EQ(parseChromeEdgeName("Bottom"), std::nullopt);
    EXPECT_EQ(parseChromeEdgeName("bottom "), std::nullopt);
    EXPECT_EQ(parseChromeEdgeName(""), std::nullopt);
    EXPECT_EQ(parseChromeEdgeName("horizontalEnd"), std::nullopt);
}

TEST(ChromeEdgeName, ALeftEdgeChangesOnlyTheOrientationAndSideOfTheDefaults) {
    ChromeConfig config = chromeConfig(ChromeEdgeName::verticalStart);
    // Makes sure the config differs from the defaults at first; without this, the final equality
    // would also hold for a chromeConfig that ignored its argument.
    EXPECT_NE(config, ChromeConfig{});
    // Puts the two fields back to horizontal and end. Equality with a default config then shows
    // that nothing else was changed, and also that horizontal and end are the default values.
    config.orientation = Orientation::horizontal;
    config.crossSide = CrossSide::end;
    EXPECT_EQ(config, ChromeConfig{});
}

TEST(FlexLayoutManagerExtension, DeclaresOnlyItsPageAndRegistersOnlyThat) {
    const auto extension = makeFlexLayoutManagerExtension();
    const ExtensionManifest& manifest = extension->manifest();
    EXPECT_EQ(manifest.id, "app.vorlane.layout.flex");
    EXPECT_EQ(manifest.name, "Regions");
    EXPECT_EQ(manifest.summary, "The bundled flex layout manager.");
    EXPECT_EQ(manifest.contributes, std::vector<ContributionKind>{ContributionKind::settingsPane});
    // The extra parentheses keep the commas inside the braces from being read as separators
    // between macro arguments.
    EXPECT_EQ(manifest.version, (SemanticVersion{1, 0, 0}));
    EXPECT_EQ(manifest.minimumHostVersion, (SemanticVersion{1, 0, 0}));
    EXPECT_TRUE(manifest.userMayDisable);
    EXPECT_EQ(manifest.strings.en, (LocalizableStrings::Table{{"title", "Regions"}}));
    EXPECT_TRUE(manifest.icons.empty());

    // Held by its concrete type, so the journal and the stored pages can still be read after
    // activation.
    auto context = std::make_shared<test_support::RecordingContext>();
    extension->activate(context);
    // The journal also takes service lookups, signals and decoration invalidations, so a single
    // entry rules those out along with further registrations.
    EXPECT_EQ(context->journal, std::vector<std::string>{"settingsPane"});
    // Stops the test here if the count is wrong, because the next line indexes the first page.
    ASSERT_EQ(context->pages.size(), 1u);
    EXPECT_EQ(context->pages[0], extension->settingsPage());
}

TEST(FlexLayoutManagerExtension, LoadsThroughTheLoaderWithItsPageAlone) {
    test_support::BuiltInHost host({});
    ASSERT_EQ(host.load(makeFlexLayoutManagerExtension()), ActivationStatus::active());
    // A new inventory has false flags and zero counts, so filling in the page alone demands that
    // everything else in the host stays empty.
    test_support::HostInventory expected;
    expected.pageIDs = {"app.vorlane.layout.flex.settings"};
    EXPECT_EQ(test_support::inventory(host), expected);
}

TEST(FlexLayoutManagerExtension, ThePageOrdersTheSectionsAndAlignsThem) {
    const SettingsPage page = FlexLayoutManagerExtension("app.vorlane.layout.flex").settingsPage();
    EXPECT_EQ(page.id, "app.vorlane.layout.flex.settings");
    EXPECT_EQ(page.title, "Regions");
    EXPECT_TRUE(page.subpages.empty());
    ASSERT_EQ(page.sections.size(), 2u);

    EXPECT_EQ(page.sections[0].title, "Order");
    ASSERT_EQ(page.sections[0].rows.size(), 1u);
    const auto* list = page.sections[0].rows[0].control<SettingsList>();
    // Ends the test if the row holds some other kind of control, before the pointer is
    // dereferenced below.
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->key, "sectionOverview");
    EXPECT_EQ(list->label, "Bar regions");
    EXPECT_TRUE(list->reorders);
    EXPECT_EQ(list->toggleLabel, "Compact this section");
    EXPECT_EQ(list->toggleColumnTitle, "Compacts");
    EXPECT_EQ(list->rowMenuLabel, std::nullopt);
    EXPECT_EQ(list->emptyState, std::nullopt);
    EXPECT_EQ(list->action,
              (SettingsListAction{"Reset to Default Order",
                                  "Return the sections to the default arrangement."}));
    // Vectors compare in order, so sectionOrder has to come first and protectedSections second.
    EXPECT_EQ(list->bindings, (std::vector<SettingsBinding>{{"sectionOrder", std::nullopt},
                                                            {"protectedSections", std::nullopt}}));
    EXPECT_EQ(list->visibleWhen, std::nullopt);

    EXPECT_EQ(page.sections[1].title, "Alignment");
    ASSERT_EQ(page.sections[1].rows.size(), 1u);
    const auto* picker = page.sections[1].rows[0].control<SettingsPicker>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->label, "Alignment");
    EXPECT_EQ(picker->binding.key, "justify");
    // This is the same alignment that mainAlign gives for a missing setting, so the picker's
    // default agrees with how an unset value is read.
    EXPECT_EQ(picker->defaultValue, "center");
    // Each option pairs a label with its stored token. The tokens are the strings mainAlign reads,
    // so changing one here without the other would turn that choice into center.
    EXPECT_EQ(picker->options,
              (std::vector<PickerOption>{
                  {"Start", "start"}, {"Center", "center"}, {"End", "end"}, {"Spaced", "spaced"}}));
    EXPECT_EQ(picker->caption, "Distributes the sections along the bar.");
}

TEST(FlexLayoutManagerExtension, JustifyTokensReadExactly) {
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::nullopt), MainAlign::center);
    // The enumerator is called space but its token is "spaced", so this text counts as unknown and
    // falls back to center, just as a missing value does.
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::string("space")), MainAlign::center);
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::string("spaced")), MainAlign::space);
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::string("end")), MainAlign::end);
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::string("start")), MainAlign::start);
    EXPECT_EQ(FlexLayoutManagerExtension::mainAlign(std::string("Start")), MainAlign::center);
    EXPECT_EQ(FlexLayoutManagerExtension::token(MainAlign::space), "spaced");
    EXPECT_EQ(FlexLayoutManagerExtension::displayName(MainAlign::space), "Spaced");
}

// A small value for the arranging tests: the name shows where an item ended up, while the section
// and the flag are read through the lambdas below.
struct Item {
    char name;
    char section;
    bool fullscreen;
    bool operator==(const Item&) const = default;
};

// Joins the one-letter names in list order, so a whole arrangement can be compared with one short
// literal.
std::string names(const std::vector<Item>& items) {
    std::string text;
    for (const auto& item : items) {
        text += item.name;
    }
    return text;
}

const auto isFullscreen = [](const Item& item) { return item.fullscreen; };
const auto sectionOf = [](const Item& item) { return item.section; };

TEST(FullscreenPlacement, GathersFullScreenItemsAtTheChosenEnd) {
    const std::vector<Item> items{
        {'A', 'p', true}, {'B', 'p', false}, {'C', 'p', true}, {'D', 'p', false}};
    // A and C are full-screen. Gathering moves them as a group and keeps the order inside both
    // groups, so trailing gives BD then AC, and leading gives AC then BD.
    EXPECT_EQ(names(arrange(FullscreenPlacement::gatherTrailing, items, isFullscreen)), "BDAC");
    EXPECT_EQ(names(arrange(FullscreenPlacement::gatherLeading, items, isFullscreen)), "ACBD");
    EXPECT_EQ(names(arrange(FullscreenPlacement::inPlace, items, isFullscreen)), "ABCD");
    EXPECT_TRUE(
        arrange(FullscreenPlacement::gatherLeading, std::vector<Item>{}, isFullscreen).empty());
}

TEST(FullscreenPlacement, GathersWithinEachRunOfOneSection) {
    const std::vector<Item> items{
        {'1', 'p', true}, {'2', 'p', false}, {'3', 'q', true}, {'4', 'p', false}};
    // The runs are 1 2, then 3, then 4. Only the first has something to move, so 1 goes behind 2
    // and the result is 2134; gathering over the whole list would give 2413.
    EXPECT_EQ(names(arrangeBySection(FullscreenPlacement::gatherTrailing, items, sectionOf,
                                     isFullscreen)),
              "2134");
    // Two separated runs of one section are arranged apart.
    const std::vector<Item> split{{'a', 'p', true},
                                  {'b', 'q', false},
                                  {'c', 'p', false},
                                  {'d', 'p', true},
                                  {'e', 'p', false}};
    // The runs are a, then b, then c d e. The full-screen d moves behind e, while a stays in front
    // because it is alone in its run.
    EXPECT_EQ(names(arrangeBySection(FullscreenPlacement::gatherTrailing, split, sectionOf,
                                     isFullscreen)),
              "abced");
    // In the last run d now moves ahead of c, giving d c e; a and b have no neighbours to pass.
    EXPECT_EQ(
        names(arrangeBySection(FullscreenPlacement::gatherLeading, split, sectionOf, isFullscreen)),
        "abdce");
    EXPECT_EQ(names(arrangeBySection(FullscreenPlacement::inPlace, split, sectionOf, isFullscreen)),
              "abcde");
    EXPECT_TRUE(arrangeBySection(FullscreenPlacement::gatherTrailing, std::vector<Item>{},
                                 sectionOf, isFullscreen)
                    .empty());
}

TEST(FullscreenPlacement, AStoredSettingNamesAPlacementOnlyByItsExactToken) {
    // A missing setting and an unknown one both become gatherTrailing. The parser itself reports
    // an unknown token as no value, so the fallback belongs to the setting function alone.
    EXPECT_EQ(fullscreenPlacementSetting(std::nullopt), FullscreenPlacement::gatherTrailing);
    EXPECT_EQ(fullscreenPlacementSetting(std::string("InPlace")),
              FullscreenPlacement::gatherTrailing);
    EXPECT_EQ(fullscreenPlacementSetting(std::string("inPlace")), FullscreenPlacement::inPlace);
    EXPECT_EQ(fullscreenPlacementSetting(std::string("gatherLeading")),
              FullscreenPlacement::gatherLeading);
    EXPECT_EQ(parseFullscreenPlacement("gathertrailing"), std::nullopt);
    // The list order is fixed too, and it does not begin with the fallback placement.
    EXPECT_EQ(allFullscreenPlacements(),
              (std::vector<FullscreenPlacement>{FullscreenPlacement::inPlace,
                                                FullscreenPlacement::gatherTrailing,
                                                FullscreenPlacement::gatherLeading}));
}

} // namespace
} // namespace vorlane
