/*
 * Tests how a list key becomes working controls (rows, toggle, reorder, row menus and an optional
 * action), first by direct calls, then through alerts and real Qt widgets. The Program struct
 * plays the application: its actions() wires ports and callbacks to its own vectors, so a write
 * shows up in `calls` and, where the double changes its data, in the next read. Extension menus
 * take one more hop, through a list host; the window in that role shows an alert before the action
 * runs. A Program has to outlive the actions made from it, because their callbacks hold a pointer
 * to it.
 */
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"

#include "Hosting/Extensions/ExtensionsManagerPage.h"
#include "Platform/UI/Alerts.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "tests/Vorlane/SettingsWindow/WindowPortDoubles.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Rows = std::vector<SettingsListRow>;

std::vector<std::string> titlesOf(const std::vector<SettingsListMenuItem>& items) {
    std::vector<std::string> titles;
    for (const auto& item : items) {
        titles.push_back(item.title);
    }
    return titles;
}

// Most checks on a reload compare ids alone, which is enough to see rows added, dropped or moved.
// The remaining fields of a row are compared in RowsAreMadeFromWhatTheActionsAnswer.
std::vector<std::string> idsOf(const Rows& rows) {
    std::vector<std::string> ids;
    for (const auto& row : rows) {
        ids.push_back(row.id);
    }
    return ids;
}

// The fixed values matter to the expectations: the name gives "Extension x.one" in alert texts,
// the version reads "1.2.3" in a row, classC shows as the tag "Unsigned", and isEnabled being true
// means the first toggle of such a row switches it off.
InstalledExtension extension(const std::string& id, ActivationStatus status,
                             std::optional<std::string> image, bool userMayDisable) {
    InstalledExtension made;
    made.id = id;
    made.name = "Extension " + id;
    made.version = SemanticVersion{1, 2, 3};
    made.trust = TrustClass::classC;
    made.isEnabled = true;
    made.userMayDisable = userMayDisable;
    made.status = std::move(status);
    made.imageURL = std::move(image);
    return made;
}

// What the program's state answers to the settings actions, and every change asked of it.
struct Program {
    // The first section starts on and the second off, so toggling row 0 must send "off" and
    // toggling row 1 must send "on".
    std::vector<SectionOverviewRow> sections = {{"leading", "Leading", "Flex", true},
                                                {"trailing", "Trailing", "Flex", false}};
    std::vector<CompactionStrategyRow> strategies = {{"shrink", "Shrink icons", true},
                                                     {"fold", "Fold items", false}};
    Rows exclusions = {{"app:files", "Files", {}, std::nullopt, false, true}};
    std::vector<InstalledExtension> extensions;
    std::vector<GroupSettingsProjection::Row> groups = {{"g1", "Work", 5, 3}, {"g2", "Play", 2, 1}};
    std::vector<PickerOption> backgrounds = {{"Glass", "glass"}, {"Paper", "paper"}};
    // Holds the value of a background option, such as "paper", and not its title "Paper"; nullopt
    // means that no choice was made.
    std::optional<std::string> surfaceChoice;
    Rows library = {
        {"a1", "Sunset.png", {{"Pinned", SettingsListTagTone::info}}, std::nullopt, false, false},
        {"a2", "Waves.mov", {}, std::nullopt, false, false}};

    // One log in call order for the whole program. Tests compare it with exact vectors, so an
    // extra or repeated write fails them as much as a missing one.
    std::vector<std::string> calls;
    // The window holds the settings port weakly: the program keeps it.
    std::shared_ptr<ScriptedWindowSettings> settings = std::make_shared<ScriptedWindowSettings>();

