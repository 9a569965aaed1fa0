// The list rows of sections, extensions, compaction strategies and user groups, reordering by
// drag, and naming changes after the labels of the settings they touch.
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsRowCatalog.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;
using IDs = std::vector<std::string>;

// Uses each id as the title too, since the reorder tests compare nothing but ids. The remaining
// members are placeholders with no tags, no secondary text and no switch.
std::vector<SettingsListRow> rowsOf(const IDs& ids) {
    std::vector<SettingsListRow> rows;
    for (const auto& id : ids) {
        rows.push_back(SettingsListRow{id, id, {}, std::nullopt, false, false});
    }
    return rows;
}

TEST(SettingsListReorderTest, ADragMovesOneRowToTheGapItWasDroppedIn) {
    const auto rows = rowsOf({"a", "b", "c"});
    struct Case {
        long long moving;
        long long drop;
        std::optional<IDs> expected;
    };
    // The drop value is a gap counted while the moving row is still in place. For {0, 2} the gap
    // lies between b and c; once a is taken out it becomes position 1, giving b, a, c. Gaps 1 and
    // 2 both touch row 1, so nothing would change and the result is nullopt. Drops of 9 and -4 are
    // clamped to the ends, but a moving index outside the list, 3 or -1, is refused.
    const std::vector<Case> cases{
        {0, 3, IDs{"b", "c", "a"}}, {2, 0, IDs{"c", "a", "b"}}, {1, 1, std::nullopt},
        {1, 2, std::nullopt},       {0, 9, IDs{"b", "c", "a"}}, {2, -4, IDs{"c", "a", "b"}},
        {3, 0, std::nullopt},       {-1, 0, std::nullopt},      {0, 2, IDs{"b", "a", "c"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SettingsListReorder::reorderedIDs(rows, c.moving, c.drop), c.expected)
            << c.moving << " to " << c.drop;
    }
    EXPECT_EQ(SettingsListReorder::reorderedIDs({}, 0, 0), std::nullopt);
}

TEST(SettingsListRowTest, SectionsAndStrategiesShowTheirSwitch) {
    // The fifth value is the on state taken from the source row, and the sixth says that the row
    // has a switch to operate. A section that is off therefore reads false, true, which is
    // different from a row without a switch.
    EXPECT_EQ(listRow(SectionOverviewRow{"widgets", "Widgets", "Built in", false}),
              (SettingsListRow{"widgets", "Widgets", {}, "Built in", false, true}));
    EXPECT_EQ(listRow(CompactionStrategyRow{"app.vorlane.compaction.overlap",
                                            "Tighten spacing first", true}),
              (SettingsListRow{"app.vorlane.compaction.overlap",
                               "Tighten spacing first",
                               {},
                               std::nullopt,
                               true,
                               true}));
}

TEST(SettingsListRowTest, AGroupShowsWhereItsMembersAre) {
    using Group = GroupSettingsProjection::Row;
    // The third number is the group's member count and the fourth is how many of them are here.
    // One member here still reads "elsewhere", the same as none; the count appears from two on, so
    // 2 of 4 gives "2/4 here".
    EXPECT_EQ(listRow(Group{"group:usergroup:1", "Work", 4, 1}),
              (SettingsListRow{"group:usergroup:1", "Work", {}, "elsewhere", false, false}));
    EXPECT_EQ(listRow(Group{"g", "Work", 4, 0}).secondaryText, "elsewhere");
    EXPECT_EQ(listRow(Group{"g", "Work", 4, 2}).secondaryText, "2/4 here");
    EXPECT_EQ(listRow(Group{"g", "Work", 12, 10}).secondaryText, "10/12 here");
}

// Fixes the id and name so that a test varies only what the row depends on. Members without a
// parameter here, such as summary, signatureFails and userMayDisable, are changed on the returned
// value.
InstalledExtension extensionOf(ActivationStatus status, bool enabled, TrustClass trust,
                               std::optional<SemanticVersion> version) {
    return InstalledExtension{"com.example.ext", "Example", version,           trust,
                              enabled,           true,      std::move(status), std::nullopt};
}

TEST(SettingsListRowTest, AnExtensionShowsItsTrustAndStateAndVersion) {
    // The trust tag comes first and the state tag second, and later tests index the tags by that
    // order. The version is written with all three parts, so a zero patch number is kept: 1.12.0.
    EXPECT_EQ(listRow(extensionOf(ActivationStatus::active(), true, TrustClass::classA,
                                  SemanticVersion{1, 12, 0})),
              (SettingsListRow{"com.example.ext",
                               "Example",
                               {{"Same team", SettingsListTagTone::neutral},
                                {"Active", SettingsListTagTone::good}},
                               "1.12.0",
                               true,
                               true}));
    auto disabled =
        extensionOf(ActivationStatus::active(), false, TrustClass::classB, std::nullopt);
    // Takes away the switch without touching the state, so the last value of the expected row
    // turns false. The missing version leaves the secondary text as nullopt, and the disabled flag
    // wins over an active status in the tag.
    disabled.userMayDisable = false;
    EXPECT_EQ(listRow(disabled), (SettingsListRow{"com.example.ext",
                                                  "Example",
                                                  {{"Developer ID", SettingsListTagTone::neutral},
                                                   {"Disabled", SettingsListTagTone::neutral}},
                                                  std::nullopt,
                                                  false,
                                                  false}));
}

// Two extensions of one name are told apart by what each does; a row without a summary has no
// line for it.
TEST(SettingsListRowTest, AnExtensionsSummaryStandsUnderItsName) {
    auto starting =
        extensionOf(ActivationStatus::active(), true, TrustClass::classA, SemanticVersion{1, 0, 0});
    starting.name = "App Starting";
    starting.summary = "Marks an app icon while the application is starting.";
    EXPECT_EQ(listRow(starting).title, "App Starting");
    EXPECT_EQ(listRow(starting).summary,
              std::optional<std::string>("Marks an app icon while the application is starting."));
    // An empty summary has to become nullopt, not an empty string, because the list would
    // otherwise keep a blank line under the name.
    starting.summary.clear();
    EXPECT_EQ(listRow(starting).summary, std::nullopt);
}

// An unsigned image is named unsigned; one that carries a signature which does not verify is
// named for that, whatever its state.
TEST(SettingsListRowTest, ASignatureThatDoesNotVerifyIsNotCalledUnsigned) {
    struct Case {
        TrustClass trust;
        bool signatureFails;
        std::string badge;
    };
    // The last two cases share classC and differ only in signatureFails, so the trust class alone
    // cannot select the wording. The tone stays neutral in both.
    const std::vector<Case> cases{
        {TrustClass::classA, false, "Same team"},
        {TrustClass::classB, false, "Developer ID"},
        {TrustClass::classC, false, "Unsigned"},
        {TrustClass::classC, true, "Signature does not verify"},
    };
    for (const auto& c : cases) {
        auto extension =
            extensionOf(ActivationStatus::awaitingConsent(), true, c.trust, std::nullopt);
        extension.signatureFails = c.signatureFails;
        // Uses at(), which throws when the tag is absent, so a row without tags fails the test
        // instead of reading past the end.
        EXPECT_EQ(listRow(extension).tags.at(0),
                  (SettingsListTag{c.badge, SettingsListTagTone::neutral}))
            << c.badge;
    }
}

// A library that holds no extension says so, not that it lacks strings.
TEST(SettingsListRowTest, ALibraryThatIsNoExtensionSaysSo) {
    // The status alone would give a neutral "Missing localization" tag. The holdsNoExtension flag
    // has to be looked at before the status, and it also raises the tone to attention.
    auto plain = extensionOf(ActivationStatus::missingLocalization(), true, TrustClass::classA,
                             std::nullopt);
    plain.holdsNoExtension = true;
    EXPECT_EQ(listRow(plain).tags.at(1),
              (SettingsListTag{"Not an extension", SettingsListTagTone::attention}));
}

TEST(SettingsListRowTest, EveryActivationStatusHasItsChipAndTone) {
    struct Case {
        ActivationStatus status;
        bool enabled;
        std::string text;
        SettingsListTagTone tone;
    };
    using T = SettingsListTagTone;
    // The enabled flag changes the tag for an active extension but does not hide a pending
    // consent: awaitingConsent with enabled false still reads "Awaiting consent". Inactive reads
    // "Disabled" even when enabled is true. A crash on activation and a failed load share one
    // text, and the reason "no image" does not appear in the tag.
    const std::vector<Case> cases{
        {ActivationStatus::active(), true, "Active", T::good},
        {ActivationStatus::active(), false, "Disabled", T::neutral},
        {ActivationStatus::inactive(), true, "Disabled", T::neutral},
        {ActivationStatus::crashedOnActivate(), true, "Failed to load", T::attention},
        {ActivationStatus::missingLocalization(), true, "Missing localization", T::neutral},
        {ActivationStatus::quarantined(), true, "Quarantined", T::attention},
        {ActivationStatus::awaitingConsent(), false, "Awaiting consent", T::info},
        {ActivationStatus::failedToLoad("no image"), true, "Failed to load", T::attention},
    };
    for (const auto& c : cases) {
        const auto row =
            listRow(extensionOf(c.status, c.enabled, TrustClass::classC, std::nullopt));
        // Asserted because both tags are indexed next; the loop covers every case with the same
        // trust class, so the first tag stays constant while the second varies.
        ASSERT_EQ(row.tags.size(), 2u);
        EXPECT_EQ(row.tags[0], (SettingsListTag{"Unsigned", T::neutral}));
        EXPECT_EQ(row.tags[1], (SettingsListTag{c.text, c.tone})) << c.text;
    }
    // Consent can be given while the status is awaitingConsent. The counterpart below has the same
    // trust class and differs only in status, so the class is not what decides.
    EXPECT_TRUE(
        extensionOf(ActivationStatus::awaitingConsent(), true, TrustClass::classC, std::nullopt)
            .canConsent());
    EXPECT_FALSE(extensionOf(ActivationStatus::active(), true, TrustClass::classC, std::nullopt)
                     .canConsent());
}

TEST(SettingsRowCatalogTest, ChangeNamesDropTrailingEllipsesAndSpacesOnly) {
    EXPECT_EQ(SettingsRowCatalog::changeName("Reset All Settings\u2026"), "Reset All Settings");
    EXPECT_EQ(SettingsRowCatalog::changeName("Save\u2026 "), "Save");
    EXPECT_EQ(SettingsRowCatalog::changeName("Save \u2026\u2026 "), "Save");
    EXPECT_EQ(SettingsRowCatalog::changeName("Load..."), "Load...");
    EXPECT_EQ(SettingsRowCatalog::changeName("Tab\t"), "Tab\t");
    EXPECT_EQ(SettingsRowCatalog::changeName("\u2026 "), "");
}

// Arranged so that lookups can go wrong in distinct ways: the key "size" exists under two owners,
// two labels differ only by an ellipsis, and one custom row has a binding that names another
// extension beside one that names none.
const std::vector<OwnedSettingsSection> catalogSections{
    {"app.vorlane.host",
     SettingsSection{"General",
                     {toggle("Show the way back on the bar", "barStepShowBack"),
                      toggle("Size\u2026", "size"), picker("Size", "sizeToo", "one"),
                      custom("badgeCornerWells", "Badge corners", true,
                             {SettingsBinding{"badge-corner.count", "app.vorlane.windowcount"},
                              SettingsBinding{"local"}}),
                      list("sections", "Sections")}}},
    {"app.vorlane.other", SettingsSection{"Other", {toggle("Other size", "size")}}},
};

TEST(SettingsRowCatalogTest, LabelsAreFoundThroughBindingsOrTheRowsOwnKey) {
    using SettingsRowCatalog::label;
    EXPECT_EQ(label({"app.vorlane.host", "barStepShowBack"}, catalogSections),
              "Show the way back on the bar");
    // Both sections have a row with the key "size", so the extension id must take part in the
    // match for this label to be found instead of the host's.
    EXPECT_EQ(label({"app.vorlane.other", "size"}, catalogSections), "Other size");
    // A binding that names its extension is found in another extension's section.
    EXPECT_EQ(label({"app.vorlane.windowcount", "badge-corner.count"}, catalogSections),
              "Badge corners");
    // A binding without an extension id belongs to the owner of the section it stands in, here
    // app.vorlane.host. The other binding names app.vorlane.windowcount, so asking for its key
    // under the host finds nothing.
    EXPECT_EQ(label({"app.vorlane.host", "local"}, catalogSections), "Badge corners");
    EXPECT_EQ(label({"app.vorlane.host", "badge-corner.count"}, catalogSections), std::nullopt);
    // A row binding nothing is found by its own key in its owner's section.
    EXPECT_EQ(label({"app.vorlane.host", "sections"}, catalogSections), "Sections");
    EXPECT_EQ(label({"app.vorlane.other", "sections"}, catalogSections), std::nullopt);
    // A custom row with bindings is not found by its view key.
    EXPECT_EQ(label({"app.vorlane.host", "badgeCornerWells"}, catalogSections), std::nullopt);
}

TEST(SettingsRowCatalogTest, AChangeIsNamedByItsLabelsEachOnceInFieldOrder) {
    using SettingsRowCatalog::changeName;
    EXPECT_EQ(changeName(std::vector<SettingsField>{{"app.vorlane.host", "size"},
                                                    {"app.vorlane.host", "sizeToo"}},
                         catalogSections),
              "Size");
    // Names follow the order of the fields, not of the sections: the other extension's label comes
    // first although its section is second. The field without a label is skipped and leaves no
    // stray comma.
    EXPECT_EQ(changeName(std::vector<SettingsField>{{"app.vorlane.other", "size"},
                                                    {"app.vorlane.host", "nothing"},
                                                    {"app.vorlane.host", "barStepShowBack"}},
                         catalogSections),
              "Other size, Show the way back on the bar");
    // When no field has a label, or there are no fields at all, the name falls back to fixed
    // wording so that it is not empty.
    EXPECT_EQ(
        changeName(std::vector<SettingsField>{{"app.vorlane.host", "nothing"}}, catalogSections),
        "your last change");
    EXPECT_EQ(changeName(std::vector<SettingsField>{}, catalogSections), "your last change");
    EXPECT_EQ(changeName(std::vector<SettingsField>{{"a", "b"}},
                         [](const SettingsField& field) -> std::optional<std::string> {
                             return field.key + "\u2026";
                         }),
              "b");
}

} // namespace
} // namespace vorlane
