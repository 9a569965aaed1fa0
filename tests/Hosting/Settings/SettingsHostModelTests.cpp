// The settings window's model: host entries and merged panes, the sidebar tree with subpages
// shown by their rows' conditions, destinations of every entry kind, and the search over them.
#include "Hosting/Settings/SettingsFormLayout.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Support/MainThreadViolations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace vorlane {
namespace {

using namespace settings_test;
using Entry = SettingsHostModel::Entry;
using Kind = SettingsHostModel::EntryKind;

SettingsSection section(std::string title, std::vector<SettingsRow> rows) {
    return SettingsSection{std::move(title), std::move(rows)};
}

// Members are filled by position: id, title, the page's own sections, then its subpages. The tests
// rely on pages with sections alone, subpages alone, both and neither. The page id passed here is
// not what entries are listed under: page "a" declared by com.example.a shows up as com.example.a.
SettingsPage pageOf(std::string id, std::string title, std::vector<SettingsSection> sections,
                    std::vector<SettingsSubpage> subpages = {}) {
    return SettingsPage{std::move(id), std::move(title), std::move(sections), std::move(subpages)};
}

// Holds the inputs of a model, so that a test can change one and call model() again. The registry
// is shared by pointer, so a model that already exists sees panes declared later. Stored values
// are copied when model() runs, so a change to them reaches only a model built afterwards.
struct ModelFixture {
    std::shared_ptr<DeclaredSettingsPaneRegistry> registry =
        std::make_shared<DeclaredSettingsPaneRegistry>();
    std::vector<std::string> grouping;
    std::vector<std::string> badges;
    SettingsHostPages hostPages = SettingsHostPages::none();
    std::map<std::pair<std::string, std::string>, std::string> stored;
    bool readsValues = true;

    // The registry's answer is dropped, so a declaration that did not take would show only through
    // a later expectation in the test.
    void declare(std::string extensionID, SettingsPage page) {
        (void)registry->declare(DeclaredSettingsPane{std::move(page), std::move(extensionID)});
    }

    SettingsHostModel model() const {
        // Stays empty when readsValues is false. The model then has no way to evaluate row
        // conditions and is expected to treat gated rows as shown.
        SettingsHostModel::SettingValue reader;
        if (readsValues) {
            // The map is captured by value, so the reader stays valid and unchanged when the
            // fixture is edited or destroyed after the model was built.
            reader = [values = stored](const std::string& extensionID,
                                       const std::string& key) -> std::optional<std::string> {
                const auto found = values.find({extensionID, key});
                // A key that was never stored is reported as nullopt, which keeps it apart from a
                // key stored as an empty string.
                if (found == values.end()) {
                    return std::nullopt;
                }
                return found->second;
            };
        }
        return SettingsHostModel(registry, grouping, badges, hostPages, reader);
    }
};

// Host pages that build every id they list, each from its own sections.
SettingsHostPages hostPagesOf(std::map<std::string, std::vector<OwnedSettingsSection>> pages) {
    SettingsHostPages result;
    // The ids and the build function come from the same map here, so they agree. A test that needs
    // an id which is listed but cannot be built adds it to ids afterwards.
    for (const auto& [id, sections] : pages) {
        result.ids.insert(id);
    }
    // The map is copied into the closure because the parameter is gone once this function returns.
    // An id mapped to an empty list yields an empty vector, while an unknown id yields nullopt,
    // and the model treats these two differently.
    result.build =
        [pages](const std::string& id) -> std::optional<std::vector<OwnedSettingsSection>> {
        const auto found = pages.find(id);
        if (found == pages.end()) {
            return std::nullopt;
        }
        return found->second;
    };
    return result;
}

std::vector<std::string> ids(const std::vector<Entry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back(entry.id);
    }
    return result;
}

// "id[child,child]" per node.
std::vector<std::string> tree(const SettingsHostModel::SidebarNodes& nodes) {
    // Only one level of children is written out, so a node nested below a subpage would not appear
    // in the text. A node without children is its bare id, with no brackets.
    std::vector<std::string> result;
    for (const auto& node : nodes) {
        std::string text = node->entry().id;
        if (!node->children().empty()) {
            text += "[";
            for (std::size_t i = 0; i < node->children().size(); ++i) {
                text += (i ? "," : "") + node->children()[i]->entry().id;
            }
            text += "]";
        }
        result.push_back(text);
    }
    return result;
}

