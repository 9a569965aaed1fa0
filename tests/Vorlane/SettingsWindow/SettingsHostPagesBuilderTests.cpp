// The program's own settings pages built from the settings actions, and the model over them and
// the declared panes: the four host pages with their owners, the grouping and badge panes folded
// into the host's pages, and values read through the actions.
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Hosting/History/HistoryPage.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Services/Grants.h"
#include "Hosting/Settings/BadgeSettingsPage.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vorlane {
namespace {

using settings_test::toggle;
using settings_test::when;

// A non-empty list of kinds is what makes the host build its Badges page, so tests add this one to
// turn the page on. Its extension id is also one of the merged badge ids.
BadgeKindDescriptor countKind() {
    return BadgeKindDescriptor{"count",
                               "app.vorlane.windowcount",
                               "Window count",
                               BadgeLookDeclaration(BadgeLook::value, {BadgeLook::dot}),
                               CodableColor{1, 0, 0, 1},
                               BadgeVisibilityDeclaration::ownRow()};
}

// Pairs every section of a page with one owner and keeps their order. This is the form in which
// the host pages come back from build, so the two can be compared directly.
std::vector<OwnedSettingsSection> owned(const SettingsPage& page, const std::string& owner) {
    std::vector<OwnedSettingsSection> sections;
    for (const auto& section : page.sections) {
        sections.push_back({owner, section});
    }
    return sections;
}

// Actions whose reads answer what the test sets.
struct ActionsFixture {
    // The closures hold a pointer to the fixture and read its fields when called. A test can
    // therefore change a field after this call and see the change, but the fixture must outlive
    // the actions and stay where it is.
    std::shared_ptr<SettingsHostActions> make() {
        auto actions = std::make_shared<SettingsHostActions>();
        actions->grantStateRead = [this] { return grants; };
        actions->itemMenuRowsRead = [this] { return menuRows; };
        actions->badgeKindsRead = [this] { return kinds; };
        auto extensions = std::make_shared<ScriptedWindowExtensions>();
        extensions->installed = [this] { return installed; };
        actions->ports.extensions = std::move(extensions);
        // Looked at once, when the actions are made, so a test must set desktop before calling
        // make. When it is empty, both closures keep whatever the actions start with.
        if (desktop) {
            actions->desktopAsksForGrants = [this] { return desktop->asksForGrants; };
            actions->desktopHasSystemDock = [this] { return desktop->hasSystemDock; };
        }
        settings->text = [this](const std::string& extensionID,
                                const std::string& key) -> std::optional<std::string> {
            // Values are stored under the extension id and the key joined by a space, for example
            // "com.example.regions spread". An entry that is absent reads as nullopt, like a
            // setting that was never stored.
            const auto found = values.find(extensionID + " " + key);
            return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
        };
        actions->ports.settings = settings;
        return actions;
    }

    // The settings port the actions carry, which they hold weakly.
    std::shared_ptr<ScriptedWindowSettings> settings = std::make_shared<ScriptedWindowSettings>();

