// Focus mode's pure rules: the application an identity names, keep sets, the never-hide list's
// stored text and rows, the never-hide row and the concealed mark.
#include "Hosting/Focus/FocusMarks.h"
#include "Hosting/Focus/FocusUnits.h"
#include "Hosting/Settings/FocusExclusionRows.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Names = std::set<std::string>;

std::vector<ItemIdentity> identities(const std::vector<std::string>& tokens) {
    std::vector<ItemIdentity> result;
    for (const auto& token : tokens) {
        result.push_back(ItemIdentity{token});
    }
    return result;
}

ItemFacts factsFor(const std::string& token) {
    ItemFacts facts;
    facts.id = token;
    facts.identity = ItemIdentity{token};
    facts.section = "primary";
    facts.capabilityKeys = {"activate"};
    return facts;
}

TEST(FocusUnits, IdentityTokensNameTheirApplication) {
    const struct {
        std::string token;
        std::optional<std::string> expected;
    } cases[] = {
        {"bundle:com.example.a", "com.example.a"},
        {"window:com.example.a:42", "com.example.a"},
        {"group:app:com.example.a", "com.example.a"},
        {"group:space:3", std::nullopt},
        {"bundle:", std::nullopt},
        {"bundle:a:b", std::nullopt},
        {"window::42", std::nullopt},
        {"group:app:", std::nullopt},
        {"folder:/home", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(bundleIDOfIdentityToken(ItemIdentity{c.token}), c.expected) << c.token;
    }
}

TEST(FocusUnits, KeepSetsFollowTheUnitTheGroupsAndTheAlwaysVisibleSet) {
    const std::vector<std::vector<ItemIdentity>> groups{
        identities({"bundle:x", "window:y:3"}),
        identities({"bundle:a", "window:b:7", "group:space:2", "group:app:c"}),
        identities({"bundle:a", "bundle:d"}),
    };
    const struct {
        const char* name;
        FocusUnit unit;
        std::optional<std::string> focused;
        Names alwaysVisible;
        Names expected;
    } cases[] = {
        {"no focus keeps the always-visible set", FocusUnit::group, std::nullopt, {"n"}, {"n"}},
        {"app keeps the focused one", FocusUnit::app, "a", {"n", "v"}, {"a", "n", "v"}},
        {"group keeps the first group holding it",
         FocusUnit::group,
         "a",
         {"n"},
         {"a", "b", "c", "n"}},
        {"group without a group keeps the focused one", FocusUnit::group, "z", {"n"}, {"z", "n"}},
        {"a window member counts", FocusUnit::group, "y", {}, {"x", "y"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusUnitResolution::keptBundleIDs(c.unit, c.focused, groups, c.alwaysVisible),
                  c.expected)
            << c.name;
    }
}

TEST(FocusUnits, ResolvedApplicationIdentityNeedsExactlyOneApplication) {
    EXPECT_EQ(FocusUnitResolution::resolvedApplicationIdentity(
                  identities({"window:com.a:1", "window:com.a:2", "group:space:1"})),
              ItemIdentity{"group:app:com.a"});
    EXPECT_EQ(FocusUnitResolution::resolvedApplicationIdentity(
                  identities({"window:com.a:1", "bundle:com.b"})),
              std::nullopt);
    EXPECT_EQ(FocusUnitResolution::resolvedApplicationIdentity(identities({"group:space:1"})),
              std::nullopt);
}

TEST(FocusUnits, ExclusionsEncodeCompactSortedAndDecodeBack) {
    EXPECT_EQ(FocusUnitResolution::encodeExclusions({}), "[]");
    EXPECT_EQ(FocusUnitResolution::encodeExclusions({"b", "a"}), "[\"a\",\"b\"]");
    const Names set{"org.z", "com.a", "com.a.b", "\xc3\xa9t\xc3\xa9", "with \"quote\""};
    EXPECT_EQ(FocusUnitResolution::decodeExclusions(FocusUnitResolution::encodeExclusions(set)),
              set);
}

TEST(FocusUnits, ExclusionsDecodeOnlyAnArrayOfStrings) {
    const struct {
        std::optional<std::string> stored;
        Names expected;
    } cases[] = {
        {std::nullopt, {}},
        {"[\"com.a\",\"\"]", {"com.a"}},
        {"[\"com.a\",\"com.a\",\"com.b\"]", {"com.a", "com.b"}},
        {"not json", {}},
        {"", {}},
        {"{\"a\":1}", {}},
        {"\"com.a\"", {}},
        {"[\"com.a\",3]", {}},
        {"[null]", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FocusUnitResolution::decodeExclusions(c.stored), c.expected)
            << c.stored.value_or("(unset)");
    }
}

TEST(FocusUnits, VisibleSetGrowsOnlyByNamedApplications) {
    EXPECT_EQ(FocusVisibleSet::adding({"a"}, std::string("b")), (Names{"a", "b"}));
    EXPECT_EQ(FocusVisibleSet::adding({"a"}, std::string("")), Names{"a"});
    EXPECT_EQ(FocusVisibleSet::adding({"a"}, std::nullopt), Names{"a"});
    EXPECT_TRUE(FocusVisibleSet::reset().empty());
}

TEST(FocusUnits, ExclusionRowsListRunningByNameThenTheOthersNotRunning) {
    const std::vector<FocusExclusionCandidate> running{
        {"com.z", "zeta"}, {"com.b", "Beta"}, {"com.a2", "alpha"}, {"com.a1", "Alpha"}};
    const auto rows = FocusExclusionRows::rows(running, {"org.gone", "com.b", "net.away"});
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.id);
    }
    // Equal names regardless of case keep their given order.
    EXPECT_EQ(ids, (std::vector<std::string>{"com.a2", "com.a1", "com.b", "com.z", "net.away",
                                             "org.gone"}));
    SettingsListRow beta;
    beta.id = "com.b";
    beta.title = "Beta";
    beta.secondaryText = "com.b";
    beta.isOn = true;
    beta.showsControl = true;
    EXPECT_EQ(rows[2], beta);
    EXPECT_FALSE(rows[3].isOn);
    SettingsListRow gone;
    gone.id = "org.gone";
    gone.title = "org.gone";
    gone.tags = {SettingsListTag{"Not running", SettingsListTagTone::neutral}};
    gone.isOn = true;
    gone.showsControl = true;
    EXPECT_EQ(rows[5], gone);
}

