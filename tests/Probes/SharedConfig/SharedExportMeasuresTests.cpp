// The shared export readings over pages made here: the export control's words are its label and
// caption, the row is found by its key wherever it sits, and the words check ignores case.
#include "Probes/SharedConfig/SharedExportMeasures.h"

#include "Engine/Configuration/SettingsControls.h"
#include "Hosting/Settings/GeneralSettingsPage.h"

#include <gtest/gtest.h>

namespace vorlane::probes::sharedexport {
namespace {

// Builds settings pages out of custom and toggle rows and reads them back through the export
// measures. exportControlText looks for the row keyed GeneralSettingsPage::savePresetViewKey and
// joins its label and caption with a space. The last test applies the same readings to the page
// from generalPageAsShown, which ties the hand-made cases to the real keys.
SettingsRow customRow(std::string_view key, std::string label, std::optional<std::string> caption) {
    return SettingsRow::custom(SettingsCustomViewKey{
        std::string(key), std::move(label), {}, std::move(caption), true, {}, std::nullopt});
}

// The key goes into the binding and the label gets a prefix, so a lookup by key cannot succeed by
// matching the label.
SettingsRow toggleRow(std::string key) {
    return SettingsRow::toggle(SettingsToggle{
        "Toggle " + key, {}, std::string("Caption"), false, std::nullopt, SettingsBinding{key}});
}

SettingsPage pageOf(std::vector<SettingsSection> sections) {
    SettingsPage page;
    page.id = "page";
    page.title = "Page";
    page.sections = std::move(sections);
    return page;
}

TEST(SharedExportMeasures, TheExportControlReadsItsLabelAndCaption) {
    const auto save = std::string(GeneralSettingsPage::savePresetViewKey);
    // The control is found in the second section, behind other rows. Without a caption the joining
    // space remains, giving "Save ". Of two rows with the same key the first is read, and a page
    // without the row gives an empty text.
    const struct {
        SettingsPage page;
        std::string text;
    } cases[] = {
        {pageOf({{"A", {toggleRow("x")}},
                 {"B", {toggleRow("y"), customRow(save, "Save\u2026", "Write a file.")}}}),
         "Save\u2026 Write a file."},
        {pageOf({{"A", {customRow(save, "Save", std::nullopt)}}}), "Save "},
        {pageOf(
             {{"A", {customRow(save, "First", "one")}}, {"B", {customRow(save, "Second", "two")}}}),
         "First one"},
        {pageOf({{"A", {toggleRow("x")}}}), ""},
        {pageOf({}), ""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(exportControlText(each.page), each.text);
    }
}

TEST(SharedExportMeasures, ARowIsFoundByItsKeyAlone) {
    const auto page = pageOf({{"A", {toggleRow("x")}}, {"B", {customRow("view", "View", "c")}}});
    ASSERT_TRUE(rowWithKey(page, "view").has_value());
    EXPECT_EQ(rowWithKey(page, "view")->searchLabel(), "View");
    EXPECT_EQ(rowWithKey(page, "x")->searchLabel(), "Toggle x");
    // "View" is the label and differs from the key in case alone, so keys must match exactly.
    EXPECT_FALSE(rowWithKey(page, "View").has_value());
    EXPECT_FALSE(rowWithKey(page, "missing").has_value());
}

TEST(SharedExportMeasures, TheWordsCheckIgnoresCase) {
    // True means the unwanted words are absent. They are also found inside longer words, so
    // "rearrangements" fails, while "a snap shot" passes because the space breaks the word.
    const struct {
        std::string text;
        bool passes;
    } cases[] = {
        {"Bar settings.vorlaneshare", true},
        {"", true},
        {"My Arrangement", false},
        {"SNAPSHOT of the bar", false},
        {"a snap shot", true},
        {"rearrangements", false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(callsTheFileNoArrangement(each.text), each.passes) << each.text;
    }
}

TEST(SharedExportMeasures, TheShownGeneralPageHoldsTheSaveAndExplanationRows) {
    const auto page = generalPageAsShown();
    EXPECT_TRUE(rowWithKey(page, GeneralSettingsPage::explainSharedFileViewKey).has_value());
    EXPECT_FALSE(exportControlText(page).empty());
}

} // namespace
} // namespace vorlane::probes::sharedexport