// A host section as a build function returns it, already paired with its owner. Tests use it where
// a host page must have content of its own, and compare it whole to show that the section passes
// through unchanged.
const OwnedSettingsSection ownSection{"app.vorlane.host", section("Own", {toggle("Own", "own")})};

TEST(SettingsHostModelTest, WithoutHostPagesTheSidebarLacksGeneralWhileEntriesBeginWithIt) {
    ModelFixture fixture;
    fixture.declare("com.example.a", pageOf("a", "Alpha", {section("S", {toggle("T", "t")})}));
    const auto model = fixture.model();
    // The fixture has no host pages, yet the entry list still starts with both host.general and
    // host.extensions. The sidebar below drops the two and keeps only the extension, so the entry
    // list cannot stand in for what the sidebar shows.
    EXPECT_EQ(ids(model.entries()),
              (std::vector<std::string>{"host.general", "host.extensions", "com.example.a"}));
    EXPECT_EQ(model.entries()[0],
              (Entry{"host.general", "General", Kind::hostOwned("host.general")}));
    EXPECT_EQ(tree(model.sidebarNodes()), (std::vector<std::string>{"com.example.a"}));
}

TEST(SettingsHostModelTest, HostEntriesFollowWhatTheHostBuildsAndWhatIsMerged) {
    ModelFixture fixture;
    fixture.hostPages = hostPagesOf(
        {{"host.general", {ownSection}}, {"host.extensions", {}}, {"host.history", {}}});
    fixture.badges = {"app.vorlane.windowcount"};
    fixture.grouping = {"app.vorlane.grouping.settings"};
    // Built once, before either pane is declared. The same model answers differently further down
    // because it reads the shared registry at each query instead of keeping the panes it found at
    // construction.
    auto model = fixture.model();
    // Badges and grouping already name their extensions here, but neither pane is declared, so
    // neither host entry exists yet. History is listed although its page is built empty.
    EXPECT_EQ(ids(model.hostEntries()),
              (std::vector<std::string>{"host.general", "host.extensions", "host.history"}));

    fixture.declare("app.vorlane.windowcount",
                    pageOf("wc", "Window Count", {section("Count", {toggle("Show", "show")})}));
    EXPECT_EQ(ids(model.hostEntries()), (std::vector<std::string>{"host.general", "host.extensions",
                                                                  "host.history", "host.badges"}));
    // A pane merged into a host page does not get an entry of its own as well, otherwise its
    // settings would be reachable in two places.
    EXPECT_TRUE(model.extensionEntries().empty());

    fixture.declare("app.vorlane.grouping.settings",
                    pageOf("g", "Grouping Settings", {section("G", {toggle("Group", "g")})}));
    EXPECT_EQ(ids(model.hostEntries()).back(), "host.grouping");
    // The sidebar order is not the entry order: host.history comes before host.badges among the
    // entries above but goes last in the sidebar, after badges and grouping.
    EXPECT_EQ(tree(model.sidebarNodes()),
              (std::vector<std::string>{"host.general", "host.extensions", "host.badges",
                                        "host.grouping", "host.history"}));
}

// Grouping exists only through declared panes. The host builds a section for it here, but the one
// listed extension is not declared, so the entry, the destination and the lookup by id all come
// back without it. Badges differ: the host's own sections are enough for them.
TEST(SettingsHostModelTest, GroupingNeedsAMergedPaneWhateverTheHostBuilds) {
    ModelFixture fixture;
    fixture.hostPages = hostPagesOf({{"host.grouping", {ownSection}}});
    fixture.grouping = {"app.vorlane.grouping.settings"};
    const auto model = fixture.model();
    EXPECT_EQ(ids(model.hostEntries()),
              (std::vector<std::string>{"host.general", "host.extensions"}));
    EXPECT_EQ(
        model.destination(Entry{"host.grouping", "Grouping", Kind::hostOwned("host.grouping")}),
        std::nullopt);
    EXPECT_EQ(model.entry("host.grouping"), std::nullopt);
}

