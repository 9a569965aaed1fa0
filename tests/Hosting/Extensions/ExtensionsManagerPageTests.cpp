// The declared Extensions page: one "Installed" section with the list of installed extensions,
// its texts as the user reads them, and the words that find it in the settings search.
#include "Hosting/Extensions/ExtensionsManagerPage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// The page comes from a static function and needs neither scanner nor model, so the declaration
// can be checked as plain data, field by field.
TEST(ExtensionsManagerPageTest, DeclaresOneSectionWithTheInstalledExtensionsList) {
    const SettingsPage page = ExtensionsManagerSettingsPage::page();
    EXPECT_EQ(page.id, "app.vorlane.extensions.page");
    EXPECT_EQ(page.title, "Extensions");
    EXPECT_TRUE(page.subpages.empty());
    // The size checks are assertions because the indexing below would be undefined on an empty
    // vector.
    ASSERT_EQ(page.sections.size(), 1u);
    EXPECT_EQ(page.sections[0].title, "Installed");
    ASSERT_EQ(page.sections[0].rows.size(), 1u);
    // Asking the row for a control of another type gives null, so this also checks that the row
    // holds a list.
    const auto* list = page.sections[0].rows[0].control<SettingsList>();
    ASSERT_NE(list, nullptr);

    EXPECT_EQ(list->key, "installedExtensionList");
    // The literal above pins the key's value. This line ties it to the constant, so code that uses
    // the constant keeps meaning this list.
    EXPECT_EQ(list->key, ExtensionsManagerSettingsPage::listViewKey);
    EXPECT_EQ(list->label, "Installed extensions");
    EXPECT_EQ(list->keywords, (std::vector<std::string>{"extension", "install", "enable", "disable",
                                                        "remove", "consent", "trust", "signed",
                                                        "unsigned", "review", "awaiting"}));
    EXPECT_EQ(list->caption,
              std::optional<std::string>(
                  "Extensions you have installed. An unsigned one waits here for your review."));
    EXPECT_FALSE(list->reorders);
    EXPECT_EQ(list->toggleLabel, std::optional<std::string>("Enable this extension"));
    EXPECT_EQ(list->toggleColumnTitle, std::optional<std::string>("Enabled"));
    EXPECT_EQ(list->toggleHelp,
              std::optional<std::string>(
                  "Turn the extension off to stop it loading, without removing it."));
    EXPECT_EQ(list->rowMenuLabel, std::optional<std::string>("More actions"));
    EXPECT_EQ(list->emptyState, std::nullopt);
    EXPECT_EQ(list->action, std::nullopt);
    EXPECT_TRUE(list->bindings.empty());
    EXPECT_EQ(list->visibleWhen, std::nullopt);
}

TEST(ExtensionsManagerPageTest, TheSearchFindsTheListByItsWordsAndCaption) {
    const SettingsPage page = ExtensionsManagerSettingsPage::page();
    // The queries reach the list by different routes: "Awaiting" matches a keyword despite its
    // capital, "Installed ext" is part of the label, and "your review" occurs only in the caption.
    for (const auto* query : {"Awaiting", "unsigned", "Installed ext", "your review", "trust"}) {
        const auto matches = page.searchMatches(query);
        // A query that hits several texts still gives one match: "unsigned" is both a keyword and
        // a word of the caption.
        ASSERT_EQ(matches.size(), 1u) << query;
        EXPECT_EQ(matches[0],
                  (SettingsSearchMatch{"app.vorlane.extensions.page", "Installed",
                                       "Installed extensions", "installedExtensionList"}))
            << query;
    }
    // A word found in none of the page's texts gives an empty result.
    EXPECT_TRUE(page.searchMatches("quarantine").empty());
}

} // namespace
} // namespace vorlane
