// The settings search: trimming and case, keyword and caption matches, the sidebar's order, paths
// of subpage and merged rows, and rows hidden by their conditions.
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsSearchIndex.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

SettingsRenderedDestination destinationOf(std::string id, std::string title,
                                          std::vector<SettingsSection> sections,
                                          std::optional<std::string> parent = std::nullopt) {
    std::vector<OwnedSettingsSection> owned;
    for (auto& section : sections) {
        owned.push_back(OwnedSettingsSection{"ext", std::move(section)});
    }
    return SettingsRenderedDestination{std::move(id), std::move(title), std::move(parent),
                                       std::move(owned), std::nullopt};
}

std::vector<std::string> paths(const std::vector<SettingsSearchResult>& results) {
    std::vector<std::string> result;
    for (const auto& found : results) {
        result.push_back(found.path());
    }
    return result;
}

TEST(SettingsSearchIndexTest, BlankQueriesFindNothingAndOthersAreTrimmedAndCaseFree) {
    const std::vector<SettingsRenderedDestination> destinations{
        destinationOf("d", "Dest", {SettingsSection{"Sec", {toggle("Launch at login", "login")}}})};
    EXPECT_TRUE(SettingsSearchIndex::results("", destinations).empty());
    EXPECT_TRUE(SettingsSearchIndex::results(" \n\t\r\n ", destinations).empty());
    EXPECT_TRUE(SettingsSearchIndex::results("login", {}).empty());
    EXPECT_EQ(paths(SettingsSearchIndex::results("  \nLOGIN \n", destinations)),
              std::vector<std::string>{"Dest > Sec > Launch at login"});
    // The trimmed query is one piece: inner blanks count.
    EXPECT_TRUE(SettingsSearchIndex::results("launch  at", destinations).empty());
}

TEST(SettingsSearchIndexTest, KeywordsAndCaptionsFindARowUnderItsLabel) {
    const auto row =
        toggle("Mark drops", "drop", true, std::nullopt, "Outlines the target.", {"highlight"});
    const std::vector<SettingsRenderedDestination> destinations{
        destinationOf("d", "Dest", {SettingsSection{"", {row}}})};
    const auto byKeyword = SettingsSearchIndex::results("HighLight", destinations);
    ASSERT_EQ(byKeyword.size(), 1u);
    EXPECT_EQ(byKeyword[0],
              (SettingsSearchResult{"d", "Dest", std::nullopt, "", "Mark drops", "ext", "drop"}));
    EXPECT_EQ(byKeyword[0].path(), "Dest >  > Mark drops");
    EXPECT_EQ(SettingsSearchIndex::results("target", destinations), byKeyword);
    EXPECT_TRUE(SettingsSearchIndex::results("nothing", destinations).empty());
}

// A page's own title is no row of it: the Shortcuts page's rows are found by their keyword, and
// its title alone finds none.
TEST(SettingsSearchIndexTest, TheShortcutsPageIsFoundByItsRowsNotByItsTitle) {
    const ShortcutsExtension shortcuts("app.vorlane.shortcuts");
    const std::vector<DeclaredCommand> commands{
        {"app.vorlane.bar.settings", "Open Settings", "option+shift+command+return"},
        {"app.vorlane.group.next", "Next window in the group", "option+shift+command+right"}};
    const auto page = shortcuts.settingsPage(commands);
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : page.sections) {
        owned.push_back(OwnedSettingsSection{"app.vorlane.shortcuts", section});
    }
    const std::vector<SettingsRenderedDestination> destinations{SettingsRenderedDestination{
        page.id, page.title, std::nullopt, std::move(owned), std::nullopt}};
    EXPECT_TRUE(SettingsSearchIndex::results("Shortcuts", destinations).empty());
    EXPECT_EQ(paths(SettingsSearchIndex::results("shortcut", destinations)),
              (std::vector<std::string>{"Shortcuts > Keys > Open Settings",
                                        "Shortcuts > Keys > Next window in the group"}));
}

