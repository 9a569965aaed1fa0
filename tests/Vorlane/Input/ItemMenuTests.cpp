// The input router's menus: an item's rows from its capabilities and the contributions, with
// their visibility, enabled states and the Customize row; what a chosen row does (force quit
// asks first and reports a refusal); the right click's choice of menu; the application's own
// commands, recent documents and step rows appended before a menu shows; and the group and
// user-group menus.
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Hosting/Verbs/MenuTestSupport.h"
#include "tests/Vorlane/Input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <set>

namespace vorlane::input {
namespace {

using test_support::FakeItemView;
using test_support::groupItem;
using test_support::plainItem;
using test_support::viewFacts;
using Type = platform::EventType;

// Uses one token as both the id and the identity, so a test picks its item by the token's text
// alone. The token decides ownership: "window:org.example.Editor:7" and "type:trash" are listed as
// owned in ItemMenuTest::SetUp, "window:stale:1" is not. Traits stay empty unless a test needs
// them.
ItemFacts facts(const std::string& token, TextSet keys, TextSet traits = {}) {
    ItemFacts item;
    item.id = token;
    item.identity = ItemIdentity{token};
    item.section = "primary";
    item.capabilityKeys = std::move(keys);
    item.traits = std::move(traits);
    return item;
}

// A contribution that offers the same rows whatever the item is. With its default filter it
// applies to the owned editor window and to the unowned "window:stale:1" alike, so the separator
// tests can vary the item and keep the contributed rows constant.
class FixedRows final : public MenuContribution {
public:
    explicit FixedRows(std::vector<MenuEntry> rows) : rows_(std::move(rows)) {}
    ItemFilter filter() const override { return ItemFilter{}; }
    // Returns a copy, so building or counting a menu repeatedly starts from the same rows each
    // time.
    std::vector<MenuEntry> entries(const ItemFacts&) override { return rows_; }

private:
    std::vector<MenuEntry> rows_;
};

class ItemMenuTest : public test_support::RouterFixture {
protected:
    void SetUp() override {
        RouterFixture::SetUp();
        // These two entries decide which items get a Customize row. The mapped value is the owning
        // source, which the host later receives together with the item's token when that row is
        // chosen.
        ownership->owners["window:org.example.Editor:7"] = "app.vorlane.windows";
        ownership->owners["type:trash"] = "app.vorlane.trash";
    }
    // Chooses a row of the item menu by its title, as the user would.
    void choose(const std::shared_ptr<platform::Menu>& menu, const std::string& title) {
        const auto* row = menu->item(title);
        ASSERT_NE(row, nullptr) << title;
        row->action();
        // Drains whatever the action queued, so that callers can check alerts, invocations and
        // refreshes on the next line.
        executor.runUntilIdle();
    }
};

TEST_F(ItemMenuTest, CapabilityRowsAreTitledOrderedAndCloseWithCustomize) {
    // Seven keys go in and five rows come out: "expandable" and "accept-drop" describe behaviour
    // and give no row. Keys with a known title come first in a fixed order, Minimize before Close
    // although the list has them the other way round. Unknown keys follow under their raw text,
    // sorted, so "alpha.key" precedes "zeta.key".
    const auto window = router->itemMenus().buildItemMenu(
        facts("window:org.example.Editor:7",
              {"activate", "expandable", "app.vorlane.window.close", "app.vorlane.window.minimize",
               "zeta.key", "alpha.key", "accept-drop"}));
    EXPECT_EQ(titles(*window),
              (std::vector<std::string>{"Activate", "Minimize", "Close", "alpha.key", "zeta.key",
                                        "-", "Customize Item\u2026"}));
    // The same "activate" key is titled "Open" here and "Activate" on a window, so the title
    // depends on the item as well as on the key.
    const auto trash =
        router->itemMenus().buildItemMenu(facts("type:trash", {"activate", "expandable"}));
    EXPECT_EQ(titles(*trash), (std::vector<std::string>{"Open", "-", "Customize Item\u2026"}));
}

TEST_F(ItemMenuTest, EmptyTrashIsEnabledOnlyWhileTheTrashHoldsSomething) {
    const auto item = facts("type:trash", {"activate", "app.vorlane.trash.empty"});
    // Index 1 is the row after the activate row. The "(off)" suffix is how titles() marks a
    // disabled row, so the row stays in the menu and can't be chosen while the trash is empty.
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(item))[1], "Empty Trash (off)");
    // The item facts stay the same and the menu is built again: the enabled state comes from the
    // verbs at build time, not from the item's capabilities.
    verbs->trashEmpty = false;
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(item))[1], "Empty Trash");
}