TEST(SettingsHostModelTest, MergedPanesFollowTheirListAndRepeatWhenListedTwice) {
    ModelFixture fixture;
    // The list decides the order, not the declarations, which run a then b. The undeclared
    // "missing" is skipped without leaving a gap, and the repeated "b" is kept, so four names give
    // the three panes b, a, b.
    fixture.grouping = {"b", "missing", "a", "b"};
    fixture.declare("a", pageOf("a", "A", {section("A1", {toggle("x", "x")})}));
    fixture.declare("b", pageOf("b", "B", {section("B1", {toggle("y", "y")})}));
    const auto panes = fixture.model().mergedGroupingPanes();
    // The size is asserted, not merely expected, because the lines below index the vector and must
    // not run when it is shorter.
    ASSERT_EQ(panes.size(), 3u);
    EXPECT_EQ(panes[0].extensionID, "b");
    EXPECT_EQ(panes[1].extensionID, "a");
    EXPECT_EQ(panes[2].extensionID, "b");
}

// The page has no sections of its own. Subpage "one" depends on "master", which is declared in
// subpage "three" and defaults to false, so "one" starts out hidden. Its condition can be resolved
// only by looking across the whole page, which several tests depend on.
SettingsPage gatedSubpagesPage() {
    return pageOf(
        "p", "Gated", {},
        {SettingsSubpage{
             "one", "One", {section("S", {toggle("Hidden", "h", false, when("master", "true"))})}},
         SettingsSubpage{"two", "Two", {section("S", {toggle("Plain", "plain")})}},
         SettingsSubpage{"three", "Three", {section("M", {toggle("Master", "master", false)})}}});
}

TEST(SettingsHostModelTest, SubpagesWhoseRowsAreAllHiddenLeaveTheTreeWhileTheirSiblingsStay) {
    ModelFixture fixture;
    fixture.declare("com.example.g", gatedSubpagesPage());
    auto model = fixture.model();
    EXPECT_EQ(tree(model.sidebarNodes()),
              (std::vector<std::string>{"com.example.g[com.example.g/two,com.example.g/three]"}));

    // With master stored as "true" the condition on "one" holds and the subpage returns to its
    // declared place, ahead of "two". The model has to be rebuilt because the previous one reads a
    // copy of the stored values taken before this line.
    fixture.stored[{"com.example.g", "master"}] = "true";
    model = fixture.model();
    EXPECT_EQ(tree(model.sidebarNodes()),
              (std::vector<std::string>{"com.example.g[com.example.g/one,com.example.g/two,"
                                        "com.example.g/three]"}));
}

TEST(SettingsHostModelTest, APaneOfHiddenSubpagesAloneHasNoEntryUnlessValuesAreIgnored) {
    ModelFixture fixture;
    fixture.declare(
        "com.example.h",
        pageOf("p", "Hidden", {},
               {SettingsSubpage{"only",
                                "Only",
                                {section("S", {toggle("H", "h", false, when("gate", "true"))})}}}));
    // The condition names "gate", which has neither a stored value nor a row on this page, so the
    // only subpage is hidden and the pane disappears from both the entries and the sidebar instead
    // of staying as an empty node.
    EXPECT_TRUE(fixture.model().extensionEntries().empty());
    EXPECT_TRUE(tree(fixture.model().sidebarNodes()).empty());
    // Without a reader, conditions do not hide anything, so the same declaration now yields the
    // pane and its subpage.
    fixture.readsValues = false;
    EXPECT_EQ(ids(fixture.model().extensionEntries()), std::vector<std::string>{"com.example.h"});
    EXPECT_EQ(tree(fixture.model().sidebarNodes()),
              std::vector<std::string>{"com.example.h[com.example.h/only]"});
}