TEST(SettingsSearchIndexTest, ResultsKeepDestinationSectionAndRowOrderWithRepeats) {
    const auto shared = toggle("Size a", "a");
    const std::vector<SettingsRenderedDestination> destinations{
        destinationOf("z", "Zeta", {SettingsSection{"One", {toggle("size z", "z")}}}),
        destinationOf(
            "a", "Alpha",
            {SettingsSection{"Two", {shared, toggle("Other", "o"), toggle("SIZE b", "b")}},
             SettingsSection{"Three", {shared}}},
            "Parent")};
    EXPECT_EQ(paths(SettingsSearchIndex::results("size", destinations)),
              (std::vector<std::string>{"Zeta > One > size z", "Parent > Alpha > Two > Size a",
                                        "Parent > Alpha > Two > SIZE b",
                                        "Parent > Alpha > Three > Size a"}));
}

struct SearchFixture {
    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::map<std::string, std::string> stored; // keys of every extension alike
    bool readsValues = true;

    SearchFixture() {
        // A pane whose gated row depends on a toggle off by default, in another section.
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{
                "p",
                "Focus",
                {SettingsSection{"Main", {toggle("Enable focus", "enabled", false)}},
                 SettingsSection{"Detail",
                                 {toggle("Dim the rest", "dim", false, when("enabled", "true"))}}},
                {SettingsSubpage{"more",
                                 "More",
                                 {SettingsSection{"Extra",
                                                  {toggle("Dim extra", "dimExtra", false,
                                                          when("enabled", "true"))}}}}}},
            "com.example.focus"});
        (void)registry->declare(DeclaredSettingsPane{
            SettingsPage{"g",
                         "Grouping Page",
                         {SettingsSection{"Groups", {toggle("Dim groups", "dg")}}},
                         {}},
            "app.vorlane.grouping.settings"});
    }

    SettingsHostModel model() const {
        SettingsHostModel::SettingValue reader;
        if (readsValues) {
            reader = [values = stored](const std::string&,
                                       const std::string& key) -> std::optional<std::string> {
                const auto found = values.find(key);
                if (found == values.end()) {
                    return std::nullopt;
                }
                return found->second;
            };
        }
        return SettingsHostModel(registry, {"app.vorlane.grouping.settings"}, {},
                                 SettingsHostPages::none(), reader);
    }
};

TEST(SettingsSearchTest, AHiddenRowIsLeftOutUntilItsToggleIsSwitchedOn) {
    SearchFixture fixture;
    EXPECT_EQ(paths(fixture.model().searchResults("dim")),
              (std::vector<std::string>{"Grouping > Groups > Dim groups"}));

    fixture.stored["enabled"] = "true";
    EXPECT_EQ(paths(fixture.model().searchResults("dim")),
              (std::vector<std::string>{"Focus > Detail > Dim the rest",
                                        "Focus > More > Extra > Dim extra",
                                        "Grouping > Groups > Dim groups"}));

    fixture.stored.clear();
    fixture.readsValues = false;
    EXPECT_EQ(fixture.model().searchResults("dim").size(), 3u);
}

TEST(SettingsSearchTest, ASubpageRowNamesItsPageAndAMergedRowItsHostPage) {
    SearchFixture fixture;
    fixture.stored["enabled"] = "true";
    const auto results = fixture.model().searchResults("extra");
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].destinationID, "com.example.focus/more");
    EXPECT_EQ(results[0].parentTitle, "Focus");
    EXPECT_EQ(results[0].extensionID, "com.example.focus");
    const auto merged = fixture.model().searchResults("groups");
    ASSERT_EQ(merged.size(), 1u);
    EXPECT_EQ(merged[0].destinationID, "host.grouping");
    EXPECT_EQ(merged[0].destinationTitle, "Grouping");
    EXPECT_EQ(merged[0].extensionID, "app.vorlane.grouping.settings");
}

} // namespace
} // namespace vorlane