    // Builds a new actions object on each call, but `settings` is shared between calls and has its
    // callbacks assigned again. The lambdas capture `this`, so the Program must stay at the same
    // address while the actions are in use; assigning new contents to it has to happen before this
    // call, as prepare() does.
    std::shared_ptr<SettingsHostActions> actions() {
        auto made = std::make_shared<SettingsHostActions>();
        auto extensionsPort = std::make_shared<ScriptedWindowExtensions>();
        made->ports = {settings, nullptr, extensionsPort};
        settings->sections = [this] { return sections; };
        // Flips the stored order whatever ids arrive. With two sections and a caller that sends
        // them reversed this equals the requested order: "trailing,leading" is logged and
        // trailing, leading is answered.
        settings->arrange = [this](const std::vector<std::string>& ids) {
            calls.push_back("arrange " + join(ids));
            std::reverse(sections.begin(), sections.end());
            return sections;
        };
        // Hands back no rows, so a list can show the new order only by reading the sections again.
        // The single "middle" section cannot be confused with the rows shown before.
        settings->resetOrder = [this] {
            calls.push_back("reset");
            sections = {{"middle", "Middle", "Flex", true}};
        };
        // Records the switch and leaves `sections` alone. No rows are returned, which is why the
        // toggle of this list is expected to answer nothing.
        settings->compacts = [this](const std::string& id, bool on) {
            calls.push_back("compacts " + id + (on ? " on" : " off"));
        };
        made->compactionRowsRead = [this] { return strategies; };
        // Answers the strategies in their old order even though another one was asked for. A test
        // can thus tell that the controls pass on the program's answer instead of echoing the ids
        // they sent.
        made->reorderCompaction = [this](const std::vector<std::string>& ids) {
            calls.push_back("compaction " + join(ids));
            return strategies;
        };
        made->setCompactionEnabled = [this](const std::string& id, bool on) {
            calls.push_back("strategy " + id + (on ? " on" : " off"));
        };
        made->focusExclusionRowsRead = [this] { return exclusions; };
        // Adds a row unrelated to the id that was toggled. Its appearance in the toggle's answer
        // proves that the rows were read again after the write.
        made->setFocusExcluded = [this](const std::string& id, bool on) {
            calls.push_back("exclude " + id + (on ? " on" : " off"));
            exclusions.push_back({"app:more", "More", {}, std::nullopt, false, true});
        };
        extensionsPort->installed = [this] { return extensions; };
        // Only logs the switch; isEnabled keeps its value, so tests check the call and the ids
        // here, not a changed state.
        extensionsPort->setEnabled = [this](bool on, const std::string& id) {
            calls.push_back("enable " + id + (on ? " on" : " off"));
        };
        // Moves the extension to active, so rows read afterwards carry another status tag and its
        // menu loses the consent entry. An unknown id is logged but changes nothing.
        extensionsPort->consent = [this](const std::string& id) {
            calls.push_back("consent " + id);
            for (auto& each : extensions) {
                if (each.id == id) {
                    each.status = ActivationStatus::active();
                }
            }
        };
        extensionsPort->remove = [this](const std::string& id) {
            calls.push_back("remove " + id);
            std::erase_if(extensions,
                          [&](const InstalledExtension& each) { return each.id == id; });
        };
        made->groupsRowsRead = [this] { return groups; };
        made->backgroundPickerOptionsRead = [this] { return backgrounds; };
        // Ignores the group it is asked about, so both groups share one surface choice.
        made->groupSurfaceChoiceRead = [this](const std::string&) { return surfaceChoice; };
        // Writes a missing choice as "none", so going back to the default is logged as "surface g1
        // none" while picking an option gives "surface g1 paper".
        made->setGroupSurfaceChoice = [this](const std::string& group,
                                             const std::optional<std::string>& choice) {
            calls.push_back("surface " + group + " " + choice.value_or("none"));
        };
        made->deleteGroup = [this](const std::string& group) {
            calls.push_back("ungroup " + group);
            std::erase_if(groups, [&](const auto& each) { return each.identityToken == group; });
        };
        settings->library = [this] { return library; };
        // Returns what is left of the library, so the caller gets its new rows from the deletion
        // itself. An id without a row is still logged, and the library comes back whole.
        settings->deleteAsset = [this](const std::string& id) {
            calls.push_back("delete " + id);
            std::erase_if(library, [&](const SettingsListRow& row) { return row.id == id; });
            return library;
        };
        return made;
    }

    // Puts a comma in front of every id but the first, so {"trailing", "leading"} becomes
    // "trailing,leading". An empty list gives an empty string.
    static std::string join(const std::vector<std::string>& ids) {
        std::string joined;
        for (const auto& id : ids) {
            joined += (joined.empty() ? "" : ",") + id;
        }
        return joined;
    }
};

// A list host that records what the extension menus ask of it.
class RecordingListHost final : public SettingsListHost {
public:
    // Answers an empty set of rows, as opposed to the nullopt of removeRow: the first stands for
    // new rows to show, the second for nothing to reload.
    std::optional<Rows> consentRow(const std::string& id) override {
        calls.push_back("consent " + id);
        return Rows{};
    }
    void revealRow(const std::string& id) override { calls.push_back("reveal " + id); }
    std::optional<Rows> removeRow(const std::string& id) override {
        calls.push_back("remove " + id);
        return std::nullopt;
    }
    std::vector<std::string> calls;
};

