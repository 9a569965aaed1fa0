// Settings writes: recorded at once, stored on a later turn, settled into one named step 400 ms
// after the last write of a burst; the quiet merge; the readers' defaults.
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Vorlane/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::SettingsCoordinatorFixture;

const std::string chromeID = "app.vorlane.chrome";
// Stands for an extension outside the app.vorlane ids. In these tests a write to it leads to a
// plain "refresh" as its live effect.
const std::string otherID = "app.test.other";

class SettingsWrites : public SettingsCoordinatorFixture {};

TEST_F(SettingsWrites, AWriteIsRecordedAtOnceAndStoredOnlyAfterTheExecutorTurns) {
    // The seeded "x" lets the test tell "not stored yet" from "stored": without it both the old
    // and the missing value would be nullopt.
    settings->seed(SettingsBag{{{"size", SettingsValue::text("x")}}}, otherID);
    int historyChanges = 0;
    coordinator->onUndoHistoryChange = [&] { ++historyChanges; };

    coordinator->writeSetting(otherID, "size", "y");

    EXPECT_EQ(stored(otherID, "size"), "x") << "stored by the apply task, on a later turn";
    EXPECT_EQ(historyChanges, 1);
    // The open window already names the field, although the store still holds the old value.
    ASSERT_EQ(coordinator->undoStack().openFields(),
              (std::vector<SettingsField>{{otherID, "size"}}));
    // Clearing the preset name is the one port call made inside writeSetting itself; the rest wait
    // for the executor.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"clearPresetName"}));

    // Runs the queued apply task without moving the clock, so the 400 ms settle cannot come due
    // here.
    turn();
    EXPECT_EQ(stored(otherID, "size"), "y");
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"clearPresetName", "save", "refresh"}))
        << "the save is asked for by the apply task, the other extension's live apply follows";
    EXPECT_TRUE(coordinator->undoStack().hasOpenWindow()) << "nothing settles before 400 ms";
}

TEST_F(SettingsWrites, TruthTextsAreStoredAsTruthValuesAndTheSameValueStillCountsAsAWrite) {
    // Seeded as a boolean and then written as the text "true", so the write changes neither the
    // value nor, as the check below shows, its readability as a boolean.
    settings->seed(SettingsBag{{{"on", SettingsValue::boolean(true)}}}, otherID);
    int historyChanges = 0;
    coordinator->onUndoHistoryChange = [&] { ++historyChanges; };

    coordinator->writeSetting(otherID, "on", "true");
    turn();

    EXPECT_EQ(settings->reader(otherID)->boolValue("on"), true);
    // An equal value is not filtered out: the history callback, the save and the open window all
    // come as they would for a real change.
    EXPECT_EQ(historyChanges, 1);
    EXPECT_EQ(ports->count("save"), 1u);
    EXPECT_TRUE(coordinator->undoStack().hasOpenWindow());
}

// Writes fall at 0, 300 and 600 ms, so the settle is due at 1000 ms. The test looks at 999 ms,
// when the window is still open, and at 1000 ms, when it has closed.
TEST_F(SettingsWrites, ABurstSettlesIntoOneStep400msAfterItsLastWrite) {
    settings->seed(SettingsBag{{{"size", SettingsValue::text("x")}}}, otherID);
    coordinator->writeSetting(otherID, "size", "a");
    executor.advanceBy(300ms);
    coordinator->writeSetting(otherID, "size", "b");
    executor.advanceBy(300ms);
    coordinator->writeSetting(otherID, "size", "c");

    executor.advanceBy(399ms);
    EXPECT_TRUE(coordinator->undoStack().hasOpenWindow()) << "the settle restarts at each write";
    EXPECT_EQ(ports->count("mint"), 0u);

    executor.advanceBy(1ms);
    EXPECT_FALSE(coordinator->undoStack().hasOpenWindow());
    EXPECT_EQ(ports->count("mint"), 1u) << "every settled step asks for a version";
    const auto commands = coordinator->undoStack().recordedCommands();
    ASSERT_EQ(commands.size(), 1u);
    // No declaredSectionsRead is set in this test, so no label can be found and the step gets the
    // general name.
    EXPECT_EQ(commands[0].name, "your last change");
    // Undo goes back to the value from before the burst, "x", not to the intermediate "a" or "b".
    // Redo goes straight to the last one, "c".
    EXPECT_EQ(commands[0].backward,
              (std::vector<SettingsMutation>{SettingsMutation::setting(otherID, "size", "x")}));
    EXPECT_EQ(commands[0].forward,
              (std::vector<SettingsMutation>{SettingsMutation::setting(otherID, "size", "c")}));
    EXPECT_EQ(stored(otherID, "size"), "c");
}