TEST_F(ItemMenuTest, SeparatorsNeverLeadAndHiddenRowsLeaveNoneDangling) {
    // The final true asks for a separator before the row. Without capability rows "Apart" leads
    // the menu and its separator is dropped, so the one "-" in the first expectation belongs to
    // Customize. With "Activate" above it both separators appear.
    ownership->contributions = {std::make_shared<FixedRows>(std::vector<MenuEntry>{MenuEntry{
        "Apart", MenuAction::command("app.vorlane.apart"), MenuSection::extension, 0, true}})};
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(facts("window:org.example.Editor:7", {}))),
              (std::vector<std::string>{"Apart", "-", "Customize Item\u2026"}));
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(
                  facts("window:org.example.Editor:7", {"activate"}))),
              (std::vector<std::string>{"Activate", "-", "Apart", "-", "Customize Item\u2026"}));

    // Hiding "Apart" removes its separator, and Customize, now the first row, loses its own as
    // well. The separators are therefore settled after visibility is applied, not while rows are
    // gathered.
    host->visibility.hiddenRowKeys = {"app.vorlane.apart"};
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(facts("window:org.example.Editor:7", {}))),
              std::vector<std::string>{"Customize Item\u2026"});
    // The Customize row has a key of its own and can be hidden like a contributed row. The
    // separator before it goes too, so the menu doesn't end in a "-".
    host->visibility.hiddenRowKeys = {"app.vorlane.host.customize-item"};
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(
                  facts("window:org.example.Editor:7", {"activate"}))),
              (std::vector<std::string>{"Activate", "-", "Apart"}));
    // An item no source owns has no Customize row.
    host->visibility.hiddenRowKeys.clear();
    EXPECT_EQ(titles(*router->itemMenus().buildItemMenu(facts("window:stale:1", {"activate"}))),
              (std::vector<std::string>{"Activate", "-", "Apart"}));
}

