// The General page: its sections and rows, the permission rows' view keys, the conditions of the
// step entry picker and the application menu rows, and its wording on this platform.
#include "Hosting/Interaction/ItemMenuRowVisibility.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/Settings/SettingsFormLayout.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;

// Two grants with different flags, so tests can tell that both are listed. The first text becomes
// the row's label and the last its caption.
const std::vector<PermissionRow> permissions{
    {GrantKind::axTrust, "Accessibility", true, "Reads windows."},
    {GrantKind::screenCapture, "Screen Recording", false, "Shows previews."}};

// Keeps the page's order, so comparing the result checks the order of the sections as well as
// their names.
std::vector<std::string> sectionTitles(const SettingsPage& page) {
    std::vector<std::string> titles;
    for (const auto& section : page.sections) {
        titles.push_back(section.title);
    }
    return titles;
}

// The order matters beyond the comparison: tests below reach sections by index, with Version at 0,
// Permissions at 2, Keyboard at 3, Undo at 4, Item Menu at 5 and the application's commands at 6.
// A section added in between shifts those indexes.
const std::vector<std::string> allSectionTitles{"Version",
                                                "Startup",
                                                "Permissions",
                                                "Keyboard",
                                                "Undo",
                                                "Item Menu",
                                                "An Application's Own Commands",
                                                "System Dock",
                                                "Drop Target",
                                                "Presets",
                                                "Storage",
                                                "Quit"};

// Permissions and Item Menu stay on the page even with no rows, so the sections after them keep
// their positions whatever is passed in.
TEST(GeneralSettingsPageTest, AlwaysHasItsTwelveSectionsEvenWithoutPermissions) {
    const auto page = GeneralSettingsPage::page({}, "Version 1.2 (34)", {});
    EXPECT_EQ(page.id, "app.vorlane.general.page");
    EXPECT_EQ(page.title, "General");
    EXPECT_TRUE(page.subpages.empty());
    EXPECT_EQ(sectionTitles(page), allSectionTitles);
    EXPECT_TRUE(page.sections[2].rows.empty());
    EXPECT_TRUE(page.sections[5].rows.empty());
}

TEST(GeneralSettingsPageTest, PermissionAndItemMenuRowsComeInTheGivenOrder) {
    // Quit is put before Open on purpose for the check: an order sorted by label or key would swap
    // them.
    const std::vector<SettingsRow> itemMenu{
        toggle("Show \u201CQuit\u201D", "itemMenuRow.quit", true),
        toggle("Show \u201COpen\u201D", "itemMenuRow.open", true)};
    const auto page = GeneralSettingsPage::page(permissions, std::nullopt, itemMenu);
    EXPECT_EQ(page.sections[5].rows, itemMenu);
    // The size is asserted, not just expected, because the next lines index the rows and would
    // read past the end of a shorter list.
    ASSERT_EQ(page.sections[2].rows.size(), 2u);
    const auto* first = page.sections[2].rows[0].control<SettingsCustomViewKey>();
    ASSERT_NE(first, nullptr);
    // The view key is the common prefix followed by the grant's name. The settings window can turn
    // it back into the grant with grantKind, which a later test checks.
    EXPECT_EQ(first->key, "generalPermission.axTrust");
    EXPECT_EQ(first->label, "Accessibility");
    EXPECT_EQ(first->caption, "Reads windows.");
    EXPECT_FALSE(first->carriesOwnLabel);
    EXPECT_EQ(page.sections[2].rows[1].rowKey(), "generalPermission.screenCapture");
}

TEST(GeneralSettingsPageTest, TheUpdateCaptionStartsWithTheRunningVersion) {
    // Without a version the caption opens with a fixed phrase in its place, so it never starts
    // with a gap.
    const auto unknown = GeneralSettingsPage::page({}, std::nullopt, {});
    const auto* update = unknown.sections[0].rows[1].control<SettingsCustomViewKey>();
    ASSERT_NE(update, nullptr);
    EXPECT_EQ(update->key, "generalCheckForUpdates");
    EXPECT_TRUE(update->caption->starts_with("Version unavailable. ")) << *update->caption;
    const auto known = GeneralSettingsPage::page({}, "Version 2.0", {});
    // The caller's text already contains the word "Version"; the page only adds a full stop and a
    // space before the rest of the caption.
    EXPECT_TRUE(known.sections[0].rows[1].searchCaption()->starts_with("Version 2.0. "));
}