    // The first test of the General page spells out the same pair in its expected page, so
    // changing this default means changing it there too.
    GrantState grants{true, false};
    std::vector<ItemMenuRowDescriptor> menuRows;
    std::vector<BadgeKindDescriptor> kinds;
    std::vector<InstalledExtension> installed;
    std::optional<GeneralSettingsPage::DesktopFacilities> desktop;
    std::map<std::string, std::string> values;
};

TEST(SettingsHostPagesBuilderTest, TheOwnerAndMergedIdentifiersAreTheProgramsNamespace) {
    EXPECT_EQ(hostSettingsOwnerID(), "app.vorlane.host");
    // Comparing addresses shows that each call returns a reference to the same string, so a caller
    // may keep that reference.
    EXPECT_EQ(&hostSettingsOwnerID(), &hostSettingsOwnerID());
    EXPECT_EQ(mergedGroupingExtensionIDs(),
              (std::vector<std::string>{"app.vorlane.grouping.settings",
                                        "app.vorlane.group-membership"}));
    EXPECT_EQ(mergedBadgeExtensionIDs(),
              (std::vector<std::string>{"app.vorlane.windowcount", "app.vorlane.notifications"}));
}

// The expected pages are put together straight from the page functions, with the same inputs the
// fixture gives the actions. What is tested is the wiring: which reads feed which page, and which
// owner its sections get.
TEST(SettingsHostPagesBuilderTest, EachHostPageIsBuiltFromTheActionsUnderItsOwner) {
    ActionsFixture fixture;
    fixture.menuRows = {ItemMenuRowDescriptor{"app:hide", {"Hide"}}};
    fixture.kinds = {countKind()};
    const auto pages = makeSettingsHostPages(fixture.make());
    // Lists the ids the host claims. It is a fixed set and does not depend on a page having
    // content: the next test gets no Badges page from the same builder when there are no kinds.
    EXPECT_EQ(pages.ids, (std::set<std::string>{"host.general", "host.badges", "host.extensions",
                                                "host.history"}));

    const auto general = GeneralSettingsPage::page(PermissionsStatus::rows(GrantState{true, false}),
                                                   RunningVersion::current(),
                                                   ItemMenuRowSettingsRows::rows(fixture.menuRows));
    const auto badges = BadgeSettingsPage::page(fixture.kinds);
    // The page function returns an optional, so this has to hold before it is dereferenced in the
    // table below.
    ASSERT_TRUE(badges);
    struct Case {
        std::string id;
        // Empty means that build must decline the id, which differs from a page with no sections.
        std::optional<std::vector<OwnedSettingsSection>> sections;
    };
    const std::vector<Case> cases = {
        {"host.general", owned(general, "app.vorlane.host")},
        {"host.badges", owned(*badges, "app.vorlane.chrome")},
        {"host.extensions", owned(ExtensionsManagerSettingsPage::page(), "app.vorlane.host")},
        {"host.history", owned(HistoryPage::page(), "app.vorlane.host")},
        // Neither an extension's page nor a host page this program does not build.
        {"app.vorlane.windowcount", std::nullopt},
        {"host.grouping", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pages.build(c.id), c.sections) << c.id;
    }
}

TEST(SettingsHostPagesBuilderTest, PagesReadTheActionsAfreshOnEveryBuild) {
    ActionsFixture fixture;
    // Nothing else holds the actions returned by make, so the pages must keep them alive for the
    // later builds to read anything.
    const auto pages = makeSettingsHostPages(fixture.make());
    // No badge kind: no Badges page.
    EXPECT_EQ(pages.build("host.badges"), std::nullopt);
    const auto before = pages.build("host.general");
    // These changes come after the pages were made, and the same pages object is asked again. A
    // builder that copied the answers at the start would go on giving the old page.
    fixture.kinds = {countKind()};
    fixture.grants = GrantState{false, false};
    fixture.menuRows = {ItemMenuRowDescriptor{"app:quit", {"Quit"}}};
    EXPECT_TRUE(pages.build("host.badges"));
    const auto after = pages.build("host.general");
    ASSERT_TRUE(before && after);
    // Guards the comparison that follows: if the changed grants and menu rows made no difference
    // to the page, matching the new one would prove nothing about fresh reads.
    EXPECT_NE(*before, *after);
    EXPECT_EQ(*after,
              owned(GeneralSettingsPage::page(PermissionsStatus::rows(GrantState{false, false}),
                                              RunningVersion::current(),
                                              ItemMenuRowSettingsRows::rows(fixture.menuRows)),
                    "app.vorlane.host"));
}

// Null actions are accepted when the pages are made, and a build then declines even an id the host
// otherwise has.
TEST(SettingsHostPagesBuilderTest, WithoutActionsNoPageIsBuilt) {
    const auto pages = makeSettingsHostPages(nullptr);
    EXPECT_EQ(pages.build("host.general"), std::nullopt);
}

TEST(SettingsHostPagesBuilderTest, TheModelFoldsGroupingAndBadgePanesIntoTheHostsPages) {
    auto panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    // Each declared pane has one section with one toggle under the given owner, so an owner found
    // later in a destination identifies the pane it came from.
    const auto declare = [&](const std::string& owner, const std::string& title,
                             const std::string& key) {
        (void)panes->declare(DeclaredSettingsPane{
            SettingsPage{
                owner + ".page", title, {SettingsSection{title, {toggle(title, key)}}}, {}},
            owner});
    };
    // Two of these owners are on the merged lists and the third is not, so the third alone should
    // keep an entry of its own.
    declare("app.vorlane.windowcount", "Window count", "count.show");
    declare("app.vorlane.grouping.settings", "Grouping rules", "grouped");
    declare("com.example.regions", "Regions", "justify");
    ActionsFixture fixture;
    const auto model = makeSettingsHostModel(panes, fixture.make());

    std::vector<std::string> extensionIDs;
    for (const auto& entry : model->extensionEntries()) {
        extensionIDs.push_back(entry.id);
    }
    EXPECT_EQ(extensionIDs, std::vector<std::string>{"com.example.regions"});
    ASSERT_FALSE(model->entries().empty());
    EXPECT_EQ(model->entries().front().id, "host.general");

    // Returns the owners of a page's sections in order. An unknown entry and an entry without a
    // destination both give an empty list, so either shows up as a mismatch instead of a crash.
    const auto sectionOwners = [&](const std::string& id) {
        std::vector<std::string> owners;
        const auto entry = model->entry(id);
        const auto destination = entry ? model->destination(*entry) : std::nullopt;
        if (destination) {
            for (const auto& section : destination->sections) {
                owners.push_back(section.extensionID);
            }
        }
        return owners;
    };
    // Without a badge kind the host builds no Badges page of its own; the merged pane stands.
    EXPECT_EQ(sectionOwners("host.badges"), std::vector<std::string>{"app.vorlane.windowcount"});
    EXPECT_EQ(sectionOwners("host.grouping"),
              std::vector<std::string>{"app.vorlane.grouping.settings"});
    const auto general = sectionOwners("host.general");
    // Needed before the next check, because all_of is true for an empty range and a missing
    // General page would pass it.
    EXPECT_FALSE(general.empty());
    EXPECT_TRUE(std::ranges::all_of(
        general, [](const std::string& owner) { return owner == "app.vorlane.host"; }));
}

// The row "justify" depends on "spread" being "true". Its visibility shows in the search, which
// must leave out rows that are hidden at that moment.
TEST(SettingsHostPagesBuilderTest, TheModelJudgesVisibilityThroughConfigRead) {
    auto panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    (void)panes->declare(DeclaredSettingsPane{
        SettingsPage{
            "regions",
            "Regions",
            {SettingsSection{"Layout",
                             {toggle("Spread", "spread"),
                              toggle("Justify", "justify", false, when("spread", "true"))}}},
            {}},
        "com.example.regions"});
    ActionsFixture fixture;
    const auto model = makeSettingsHostModel(panes, fixture.make());
    // Searches anew on each call, so the same model is judged before and after the stored value
    // changes.
    const auto found = [&] {
        return std::ranges::any_of(
            model->searchResults("Justify"),
            [](const SettingsSearchResult& result) { return result.rowKey == "justify"; });
    };
    EXPECT_FALSE(found());
    // The model is neither rebuilt nor notified. With the map empty, "spread" read as missing and
    // the row was hidden; now the read gives "true" and the row is found.
    fixture.values["com.example.regions spread"] = "true";
    EXPECT_TRUE(found());
    // Each call makes a model of its own.
    EXPECT_NE(makeSettingsHostModel(panes, fixture.make()), model);
}

// A desktop without grants to give or a system dock to hide gets no row for them; the others keep
// theirs, and the sections around them stay in their order.
TEST(SettingsHostPagesBuilderTest, TheGeneralPageLeavesOutTheRowsOfFacilitiesTheDesktopLacks) {
    const auto titles = [](const std::optional<std::vector<OwnedSettingsSection>>& sections) {
        std::vector<std::string> shown;
        // An absent page is treated as one without sections. The value returned by value_or is a
        // temporary, which the range-based loop keeps alive until it ends.
        for (const auto& section : sections.value_or(std::vector<OwnedSettingsSection>{})) {
            shown.push_back(section.section.title);
        }
        return shown;
    };
    const auto has = [](const std::vector<std::string>& shown, const char* title) {
        return std::ranges::find(shown, title) != shown.end();
    };
    struct Case {
        // Left empty in the first case below, where both sections are expected: a desktop that
        // says nothing about its facilities is taken to have them.
        std::optional<GeneralSettingsPage::DesktopFacilities> desktop;
        bool permissions;
        bool systemDock;
    };
    for (const auto& c :
         std::vector<Case>{{std::nullopt, true, true},
                           {GeneralSettingsPage::DesktopFacilities{false, false}, false, false},
                           {GeneralSettingsPage::DesktopFacilities{true, false}, true, false},
                           {GeneralSettingsPage::DesktopFacilities{false, true}, false, true}}) {
        // A new fixture for each case, because desktop must be set before make is called.
        ActionsFixture fixture;
        fixture.desktop = c.desktop;
        // The pages object is a temporary and is gone after this statement; the sections are
        // returned by value and remain usable.
        const auto built = makeSettingsHostPages(fixture.make()).build("host.general");
        const auto shown = titles(built);
        EXPECT_EQ(has(shown, "Permissions"), c.permissions) << ::testing::PrintToString(shown);
        // Even a desktop said to ask for grants gets no row for the accessibility or
        // screen-recording grant, which this desktop does not give.
        for (const auto& section : built.value_or(std::vector<OwnedSettingsSection>{})) {
            // The section's title may be there while its rows are not, so the title is checked
            // above and the emptiness here.
            if (section.section.title == "Permissions") {
                EXPECT_TRUE(section.section.rows.empty());
            }
            // Looks at the rows of every section, so a permission row that had moved out of
            // "Permissions" would be caught as well.
            for (const auto& row : section.section.rows) {
                EXPECT_FALSE(row.rowKey().starts_with(GeneralSettingsPage::permissionViewKeyPrefix))
                    << row.rowKey();
            }
        }
        EXPECT_EQ(has(shown, "System Dock"), c.systemDock) << ::testing::PrintToString(shown);
        // Sections that have nothing to do with either facility must be present in all four cases.
        EXPECT_TRUE(has(shown, "Keyboard") && has(shown, "Drop Target") && has(shown, "Quit"));
    }
}

// An extension is found by its name, as the Extensions page lists it, whatever part of the name
// is typed.
TEST(SettingsHostPagesBuilderTest, ASearchFindsAnExtensionByItsListedName) {
    // No pane is declared, so a match cannot come from an extension's own settings page.
    auto panes = std::make_shared<DeclaredSettingsPaneRegistry>();
    ActionsFixture fixture;
    const auto model = makeSettingsHostModel(panes, fixture.make());
    // Both the destination and the row must match, so a hit elsewhere on the Extensions page or on
    // another page does not count.
    const auto landsOnExtensions = [&](const char* query) {
        return std::ranges::any_of(model->searchResults(query),
                                   [](const SettingsSearchResult& result) {
                                       return result.destinationID == "host.extensions" &&
                                              result.rowKey == "installedExtensionList";
                                   });
    };
    // Establishes that the word matches nothing on that row before the extension is listed.
    EXPECT_FALSE(landsOnExtensions("trivial"));
    InstalledExtension listed;
    listed.id = "libtrivial";
    listed.name = "libtrivial";
    // Set after the model was made, so the search has to ask the extensions port for its list at
    // the time of the query.
    fixture.installed = {listed};
    // A part of the name, the full name and the part in capitals must all match "libtrivial", so
    // the search goes by substring and ignores case.
    for (const char* query : {"trivial", "libtrivial", "TRIVIAL"}) {
        EXPECT_TRUE(landsOnExtensions(query)) << query;
    }
    // Contains the matching part but runs past the end of the name, so the whole query has to
    // occur in the name, not just its beginning.
    EXPECT_FALSE(landsOnExtensions("trivially"));
}

} // namespace
} // namespace vorlane
