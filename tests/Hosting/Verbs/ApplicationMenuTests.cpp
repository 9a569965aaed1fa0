// Another application's own menus: the entries and their filter, dock shapes (stored form,
// store, alignment), the menu-bar reader and presser on workers raced against their time-out,
// and the source that learns an application's own menu rows once per version.
#include "Engine/Common/JsonCoding.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Hosting/Verbs/ApplicationDockShape.h"
#include "Hosting/Verbs/ApplicationMenuBarSwitch.h"
#include "Hosting/Verbs/ApplicationMenuEntry.h"
#include "Hosting/Verbs/MenuReadRace.h"
#include "Platform/Json/DecodingError.h"
#include "Platform/Simulated/SimulatedApplicationDirectory.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Hosting/Verbs/MenuTestSupport.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vorlane {
namespace {

using Entry = ApplicationMenuEntry;
using test_support::HeldWorker;
using test_support::ScriptedMenuBar;

std::vector<std::string> titlesOf(const std::vector<Entry>& entries) {
    std::vector<std::string> titles;
    for (const auto& entry : entries) {
        titles.push_back(entry.isSeparator() ? "-" : entry.title());
    }
    return titles;
}

std::vector<Entry> fromTitles(const std::vector<std::string>& titles) {
    std::vector<Entry> entries;
    for (const auto& title : titles) {
        entries.push_back(title == "-" ? Entry::separator() : Entry::leaf(title, true));
    }
    return entries;
}

// ---- Entries and their filter ----

TEST(ApplicationMenuEntry, EqualityComparesCaseTitleEnablementAndItems) {
    EXPECT_EQ(Entry::separator(), Entry::separator());
    EXPECT_NE(Entry::leaf("A", true), Entry::leaf("A", false));
    EXPECT_NE(Entry::leaf("A", true), Entry::submenu("A", true, {Entry::leaf("x", true)}));
    EXPECT_NE(Entry::submenu("A", true, {Entry::leaf("x", true)}),
              Entry::submenu("A", true, {Entry::leaf("y", true)}));
    EXPECT_EQ(Entry::separator().title(), "");
}

TEST(ApplicationMenuEntryFilter, StrippingKeepsOrderAndTidiesSeparators) {
    namespace filter = ApplicationMenuEntryFilter;
    struct Case {
        std::vector<std::string> in;
        std::set<std::string> matching;
        std::vector<std::string> out;
    };
    const Case cases[] = {
        {{"-", "A", "-", "-", "B", "-"}, {}, {"-", "A", "-", "-", "B", "-"}},
        {{"-", "A", "-", "-", "B", "-"}, {"B"}, {"A"}},
        {{"A", "B"}, {"a"}, {"A", "B"}},
        {{"A"}, {"A"}, {}},
        {{"-", "-"}, {"Z"}, {}},
        {{"A", "-", "B", "-", "C"}, {"B"}, {"A", "-", "C"}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(titlesOf(filter::strippingDuplicateTitles(fromTitles(each.in), each.matching)),
                  each.out);
    }
    // A submenu whose title matches goes whole; titles inside a kept one are not looked at.
    const std::vector<Entry> nested{Entry::submenu("Windows", true, {Entry::leaf("Draft", true)}),
                                    Entry::submenu("File", true, {Entry::leaf("Draft", true)})};
    EXPECT_EQ(filter::strippingDuplicateTitles(nested, {"Windows", "Draft"}),
              std::vector<Entry>{nested[1]});
}

TEST(ApplicationMenuVisibility, OnlyAnExactFalseSwitchesEitherSettingOff) {
    for (const auto& [stored, on] :
         std::vector<std::pair<std::optional<std::string>, bool>>{{std::nullopt, true},
                                                                  {"true", true},
                                                                  {"false", false},
                                                                  {"False", true},
                                                                  {"0", true},
                                                                  {"", true}}) {
        EXPECT_EQ(ApplicationMenuEntriesVisibility::resolved(stored).isShown, on);
        EXPECT_EQ(ApplicationMenuDuplicateTitleVisibility::resolved(stored).isHidden, on);
    }
}

// ---- Dock shapes ----

std::vector<Entry> sampleMenuBar() {
    return {Entry::submenu("A", true, {Entry::leaf("New", true), Entry::leaf("Open", true)}),
            Entry::submenu("File", true,
                           {Entry::leaf("New Window", true), Entry::leaf("Close", false)}),
            Entry::submenu("Window", true, {Entry::leaf("New Window", true)})};
}

TEST(ApplicationDockShapeAlignment, TitlesMapToTheShallowestLeftmostMenuBarItem) {
    using namespace ApplicationDockShapeAlignment;
    // The first menu is searched like the others (an application's menu bar here holds no menu
    // of the desktop's own); top-level titles never match.
    const auto learned =
        shape(fromTitles({"New Window", "New", "File", "-"}), sampleMenuBar(), "1.2");
    EXPECT_EQ(learned.applicationVersion, "1.2");
    EXPECT_EQ(learned.rows,
              (std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::command({1, 0}),
                                                    ApplicationDockShapeRow::command({0, 0})}));

    // A depth-2 item of a later menu wins over a depth-3 item of an earlier one.
    const std::vector<Entry> deep{
        Entry::submenu("App", true, {}),
        Entry::submenu("Edit", true, {Entry::submenu("Find", true, {Entry::leaf("Target", true)})}),
        Entry::submenu("View", true, {Entry::leaf("Target", true)})};
    EXPECT_EQ(shape(fromTitles({"Target"}), deep, "1").rows,
              std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::command({2, 0})});
    EXPECT_EQ(shape(fromTitles({"Find"}), deep, "1").rows,
              std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::command({1, 0})});

    // Separators around rows that were not found are tidied away.
    const std::vector<Entry> bar{Entry::submenu("App", true, {}),
                                 Entry::submenu("Go", true, {Entry::leaf("Y", true)})};
    EXPECT_EQ(shape(fromTitles({"-", "X", "-", "-", "Y", "-"}), bar, "1").rows,
              std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::command({1, 0})});
}