TEST_F(ItemMenuTest, TheSeparatorCountFollowsTheRowsShownNow) {
    // "Apart" asks for a separator and "Beside" does not. For the owned item with nothing hidden
    // the rows are Activate, -, Apart, Beside, -, Customize, which makes 2. With "Apart" hidden
    // they are Activate, Beside, -, Customize, which makes 1: the separator does not pass on to
    // "Beside".
    ownership->contributions = {std::make_shared<FixedRows>(
        std::vector<MenuEntry>{MenuEntry{"Apart", MenuAction::command("app.vorlane.apart"),
                                         MenuSection::extension, 0, true},
                               MenuEntry{"Beside", MenuAction::command("app.vorlane.beside"),
                                         MenuSection::extension, 1, false}})};
    struct Case {
        const char* name;
        ItemFacts item;
        std::set<std::string> hidden;
        std::size_t separators;
    };
    // Shared by the cases that need an activate row and a Customize row. The cases on
    // "window:stale:1" have neither, which is how they reach a count of 0.
    const auto owned = facts("window:org.example.Editor:7", {"activate"});
    const std::vector<Case> cases{
        {"a menu without rows",
         facts("window:stale:1", {}),
         {"app.vorlane.apart", "app.vorlane.beside"},
         0},
        {"a divider before the contributed row and before Customize", owned, {}, 2},
        {"hiding the row takes its divider with it", owned, {"app.vorlane.apart"}, 1},
        {"showing it again brings the divider back", owned, {}, 2},
        {"no Customize row, no divider before it", owned, {"app.vorlane.host.customize-item"}, 1},
        {"a leading row never gets a divider", facts("window:stale:1", {}), {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the whole set, so no case inherits hidden rows from the one before it.
        host->visibility.hiddenRowKeys = c.hidden;
        // Counted twice in a row to show that the first call leaves nothing behind that alters the
        // second, such as an added row or separator.
        EXPECT_EQ(router->itemMenus().itemMenuSeparatorCount(c.item), c.separators);
        EXPECT_EQ(router->itemMenus().itemMenuSeparatorCount(c.item), c.separators)
            << "counting changes nothing";
    }
    // Checked once after the loop, which covers the counts of every case: counting neither runs a
    // verb nor presents a menu.
    EXPECT_TRUE(verbs->invoked.empty());
    EXPECT_TRUE(menus->shown().empty()) << "the menu is never shown";
}

TEST_F(ItemMenuTest, RowsInvokeTheirCapabilityAndCustomizeOpensTheEditor) {
    const auto menu = router->itemMenus().buildItemMenu(
        facts("window:org.example.Editor:7", {"activate", "app.vorlane.window.close"}));
    choose(menu, "Close");
    // The fake verbs record the capability key, a space and the item's identity, so this checks
    // both what ran and on which item.
    EXPECT_EQ(verbs->invoked,
              std::vector<std::string>{"app.vorlane.window.close window:org.example.Editor:7"});
    // Running a verb from the menu is followed by one refresh of the bar. The count is still 1 at
    // the end of the test, so choosing Customize in between adds none.
    EXPECT_EQ(host->refreshes, 1);
    EXPECT_TRUE(alerts->shown().empty());
    choose(menu, "Customize Item\u2026");
    EXPECT_EQ(host->customized,
              std::vector<std::string>{"app.vorlane.windows window:org.example.Editor:7"});
    // During a drag the verb runs but the bar is not refreshed by the menu.
    router->dragSession().machine.session = DragMachine::Session{DropGapPreview::Drag::refused(),
                                                                 DropGapPreview::Layout::empty(),
                                                                 std::nullopt,
                                                                 std::nullopt,
                                                                 {},
                                                                 std::nullopt};
    choose(menu, "Activate");
    // Two invocations, Close and Activate. Customize went to the host and is not counted as a
    // verb.
    EXPECT_EQ(verbs->invoked.size(), 2u);
    EXPECT_EQ(host->refreshes, 1);
}

class ForceQuitTest : public ItemMenuTest {
protected:
    void SetUp() override {
        ItemMenuTest::SetUp();
        // Gives the same application state for any identifier, so the verb rows in these tests do
        // not depend on which application is asked about.
        ownership->contributions = {std::make_shared<ApplicationVerbsMenu>([](const std::string&) {
            return ApplicationVerbsMenu::ApplicationState{true, false};
        })};
        runningNames["org.example.Editor"] = "Editor";
        // Built once here, after the contribution is in place, since the rows are gathered when
        // the menu is built. Tests that change names or verb results afterwards act on this
        // existing menu.
        menu =
            router->itemMenus().buildItemMenu(facts("window:org.example.Editor:7", {"activate"}));
    }
    std::shared_ptr<platform::Menu> menu;
};

TEST_F(ForceQuitTest, ForceQuitAsksWithTheNameAndCancelLeavesTheApplicationAlone) {
    // The answer is the index of a button, in the order checked below: 0 is Cancel and 1 is Force
    // Quit. It has to be queued before the row is chosen, because choose() runs the question to
    // its end.
    alerts->answerNext(0);
    choose(menu, "Force Quit");
    ASSERT_EQ(alerts->shown().size(), 1u);
    const auto& asked = alerts->shown()[0];
    EXPECT_EQ(asked.messageText, "Force quit Editor?");
    EXPECT_EQ(asked.informativeText,
              "Any unsaved work in Editor is lost. This ends it at once, with no chance to save.");
    EXPECT_EQ(asked.style, platform::AlertStyle::warning);
    EXPECT_EQ(asked.buttons,
              (std::vector<platform::AlertButton>{{"Cancel", false}, {"Force Quit", true}}));
    // The question comes before the verb: after Cancel nothing has been invoked, and the same row
    // can be chosen again.
    EXPECT_TRUE(verbs->invoked.empty());

    alerts->answerNext(1);
    choose(menu, "Force Quit");
    EXPECT_EQ(verbs->invoked,
              std::vector<std::string>{
                  "app.vorlane.applicationverbs.forceQuit window:org.example.Editor:7"});
    EXPECT_EQ(alerts->shown().size(), 2u);
    // Quit asks nothing.
    choose(menu, "Quit");
    EXPECT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(verbs->invoked.size(), 2u);
}

TEST_F(ForceQuitTest, ARefusedForceQuitIsReportedOnceAndAGoneApplicationIsNamedByItsIdentifier) {
    // The menu already exists, yet the alerts show the identifier. The name is looked up when the
    // row is chosen, and "org.example.Editor" stands in when there is none.
    runningNames.clear();
    verbs->forceQuitSucceeds = false;
    alerts->answerNext(1);
    choose(menu, "Force Quit");
    // One answer is queued, for the question. The second alert is the report of the refusal, which
    // offers a single OK button and no retry.
    ASSERT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(alerts->shown()[0].messageText, "Force quit org.example.Editor?");
    const auto& refused = alerts->shown()[1];
    EXPECT_EQ(refused.messageText, "Could not force quit org.example.Editor.");
    EXPECT_EQ(refused.informativeText, "The system declined the request.");
    EXPECT_EQ(refused.style, platform::AlertStyle::critical);
    EXPECT_EQ(refused.buttons, (std::vector<platform::AlertButton>{{"OK", false}}));
    // An identity that names no application asks nothing and invokes nothing.
    router->itemMenus().performMenuRow("app.vorlane.applicationverbs.forceQuit", false,
                                       ItemIdentity{"space:2"});
    executor.runUntilIdle();
    EXPECT_EQ(alerts->shown().size(), 2u);
    EXPECT_EQ(verbs->invoked.size(), 1u);
}

// ---- Right clicks ----

class RightClickTest : public ItemMenuTest {
protected:
    void SetUp() override {
        ItemMenuTest::SetUp();
        // Each view has an origin and a size, so the item spans x 10 to 58, the application group
        // 100 to 220 and the user group 300 to 420. The tests click at 20, at 150 or 200, and at
        // 310 or 350 to hit them, and at 550 for the background. Moving a view means checking
        // these points too.
        item = addView(
            viewFacts("window:org.example.Editor:7", {"activate"}, {"app:org.example.Editor"}),
            {{10, 4}, {48, 48}});
        group = addView(viewFacts("group:app:org.example.Viewer", {"expandable"}, {}, true),
                        {{100, 4}, {120, 56}});
        userGroup = addView(viewFacts("group:usergroup:ab", {"expandable"}, {}, true),
                            {{300, 4}, {120, 56}});
        // Queues an empty choice: the next menu is shown and recorded, but no row is picked.
        menus->chooseNext({});
    }
    // The index counts the menus shown so far in the test, from 0. When too few were shown it
    // returns a marker text, so the comparison fails with a readable message instead of reading
    // past the end.
    std::vector<std::string> shownTitles(std::size_t index = 0) const {
        return index < menus->shown().size() ? titles(menus->shown()[index].menu)
                                             : std::vector<std::string>{"(none shown)"};
    }
    void rightClick(platform::Point at, std::uint64_t modifiers = 0) {
        router->handleRightClick(mouse(Type::rightMouseDown, at, modifiers));
        // The menu opens through work on the executor, so the recorded menus are complete only
        // after this.
        executor.runUntilIdle();
    }

    std::shared_ptr<FakeItemView> item;
    std::shared_ptr<FakeItemView> group;
    std::shared_ptr<FakeItemView> userGroup;
};

TEST_F(RightClickTest, TheBackgroundShowsOnlySettingsWhateverTheModifiers) {
    (void)surfaceBindings->registerBindings(
        {BarSurfaceBinding{PointerButton::secondary, ModifierSet::option, "app.vorlane.other"}});
    rightClick({550, 20}, platform::modifier::option);
    EXPECT_EQ(shownTitles(), std::vector<std::string>{"Settings"});
    // A middle press matches no binding of the bar: nothing opens.
    router->handleRightClick(mouse(Type::otherMouseDown, {550, 20}));
    executor.runUntilIdle();
    EXPECT_EQ(menus->shown().size(), 1u);
    // "Settings" dispatches the settings command.
    bool opened = false;
    (void)commands->registerCommand("app.vorlane.bar.settings",
                                    [&opened]() -> platform::Task<void> {
                                        opened = true;
                                        co_return;
                                    });
    menus->chooseNext({"Settings"});
    rightClick({550, 20});
    EXPECT_TRUE(opened);
}

TEST_F(RightClickTest, MenusOpenAtTheClickAwayFromTheBarsEdge) {
    // Needed for the click at x 150: with grouping off the same group would open its ordinary item
    // menu instead of its window menu.
    host->grouped = true;
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {plainItem("window:org.example.A:1")});
    host->items["group:app:org.example.Viewer"] =
        groupItem("group:app:org.example.Viewer", {plainItem("window:org.example.Viewer:1")},
                  {"app:org.example.Viewer"});
    const std::vector<std::pair<PhysicalEdge, platform::MenuOpening>> cases{
        {PhysicalEdge::bottom, platform::MenuOpening::above},
        {PhysicalEdge::top, platform::MenuOpening::below},
        {PhysicalEdge::left, platform::MenuOpening::right},
        {PhysicalEdge::right, platform::MenuOpening::left}};
    for (const auto& [edge, opening] : cases) {
        // The same router serves all four edges, so the opening direction has to be read from the
        // host at each click.
        host->barEdge = edge;
        // The item's menu, a group's window menu, a user group's and the bar's own.
        for (const auto at : {platform::Point{20, 20}, platform::Point{150, 20},
                              platform::Point{350, 20}, platform::Point{550, 20}}) {
            // Each click must add exactly one menu. Without this check a click that opened nothing
            // would compare the previous menu, which has the same opening within one edge, and
            // pass.
            const auto before = menus->shown().size();
            menus->chooseNext({});
            rightClick(at);
            ASSERT_EQ(menus->shown().size(), before + 1) << "at x " << at.x;
            EXPECT_EQ(menus->shown().back().opening, opening) << "at x " << at.x;
        }
    }
}

TEST_F(RightClickTest, GroupsGetTheirOwnMenusAndOtherWindowsNone) {
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {plainItem("window:org.example.A:1")});
    // Grouping by application is still off here, so a user group gets its own menu regardless of
    // that setting.
    rightClick({310, 20});
    EXPECT_EQ(shownTitles().front(), "Rename\u2026");

    // Grouping by application off: the group's ordinary item menu.
    host->items["group:app:org.example.Viewer"] =
        groupItem("group:app:org.example.Viewer", {plainItem("window:org.example.Viewer:1")},
                  {"app:org.example.Viewer"});
    // No capability rows and no owning source: the item menu is empty, and still shown.
    rightClick({200, 20});
    EXPECT_EQ(shownTitles(1), std::vector<std::string>{});
    // Grouping by application on: the window menu, one row per window (this one is untitled).
    host->grouped = true;
    rightClick({200, 20});
    // The row's title is empty because plainItem sets no label. Quit and Force Quit are missing
    // since this test has no contributions.
    EXPECT_EQ(shownTitles(2), std::vector<std::string>{""});

    // The host's window is 5 and the event names 6. The point lies inside the item, so the window
    // number alone is what rejects the click, and the count of menus stays at 3.
    host->windowNumber = 5;
    auto elsewhere = mouse(Type::rightMouseDown, {20, 20});
    elsewhere.windowNumber = 6;
    router->handleRightClick(elsewhere);
    executor.runUntilIdle();
    EXPECT_EQ(menus->shown().size(), 3u);
}