TEST(SettingsHostModelTest, EntriesSortByTitleCaseSensitivelyThenByIdentifier) {
    ModelFixture fixture;
    // The host's section alone puts host.badges in the sidebar, with no merged pane declared. It
    // leads the extension entries in the tree expected below.
    fixture.hostPages = hostPagesOf({{"host.badges", {ownSection}}});
    for (const auto& [id, title] :
         std::vector<std::pair<std::string, std::string>>{{"z.second", "Same"},
                                                          {"a.first", "Same"},
                                                          {"m.lower", "apple"},
                                                          {"n.upper", "Zebra"},
                                                          {"e.accent", "\u00C9clair"},
                                                          {"d.decomposed", "E\u0301clair"}}) {
        fixture.declare(id, pageOf(id, title, {section("S", {toggle("T", "t")})}));
    }
    // Composed forms compare alike, so the identifier decides between the two spellings; "É"
    // (U+00C9) sorts after every ASCII letter.
    EXPECT_EQ(ids(fixture.model().extensionEntries()),
              (std::vector<std::string>{"a.first", "z.second", "n.upper", "m.lower", "d.decomposed",
                                        "e.accent"}));
    EXPECT_EQ(tree(fixture.model().sidebarNodes()),
              (std::vector<std::string>{"host.badges", "a.first", "z.second", "n.upper", "m.lower",
                                        "d.decomposed", "e.accent"}));
}

TEST(SettingsHostModelTest, FirstChildIsOfferedOnlyForAPaneWithoutSectionsOfItsOwn) {
    ModelFixture fixture;
    fixture.declare("com.example.g", gatedSubpagesPage());
    fixture.declare("com.example.own",
                    pageOf("o", "Own", {section("Top", {toggle("T", "t")})},
                           {SettingsSubpage{"sub", "Sub", {section("S", {toggle("U", "u")})}}}));
    const auto model = fixture.model();
    // Subpage "one" is declared first but hidden by its condition, so the first child offered is
    // "two", the first one that is visible.
    EXPECT_EQ(model.firstChild("com.example.g"),
              (Entry{"com.example.g/two", "Two", Kind::extensionSubpage("com.example.g", "two")}));
    // A pane with a section of its own has something to show itself, so it offers no child. A
    // subpage id and an unknown id give nullopt as well, which means callers cannot tell these
    // cases apart by the result.
    EXPECT_EQ(model.firstChild("com.example.own"), std::nullopt);
    EXPECT_EQ(model.firstChild("com.example.own/sub"), std::nullopt);
    EXPECT_EQ(model.firstChild("nothing"), std::nullopt);
}

TEST(SettingsHostModelTest, ASubpageIdHoldingASlashJoinsPlainlyAndIsFoundWhole) {
    ModelFixture fixture;
    fixture.declare(
        "com.example",
        pageOf("p", "Pane", {},
               {SettingsSubpage{"a/b", "Slashed", {section("S", {toggle("T", "t")})}}}));
    const auto model = fixture.model();
    // The two ids are joined with a slash and nothing is escaped, so the joined id cannot be split
    // back reliably: com.example/a/b could be read in two ways. The entry's kind carries the
    // extension id and subpage id separately for that reason.
    EXPECT_EQ(SettingsHostModel::subpageDestinationID("com.example", "a/b"), "com.example/a/b");
    const auto entry = model.entry("com.example/a/b");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->kind, Kind::extensionSubpage("com.example", "a/b"));
    // Lookup compares the whole id. A prefix that ends at the slash inside the subpage's own id
    // does not match anything.
    EXPECT_EQ(model.entry("com.example/a"), std::nullopt);
    ASSERT_TRUE(model.destination(*entry));
    EXPECT_EQ(model.destination(*entry)->title, "Slashed");
}

