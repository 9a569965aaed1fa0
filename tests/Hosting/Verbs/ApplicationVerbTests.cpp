// The application verbs: their table and row visibility, the verb and keep rows an item menu
// gets, the settings rows, the "Application Commands" extension loaded through the loader, and
// the verbs carried out on a simulated desktop.
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Hosting/Verbs/ApplicationVerbBehavior.h"
#include "Hosting/Verbs/ApplicationVerbsExtension.h"
#include "Hosting/Verbs/ApplicationVerbsMenu.h"
#include "Platform/Simulated/SimulatedDesktop.h"

#include "tests/Sources/Support/BuiltInLoading.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace vorlane {
namespace {

using Verb = ApplicationVerb;
namespace verbs = ApplicationVerbs;

// Checks application verbs from three sides: the tables and menus as pure functions of an item's
// facts, the settings rows and extension as registered objects, and the behavior as effects on a
// simulated desktop. Menu tests build an item from an identity token, pass the menu a lambda that
// answers for the application, and compare the flattened titles. Behavior tests share one fixture
// whose desktop logs every action it receives, and they compare that log with an exact list. Setup
// steps are logged too, so the log has to be cleared after the last setup step and before the verb
// runs.
ItemFacts factsFor(const std::string& token) {
    ItemFacts facts;
    facts.id = token;
    facts.identity = ItemIdentity{token};
    facts.section = "primary";
    facts.capabilityKeys = {"activate"};
    return facts;
}

// Flattens rows to their titles, with a leading "-" where a separator comes before the row. One
// vector comparison then covers wording, order and separators together.
std::vector<std::string> titles(const std::vector<MenuEntry>& entries) {
    std::vector<std::string> result;
    for (const auto& entry : entries) {
        result.push_back((entry.precededBySeparator ? "-" : "") + entry.title);
    }
    return result;
}

TEST(ApplicationVerb, CapabilityKeysRoundTripEveryVerbAndNothingElse) {
    EXPECT_EQ(verbs::capabilityKey(Verb::forceQuit), "app.vorlane.applicationverbs.forceQuit");
    for (const auto verb : verbs::all()) {
        EXPECT_EQ(verbs::fromCapabilityKey(verbs::capabilityKey(verb)), verb);
    }
    // The keep row's key has the same prefix as the verb keys but is no verb, so the lookup must
    // reject it. The next three show that the match is exact: case counts in both prefix and name,
    // and a bare name is not enough.
    EXPECT_EQ(verbs::fromCapabilityKey("app.vorlane.applicationverbs.keep-on-bar"), std::nullopt);
    EXPECT_EQ(verbs::fromCapabilityKey("app.vorlane.applicationverbs.Quit"), std::nullopt);
    EXPECT_EQ(verbs::fromCapabilityKey("APP.vorlane.applicationverbs.quit"), std::nullopt);
    EXPECT_EQ(verbs::fromCapabilityKey("quit"), std::nullopt);
    EXPECT_EQ(ApplicationVerbVisibility::configKey(Verb::showInFinder), "show.showInFinder");
}

TEST(ApplicationVerbVisibility, OnlyAnExactFalseHidesARow) {
    // Four verbs have stored text and the other three have none. Only the exact text "false" may
    // hide a row; "FALSE" and "0" count as shown.
    const std::map<Verb, std::string> stored{
        {Verb::quit, "false"}, {Verb::hide, "FALSE"}, {Verb::show, "0"}, {Verb::forceQuit, "true"}};
    const auto visibility =
        ApplicationVerbVisibility::resolved([&](Verb verb) -> std::optional<std::string> {
            // A verb with nothing stored comes back as nullopt, which resolves to shown.
            const auto found = stored.find(verb);
            return found == stored.end() ? std::nullopt : std::optional(found->second);
        });
    // Seven verbs less quit leaves six.
    EXPECT_EQ(visibility.shown.size(), 6u);
    EXPECT_EQ(visibility.shown.count(Verb::quit), 0u);
    // Hidden rows are listed by capability key, the key the menu rows carry, and not by the
    // settings key "show.quit".
    EXPECT_EQ(visibility.rowVisibility().hiddenRowKeys,
              std::set<std::string>{"app.vorlane.applicationverbs.quit"});
}

TEST(ApplicationVerbsMenu, RowsFollowWhetherTheApplicationRunsAndIsHidden) {
    // The first flag says the application is running, the second that it is hidden.
    std::map<std::string, ApplicationVerbsMenu::ApplicationState> states{
        {"org.example.Visible", {true, false}},
        {"org.example.Hidden", {true, true}},
        {"org.example.Stopped", {false, false}}};
    // Records each lookup in order, so the test can prove which tokens led to a question about an
    // application.
    std::vector<std::string> asked;
    ApplicationVerbsMenu menu([&](const std::string& bundleID) {
        asked.push_back(bundleID);
        // An identifier missing from the map would quietly gain a default state here, so a stray
        // lookup is visible only through the recorded list.
        return states[bundleID];
    });
    // The identifier is taken from between the "window:" prefix and the window number. Hide and
    // Show exclude each other, so a running application gets six rows for seven verbs.
    EXPECT_EQ(titles(menu.entries(factsFor("window:org.example.Visible:12"))),
              (std::vector<std::string>{"Hide", "Hide Others", "Show in Files", "Show All Windows",
                                        "Quit", "-Force Quit"}));
    EXPECT_EQ(titles(menu.entries(factsFor("group:app:org.example.Hidden"))),
              (std::vector<std::string>{"Show", "Hide Others", "Show in Files", "Show All Windows",
                                        "Quit", "-Force Quit"}));
    // A stopped application is still asked about, as the recorded list shows, but gets no rows at
    // all.
    EXPECT_TRUE(menu.entries(factsFor("bundle:org.example.Stopped")).empty());
    // Identities that name no application are never asked about.
    for (const auto* token : {"space:3", "folder:/home/user", "type:trash",
                              "bundle:", "group:usergroup:ab", "launching:org.example.Visible"}) {
        // The last token contains the identifier of a running application and still yields
        // nothing, because the prefix decides, not the text after it.
        EXPECT_TRUE(menu.entries(factsFor(token)).empty()) << token;
    }
    // This has to come before the next call to entries for the visible application, which would
    // add a fourth lookup.
    EXPECT_EQ(asked, (std::vector<std::string>{"org.example.Visible", "org.example.Hidden",
                                               "org.example.Stopped"}));

    const auto rows = menu.entries(factsFor("window:org.example.Visible:12"));
    EXPECT_EQ(rows.front().action, MenuAction::capability("app.vorlane.applicationverbs.hide"));
    EXPECT_EQ(rows.front().section, MenuSection::extension);
    // The six rows are numbered 10 to 15, which leaves the keep row's 20 outside their range.
    EXPECT_EQ(rows.front().order, 10);
    EXPECT_EQ(rows.back().order, 15);
    // Only items that offer activation get the rows.
    ItemFacts plain = factsFor("window:org.example.Visible:12");
    // The identity still names a running application, so the missing "activate" key alone makes
    // the filter refuse the item.
    plain.capabilityKeys = {"expandable"};
    EXPECT_FALSE(menu.filter().matches(plain));
    EXPECT_TRUE(menu.filter().matches(factsFor("window:org.example.Visible:12")));
}

TEST(ApplicationKeepMenu, TheRowNamesTheKeptStateAndOnlyApplicationTokensGetIt) {
    struct Case {
        const char* token;
        std::optional<std::string> bundle;
    };
    // Shape matters as well as prefix. "window:org.example.A:42" gives "org.example.A", but
    // without the window number it gives nothing, and "bundle:a:b" is refused for its extra colon.
    // Launching and recent items hold an identifier yet get no keep row.
    const Case cases[] = {
        {"bundle:org.example.A", "org.example.A"},
        {"window:org.example.A:42", "org.example.A"},
        {"group:app:org.example.A", "org.example.A"},
        {"bundle:", std::nullopt},
        {"bundle:a:b", std::nullopt},
        {"window:org.example.A", std::nullopt},
        {"group:usergroup:x", std::nullopt},
        {"launching:org.example.A", std::nullopt},
        {"recentapp:org.example.A", std::nullopt},
        {"document:/tmp/a.txt", std::nullopt},
        {"space:1", std::nullopt},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(ApplicationKeepMenu::bundleID(ItemIdentity{each.token}), each.bundle)
            << each.token;
    }
    std::set<std::string> kept{"org.example.Kept"};
    // The menu learns the kept state only through this callback, and the answer picks which of the
    // two titles the single row shows.
    ApplicationKeepMenu menu(
        [&](const std::string& bundleID) { return kept.count(bundleID) != 0; });
    EXPECT_EQ(titles(menu.entries(factsFor("bundle:org.example.Kept"))),
              std::vector<std::string>{"Stop keeping it on the bar"});
    const auto rows = menu.entries(factsFor("window:org.example.Other:1"));
    // Stops the test here if the count is wrong, since the lines below index the first row.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].title, "Keep on the bar");
    EXPECT_EQ(rows[0].action, MenuAction::capability("app.vorlane.applicationverbs.keep-on-bar"));
    EXPECT_EQ(rows[0].order, 20);
    EXPECT_TRUE(menu.entries(factsFor("space:2")).empty());

    // The rule is the same as for the verbs: only the stored text "false" hides the row, while a
    // missing value or other text such as "no" leaves it shown.
    EXPECT_EQ(ApplicationKeepVisibility::rowVisibility(std::string("false")).hiddenRowKeys,
              std::set<std::string>{"app.vorlane.applicationverbs.keep-on-bar"});
    EXPECT_TRUE(ApplicationKeepVisibility::rowVisibility(std::nullopt).hiddenRowKeys.empty());
    EXPECT_TRUE(ApplicationKeepVisibility::rowVisibility(std::string("no")).hiddenRowKeys.empty());
}

TEST(ApplicationVerbsExtension, LoadsWithBothMenusAndItsPage) {
    test_support::BuiltInHost host({});
    // The assertions below look at what gets registered and not at rows, so fixed answers are
    // enough for both callbacks.
    auto extension = std::make_shared<ApplicationVerbsExtension>(
        "app.vorlane.applicationverbs",
        [](const std::string&) {
            return ApplicationVerbsMenu::ApplicationState{true, false};
        },
        [](const std::string&) { return true; });
    EXPECT_TRUE(host.load(extension).is<ActivationStatus::Active>());
    const auto contributions = host.f.host->menus().ordered();
    ASSERT_EQ(contributions.size(), 2u);
    // The casts check order as well as type: the verb menu has to come before the keep menu.
    EXPECT_NE(std::dynamic_pointer_cast<ApplicationVerbsMenu>(contributions[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<ApplicationKeepMenu>(contributions[1]), nullptr);
    EXPECT_EQ(host.settingsPageIDs(),
              std::vector<std::string>{"app.vorlane.applicationverbs.settings"});

    const auto& manifest = extension->manifest();
    EXPECT_EQ(manifest.name, "Application Commands");
    EXPECT_EQ(manifest.contributes, (std::vector<ContributionKind>{
                                        ContributionKind::menu, ContributionKind::settingsPane}));
    EXPECT_TRUE(manifest.userMayDisable);
}

TEST(ApplicationVerbSettingsRows, OneToggleForEachVerbInVerbOrderThenTheKeepToggle) {
    const auto rows = ApplicationVerbSettingsRows::rows();
    // A wrong count must end the test, because a row is read by index further down.
    ASSERT_EQ(rows.size(), 7u);
    std::vector<std::string> keys;
    for (const auto& row : rows) {
        // The result is null when the row holds another kind of control, so it is checked before
        // it is dereferenced.
        const auto* toggle = row.control<SettingsToggle>();
        ASSERT_NE(toggle, nullptr);
        // On by default agrees with the visibility rule, where a verb with nothing stored is
        // shown.
        EXPECT_TRUE(toggle->defaultValue);
        keys.push_back(toggle->binding.key);
    }
    // Hide and Show each have a toggle of their own, although a menu offers only one of them at a
    // time.
    EXPECT_EQ(keys, (std::vector<std::string>{"show.hide", "show.show", "show.hideOthers",
                                              "show.showInFinder", "show.showAllWindows",
                                              "show.quit", "show.forceQuit"}));
    // The key says Finder while the label says Files. The key is what stored settings are found
    // by, so the two can differ.
    EXPECT_EQ(rows[3].control<SettingsToggle>()->label, "Show an application in Files");
    const auto keep = ApplicationKeepSettingsRows::rows();
    ASSERT_EQ(keep.size(), 1u);
    EXPECT_EQ(keep[0].control<SettingsToggle>()->binding.key, "show.keepOnBar");
}

// ---- The verbs on a simulated desktop ----

class VerbRecordingDocuments final : public DocumentWorkspace {
public:
    // The identifier is taken by value so that it lives in the coroutine's own frame and not in
    // the caller's. An application without an entry gives nullopt.
    platform::Task<std::optional<std::string>> applicationURL(std::string bundleID) override {
        const auto found = installed.find(bundleID);
        co_return found == installed.end() ? std::nullopt : std::optional(found->second);
    }
    platform::Task<bool> open(std::string, std::string) override { co_return false; }
    void reveal(std::string fileURL) override { revealed.push_back(std::move(fileURL)); }

    // Filled by a test, from bundle identifier to file URL; empty means that no application has an
    // entry.
    std::map<std::string, std::string> installed;
    std::vector<std::string> revealed;
};

class ApplicationVerbBehaviorTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        desktop->addApplication(ownPID, "app.vorlane.Vorlane");
        desktop->addApplication(editorPID, "org.example.Editor");
        desktop->addApplication(viewerPID, "org.example.Viewer");
        desktop->addApplication(agentPID, "org.example.Agent");
        // Makes the agent an accessory, one of the kinds of application that Hide Others must
        // leave alone.
        desktop->setActivationPolicy(agentPID, platform::ActivationPolicy::accessory);
        editorWindow = desktop->addWindow({.pid = editorPID, .title = "Draft"});
        desktop->setMinimized(editorWindow, true);
        // Adding and minimizing must not show up in the log that the tests compare, so this stays
        // the last step.
        desktop->clearActions();
    }

    // Writes each logged action as "verb target" and adds " (no)" when the desktop did not accept
    // it, as in "forceTerminate application 30 (no)". The action's detail is left out.
    std::vector<std::string> actions() const {
        std::vector<std::string> result;
        for (const auto& action : desktop->actions()) {
            result.push_back(action.verb + " " + action.target + (action.accepted ? "" : " (no)"));
        }
        return result;
    }

    // Runs the verb to its end and returns its result. True also covers a verb that found nothing
    // to do; a refused force quit gives false.
    bool run(Verb verb, const std::string& bundleID) {
        return finish(behavior->perform(verb, bundleID));
    }

    static constexpr std::int32_t ownPID = 10;
    static constexpr std::int32_t editorPID = 20;
    static constexpr std::int32_t viewerPID = 30;
    static constexpr std::int32_t agentPID = 40;
    // Members are initialized in declaration order, and the behavior is built from the desktop and
    // the documents, so both must stay above it.
    std::shared_ptr<platform::SimulatedDesktop> desktop = platform::SimulatedDesktop::create();
    std::shared_ptr<VerbRecordingDocuments> documents = std::make_shared<VerbRecordingDocuments>();
    // The one desktop fills both of the first two parameters, so everything done through either
    // lands in the same log.
    std::shared_ptr<ApplicationVerbBehavior> behavior =
        ApplicationVerbBehavior::create(desktop, desktop, documents, ownPID);
    std::uint32_t editorWindow = 0;
};

TEST_F(ApplicationVerbBehaviorTest, HideThenShowFlipTheMenuState) {
    EXPECT_EQ(behavior->state("org.example.Editor"),
              (ApplicationVerbsMenu::ApplicationState{true, false}));
    EXPECT_TRUE(run(Verb::hide, "org.example.Editor"));
    EXPECT_EQ(behavior->state("org.example.Editor"),
              (ApplicationVerbsMenu::ApplicationState{true, true}));
    EXPECT_TRUE(run(Verb::show, "org.example.Editor"));
    EXPECT_EQ(behavior->state("org.example.Editor"),
              (ApplicationVerbsMenu::ApplicationState{true, false}));
    // The verbs are given a bundle identifier, but the desktop is addressed by process: the editor
    // is 20.
    EXPECT_EQ(actions(),
              (std::vector<std::string>{"hide application 20", "unhide application 20"}));
    // An unknown identifier reads as the default state, neither running nor hidden, for which the
    // menu offers no rows.
    EXPECT_EQ(behavior->state("org.example.Missing"), ApplicationVerbsMenu::ApplicationState{});
}

TEST_F(ApplicationVerbBehaviorTest, HideOthersSparesThisProgramTheKeptOneAccessoriesAndTheHidden) {
    desktop->addApplication(50, "org.example.AlreadyHidden");
    // This hide is itself logged, hence the second clear below.
    desktop->hide(50);
    desktop->clearActions();
    EXPECT_TRUE(run(Verb::hideOthers, "org.example.Editor"));
    // Of the five processes, 10 is this program, 20 the one kept, 40 an accessory and 50 already
    // hidden, which leaves only 30.
    EXPECT_EQ(actions(), std::vector<std::string>{"hide application 30"});
}

TEST_F(ApplicationVerbBehaviorTest, QuitAsksAndForceQuitReportsARefusal) {
    desktop->setDeclinesTermination(viewerPID, true);
    // Quit is only a request: it succeeds once delivered, even though the application declines and
    // keeps running.
    EXPECT_TRUE(run(Verb::quit, "org.example.Viewer"));
    EXPECT_TRUE(desktop->runningApplication(viewerPID).has_value());
    desktop->setRefusesForceTermination(viewerPID, true);
    EXPECT_FALSE(run(Verb::forceQuit, "org.example.Viewer"));
    desktop->setRefusesForceTermination(viewerPID, false);
    EXPECT_TRUE(run(Verb::forceQuit, "org.example.Viewer"));
    EXPECT_FALSE(desktop->runningApplication(viewerPID).has_value());
    // Nothing runs under the identifier any more: nothing to do, and that is no failure.
    EXPECT_TRUE(run(Verb::forceQuit, "org.example.Viewer"));
    // Four runs leave three entries, because the last one found no process to act on.
    EXPECT_EQ(actions(), (std::vector<std::string>{"terminate application 30",
                                                   "forceTerminate application 30 (no)",
                                                   "forceTerminate application 30"}));
}

TEST_F(ApplicationVerbBehaviorTest, ShowAllWindowsRaisesEveryWindowOfTheApplication) {
    const auto second = desktop->addWindow({.pid = editorPID, .title = "Notes"});
    // Hidden first, so that the verb has to unhide the application before its windows can be seen.
    desktop->hide(editorPID);
    desktop->clearActions();
    EXPECT_TRUE(run(Verb::showAllWindows, "org.example.Editor"));
    // The strings are built as verb, target, detail with single spaces between. An empty detail
    // leaves a trailing space, and the timeout's empty target leaves two spaces before 500.
    std::vector<std::string> expected{"unhide application 20 ", "activate application 20 ",
                                      "setMessagingTimeout  500"};
    // Each window is completed before the next begins: minimized attribute, raise, then main. The
    // second window was never minimized and gets the same three steps.
    for (const auto window : {editorWindow, second}) {
        const std::string target = "window " + std::to_string(window);
        expected.push_back("setAttribute " + target + " AXMinimized");
        expected.push_back("perform " + target + " AXRaise");
        expected.push_back("setAttribute " + target + " AXMain");
    }
    std::vector<std::string> seen;
    // Builds its own strings because the attribute and action names are in the detail, which the
    // fixture's helper drops.
    for (const auto& action : desktop->actions()) {
        seen.push_back(action.verb + " " + action.target + " " + action.detail +
                       (action.accepted ? "" : " (no)"));
    }
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(desktop->isHidden(editorPID));
}

TEST_F(ApplicationVerbBehaviorTest, ShowInFilesRevealsTheApplicationsOwnEntry) {
    // Only the editor gets an entry, so the viewer below takes the path where no URL is found.
    documents->installed["org.example.Editor"] =
        "file:///usr/share/applications/org.example.Editor.desktop";
    EXPECT_TRUE(run(Verb::showInFinder, "org.example.Editor"));
    EXPECT_EQ(
        documents->revealed,
        std::vector<std::string>{"file:///usr/share/applications/org.example.Editor.desktop"});
    // An application without an installed entry reveals nothing.
    EXPECT_TRUE(run(Verb::showInFinder, "org.example.Viewer"));
    // The count is still one, so the viewer's run succeeded without revealing anything.
    EXPECT_EQ(documents->revealed.size(), 1u);
}

} // namespace
} // namespace vorlane