TEST(GeneralSettingsPageTest, CustomRowsNameTheirViewsLabelsAndWhetherTheyCarryTheirLabel) {
    // The two permissions are needed here, because the table below lists a row for each of them.
    const auto page = GeneralSettingsPage::page(permissions, "v", {});
    struct Expected {
        std::string label;
        bool carriesOwnLabel;
    };
    // Keyed by view key, so the order of rows plays no part in this test. A new custom row on the
    // page needs an entry here with its label and whether its view draws that label itself.
    const std::map<std::string, Expected> expected{
        {"generalBuildStamp", {"Built", false}},
        {"generalCheckForUpdates", {"Check for Updates", true}},
        {"generalAutomaticUpdateChecks", {"Automatically check for updates", true}},
        {"generalPreReleaseChannel", {"Get pre-release builds", true}},
        {"generalLaunchAtLogin", {"Launch at login", true}},
        {"generalReportDroppedSetting", {"Report a dropped setting at startup", true}},
        {"generalRecoverLostConfig", {"Recover a lost configuration", true}},
        {"generalReportConfigRecovery", {"Report a recovery at startup", true}},
        {"generalPermission.axTrust", {"Accessibility", false}},
        {"generalPermission.screenCapture", {"Screen Recording", false}},
        {"generalKeyboardAccess", {"Keyboard access", true}},
        {"generalHideSystemDock", {"Hide the system dock", true}},
        {"generalActivePreset", {"Active preset", false}},
        {"generalSavePreset", {"Save\u2026", true}},
        {"generalExplainSharedFile", {"Explain what a shared file carries", true}},
        {"generalSharedFileOpeningSelection", {"Start each save with", true}},
        {"generalLoadPreset", {"Load\u2026", true}},
        {"generalImportReviewDetail", {"Start each review with", true}},
        {"generalResetArrangement", {"Reset Arrangement\u2026", true}},
        {"generalResetAllSettings", {"Reset All Settings\u2026", true}},
        {"generalReclaimUnusedMedia", {"Reclaim Unused Media", false}},
        {"generalReclaimUnusedMediaAutomatic", {"Reclaim unused media automatically", true}},
        {"generalQuit", {"Quit Vorlane", true}},
    };
    std::size_t customRows = 0;
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            // Toggles, pickers and other controls give null here and are passed over; they are
            // checked through their bindings in the next test.
            const auto* custom = row.control<SettingsCustomViewKey>();
            if (custom == nullptr) {
                continue;
            }
            ++customRows;
            const auto found = expected.find(custom->key);
            // Stops the test at an unknown key, since the lines below read through the iterator
            // and must not do so at the end of the map.
            ASSERT_NE(found, expected.end()) << custom->key;
            EXPECT_EQ(custom->label, found->second.label);
            EXPECT_EQ(custom->carriesOwnLabel, found->second.carriesOwnLabel) << custom->key;
            // These rows name no stored setting and no condition for showing, so they are laid out
            // whatever the page's bag holds. Caption and keywords are required of each one.
            EXPECT_TRUE(custom->bindings.empty());
            EXPECT_EQ(custom->visibleWhen, std::nullopt);
            EXPECT_TRUE(custom->caption.has_value());
            EXPECT_FALSE(custom->keywords.empty());
        }
    }
    // The lookup above catches a row that the table does not list. This count catches the reverse,
    // an entry in the table for which the page has no row.
    EXPECT_EQ(customRows, expected.size());
    EXPECT_EQ(page.sections[3].rows[0].searchCaption(),
              "Reach and operate the bar from the keyboard with Alt-Shift-Super-Space, with "
              "no pointer.");
}