// The comparison of keys depends on their order, so a reordered catalogue fails here too. Lookup
// has to be exact: wrong case, a trailing space and the empty string are refused like an unknown
// name.
TEST(SettingsListCatalogTest, KnowsSixKeysInOrderAndNoOther) {
    EXPECT_EQ(SettingsListCatalog::keys(),
              (std::vector<std::string_view>{"sectionOverview", "compactionStrategyList",
                                             "focusExclusionList", "installedExtensionList",
                                             "userGroupSettingsList", "assetLibraryList"}));
    Program program;
    const auto actions = program.actions();
    for (const auto key : SettingsListCatalog::keys()) {
        EXPECT_TRUE(SettingsListCatalog::controls(key, *actions, {})) << key;
    }
    for (const char* other : {"historyList", "", "SectionOverview", "sectionOverview "}) {
        EXPECT_FALSE(SettingsListCatalog::controls(other, *actions, {})) << other;
    }
    // The declarations the program's pages make name the catalogue's keys.
    EXPECT_EQ(ExtensionsManagerSettingsPage::listViewKey,
              SettingsListCatalog::installedExtensionListKey);
}

// Runs the same steps over the six lists: read, toggle the first row, reverse the rows, run the
// action. The table says what each list is expected to do, and a list without some ability must
// leave the log empty at that step.
TEST(SettingsListCatalogTest, EachListReadsWritesAndReloadsThroughItsOwnActions) {
    struct Case {
        std::string_view key;
        std::vector<std::string> rowIDs;
        // The toggle of the first row: the call it makes and whether it answers rows.
        std::string toggleCall;
        // nullopt means that the toggle hands back no rows and the list keeps what it shows; a
        // value means that the rows were read again. An empty toggleCall above stands for no write
        // at all.
        std::optional<std::vector<std::string>> toggleAnswer;
        // The reorder of the rows reversed: the call it makes (none for a list that does not
        // reorder) and the rows it answers.
        std::optional<std::string> reorderCall;
        // Stays empty for a list that does not reorder: the call then answers no rows, not the old
        // ones.
        std::vector<std::string> reorderAnswer;
        // Of the six lists, only sectionOverview has an action, and running it must log "reset".
        bool hasAction;
    };
    const std::vector<Case> cases = {
        {"sectionOverview",
         {"leading", "trailing"},
         "compacts leading off",
         std::nullopt,
         "arrange trailing,leading",
         {"trailing", "leading"},
         true},
        {"compactionStrategyList",
         {"shrink", "fold"},
         "strategy shrink off",
         std::nullopt,
         "compaction fold,shrink",
         {"shrink", "fold"},
         false},
        {"focusExclusionList",
         {"app:files"},
         "exclude app:files on",
         std::vector<std::string>{"app:files", "app:more"},
         std::nullopt,
         {},
         false},
        {"installedExtensionList",
         {"x.one"},
         "enable x.one off",
         std::vector<std::string>{"x.one"},
         std::nullopt,
         {},
         false},
        {"userGroupSettingsList", {"g1", "g2"}, "", std::nullopt, std::nullopt, {}, false},
        {"assetLibraryList", {"a1", "a2"}, "", std::nullopt, std::nullopt, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // A new Program for each key keeps one list's writes out of the next one's log and data.
        Program program;
        program.extensions = {extension("x.one", ActivationStatus::active(), {}, true)};
        // The actions object is a temporary that is released when this statement ends, while the
        // controls are used long after it. They therefore have to keep what they need themselves;
        // a reference to the object would dangle.
        auto controls = SettingsListCatalog::controls(c.key, *program.actions(), {});
        ASSERT_TRUE(controls);
        const auto rows = controls->rows();
        EXPECT_EQ(idsOf(rows), c.rowIDs);

        // Sends the opposite of the row's present state, as a click would. For "leading", which is
        // on, this gives "compacts leading off"; for "app:files", which is off, "exclude app:files
        // on".
        const auto answered = controls->setToggle(rows.front().id, !rows.front().isOn);
        EXPECT_EQ(program.calls, c.toggleCall.empty() ? std::vector<std::string>{}
                                                      : std::vector<std::string>{c.toggleCall});
        EXPECT_EQ(answered.has_value(), c.toggleAnswer.has_value());
        if (answered && c.toggleAnswer) {
            EXPECT_EQ(idsOf(*answered), *c.toggleAnswer);
        }

        // Drops the toggle's entry, so the log compared below holds the reorder alone.
        program.calls.clear();
        // Uses the rows read before the toggle. The focus exclusions thus send just "app:files",
        // although the toggle has added a second row since; that list has to ignore the request in
        // any case.
        auto reversed = idsOf(rows);
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(idsOf(controls->reorder(reversed)), c.reorderAnswer);
        EXPECT_EQ(program.calls, c.reorderCall ? std::vector<std::string>{*c.reorderCall}
                                               : std::vector<std::string>{});

        EXPECT_EQ(static_cast<bool>(controls->action), c.hasAction);
        if (controls->action) {
            program.calls.clear();
            controls->action();
            EXPECT_EQ(program.calls, std::vector<std::string>{"reset"});
        }
    }
}

// Checks the mapping from program data to row fields, which the other tests skip by comparing ids.
// Sections, strategies, extensions and groups are translated into rows, while exclusions and
// library entries must pass through unchanged.
TEST(SettingsListCatalogTest, RowsAreMadeFromWhatTheActionsAnswer) {
    Program program;
    program.extensions = {
        extension("x.one", ActivationStatus::awaitingConsent(), "/ext/one.so", true)};
    const auto actions = program.actions();
    const auto rowsOf = [&](std::string_view key) {
        return SettingsListCatalog::controls(key, *actions, {})->rows();
    };
    EXPECT_EQ(rowsOf("sectionOverview")[1],
              (SettingsListRow{"trailing", "Trailing", {}, "Flex", false, true}));
    EXPECT_EQ(rowsOf("compactionStrategyList")[0],
              (SettingsListRow{"shrink", "Shrink icons", {}, std::nullopt, true, true}));
    // The trust class gives the first tag and the activation status the second.
    // CancelLeavesTheListAndConfirmingShowsTheNewRows relies on that order when it reads tags[1].
    EXPECT_EQ(rowsOf("installedExtensionList")[0],
              (SettingsListRow{"x.one",
                               "Extension x.one",
                               {{"Unsigned", SettingsListTagTone::neutral},
                                {"Awaiting consent", SettingsListTagTone::info}},
                               "1.2.3",
                               true,
                               true}));
    // The group holding 5 and 3 reads "3/5 here", the one holding 2 and 1 reads "elsewhere".
    // Groups have no switch in their row; they are changed through the menu.
    const auto groups = rowsOf("userGroupSettingsList");
    EXPECT_EQ(groups[0].secondaryText, "3/5 here");
    EXPECT_EQ(groups[1].secondaryText, "elsewhere");
    EXPECT_FALSE(groups[0].showsControl);
    EXPECT_EQ(rowsOf("focusExclusionList"), program.exclusions);
    EXPECT_EQ(rowsOf("assetLibraryList"), program.library);
}

// Three independent conditions shape the menu: consent appears while the status awaits it, reveal
// needs an image path, and removal needs userMayDisable. An id that is not installed still gets
// the removal entry, so a row that has gone stale keeps a menu.
TEST(SettingsListCatalogTest, AnExtensionsMenuOffersWhatThatExtensionAllows) {
    struct Case {
        const char* name;
        std::optional<InstalledExtension> installed;
        std::vector<std::string> titles;
    };
    const std::vector<Case> cases = {
        {"awaiting consent, with an image, removable",
         extension("x", ActivationStatus::awaitingConsent(), "/ext/x.so", true),
         {"Review and Consent\u2026", "Reveal in Directory", "Remove\u2026"}},
        {"needs no consent",
         extension("x", ActivationStatus::active(), "/ext/x.so", true),
         {"Reveal in Directory", "Remove\u2026"}},
        {"built in, without an image",
         extension("x", ActivationStatus::active(), {}, true),
         {"Remove\u2026"}},
        {"may not be disabled", extension("x", ActivationStatus::active(), {}, false), {}},
        {"no longer installed", std::nullopt, {"Remove\u2026"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        if (c.installed) {
            program.extensions = {*c.installed};
        }
        const auto host = std::make_shared<RecordingListHost>();
        const auto controls =
            SettingsListCatalog::controls("installedExtensionList", *program.actions(), host);
        const auto items = controls->menuItems("x");
        EXPECT_EQ(titlesOf(items), c.titles);
        // The separator sits before the removal entry even when that is the sole entry, so it does
        // not depend on what comes above.
        for (const auto& item : items) {
            EXPECT_TRUE(item.isEnabled);
            EXPECT_FALSE(item.checked);
            EXPECT_EQ(item.separatorBefore, item.title == "Remove\u2026");
        }
        // Each verb reaches the host with the row's id; revealing keeps the rows.
        host->calls.clear();
        // Runs the verbs in menu order, so the host's log must match the expected list entry by
        // entry. Revealing changes no data, hence it must answer no rows.
        for (const auto& item : items) {
            const auto rows = item.verb();
            if (item.title == "Reveal in Directory") {
                EXPECT_FALSE(rows);
            }
        }
        std::vector<std::string> expected;
        for (const auto& title : c.titles) {
            expected.push_back(title == "Review and Consent\u2026" ? "consent x"
                               : title == "Reveal in Directory"    ? "reveal x"
                                                                   : "remove x");
        }
        EXPECT_EQ(host->calls, expected);
    }
    // Without a list host, and once it is gone, the menu has no entries.
    Program program;
    // The extension would offer all three entries here, so an empty menu can come only from the
    // missing host.
    program.extensions = {extension("x", ActivationStatus::awaitingConsent(), "/ext/x.so", true)};
    const auto actions = program.actions();
    EXPECT_TRUE(SettingsListCatalog::controls("installedExtensionList", *actions, {})
                    ->menuItems("x")
                    .empty());
    auto host = std::make_shared<RecordingListHost>();
    const auto controls = SettingsListCatalog::controls("installedExtensionList", *actions, host);
    // The test gives up the only reference it holds. The controls may keep the host no more than
    // weakly; a strong reference would leave it alive and the menu filled.
    host.reset();
    EXPECT_TRUE(controls->menuItems("x").empty());
}

// The menu is the default entry, one entry per background option and the removal. The mark follows
// the stored value: "paper" marks index 2, titled "Paper", no choice marks the default at index 0,
// and an unknown value such as "velvet" marks nothing instead of falling back to the default.
TEST(SettingsListCatalogTest, AGroupsMenuMarksItsCurrentSurface) {
    struct Case {
        const char* name;
        std::optional<std::string> choice;
        std::vector<bool> checked;
    };
    const std::vector<Case> cases = {
        {"no choice", std::nullopt, {true, false, false, false}},
        {"an option's value", "paper", {false, false, true, false}},
        {"a value no option has", "velvet", {false, false, false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        program.surfaceChoice = c.choice;
        const auto controls =
            SettingsListCatalog::controls("userGroupSettingsList", *program.actions(), {});
        const auto items = controls->menuItems("g1");
        ASSERT_EQ(titlesOf(items), (std::vector<std::string>{"Group Outline (Default)", "Glass",
                                                             "Paper", "Remove\u2026"}));
        std::vector<bool> checked;
        std::vector<bool> separators;
        for (const auto& item : items) {
            checked.push_back(item.checked);
            separators.push_back(item.separatorBefore);
            EXPECT_TRUE(item.isEnabled);
        }
        EXPECT_EQ(checked, c.checked);
        // Separators stand before the first background and before the removal, cutting the entries
        // into default, options and removal.
        EXPECT_EQ(separators, (std::vector<bool>{false, true, false, true}));
    }
    Program program;
    const auto controls =
        SettingsListCatalog::controls("userGroupSettingsList", *program.actions(), {});
    // The entries are fetched once and their verbs run in turn, so the log shows the order:
    // default, "Paper", removal. The first two answer both groups again, and the last answers g2
    // alone because g1 is gone by the time the rows are read.
    auto items = controls->menuItems("g1");
    EXPECT_EQ(idsOf(*items[0].verb()), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(idsOf(*items[2].verb()), (std::vector<std::string>{"g1", "g2"}));
    EXPECT_EQ(idsOf(*items[3].verb()), (std::vector<std::string>{"g2"}));
    EXPECT_EQ(program.calls,
              (std::vector<std::string>{"surface g1 none", "surface g1 paper", "ungroup g1"}));
}

// In this data the "Pinned" tag is what sets a1 apart from a2. The pinned entry has one disabled
// menu item whose title gives the reason, and an id without a row is treated like an entry that is
// not pinned.
TEST(SettingsListCatalogTest, APinnedAssetCanOnlyBeExplainedAndAnyOtherRemoved) {
    struct Case {
        const char* name;
        std::string id;
        std::string title;
        bool enabled;
    };
    const std::vector<Case> cases = {
        {"pinned", "a1", "This entry is pinned. Choose another background to remove it.", false},
        {"not pinned", "a2", "Remove\u2026", true},
        {"no such row", "a9", "Remove\u2026", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program program;
        const auto controls =
            SettingsListCatalog::controls("assetLibraryList", *program.actions(), {});
        const auto items = controls->menuItems(c.id);
        ASSERT_EQ(items.size(), 1U);
        EXPECT_EQ(items[0].title, c.title);
        EXPECT_EQ(items[0].isEnabled, c.enabled);
        EXPECT_TRUE(items[0].separatorBefore);
        EXPECT_FALSE(items[0].checked);
        // The verb is run even for the disabled item: it must neither delete nor answer rows, so
        // the protection does not hang on the menu greying it out.
        const auto rows = items[0].verb();
        if (c.enabled) {
            ASSERT_TRUE(rows);
            EXPECT_EQ(program.calls, std::vector<std::string>{"delete " + c.id});
        } else {
            EXPECT_FALSE(rows);
            EXPECT_TRUE(program.calls.empty());
        }
    }
}

// Uses a default SettingsHostActions in which no port or callback is set. Controls still exist for
// each key, and reading, toggling, reordering and running menu verbs must cope with the unset
// actions; an exception thrown on the way would fail the test.
TEST(SettingsListCatalogTest, WithoutActionsTheListsAreEmptyAndWritesDoNothing) {
    const SettingsHostActions none;
    for (const auto key : SettingsListCatalog::keys()) {
        SCOPED_TRACE(key);
        const auto controls = SettingsListCatalog::controls(key, none, {});
        ASSERT_TRUE(controls);
        EXPECT_TRUE(controls->rows().empty());
        (void)controls->setToggle("row", true);
        EXPECT_TRUE(controls->reorder({"a", "b"}).empty());
        for (const auto& item : controls->menuItems("row")) {
            (void)item.verb();
        }
    }
}

// Exercises the alerts without a window: the services are filled by hand, with counters and lists
// in place of the real effects. The presenter is scripted, so a test sets the index of the button
// to press before it makes the call.
class SettingsExtensionAlertsTest : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        prepare();
    }

    // A fresh program with two installed extensions and alerts that have shown nothing.
    void prepare() {
        // The program is replaced before its actions are made. The other way round, the actions
        // would have been set up on the settings port that this assignment drops.
        program = Program{};
        program.extensions = {
            extension("x.one", ActivationStatus::awaitingConsent(), "/ext/one.so", true),
            extension("x.two", ActivationStatus::active(), "/ext/two.so", true)};
        actions = program.actions();
        // A new presenter per run starts with nothing shown, so a loop that calls prepare() for
        // each case can expect exactly one alert every time.
        alerts = std::make_shared<platform::ScriptedAlertPresenter>();
        broughtToFront = 0;
        services.alerts = alerts;
        services.bringToFront = [this] { ++broughtToFront; };
        services.revealFile = [this](const std::string& path) { revealed.push_back(path); };
    }

    Program program;
    std::shared_ptr<SettingsHostActions> actions;
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    SettingsListServices services;
    int broughtToFront = 0;
    std::vector<std::string> revealed;
};

// The answer is an index into the alert's buttons: 0 is "Cancel" and 1 the confirming button.
// After a cancel the result is nullopt and the log stays empty; after a confirmation the result
// holds the rows read once the change is made, so removing x.one leaves x.two.
TEST_F(SettingsExtensionAlertsTest, ConsentAndRemovalAskFirstAndCancelChangesNothing) {
    struct Case {
        const char* name;
        bool remove;
        std::size_t answer;
        std::optional<std::vector<std::string>> rows;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"consent cancelled", false, 0, std::nullopt, {}},
        {"consent given", false, 1, std::vector<std::string>{"x.one", "x.two"}, {"consent x.one"}},
        {"removal cancelled", true, 0, std::nullopt, {}},
        {"removal confirmed", true, 1, std::vector<std::string>{"x.two"}, {"remove x.one"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already run this once; repeating it undoes what the previous case removed or
        // consented to.
        prepare();
        alerts->answerNext(c.answer);
        const auto rows = c.remove ? SettingsExtensionAlerts::remove(*actions, services, "x.one")
                                   : SettingsExtensionAlerts::consent(*actions, services, "x.one");
        ASSERT_EQ(alerts->shown().size(), 1U);
        const auto& alert = alerts->shown().front();
        EXPECT_EQ(alert.style, platform::AlertStyle::warning);
        if (c.remove) {
            EXPECT_EQ(alert.messageText, "Remove \u201cExtension x.one\u201d?");
            EXPECT_EQ(alert.informativeText,
                      "This deletes the extension from disk. You can install it again later.");
            EXPECT_EQ(alert.buttons,
                      (std::vector<platform::AlertButton>{{"Cancel", false}, {"Remove", true}}));
        } else {
            EXPECT_EQ(alert.messageText, "Review and consent to \u201cExtension x.one\u201d?");
            EXPECT_EQ(alert.informativeText,
                      "This extension is not signed. Its developer is not verified.\n\n"
                      "It runs isolated from Vorlane. It reaches the system only through what "
                      "Vorlane offers it.\n\n"
                      "Vorlane takes no responsibility for it. You are consenting at your own "
                      "risk.");
            EXPECT_EQ(alert.buttons,
                      (std::vector<platform::AlertButton>{{"Cancel", false}, {"Consent", false}}));
        }
        // Holds for cancelled cases as well: bringing the window to the front goes with asking,
        // not with the answer.
        EXPECT_EQ(broughtToFront, 1);
        EXPECT_EQ(program.calls, c.calls);
        ASSERT_EQ(rows.has_value(), c.rows.has_value());
        if (rows) {
            EXPECT_EQ(idsOf(*rows), *c.rows);
        }
    }
}

// The id is looked up before anything is asked, so an extension that has vanished causes no alert,
// no reveal and no write.
TEST_F(SettingsExtensionAlertsTest, AnExtensionNoLongerInstalledGetsNoAlert) {
    EXPECT_FALSE(SettingsExtensionAlerts::consent(*actions, services, "x.gone"));
    EXPECT_FALSE(SettingsExtensionAlerts::remove(*actions, services, "x.gone"));
    SettingsExtensionAlerts::reveal(*actions, services, "x.gone");
    EXPECT_TRUE(alerts->shown().empty());
    EXPECT_TRUE(revealed.empty());
    EXPECT_TRUE(program.calls.empty());

    SettingsExtensionAlerts::reveal(*actions, services, "x.two");
    EXPECT_EQ(revealed, std::vector<std::string>{"/ext/two.so"});
    // Without alerts to ask through, nothing is confirmed.
    services.alerts = nullptr;
    // x.two is installed and could be removed, so the missing presenter alone is what stops the
    // write. No way to ask counts as a refusal.
    EXPECT_FALSE(SettingsExtensionAlerts::remove(*actions, services, "x.two"));
    EXPECT_TRUE(program.calls.empty());
}

// The Extensions page of a window over the program's actions: its list, with each row's menu
// running through the window's alerts.
class ExtensionsPageTest : public test_support::GuiTestSuite {
protected:
    // The list of extensions is filled before the page is shown, since the page reads its rows
    // from there. The two empty services leave out bringing the window to the front and revealing
    // files; the alerts are what these tests drive.
    void SetUp() override {
        GuiTestSuite::SetUp();
        program.extensions = {
            extension("x.one", ActivationStatus::awaitingConsent(), "/ext/one.so", true),
            extension("x.two", ActivationStatus::active(), std::nullopt, true)};
        const auto actions = program.actions();
        window = SettingsSidebarController::make(
            makeSettingsHostModel(std::make_shared<DeclaredSettingsPaneRegistry>(), actions),
            actions, SettingsStepActions::inert());
        window->setListServices({alerts, {}, {}});
        window->showDestination(std::string("host.extensions"));
    }
    void TearDown() override {
        window.reset();
        // Qt holds objects passed to deleteLater() until their deferred delete events are
        // delivered. With no event loop running here, they are sent by hand after the window is
        // released and before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        GuiTestSuite::TearDown();
    }

    // Finds the control by the page's owner together with the list key, then gets the list view
    // from that widget. Returns null if the page has no such control, so callers assert on it
    // before going on.
    SettingsListView* shownList() const {
        const auto& controls = window->detail().controlsByRowLabel();
        const auto found = controls.find(
            {hostSettingsOwnerID(), std::string(ExtensionsManagerSettingsPage::listViewKey)});
        return found == controls.end() ? nullptr : SettingsListView::of(found->second);
    }

    // Looks an entry up by its shown title in the menu belonging to one row. Returns null if the
    // row has no menu or the menu no such title; the row itself must exist, because its cell is
    // used unchecked. Call it again after a reload instead of keeping the pointer, as the row's
    // entries may have changed.
    QAction* entry(SettingsListView& list, int row, const QString& title) const {
        auto* menu = list.cellView(row)->findChild<QMenu*>("settings.list.rowMenu");
        if (!menu) {
            return nullptr;
        }
        for (auto* action : menu->actions()) {
            if (action->text() == title) {
                return action;
            }
        }
        return nullptr;
    }

    Program program;
    std::shared_ptr<platform::ScriptedAlertPresenter> alerts =
        std::make_shared<platform::ScriptedAlertPresenter>();
    std::shared_ptr<SettingsSidebarController> window;
};

TEST_F(ExtensionsPageTest, ThePageListsTheInstalledExtensions) {
    auto* list = shownList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(idsOf(list->rows()), (std::vector<std::string>{"x.one", "x.two"}));
    EXPECT_EQ(list->cellView(0)->findChild<QLabel*>("settings.list.title")->text(),
              "Extension x.one");
    // Switching one off writes it and shows the rows read again.
    list->cellView(1)->findChild<QCheckBox*>("settings.list.toggle")->click();
    EXPECT_EQ(program.calls, std::vector<std::string>{"enable x.two off"});
}

// Follows one row through cancel, consent and removal, with the state carried over from step to
// step. The window is the list host here, so the path runs from the menu entry through the alert
// and the action back to the visible rows.
TEST_F(ExtensionsPageTest, CancelLeavesTheListAndConfirmingShowsTheNewRows) {
    auto* list = shownList();
    ASSERT_NE(list, nullptr);
    auto* remove = entry(*list, 0, QStringLiteral("Remove\u2026"));
    ASSERT_NE(remove, nullptr);
    // The answer has to be queued before the trigger, because the alert is shown and answered
    // while trigger() runs.
    alerts->answerNext(0);
    remove->trigger();
    ASSERT_EQ(alerts->shown().size(), 1U);
    EXPECT_EQ(alerts->shown()[0].messageText, "Remove \u201cExtension x.one\u201d?");
    EXPECT_TRUE(program.calls.empty());
    EXPECT_EQ(idsOf(list->rows()), (std::vector<std::string>{"x.one", "x.two"}));

    auto* consent = entry(*list, 0, QStringLiteral("Review and Consent\u2026"));
    ASSERT_NE(consent, nullptr);
    alerts->answerNext(1);
    consent->trigger();
    EXPECT_EQ(program.calls, std::vector<std::string>{"consent x.one"});
    // The consented extension is active now: its menu offers consent no more.
    EXPECT_EQ(list->rows()[0].tags[1].text, "Active");
    EXPECT_EQ(entry(*list, 0, QStringLiteral("Review and Consent\u2026")), nullptr);

    alerts->answerNext(1);
    entry(*list, 0, QStringLiteral("Remove\u2026"))->trigger();
    EXPECT_EQ(program.calls.back(), "remove x.one");
    EXPECT_EQ(idsOf(list->rows()), (std::vector<std::string>{"x.two"}));
    // Checks the table widget as well as rows(), so a view that updated its data but kept the old
    // table row would fail.
    EXPECT_EQ(static_cast<QTableWidget&>(list->tableView()).rowCount(), 1);
}

// For an unknown key the maker returns null, which leaves the caller to show the label instead.
// The same list with a known key gives a view, so the key alone decides.
TEST_F(ExtensionsPageTest, AListKeyOutsideTheCatalogueShowsItsLabel) {
    SettingsList unknown;
    unknown.key = "historyList";
    unknown.label = "Versions";
    const auto maker = SettingsListCatalog::listViewMaker(window->actions(), window);
    EXPECT_EQ(maker(unknown), nullptr);
    SettingsList known = unknown;
    known.key = "installedExtensionList";
    auto* made = maker(known);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(SettingsListView::of(made), nullptr);
    // The view was made without being placed in a page, so the test deletes it itself.
    delete made;
    // Once the window is gone, no list is made.
    const auto actions = window->actions();
    const std::weak_ptr<SettingsListHost> host = window;
    const auto orphan = SettingsListCatalog::listViewMaker(actions, host);
    // The earlier maker is still in scope, so this frees the window only because makers do not own
    // their host. TearDown resets the pointer again, which does nothing on an empty one.
    window.reset();
    EXPECT_EQ(orphan(known), nullptr);
}

TEST(SettingsListCatalogViewTest, ResettingTheSectionOrderReloadsTheRows) {
    // This test has no GUI fixture, so it must obtain the Qt application itself before the first
    // widget is built.
    test_support::GuiApplication::acquire();
    Program program;
    auto actions = program.actions();
    auto host = std::make_shared<RecordingListHost>();
    SettingsList regions;
    regions.key = "sectionOverview";
    regions.label = "Bar regions";
    regions.reorders = true;
    regions.action = SettingsListAction{"Reset to Default Order", std::nullopt};
    auto* view = SettingsListCatalog::listViewMaker(actions, host)(regions);
    ASSERT_NE(view, nullptr);
    auto& list = *SettingsListView::of(view);
    EXPECT_EQ(idsOf(list.rows()), (std::vector<std::string>{"leading", "trailing"}));
    // A compaction checkbox keeps its click: no rows come back to reload.
    auto* compacts = list.cellView(1)->findChild<QCheckBox*>("settings.list.toggle");
    compacts->click();
    EXPECT_TRUE(compacts->isChecked());
    EXPECT_EQ(program.calls, std::vector<std::string>{"compacts trailing on"});

    // The reset action returns no rows, so seeing "middle" proves that the view read the sections
    // again after the click.
    view->findChild<QPushButton*>("settings.list.action")->click();
    EXPECT_EQ(program.calls.back(), "reset");
    EXPECT_EQ(idsOf(list.rows()), (std::vector<std::string>{"middle"}));
    // The view goes first, while the program and actions behind its callbacks are still alive; the
    // deferred deletions it may have queued are delivered right after.
    delete view;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace vorlane