TEST_F(RightClickTest, StepRowsFollowTheirReachAndVisibility) {
    // Only stepping back is possible and named. The forward row is therefore shown disabled with
    // the general wording "Redo Change".
    host->steps.canStepBack = true;
    host->steps.stepBackName = "the item you moved";
    host->settings["app.vorlane.host/barStepShowBack"] = "true";
    host->settings["app.vorlane.host/barStepShowForward"] = "true";
    // Both helpers return the titles of the newest menu, so each call reflects the settings as
    // they are at that moment.
    const auto barMenu = [&] {
        menus->chooseNext({});
        rightClick({550, 20});
        return titles(menus->shown().back().menu);
    };
    const auto itemMenu = [&] {
        menus->chooseNext({});
        rightClick({20, 20});
        return titles(menus->shown().back().menu);
    };
    // The leading "-" belongs to the step rows: it comes and goes with them.
    const std::vector<std::string> steps{"-", "Undo the item you moved", "Redo Change (off)"};
    auto withSteps = [](std::vector<std::string> rows, const std::vector<std::string>& tail) {
        rows.insert(rows.end(), tail.begin(), tail.end());
        return rows;
    };
    const std::vector<std::string> bar{"Settings"};
    const std::vector<std::string> item{"Activate", "-", "Customize Item\u2026"};
    // No reach is set yet, and the rows appear in the bar's menu and not in the item's. "itemMenu"
    // swaps the two, "bothMenus" includes the bar again, and an unknown value such as "somewhere"
    // leaves the item menu without them.
    EXPECT_EQ(barMenu(), withSteps(bar, steps));
    EXPECT_EQ(itemMenu(), item);
    host->settings["app.vorlane.host/barStepReach"] = "itemMenu";
    EXPECT_EQ(barMenu(), bar);
    EXPECT_EQ(itemMenu(), withSteps(item, steps));
    host->settings["app.vorlane.host/barStepReach"] = "bothMenus";
    EXPECT_EQ(barMenu(), withSteps(bar, steps));
    host->settings["app.vorlane.host/barStepReach"] = "somewhere";
    EXPECT_EQ(itemMenu(), item);
    // Only the exact text "true" shows an entry.
    host->settings["app.vorlane.host/barStepShowForward"] = "TRUE";
    EXPECT_EQ(barMenu(), withSteps(bar, {"-", "Undo the item you moved"}));
    // With the back entry erased and the forward one set to "TRUE", neither row shows, and their
    // separator goes as well.
    host->settings.erase("app.vorlane.host/barStepShowBack");
    EXPECT_EQ(barMenu(), bar);
}