TEST(ApplicationDockShapeAlignment, PaddedLabelsAndEllipsesStillMatchTheirRows) {
    using namespace ApplicationDockShapeAlignment;
    // A GTK program pads its labels with spaces to line up their shortcuts, and marks a command
    // that asks for more with an ellipsis; neither makes another command.
    const std::vector<Entry> bar{
        Entry::submenu("File", true,
                       {Entry::leaf("New      ", true), Entry::leaf("Open...", true)}),
        Entry::submenu("Edit", true,
                       {Entry::leaf("Preferences\u2026   ", true), Entry::leaf("...", true)})};
    EXPECT_EQ(shape(fromTitles({"New", "Open", "Preferences", "Open..."}), bar, "1").rows,
              (std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::command({0, 0}),
                                                    ApplicationDockShapeRow::command({0, 1}),
                                                    ApplicationDockShapeRow::command({1, 0}),
                                                    ApplicationDockShapeRow::command({0, 1})}));
    // Other titles still find nothing: the ellipsis alone is no title to match.
    EXPECT_TRUE(shape(fromTitles({"Pref", "Edit", "."}), bar, "1").rows.empty());
}

TEST(ApplicationDockShapeAlignment, LayingAShapeDropsPathsThatNoLongerFit) {
    using namespace ApplicationDockShapeAlignment;
    const ApplicationDockShape stored{"1",
                                      {ApplicationDockShapeRow::command({1, 0}),
                                       ApplicationDockShapeRow::separator(),
                                       ApplicationDockShapeRow::command({4, 2})}};
    std::vector<Entry> bar = sampleMenuBar();
    bar.push_back(Entry::leaf("Help", true));
    const auto laid = rows(stored, bar);
    ASSERT_EQ(laid.size(), 1u);
    EXPECT_EQ(laid[0], (ApplicationDockShapedRow{Entry::leaf("New Window", true), {1, 0}}));
    // A path that ends on a submenu resolves to that submenu as it is now.
    const auto top = rows(ApplicationDockShape{"1", {ApplicationDockShapeRow::command({2})}}, bar);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].entry, bar[2]);
    EXPECT_TRUE(
        rows(ApplicationDockShape{"1", {ApplicationDockShapeRow::command({})}}, bar).empty());
}