TEST_F(SettingsWrites, APauseOfMoreThan400msBetweenWritesMakesTwoSteps) {
    struct Case {
        std::chrono::milliseconds gap;
        std::size_t steps;
    };
    // The two gaps lie on either side of the limit: at 399 ms the second write joins the open
    // window, at 401 ms the first window has already settled. Exactly 400 ms is not tried.
    for (const auto& c : {Case{399ms, 1}, Case{401ms, 2}}) {
        // Called by hand so that each case gets a fresh coordinator with an empty undo stack. It
        // comes on top of the SetUp and TearDown that gtest runs itself, and resetting an already
        // empty coordinator pointer in that last TearDown does nothing.
        SetUp();
        coordinator->writeSetting(otherID, "size", "a");
        executor.advanceBy(c.gap);
        coordinator->writeSetting(otherID, "size", "b");
        // Longer than 400 ms, so the window of the second write has settled before the steps are
        // counted.
        executor.advanceBy(1s);
        EXPECT_EQ(coordinator->undoStack().recordedCommands().size(), c.steps)
            << "gap " << c.gap.count() << " ms";
        TearDown();
    }
}

TEST_F(SettingsWrites, StepsAreNamedAfterTheLabelsFirstFoundForTheirFields) {
    std::vector<OwnedSettingsSection> sections{
        {otherID, SettingsSection{"Other", {settings_test::toggle("Icon size", "size")}}}};
    int reads = 0;
    // The lambda refers to the local list and counter, so replacing the list later changes what
    // another read would return, and each read is counted.
    coordinator->declaredSectionsRead = [&] {
        ++reads;
        return sections;
    };

    coordinator->writeSetting(otherID, "size", "1");
    // This field has no row in the sections. The step holding both fields takes its name from the
    // one that has a label.
    coordinator->writeSetting(otherID, "unlabelled", "1");
    executor.advanceBy(400ms);
    // Renames the row after its label was found. If the second step read the sections again, it
    // would be called "Renamed" and the read count would be 2.
    sections = {{otherID, SettingsSection{"Other", {settings_test::toggle("Renamed", "size")}}}};
    coordinator->writeSetting(otherID, "size", "2");
    executor.advanceBy(400ms);

    const auto commands = coordinator->undoStack().recordedCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].name, "Icon size");
    EXPECT_EQ(commands[1].name, "Icon size") << "a label once found is kept";
    EXPECT_EQ(reads, 1) << "fields already looked up read no sections";
    EXPECT_EQ(ports->count("mint"), 2u) << "each settled step keeps a version";
}

TEST_F(SettingsWrites, WithoutABarAWriteIsStillRecordedStoredAndSettledButNotSaved) {
    // SetUp has already connected the recorder, so the links must be taken away before the write.
    disconnect();
    coordinator->writeSetting(otherID, "size", "a");
    executor.advanceBy(400ms);
    EXPECT_EQ(stored(otherID, "size"), "a");
    EXPECT_EQ(coordinator->undoStack().recordedCommands().size(), 1u);
    // Empty means that clearing the preset name, saving, minting a version and refreshing were all
    // left out, while the store and the undo stack still did their part.
    EXPECT_TRUE(ports->calls.empty());
}

TEST_F(SettingsWrites, TasksOfAGoneCoordinatorDoNothing) {
    coordinator->writeSetting(otherID, "size", "a");
    // The executor has not turned since the write, so the apply task is still queued when the
    // coordinator goes.
    coordinator.reset();
    // Covers both the queued apply task and the settle that would have come at 400 ms.
    executor.advanceBy(1s);
    EXPECT_EQ(stored(otherID, "size"), std::nullopt);
    // The one entry dates from inside writeSetting, before the reset.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"clearPresetName"}));
}

TEST_F(SettingsWrites, WritingWithoutUndoStoresAndAppliesButRecordsAndSavesNothing) {
    // The task is kept so that its completion can be checked after the turn.
    auto task = coordinator->writeSettingWithoutUndo(otherID, "size", "a");
    turn();
    ASSERT_TRUE(task.isReady());
    EXPECT_EQ(stored(otherID, "size"), "a");
    EXPECT_FALSE(coordinator->undoStack().hasOpenWindow());
    // Compared with writeSetting, "clearPresetName" and "save" are gone and the live apply
    // remains.
    EXPECT_EQ(ports->calls, (std::vector<std::string>{"refresh"}));
}

TEST_F(SettingsWrites, MergingKeepsTheBagsOtherKeysAndTellsNobody) {
    settings->seed(
        SettingsBag{{{"keep", SettingsValue::integer(1)}, {"change", SettingsValue::integer(2)}}},
        otherID);
    int historyChanges = 0;
    coordinator->onUndoHistoryChange = [&] { ++historyChanges; };

    // One key is replaced, one is added and "keep" is not mentioned, which covers the three ways a
    // key can fare in a merge.
    coordinator->mergeIntoBag(
        {{"change", SettingsValue::integer(3)}, {"add", SettingsValue::text("new")}}, otherID);
    // A merge of nothing, for an extension with nothing stored, must still leave it reading as an
    // empty bag.
    coordinator->mergeIntoBag({}, "app.test.fresh");
    // Gives any task the merge might have queued the chance to run, so that the empty call list
    // below means something.
    turn();

    EXPECT_EQ(settings->bag(otherID), (SettingsBag{{{"keep", SettingsValue::integer(1)},
                                                    {"change", SettingsValue::integer(3)},
                                                    {"add", SettingsValue::text("new")}}}));
    EXPECT_EQ(settings->bag("app.test.fresh"), SettingsBag{});
    EXPECT_EQ(historyChanges, 0);
    EXPECT_TRUE(ports->calls.empty());
}