TEST_F(RightClickTest, RecentDocumentsShowTenRowsAndMissingOnesDisabled) {
    std::vector<std::string> urls;
    // Eleven documents are one more than the submenu takes, so doc10.txt is the one to fall out if
    // the given order is kept.
    for (int index = 0; index < 11; ++index) {
        urls.push_back("file:///home/user/doc" + std::to_string(index) + ".txt");
    }
    recentDocuments["org.example.Editor"] = urls;
    // Just the first file exists. A missing document keeps its row, marked "(missing)" and
    // disabled, and still counts towards the ten. The titles are the last part of each URL's path.
    existingFiles = {urls[0]};
    rightClick({20, 20});
    const auto& shown = menus->shown().back().menu;
    const auto* recent = shown.item("Recent Documents");
    ASSERT_NE(recent, nullptr);
    ASSERT_TRUE(recent->submenu);
    const auto rows = titles(*recent->submenu);
    ASSERT_EQ(rows.size(), 10u);
    EXPECT_EQ(rows[0], "doc0.txt");
    EXPECT_EQ(rows[1], "doc1.txt (missing) (off)");
    // The setting is read for each menu, so the next click drops the whole submenu although the
    // documents are unchanged.
    host->settings["app.vorlane.host/showRecentDocuments"] = "false";
    rightClick({20, 20});
    EXPECT_EQ(menus->shown().back().menu.item("Recent Documents"), nullptr);
}