TEST(ApplicationDockShape, StoredFormAndItsStrictReading) {
    const ApplicationDockShape value{
        "1.2", {ApplicationDockShapeRow::command({3, 0}), ApplicationDockShapeRow::separator()}};
    EXPECT_EQ(
        toJson(value),
        nlohmann::json::parse(
            R"({"applicationVersion":"1.2","rows":[{"command":{"menuBarPath":[3,0]}},{"separator":{}}]})"));
    const auto read = [](const char* text) {
        const auto document = nlohmann::json::parse(text);
        return decodeJson<ApplicationDockShape>(platform::JsonReader(document));
    };
    EXPECT_EQ(read(R"({"rows":[{"separator":{"extra":1}}],"applicationVersion":"1.2","x":0})").rows,
              std::vector<ApplicationDockShapeRow>{ApplicationDockShapeRow::separator()});
    EXPECT_THROW(
        read(
            R"({"applicationVersion":"1","rows":[{"command":{"menuBarPath":[2,5]},"separator":{}}]})"),
        platform::DecodingError);
    EXPECT_THROW(read(R"({"applicationVersion":"1","rows":[{"other":{}}]})"),
                 platform::DecodingError);
    EXPECT_THROW(read(R"({"rows":[]})"), platform::DecodingError);
}

TEST(ApplicationDockShapeStore, AShapeIsReusedOnlyForItsOwnVersion) {
    auto defaults = std::make_shared<platform::InMemoryUserDefaults>();
    ApplicationDockShapeStore store(defaults);
    const ApplicationDockShape learned{"1.2", {ApplicationDockShapeRow::command({1, 0})}};
    store.record(learned, "org.example.Editor");
    EXPECT_TRUE(defaults->data("applicationDockShape.org.example.Editor").has_value());
    EXPECT_EQ(store.shape("org.example.Editor", "1.2"), learned);
    EXPECT_EQ(store.shape("org.example.Editor", "1.3"), std::nullopt);
    EXPECT_EQ(store.shape("org.example.Other", "1.2"), std::nullopt);
    // Damaged data reads as none and stays as it was.
    defaults->set("applicationDockShape.org.example.Damaged", std::string_view("not data"));
    const std::string broken = R"({"applicationVersion":"1","rows":[{}]})";
    defaults->set("applicationDockShape.org.example.Broken",
                  platform::DefaultsData(broken.begin(), broken.end()));
    EXPECT_EQ(store.shape("org.example.Damaged", "1"), std::nullopt);
    EXPECT_EQ(store.shape("org.example.Broken", "1"), std::nullopt);
    EXPECT_TRUE(defaults->data("applicationDockShape.org.example.Broken").has_value());
}

// ---- The race ----

class MenuRaceTest : public test_support::ExecutorFixture {};

TEST_F(MenuRaceTest, TheFirstDeliveryWinsAndALateOneIsDropped) {
    HeldWorker worker;
    auto answer = raceAgainstTimer<int>(
        worker, executor, [] { return 7; }, std::chrono::milliseconds(400), -1);
    executor.advanceBy(std::chrono::milliseconds(399));
    EXPECT_FALSE(answer.isReady());
    executor.advanceBy(std::chrono::milliseconds(1));
    EXPECT_TRUE(answer.isReady());
    EXPECT_EQ(answer.result(), -1);
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_EQ(answer.result(), -1);

    auto quick = raceAgainstTimer<int>(
        worker, executor, [] { return 7; }, std::chrono::milliseconds(400), -1);
    worker.runAll();
    EXPECT_EQ(finish(std::move(quick)), 7);
    executor.advanceBy(std::chrono::seconds(1));

    auto failing = raceAgainstTimer<int>(
        worker, executor, []() -> int { throw std::runtime_error("gone"); },
        std::chrono::milliseconds(400), -1);
    worker.runAll();
    EXPECT_EQ(finish(std::move(failing)), -1);
}

// A read whose worker went away (its job dropped unrun) and whose timer's executor went away
// too: the wait is let go of, not kept alive by the race it waits on.
TEST_F(MenuRaceTest, AWaitNobodyCanAnswerIsLetGo) {
    struct DroppingWorker final : platform::Worker {
        void submit(std::function<void()>) override {}
    } worker;
    auto watched = std::make_shared<int>(3);
    const std::weak_ptr<int> watch = watched;
    {
        auto timers = std::make_unique<platform::ManualExecutor>();
        auto answer = raceAgainstTimer<std::shared_ptr<int>>(
            worker, *timers, [] { return std::shared_ptr<int>(); }, std::chrono::milliseconds(400),
            std::move(watched));
        timers.reset();
        executor.runUntilIdle();
        EXPECT_FALSE(answer.isReady());
    }
    executor.runUntilIdle();
    EXPECT_TRUE(watch.expired());
}