TEST(GeneralSettingsPageTest, BoundRowsUseThePagesOwnBagWithTheirDefaults) {
    const auto page = GeneralSettingsPage::page({}, "v", {});
    // Defaults are gathered as text, the form in which the layout also reads stored values, so a
    // switch appears as "true" or "false".
    std::map<std::string, std::string> defaults;
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            // One row may bind several controls, so each is looked at. No extension ID means the
            // value is kept in the page's own bag.
            for (const auto& bound : row.boundControls()) {
                EXPECT_EQ(bound.binding.extensionID, std::nullopt) << bound.binding.key;
            }
            // Rows that declare no default, such as the custom views, add nothing to the map.
            if (const auto declared = row.declaredDefault()) {
                defaults[declared->key] = declared->value;
            }
        }
    }
    // The whole map is compared, so a new row with a default fails here until it is listed. No
    // item menu rows were passed in, which is why none of their keys appear.
    EXPECT_EQ(defaults, (std::map<std::string, std::string>{
                            {"barStepShowBack", "false"},
                            {"barStepShowForward", "false"},
                            {"barStepReach", "barMenu"},
                            {"showApplicationMenuEntries", "true"},
                            {"hideApplicationMenuDuplicateTitles", "true"},
                            {"showRecentDocuments", "true"},
                            {"showDropTargetMark", "true"},
                        }));
    // The third row of Undo. Its default above, "barMenu", is the stored value of the first option
    // and not its title.
    const auto* reach = page.sections[4].rows[2].control<SettingsPicker>();
    ASSERT_NE(reach, nullptr);
    EXPECT_EQ(reach->label, "Way back on the bar");
    EXPECT_EQ(reach->options, (std::vector<PickerOption>{{"The bar's own menu", "barMenu"},
                                                         {"An item's menu", "itemMenu"},
                                                         {"Both menus", "bothMenus"}}));
    EXPECT_EQ(page.sections[6].rows[2].searchCaption(),
              "Add a \u201cRecent Documents\u201d entry to an item's menu, listing the files that "
              "application opened most recently.");
}

// Tells whether a row with this label would be laid out for the given stored values. It goes
// through the real form layout, so the conditions on the rows are evaluated as they are for a
// form.
bool shows(const SettingsPage& page, const std::string& label,
           std::map<std::string, std::string> stored) {
    const auto items = SettingsFormLayout::items(
        page, [&stored](const std::string& key) -> std::optional<std::string> {
            const auto found = stored.find(key);
            // A key without a stored value gives nullopt and not an empty string, which lets the
            // layout fall back on the default the page declares.
            if (found == stored.end()) {
                return std::nullopt;
            }
            return found->second;
        });
    for (const auto& item : items) {
        // Two kinds of layout item carry a row. For any other kind the pointer stays null and the
        // item is skipped.
        const SettingsRow* row = nullptr;
        if (const auto* labeled = item.as<SettingsFormItem::LabeledRow>()) {
            row = &labeled->row;
        } else if (const auto* control = item.as<SettingsFormItem::ControlColumnRow>()) {
            row = &control->row;
        }
        if (row != nullptr && row->searchLabel() == label) {
            return true;
        }
    }
    return false;
}

TEST(GeneralSettingsPageTest, TheWayBackPickerShowsOnceEitherStepEntryIsOn) {
    const auto page = GeneralSettingsPage::page({}, "v", {});
    // With nothing stored both step entries take their default "false", so the picker is hidden.
    EXPECT_FALSE(shows(page, "Way back on the bar", {}));
    // The comparison is exact: "TRUE" in capitals does not count as on, and with the other entry
    // off the picker stays hidden.
    EXPECT_FALSE(shows(page, "Way back on the bar",
                       {{"barStepShowBack", "false"}, {"barStepShowForward", "TRUE"}}));
    // One entry is enough, and either will do. The other is left unset here and counts as off.
    EXPECT_TRUE(shows(page, "Way back on the bar", {{"barStepShowBack", "true"}}));
    EXPECT_TRUE(shows(page, "Way back on the bar", {{"barStepShowForward", "true"}}));
}

TEST(GeneralSettingsPageTest, DuplicateTitlesHideWhileApplicationEntriesAreOff) {
    const auto page = GeneralSettingsPage::page({}, "v", {});
    const std::string label = "Hide window titles the bar already shows";
    // Here the fallback works the other way: showApplicationMenuEntries defaults to "true", so the
    // row is visible with nothing stored and only an explicit "false" hides it.
    EXPECT_TRUE(shows(page, label, {}));
    EXPECT_FALSE(shows(page, label, {{"showApplicationMenuEntries", "false"}}));
    EXPECT_TRUE(shows(page, label, {{"showApplicationMenuEntries", "true"}}));
}

// Built from this desktop's own grants, as the settings window builds it, the page holds no row
// for a grant, whatever the grants read: this desktop gives none.
TEST(GeneralSettingsPageTest, ThisDesktopsGrantsGiveThePageNoPermissionRow) {
    // Both extremes are tried, no grant given and every grant given, so that the missing rows
    // cannot be owed to one particular state.
    for (const auto& state : {GrantState{false, false}, GrantState{true, true}}) {
        const auto page =
            GeneralSettingsPage::page(PermissionsStatus::rows(state), "v", {}, {true, true});
        for (const auto& section : page.sections) {
            for (const auto& row : section.rows) {
                // Checking the prefix covers every grant at once, without naming them. The label
                // check below would also catch a row for screen recording under a different key.
                EXPECT_FALSE(row.rowKey().starts_with(GeneralSettingsPage::permissionViewKeyPrefix))
                    << row.rowKey();
                EXPECT_NE(row.searchLabel(), "Screen Recording");
            }
        }
    }
}