// Each row stores one text, or nothing, and reads it back through one reader. Results are compared
// as text so that flags, sort orders and reaches fit in one table.
TEST_F(SettingsWrites, ReadersGiveTheirDefaultsForAbsentAndUnexpectedTexts) {
    struct Case {
        std::string extensionID, key;
        std::optional<std::string> text;
        std::function<std::string(const SettingsCoordinator&)> read;
        std::string expected;
    };
    // Turns a pointer to a bool reader into a function giving "true" or "false". The pointer is
    // captured by value because the returned lambda outlives this call.
    const auto truth = [](bool (SettingsCoordinator::*reader)() const) {
        return [reader](const SettingsCoordinator& c) {
            return std::string((c.*reader)() ? "true" : "false");
        };
    };
    const auto sortKey = [](const SettingsCoordinator& c) { return toString(c.folderSortKey()); };
    const auto direction = [](const SettingsCoordinator& c) {
        return toString(c.folderSortDirection());
    };
    const auto presentation = [](const SettingsCoordinator& c) {
        return toString(c.folderPresentation());
    };
    const auto reach = [](const SettingsCoordinator& c) {
        return BarStepReaches::rawValue(c.barStepReach());
    };
    // Texts must match exactly, including case; anything else gives the default. A flag that
    // defaults to true turns off for "false" but not for "no" or "False", and one that defaults to
    // false turns on for "true" but not for "yes".
    const std::vector<Case> cases{
        {"app.vorlane.documents", "enabled", "no", truth(&SettingsCoordinator::documentsEnabled),
         "true"},
        {"app.vorlane.documents", "enabled", "false", truth(&SettingsCoordinator::documentsEnabled),
         "false"},
        {"app.vorlane.focus", "enabled", "yes", truth(&SettingsCoordinator::focusEnabled), "false"},
        {"app.vorlane.focus", "enabled", "true", truth(&SettingsCoordinator::focusEnabled), "true"},
        {"app.vorlane.focus", "markConcealed", std::nullopt,
         truth(&SettingsCoordinator::focusMarksConcealed), "true"},
        {"app.vorlane.recentapplications", "enabled", std::nullopt,
         truth(&SettingsCoordinator::recentApplicationsEnabled), "false"},
        {"app.vorlane.host", "showDropTargetMark", "False",
         truth(&SettingsCoordinator::showsDropTargetMark), "true"},
        {"app.vorlane.folders", "sortKey", "size", sortKey, "name"},
        {"app.vorlane.folders", "sortKey", "dateAdded", sortKey, "dateAdded"},
        {"app.vorlane.folders", "sortDirection", "Descending", direction, "ascending"},
        {"app.vorlane.folders", "sortDirection", "descending", direction, "descending"},
        {"app.vorlane.folders", "presentation", std::nullopt, presentation, "list"},
        {"app.vorlane.folders", "presentation", "grid", presentation, "grid"},
        {"app.vorlane.host", "barStepReach", "itemMenu", reach, "itemMenu"},
        {"app.vorlane.host", "barStepReach", "", reach, "barMenu"},
    };
    for (const auto& c : cases) {
        // Rows share extensions and keys, so a text left by an earlier row would otherwise be read
        // by a later one that expects the setting to be absent.
        settings->clear();
        if (c.text) {
            settings->seed(SettingsBag{{{c.key, SettingsValue::text(*c.text)}}}, c.extensionID);
        }
        EXPECT_EQ(c.read(*coordinator), c.expected)
            << c.extensionID << " " << c.key << " " << c.text.value_or("(absent)");
    }
}

TEST_F(SettingsWrites, TowerTimesAreReadFromTheirTextsWithTheirDefaults) {
    // Covers four kinds of input: "250.9" loses its fraction and gives 250, "soon" is no number
    // and gives the default, an integer value is read as it stands, and the re-entry window is not
    // stored at all.
    settings->seed(SettingsBag{{{"open-dwell-ms", SettingsValue::text("250.9")},
                                {"swap-dwell-ms", SettingsValue::text("soon")},
                                {"grace-ms", SettingsValue::integer(20)}}},
                   "app.vorlane.hovertower");
    const auto timing = coordinator->hoverTowerTiming();
    EXPECT_EQ(timing.openDwellMilliseconds, 250);
    EXPECT_EQ(timing.swapDwellMilliseconds, HoverTowerTiming::defaultSwapDwellMilliseconds);
    EXPECT_EQ(timing.graceMilliseconds, 20) << "an integer's text reads as its number";
    EXPECT_EQ(timing.reentryWindowMilliseconds, HoverTowerTiming::defaultReentryWindowMilliseconds);
}

} // namespace
} // namespace vorlane