// ---- Reading and pressing menu bars ----

class MenuBarSwitchTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop->addApplication(pid, "org.example.Editor");
        // The Qt shape: a bar item holds one menu, which holds the items.
        const auto file = menus->addBarItem(pid, "File");
        const auto recent = menus->addItem(file, "Open Recent");
        menus->addItem(recent, "a.txt");
        const auto deeper = menus->addItem(recent, "More");
        menus->addItem(deeper, "never read");
        menus->addItem(file, "");
        menus->addItem(file, "Quit", false);
        const auto edit = menus->addBarItem(pid, "Edit");
        menus->addItem(edit, "Copy");
    }

    static constexpr std::int32_t pid = 20;
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<ScriptedMenuBar> menus = std::make_shared<ScriptedMenuBar>();
    HeldWorker worker;
    std::shared_ptr<ApplicationMenuBarSwitch> menuBar =
        ApplicationMenuBarSwitch::create(menus, desktop, worker, executor);
};

TEST_F(MenuBarSwitchTest, AReadHoldsThreeLevelsWithSeparatorsAndEnablement) {
    auto read = menuBar->rawMenus("org.example.Editor");
    ASSERT_EQ(worker.jobs.size(), 1u);
    worker.runAll();
    const auto entries = finish(std::move(read));
    ASSERT_TRUE(entries);
    const std::vector<Entry> expected{
        Entry::submenu("File", true,
                       {Entry::submenu("Open Recent", true,
                                       {Entry::leaf("a.txt", true), Entry::leaf("More", true)}),
                        Entry::separator(), Entry::leaf("Quit", false)}),
        Entry::submenu("Edit", true, {Entry::leaf("Copy", true)})};
    EXPECT_EQ(*entries, expected);
}

TEST_F(MenuBarSwitchTest, UnknownAndUnreadableApplicationsAnswerAtOnce) {
    EXPECT_EQ(finish(menuBar->rawMenus("org.example.Missing")), std::nullopt);
    desktop->addApplication(30, "org.example.Silent");
    auto silent = menuBar->rawMenus("org.example.Silent");
    worker.runAll();
    EXPECT_EQ(finish(std::move(silent)), std::nullopt);
    auto noMenus = ApplicationMenuBarSwitch::create(nullptr, desktop, worker, executor);
    EXPECT_EQ(finish(noMenus->rawMenus("org.example.Editor")), std::nullopt);
    EXPECT_TRUE(worker.jobs.empty());
}

// A hung application: the caller hears nothing after 0.4 s, the main thread never waits, and a
// second read while the first still runs takes no second worker.
TEST_F(MenuBarSwitchTest, AHungApplicationTimesOutAndHoldsOneWorkerAtMost) {
    auto first = menuBar->rawMenus("org.example.Editor");
    executor.advanceBy(std::chrono::milliseconds(400));
    ASSERT_TRUE(first.isReady());
    EXPECT_EQ(first.result(), std::nullopt);
    EXPECT_TRUE(menuBar->isInFlight(pid));

    auto second = menuBar->rawMenus("org.example.Editor");
    EXPECT_EQ(finish(std::move(second)), std::nullopt);
    auto press = menuBar->invokeMenuEntry("org.example.Editor", {1, 0});
    EXPECT_FALSE(finish(std::move(press)));
    EXPECT_EQ(worker.jobs.size(), 1u);

    // Once the hung read ends (late, its answer dropped), the application can be read again.
    worker.runAll();
    executor.runUntilIdle();
    EXPECT_FALSE(menuBar->isInFlight(pid));
    auto again = menuBar->rawMenus("org.example.Editor");
    worker.runAll();
    EXPECT_TRUE(finish(std::move(again)).has_value());
}