TEST(GeneralSettingsPageTest, PermissionViewKeysAndGrantKindsAreInverse) {
    // Runs over the full list of grants, so a grant added to it without a matching view key is
    // caught here.
    for (const auto kind : allGrantKinds) {
        EXPECT_EQ(GeneralSettingsPage::grantKind(GeneralSettingsPage::permissionViewKey(kind)),
                  kind);
    }
    // Pins the spelling itself. The round trip above would still pass if both functions changed to
    // another name together.
    EXPECT_EQ(GeneralSettingsPage::grantKind("generalPermission.screenCapture"),
              GrantKind::screenCapture);
    // None of these may match: the prefix alone, the right name in the wrong case, the key of
    // another row, a name without the prefix, and a correct key with a trailing space. The name
    // must match exactly.
    for (const auto* key :
         {"generalPermission.", "generalPermission.AXTrust", "generalPermission.axtrust",
          "generalBuildStamp", "axTrust", "generalPermission.axTrust "}) {
        EXPECT_EQ(GeneralSettingsPage::grantKind(key), std::nullopt) << key;
    }
}

TEST(GeneralSettingsPageTest, NoTextNamesTheOtherPlatformsPrograms) {
    // The sample permissions are passed so that their labels and captions are searched too.
    const auto page = GeneralSettingsPage::page(permissions, "v", {});
    std::vector<std::string> texts;
    for (const auto& section : page.sections) {
        texts.push_back(section.title);
        for (const auto& row : section.rows) {
            texts.push_back(row.searchLabel());
            if (row.searchCaption()) {
                texts.push_back(*row.searchCaption());
            }
            for (const auto& keyword : row.searchKeywords()) {
                texts.push_back(keyword);
            }
        }
    }
    for (const auto& text : texts) {
        // The search is for substrings and minds the case, so "Mac" does not cover "macOS" and
        // both are listed. It also means that a word such as "Machine" at the start of a caption
        // would fail.
        for (const auto* word :
             {"macOS", "macos", "Mac", "Finder", "System Settings", "system settings",
              "System Preferences", "Mission Control", "Apple"}) {
            EXPECT_EQ(text.find(word), std::string::npos) << text;
        }
    }
}

// Every label and caption of the page, with the item menu rows as the bar makes them: one kind
// of quotation marks across it, and a Quit that names no tray icon, which is gone once it quit.
TEST(GeneralSettingsPageTest, OneKindOfQuotesAndAQuitThatPromisesNoTrayIcon) {
    // Uses the real row builder instead of hand-made toggles, so the quotation marks it puts
    // around a title are part of what is checked.
    const auto itemMenu = ItemMenuRowSettingsRows::rows(
        {ItemMenuRowDescriptor{"app.vorlane.applicationverbs.quit", {"Quit"}}});
    const auto page = GeneralSettingsPage::page(permissions, "Version 1", itemMenu);
    std::vector<std::string> straight;
    std::vector<std::string> curly;
    std::optional<std::string> quitCaption;
    for (const auto& section : page.sections) {
        for (const auto& row : section.rows) {
            std::vector<std::string> texts{row.searchLabel()};
            if (row.searchCaption()) {
                texts.push_back(*row.searchCaption());
            }
            for (const auto& text : texts) {
                if (text.find('"') != std::string::npos) {
                    straight.push_back(text);
                }
                // Either mark counts, so a text with only an opening or only a closing one is
                // collected as well.
                if (text.find("\u201c") != std::string::npos ||
                    text.find("\u201d") != std::string::npos) {
                    curly.push_back(text);
                }
            }
            if (section.title == "Quit") {
                // Each row of the section overwrites the last, so with several rows the caption of
                // the final one would be kept.
                quitCaption = row.searchCaption();
            }
        }
    }
    // Makes sure curly quotes were found at all; without this, a page with no quotes would pass
    // the next check and prove nothing.
    EXPECT_FALSE(curly.empty());
    // The message reads front only when the expectation fails, and then the list has at least one
    // text. On success the list is empty and front is not called.
    EXPECT_TRUE(straight.empty()) << "straight quotes beside curly ones: " << straight.front();
    ASSERT_TRUE(quitCaption);
    EXPECT_EQ(*quitCaption, "Close Vorlane. Reopen it by launching it again.");
}

} // namespace
} // namespace vorlane