TEST(SettingsDestinationsTest, MergedGroupingPanesGiveTheirTopSectionsInListOrder) {
    ModelFixture fixture;
    // Lists g2 before g1 while g1 is declared first, so the expected owners show that the list
    // sets the order. Sections within a pane keep their declared order, giving C, D, A, B. The
    // subpage section "Sub" of g1 is left out, since merging takes top sections only.
    fixture.grouping = {"g2", "g1"};
    fixture.declare("g1",
                    pageOf("g1", "G1",
                           {section("A", {toggle("a", "a")}), section("B", {toggle("b", "b")})},
                           {SettingsSubpage{"s", "S", {section("Sub", {toggle("s", "s")})}}}));
    fixture.declare(
        "g2",
        pageOf("g2", "G2", {section("C", {toggle("c", "c")}), section("D", {toggle("d", "d")})}));
    const auto destination = fixture.model().destination(
        Entry{"host.grouping", "Grouping", Kind::hostOwned("host.grouping")});
    ASSERT_TRUE(destination);
    std::vector<std::string> owners;
    std::vector<std::string> titles;
    for (const auto& owned : destination->sections) {
        owners.push_back(owned.extensionID);
        titles.push_back(owned.section.title);
    }
    EXPECT_EQ(owners, (std::vector<std::string>{"g2", "g2", "g1", "g1"}));
    EXPECT_EQ(titles, (std::vector<std::string>{"C", "D", "A", "B"}));
    // A merged page has no parent page to name and supplies no separate sections for evaluating
    // conditions, unlike a subpage destination.
    EXPECT_EQ(destination->parentTitle, std::nullopt);
    EXPECT_EQ(destination->gateContextSections, std::nullopt);
}

TEST(SettingsDestinationsTest, BadgesListTheHostsSectionsBeforeTheMergedPanes) {
    ModelFixture fixture;
    const Entry badges{"host.badges", "Badges", Kind::hostOwned("host.badges")};
    // With no host section and no merged pane there is nothing to show, so the result is nullopt
    // and not an empty destination.
    EXPECT_EQ(fixture.model().destination(badges), std::nullopt);

    fixture.hostPages = hostPagesOf({{"host.badges", {ownSection}}});
    fixture.badges = {"app.vorlane.notifications"};
    fixture.declare("app.vorlane.notifications",
                    pageOf("n", "Notifications", {section("Count", {toggle("N", "n")})}));
    const auto destination = fixture.model().destination(badges);
    ASSERT_TRUE(destination);
    ASSERT_EQ(destination->sections.size(), 2u);
    EXPECT_EQ(destination->sections[0], ownSection);
    EXPECT_EQ(destination->sections[1].extensionID, "app.vorlane.notifications");
}

TEST(SettingsDestinationsTest, AHostPageBuiltEmptyStillHasADestination) {
    ModelFixture fixture;
    fixture.hostPages = hostPagesOf({{"host.history", {}}});
    const auto model = fixture.model();
    const Entry history{"host.history", "History", Kind::hostOwned("host.history")};
    // A page that the host builds with no sections is still a page, so its destination exists with
    // an empty section list. General, which the host does not build here, has none, even though
    // the entry list names it regardless.
    EXPECT_EQ(
        model.destination(history),
        (SettingsRenderedDestination{"host.history", "History", std::nullopt, {}, std::nullopt}));
    EXPECT_EQ(model.destination(Entry{"host.general", "General", Kind::hostOwned("host.general")}),
              std::nullopt);

    // Makes ids and build disagree: history is listed, but the build function still works from its
    // own empty map and returns nullopt. The model must follow the build result, so history loses
    // both its destination and its entry.
    SettingsHostPages unbuildable = hostPagesOf({});
    unbuildable.ids.insert("host.history");
    fixture.hostPages = unbuildable;
    EXPECT_EQ(fixture.model().destination(history), std::nullopt);
    EXPECT_EQ(ids(fixture.model().hostEntries()),
              (std::vector<std::string>{"host.general", "host.extensions"}));
}