TEST(FocusUnits, ExclusionRowsNameAnApplicationOfSeveralProcessesOnce) {
    // Two terminals are two processes of one application; another with the same name is another
    // application.
    const std::vector<FocusExclusionCandidate> running{{"org.term", "Terminal"},
                                                       {"org.edit", "Editor"},
                                                       {"org.term", "Terminal"},
                                                       {"net.term", "Terminal"}};
    const auto rows = FocusExclusionRows::rows(running, {"org.term"});
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.id);
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"org.edit", "org.term", "net.term"}));
    EXPECT_TRUE(rows[1].isOn);
    EXPECT_TRUE(rows[1].tags.empty()) << "a protected application that runs is not 'Not running'";
}

TEST(FocusUnits, ToggledInsertsAndRemovesIdempotently) {
    EXPECT_EQ(FocusExclusionRows::toggled({"a"}, "b", true), (Names{"a", "b"}));
    EXPECT_EQ(FocusExclusionRows::toggled({"a"}, "a", true), Names{"a"});
    EXPECT_EQ(FocusExclusionRows::toggled({"a", "b"}, "a", false), Names{"b"});
    EXPECT_EQ(FocusExclusionRows::toggled({"a"}, "c", false), Names{"a"});
}

TEST(FocusUnits, AddModifiersMapToTheirModifierSets) {
    EXPECT_EQ(modifierSet(FocusAddModifier::off), std::nullopt);
    EXPECT_EQ(modifierSet(FocusAddModifier::option), ModifierSet::option);
    EXPECT_EQ(modifierSet(FocusAddModifier::control), ModifierSet::control);
    EXPECT_EQ(modifierSet(FocusAddModifier::shift), ModifierSet::shift);
    EXPECT_EQ(modifierSet(FocusAddModifier::command), ModifierSet::command);
}

TEST(FocusPinMenu, OffersOneRowForANamedApplicationWhileFocusModeIsOn) {
    bool enabled = true;
    Names excluded{"com.kept"};
    FocusPinMenu menu(
        "app.vorlane.focus.toggle-never-hide", [&] { return enabled; }, [&] { return excluded; });
    EXPECT_EQ(menu.filter().capabilityKeys, TextSet{"activate"});
    EXPECT_FALSE(menu.filter().identityTokens || menu.filter().sections || menu.filter().traits);

    const auto entries = menu.entries(factsFor("window:com.other:4"));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], (MenuEntry{"Never hide in Focus mode",
                                     MenuAction::capability("app.vorlane.focus.toggle-never-hide"),
                                     MenuSection::extension, 0, false}));
    ASSERT_EQ(menu.entries(factsFor("bundle:com.kept")).size(), 1u);
    EXPECT_EQ(menu.entries(factsFor("bundle:com.kept"))[0].title,
              "Stop protecting from Focus mode");
    EXPECT_TRUE(menu.entries(factsFor("folder:/tmp")).empty());
    EXPECT_TRUE(menu.entries(factsFor("trash")).empty());
    enabled = false;
    EXPECT_TRUE(menu.entries(factsFor("bundle:com.kept")).empty());
}

TEST(FocusConcealedDecoration, DimsOnlyItemsOfConcealedApplicationsWhileMarking) {
    bool marking = true;
    Names concealed{"com.hidden"};
    FocusConcealedDecoration decoration(
        "app.vorlane.focus.concealed", [&] { return marking; }, [&] { return concealed; });
    EXPECT_EQ(decoration.id(), "app.vorlane.focus.concealed");
    EXPECT_EQ(decoration.filter(), ItemFilter{});
    RenderAttributes faded;
    faded.opacity = 0.5;
    const struct {
        const char* name;
        bool marking;
        std::string token;
        double expected;
    } cases[] = {
        {"a concealed application's item", true, "window:com.hidden:9", 0.72},
        {"its group item", true, "group:app:com.hidden", 0.72},
        {"an application the user hid", true, "bundle:com.user", 0.5},
        {"marking off", false, "bundle:com.hidden", 0.5},
        {"no application", true, "group:space:1", 0.5},
    };
    for (const auto& c : cases) {
        marking = c.marking;
        EXPECT_EQ(decoration.decorate(faded, factsFor(c.token)).opacity, c.expected) << c.name;
    }
    marking = true;
    concealed.clear();
    EXPECT_EQ(decoration.decorate(faded, factsFor("bundle:com.hidden")), faded);
    EXPECT_TRUE(decoration.traits(factsFor("bundle:com.hidden")).empty());
}

} // namespace
} // namespace vorlane