TEST_F(MenuBarSwitchTest, PressesFollowThePathAndRefuseWhatDoesNotFit) {
    const auto press = [&](MenuBarPath path) {
        auto pressed = menuBar->invokeMenuEntry("org.example.Editor", std::move(path));
        worker.runAll();
        return finish(std::move(pressed));
    };
    EXPECT_TRUE(press({1, 0}));
    EXPECT_TRUE(press({0, 0, 0}));
    EXPECT_TRUE(press({1}));
    EXPECT_FALSE(press({2}));
    EXPECT_FALSE(press({0, 9}));
    EXPECT_FALSE(press({-1}));
    EXPECT_EQ(menus->pressed(), (std::vector<std::string>{"Copy", "a.txt", "Edit"}));
    // An empty path presses nothing and asks no worker.
    EXPECT_FALSE(finish(menuBar->invokeMenuEntry("org.example.Editor", {})));
    EXPECT_TRUE(worker.jobs.empty());
    // A press the application refuses answers false although the path is valid.
    menus->setRefusesPresses(true);
    EXPECT_FALSE(press({1, 0}));
}

// ---- Learning an application's own menu rows ----

class DockMenuSourceTest : public MenuBarSwitchTest {
protected:
    void SetUp() override {
        MenuBarSwitchTest::SetUp();
        applications->install("org.example.Editor", {"/apps/org.example.Editor.desktop", "Editor"});
        applications->setActions("org.example.Editor", {{"copy", "Copy"}, {"new", "New Document"}});
        desktop->setApplicationVersion(pid, "v1");
    }

    std::optional<std::vector<ApplicationDockShapedRow>> rows() {
        auto task = source.rows("org.example.Editor", ApplicationDockShapeStore(defaults));
        for (int round = 0; round < 4 && !task.isReady(); ++round) {
            worker.runAll();
            executor.runUntilIdle();
        }
        return finish(std::move(task));
    }

    std::shared_ptr<platform::SimulatedApplicationDirectory> applications =
        platform::SimulatedApplicationDirectory::create();
    std::shared_ptr<platform::InMemoryUserDefaults> defaults =
        std::make_shared<platform::InMemoryUserDefaults>();
    ApplicationDockMenuSource source{menuBar, applications, desktop, worker, executor};
};

TEST_F(DockMenuSourceTest, RowsAreLearnedOncePerVersionAndPressTheMenuBar) {
    const auto first = rows();
    ASSERT_TRUE(first);
    // "New Document" has no menu-bar counterpart and is left out.
    EXPECT_EQ(*first, (std::vector<ApplicationDockShapedRow>{
                          ApplicationDockShapedRow{Entry::leaf("Copy", true), {1, 0}}}));
    EXPECT_EQ(applications->actionReads(), 1u);
    EXPECT_EQ(ApplicationDockShapeStore(defaults).shape("org.example.Editor", "v1"),
              (ApplicationDockShape{"v1", {ApplicationDockShapeRow::command({1, 0})}}));

    EXPECT_EQ(rows(), first);
    EXPECT_EQ(applications->actionReads(), 1u);

    desktop->setApplicationVersion(pid, "v2");
    applications->setActions("org.example.Editor", {{"quit", "Quit"}});
    const auto upgraded = rows();
    ASSERT_TRUE(upgraded);
    EXPECT_EQ(*upgraded, (std::vector<ApplicationDockShapedRow>{
                             ApplicationDockShapedRow{Entry::leaf("Quit", false), {0, 2}}}));
    EXPECT_EQ(applications->actionReads(), 2u);
}

TEST_F(DockMenuSourceTest, NothingIsLearnedOrStoredWithoutAMenuBar) {
    // The application never answers: its read stays on the worker.
    auto task = source.rows("org.example.Editor", ApplicationDockShapeStore(defaults));
    executor.advanceBy(std::chrono::milliseconds(400));
    EXPECT_EQ(finish(std::move(task)), std::nullopt);
    EXPECT_EQ(applications->actionReads(), 0u);
    EXPECT_TRUE(defaults->keys().empty());
}

TEST_F(DockMenuSourceTest, AnApplicationWithoutOwnRowsStoresAnEmptyShape) {
    applications->setActions("org.example.Editor", {});
    const auto none = rows();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->empty());
    EXPECT_EQ(ApplicationDockShapeStore(defaults).shape("org.example.Editor", "v1"),
              (ApplicationDockShape{"v1", {}}));
    EXPECT_EQ(source.applicationVersion("org.example.Missing"), "unknown");
}

} // namespace
} // namespace vorlane