// ---- The application's own commands ----

class ApplicationRowsTest : public RightClickTest {
protected:
    void SetUp() override {
        RightClickTest::SetUp();
        desktop->addApplication(20, "org.example.Editor");
        desktop->setApplicationVersion(20, "1");
        // The menu bar belongs to process 20 and holds New Window, Draft and Open Recent under
        // "File", the last with a.txt below it. The directory's actions further down use the same
        // three titles, and these become the rows; "File" itself gets none.
        const auto file = menuBar->addBarItem(20, "File");
        menuBar->addItem(file, "New Window");
        menuBar->addItem(file, "Draft");
        const auto recent = menuBar->addItem(file, "Open Recent");
        menuBar->addItem(recent, "a.txt");
        applications->install("org.example.Editor", {"/apps/org.example.Editor.desktop", "Editor"});
        applications->setActions("org.example.Editor",
                                 {{"new", "New Window"}, {"draft", "Draft"}, {"r", "Open Recent"}});
        dockMenus = std::make_shared<ApplicationDockMenuSource>(
            ApplicationMenuBarSwitch::create(menuBar, desktop, worker, executor), applications,
            desktop, worker, executor);
        dockDefaults = std::make_shared<platform::InMemoryUserDefaults>();
        // The router made by the base fixture is replaced, because the dock menu source and its
        // defaults have to be set before services() hands them over.
        router = InputRouter::create(services(), test_support::portsOf(host));
    }
    std::vector<std::string> openItemMenu() {
        menus->chooseNext({});
        router->handleRightClick(mouse(Type::rightMouseDown, {20, 20}));
        // Reading the application's menu alternates between the two: the executor starts work, the
        // held worker runs it when told to, and the result returns to the executor. Four rounds
        // let a chain of such steps finish, and the last drain delivers the final result.
        // rightClick alone would leave the worker's part undone.
        for (int round = 0; round < 4; ++round) {
            executor.runUntilIdle();
            worker.runAll();
        }
        executor.runUntilIdle();
        return titles(menus->shown().back().menu);
    }

    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<vorlane::test_support::ScriptedMenuBar> menuBar =
        std::make_shared<vorlane::test_support::ScriptedMenuBar>();
    std::shared_ptr<platform::SimulatedApplicationDirectory> applications =
        platform::SimulatedApplicationDirectory::create();
    vorlane::test_support::HeldWorker worker;
};

TEST_F(ApplicationRowsTest, AnApplicationsOwnCommandsFollowItsRowsAndPressItsMenuBar) {
    EXPECT_EQ(openItemMenu(),
              (std::vector<std::string>{"Activate", "-", "Customize Item\u2026", "-", "New Window",
                                        "Draft", "Open Recent"}));
    EXPECT_EQ(host->menuUnreadable, false);
    const auto& menu = menus->shown().back().menu;
    menu.item("New Window")->action();
    // A press takes the same route, executor, worker, executor, and is recorded only once the
    // worker has run.
    executor.runUntilIdle();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(menuBar->pressed(), std::vector<std::string>{"New Window"});
    // A submenu's leaves press the submenu's path and their own index.
    menu.item("Open Recent")->submenu->item("a.txt")->action();
    executor.runUntilIdle();
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(menuBar->pressed(), (std::vector<std::string>{"New Window", "a.txt"}));
}