TEST(SettingsDestinationsTest, ASubpageNamesItsPageAndGatesByTheWholePage) {
    ModelFixture fixture;
    fixture.declare("com.example.g", gatedSubpagesPage());
    fixture.declare("com.example.empty", pageOf("e", "Empty", {}));
    const auto model = fixture.model();
    // A pane that has only subpages has no destination of its own. Compare the page with neither
    // sections nor subpages further down, which does get one, with an empty section list.
    EXPECT_EQ(
        model.destination(Entry{"com.example.g", "Gated", Kind::extensionPane("com.example.g")}),
        std::nullopt);
    // Subpage "one" is hidden under the current values, yet asking for it directly still yields a
    // destination. Visibility is applied when entries are listed, not here.
    const auto sub = model.destination(
        Entry{"com.example.g/one", "One", Kind::extensionSubpage("com.example.g", "one")});
    ASSERT_TRUE(sub);
    EXPECT_EQ(sub->parentTitle, "Gated");
    EXPECT_EQ(sub->title, "One");
    ASSERT_TRUE(sub->gateContextSections);
    // One section from each of the three subpages makes three, whereas page() holds just the one
    // section being shown. The default of "master" is found through gatePage() because that row
    // lives in subpage "three".
    EXPECT_EQ(sub->gateContextSections->size(), 3u);
    EXPECT_EQ(sub->gatePage().sections.size(), 3u);
    EXPECT_EQ(sub->page().sections.size(), 1u);
    EXPECT_EQ(SettingsFormLayout::declaredDefault("master", sub->gatePage()), "false");

    EXPECT_EQ(model.destination(
                  Entry{"x", "x", Kind::extensionSubpage("com.example.g", "no-such-subpage")}),
              std::nullopt);
    const auto empty = model.destination(
        Entry{"com.example.empty", "Empty", Kind::extensionPane("com.example.empty")});
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->sections.empty());
    // Returns the declared page in full, hidden subpages included, even for a pane whose
    // destination is nullopt. Host entries have no declared page.
    EXPECT_EQ(model.page(Entry{"com.example.g", "Gated", Kind::extensionPane("com.example.g")}),
              gatedSubpagesPage());
    EXPECT_EQ(model.page(Entry{"host.general", "General", Kind::hostOwned("host.general")}),
              std::nullopt);
}

TEST(SettingsDestinationsTest, DestinationsFollowTheSidebarWithSubpagesAfterTheirPane) {
    ModelFixture fixture;
    fixture.hostPages = hostPagesOf({{"host.general", {ownSection}}, {"host.extensions", {}}});
    fixture.declare("com.example.g", gatedSubpagesPage());
    fixture.declare("com.example.own",
                    pageOf("o", "Apple", {section("Top", {toggle("T", "t")})},
                           {SettingsSubpage{"sub", "Sub", {section("S", {toggle("U", "u")})}}}));
    fixture.declare(
        "com.example.hidden",
        pageOf("h", "Hidden", {},
               {SettingsSubpage{
                   "s", "S", {section("S", {toggle("H", "h", false, when("x", "y"))})}}}));
    std::vector<std::string> shown;
    for (const auto& destination : fixture.model().destinations()) {
        shown.push_back(destination.id);
    }
    // "Apple" sorts before "Gated", so com.example.own leads although it is declared second, and
    // its subpage follows directly. The gated pane contributes its visible subpages but not
    // itself, and the pane with only a hidden subpage contributes nothing.
    EXPECT_EQ(shown, (std::vector<std::string>{"host.general", "host.extensions", "com.example.own",
                                               "com.example.own/sub", "com.example.g/two",
                                               "com.example.g/three"}));
    // The index is checked at both ends: -1 and 1 fall outside a list of one section and give
    // nullopt, and 0 gives that section's owner.
    EXPECT_EQ(SettingsSectionOwnership::extensionID(-1, {ownSection}), std::nullopt);
    EXPECT_EQ(SettingsSectionOwnership::extensionID(1, {ownSection}), std::nullopt);
    EXPECT_EQ(SettingsSectionOwnership::extensionID(0, {ownSection}), "app.vorlane.host");
}

TEST(SettingsHostModelTest, QueriesOffTheMainThreadAreReported) {
    ModelFixture fixture;
    fixture.declare("com.example.a", pageOf("a", "Alpha", {section("S", {toggle("T", "t")})}));
    const auto model = fixture.model();
    // Created before the thread starts so that it is in place when the queries run. The model
    // itself is built on the main thread beforehand, leaving only the calls inside the thread to
    // be reported.
    test_support::RecordedMainThreadViolations violations;
    std::thread([&] {
        (void)model.entries();
        (void)model.searchResults("t");
    }).join();
    // Read only after join, when both queries have finished. The sidebar node is reported as a
    // separate place because these queries construct nodes on the same thread.
    const auto places = violations.places();
    EXPECT_NE(std::find(places.begin(), places.end(), "SettingsHostModel.entries"), places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), "SettingsHostModel.searchResults"),
              places.end());
    EXPECT_NE(std::find(places.begin(), places.end(), "SettingsSidebarNode.init"), places.end());
}

} // namespace
} // namespace vorlane