TEST_F(ApplicationRowsTest, TitlesTheBarShowsAreStrippedUnlessTheSettingKeepsThem) {
    // The bar already shows "Draft" for this application, so the row of that title is left out and
    // the others keep their order.
    host->titles["org.example.Editor"] = {"Draft"};
    EXPECT_EQ(openItemMenu(), (std::vector<std::string>{"Activate", "-", "Customize Item\u2026",
                                                        "-", "New Window", "Open Recent"}));
    host->settings["app.vorlane.host/hideApplicationMenuDuplicateTitles"] = "false";
    // Seven entries: Activate, separator, Customize, separator, New Window, Draft and Open Recent,
    // so "Draft" is back.
    EXPECT_EQ(openItemMenu().size(), 7u);
    host->settings["app.vorlane.host/showApplicationMenuEntries"] = "false";
    EXPECT_EQ(openItemMenu(), (std::vector<std::string>{"Activate", "-", "Customize Item\u2026"}));
}

TEST_F(ApplicationRowsTest, AnUnreadableMenuBarAddsNothingAndMarksTheApplication) {
    // The application runs again under process 21, but the scripted menu bar has items for 20
    // only. The directory still lists its actions, yet no rows or separator are added, and the
    // host is told the menu could not be read.
    desktop->terminateApplication(20);
    desktop->addApplication(21, "org.example.Editor");
    EXPECT_EQ(openItemMenu(), (std::vector<std::string>{"Activate", "-", "Customize Item\u2026"}));
    EXPECT_EQ(host->menuUnreadable, true);
}

// ---- Group menus ----

class GroupMenuTest : public RightClickTest {
protected:
    void SetUp() override {
        RightClickTest::SetUp();
        ownership->contributions = {std::make_shared<ApplicationVerbsMenu>([](const std::string&) {
            return ApplicationVerbsMenu::ApplicationState{true, false};
        })};
        host->grouped = true;
        host->items["group:app:org.example.Viewer"] =
            groupItem("group:app:org.example.Viewer",
                      {titled("window:org.example.Viewer:1", "One"),
                       titled("window:org.example.Viewer:2", "Two"),
                       titled("window:org.example.Viewer:3", "Three")},
                      {"app:org.example.Viewer"});
    }
    // Gives a plain item the label that the menus use as the window's title. Without it the row's
    // title would be empty.
    static SourceItem titled(const std::string& token, const std::string& title) {
        auto item = plainItem(token);
        RenderAttributes attributes;
        attributes.label = title;
        item.render = RenderSpec::composed(attributes);
        return item;
    }
};

TEST_F(GroupMenuTest, AnApplicationGroupListsItsWindowsThenQuitAndForceQuit) {
    rightClick({200, 20});
    EXPECT_EQ(shownTitles(),
              (std::vector<std::string>{"One", "Two", "Three", "-", "Quit", "-", "Force Quit"}));
    menus->chooseNext({"Two"});
    rightClick({200, 20});
    // A window's row activates that child by its token, so windows with equal titles would still
    // be told apart.
    EXPECT_EQ(towers->calls.back(), "activateChild window:org.example.Viewer:2");

    // With Quit hidden, its separator and Force Quit's do not add up: a single "-" remains between
    // the windows and Force Quit.
    host->visibility.hiddenRowKeys = {"app.vorlane.applicationverbs.quit"};
    rightClick({200, 20});
    EXPECT_EQ(shownTitles(2), (std::vector<std::string>{"One", "Two", "Three", "-", "Force Quit"}));
    host->visibility.hiddenRowKeys.clear();
    // Replacing the host's item is enough, as the group's members are read at each click. With no
    // windows, Quit leads the menu and has no separator before it.
    host->items["group:app:org.example.Viewer"] =
        groupItem("group:app:org.example.Viewer", {}, {"app:org.example.Viewer"});
    rightClick({200, 20});
    EXPECT_EQ(shownTitles(3), (std::vector<std::string>{"Quit", "-", "Force Quit"}));
    // A group without an application trait opens no menu.
    host->items["group:app:org.example.Viewer"] = groupItem("group:app:org.example.Viewer", {});
    rightClick({200, 20});
    EXPECT_EQ(menus->shown().size(), 4u);
}

TEST_F(GroupMenuTest, AUserGroupOfOneApplicationEndsWithThatApplicationsVerbs) {
    // Both members are windows of org.example.A, so the group resolves to one application and gets
    // its verbs after the removal rows.
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {titled("window:org.example.A:1", "First"),
                                         titled("window:org.example.A:2", "Second")});
    rightClick({310, 20});
    EXPECT_EQ(shownTitles(),
              (std::vector<std::string>{
                  "Rename\u2026", "Ungroup", "-", "Remove First", "Remove Second", "-", "Hide",
                  "Hide Others", "Show in Files", "Show All Windows", "Quit", "-", "Force Quit"}));
    menus->chooseNext({"Quit"});
    rightClick({310, 20});
    // The verb is aimed at the application's identity, not at the user group that was clicked.
    EXPECT_EQ(verbs->invoked.back(), "app.vorlane.applicationverbs.quit group:app:org.example.A");
    menus->chooseNext({"Remove Second"});
    rightClick({310, 20});
    // The host is first asked to remove the member and is then told that the removal is complete,
    // in that order.
    EXPECT_EQ(host->groupCalls,
              (std::vector<std::string>{"remove window:org.example.A:2 from group:usergroup:ab",
                                        "completed removal of window:org.example.A:2"}));

    // Members of two applications resolve to no single one, so the verbs and their separator are
    // left out. No running names are set here, and the removal rows fall back to the window
    // titles.
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {titled("window:org.example.A:1", "First"),
                                         titled("window:org.example.B:1", "Other")});
    rightClick({310, 20});
    EXPECT_EQ(shownTitles(3), (std::vector<std::string>{"Rename\u2026", "Ungroup", "-",
                                                        "Remove First", "Remove Other"}));
}

// A member that is an application with one window is drawn with that window's title; its
// removal row names the application, as the bar shows it by its icon. Two windows of one
// application keep their titles, which tell them apart.
TEST_F(GroupMenuTest, ARemovalRowNamesTheMembersApplication) {
    runningNames["org.example.Writer"] = "Writer";
    runningNames["org.example.Calculator"] = "Calculator";
    runningNames["org.example.A"] = "Alpha";
    // The drawn labels, "shopping.txt" and an empty one, are both passed over in favour of the
    // running application's name.
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {titled("group:app:org.example.Writer", "shopping.txt"),
                                         titled("group:app:org.example.Calculator", "")});
    rightClick({310, 20});
    EXPECT_EQ(shownTitles(), (std::vector<std::string>{"Rename\u2026", "Ungroup", "-",
                                                       "Remove Writer", "Remove Calculator"}));
    // Two windows of A would both read "Remove Alpha", so they keep their titles. Writer has a
    // single window in this group and is named by its application.
    host->items["group:usergroup:ab"] =
        groupItem("group:usergroup:ab", {titled("window:org.example.A:1", "First"),
                                         titled("window:org.example.A:2", "Second"),
                                         titled("window:org.example.Writer:3", "notes.txt")});
    rightClick({310, 20});
    EXPECT_EQ(shownTitles(1),
              (std::vector<std::string>{"Rename\u2026", "Ungroup", "-", "Remove First",
                                        "Remove Second", "Remove Writer"}));
}

TEST_F(GroupMenuTest, RenamingTrimsTheNameAndABlankNameChangesNothing) {
    host->groupNames["group:usergroup:ab"] = "Work";
    // Answer 0 is Rename, with the text typed into the field. Trimming takes the outer spaces and
    // the line break and keeps the space inside, giving "Play time".
    alerts->answerNext(0, "  Play time \n");
    router->groupMenus().renameUserGroup("group:usergroup:ab");
    ASSERT_EQ(alerts->shown().size(), 1u);
    EXPECT_EQ(alerts->shown()[0].messageText, "Rename Group");
    EXPECT_EQ(alerts->shown()[0].textField, "Work");
    EXPECT_EQ(alerts->shown()[0].buttons,
              (std::vector<platform::AlertButton>{{"Rename", false}, {"Cancel", false}}));
    // Rename is pressed, but nothing is left after trimming, so the host is not called. The next
    // attempt has a usable name and is cancelled with button 1. Of three dialogs one rename
    // reaches the host.
    alerts->answerNext(0, " \n\t ");
    router->groupMenus().renameUserGroup("group:usergroup:ab");
    alerts->answerNext(1, "Other");
    router->groupMenus().renameUserGroup("group:usergroup:ab");
    EXPECT_EQ(host->groupCalls, std::vector<std::string>{"rename group:usergroup:ab to Play time"});
    // "window:a:1" and "bundle:a" both name application a, and "space:1" names none and is passed
    // over, so the result is "group:app:a". With a space alone there is nothing to resolve and the
    // result is empty.
    EXPECT_EQ(GroupMenus::resolvedApplicationIdentity(
                  {ItemIdentity{"window:a:1"}, ItemIdentity{"space:1"}, ItemIdentity{"bundle:a"}}),
              ItemIdentity{"group:app:a"});
    EXPECT_EQ(GroupMenus::resolvedApplicationIdentity({ItemIdentity{"space:1"}}), std::nullopt);
}

} // namespace
} // namespace vorlane::input
