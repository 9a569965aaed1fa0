// The bar step checks' own rules: the texts their details print, which fixture item a name finds,
// which settings picker the settings half of one history edits, how a step entry, a spoken
// label and the declared step commands are judged, when two file readings agree, and, on a
// fixture bar on virtual time, when a wait for the bar's steps to settle ends.
#include "Probes/Kit/UserStoreFiles.h"
#include "Probes/StepHistory/BarStepRoutines.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Probes/Kit/ProbeBarController.h"
#include "Probes/Seam/BarReadings.h"
#include "Probes/Seam/GroupDriving.h"
#include "Probes/Seam/StoreDriving.h"
#include "tests/Hosting/Settings/SettingsRowBuilders.h"
#include "tests/Probes/Kit/ProbeKitTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::probes {
namespace {

// Covers the helpers behind the bar step checks in two layers. The plain tests give literal texts,
// menu entries, commands, settings pages and bytes to the judging functions and compare the
// answers. The BarStepSettleTest tests build a fixture bar and drive it on a virtual clock: a
// gesture or a settings write leaves the bar unsettled, a wait task is started, and the clock is
// moved to show when that task ends. Each of them calls build() first, which returns once the
// bar's earlier writes have settled.
TEST(BarStepListFormTest, QuotesEachTextAndEscapesQuotesAndBackslashes) {
    EXPECT_EQ(quotedListForm({}), "[]");
    EXPECT_EQ(quotedListForm({"a"}), "[\"a\"]");
    EXPECT_EQ(quotedListForm({"a", "b c"}), "[\"a\", \"b c\"]");
    EXPECT_EQ(quotedListForm({"say \"hi\"", "back\\slash"}),
              "[\"say \\\"hi\\\"\", \"back\\\\slash\"]");
}

TEST(BarStepListFormTest, ARosterEntryIsTheTokenAndTheMembersInTheirOrder) {
    UserGroupRecord record;
    record.identityToken = "group:usergroup:probe-join";
    // The members are deliberately out of alphabetical order, d before c, so a sorted listing
    // would fail.
    record.memberIdentities = {ItemIdentity{"window:probe.drag.d"},
                               ItemIdentity{"window:probe.drag.c"}};
    EXPECT_EQ(rosterEntry(record),
              "group:usergroup:probe-join=[\"window:probe.drag.d\", \"window:probe.drag.c\"]");
    // A group without members still prints its token, with an empty list after it.
    record.memberIdentities.clear();
    EXPECT_EQ(rosterEntry(record), "group:usergroup:probe-join=[]");
}

TEST(BarStepFixtureLookupTest, TheFirstIdentityEndingWithTheFixtureNameWins) {
    // Looking for "a" skips the first identity, since it ends in "probe.drag.ab", and takes "one:"
    // over "two:" because it comes earlier. An identity with no prefix, like the last, matches as
    // well.
    const std::vector<ItemIdentity> identities = {
        ItemIdentity{"window:probe.drag.ab"}, ItemIdentity{"one:probe.drag.a"},
        ItemIdentity{"two:probe.drag.a"}, ItemIdentity{"probe.drag.b"}};
    EXPECT_EQ(fixtureIdentity("a", identities), ItemIdentity{"one:probe.drag.a"});
    EXPECT_EQ(fixtureIdentity("b", identities), ItemIdentity{"probe.drag.b"});
    EXPECT_EQ(fixtureIdentity("ab", identities), ItemIdentity{"window:probe.drag.ab"});
    EXPECT_EQ(fixtureIdentity("c", identities), std::nullopt);
    EXPECT_EQ(fixtureIdentity("a", std::vector<ItemIdentity>{}), std::nullopt);
}

TEST(BarStepEntryJudgementTest, AStepEntryNamesTheGroupInItsOwnCaseAndNeverSettings) {
    // The word "group" has to be in lower case, but "setting" is refused in either case and
    // overrules it: "Undo Settings for the group" has the right word and still fails.
    const struct {
        std::string title;
        bool names;
    } cases[] = {
        {"Undo the group you made", true},
        {"Undo the Group you made", false},
        {"Undo the GROUP", false},
        {"Undo your last change", false},
        {"Undo the group setting", false},
        {"Undo Settings for the group", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(entryTitleNamesGesture(c.title), c.names) << c.title;
    }
}

TEST(BarStepEntryJudgementTest, TheEntriesFollowTheStackOnlyWhenBothAgree) {
    const auto entry = [](std::string title, bool enabled) {
        auto item = platform::MenuItem::row(std::move(title));
        item.enabled = enabled;
        return item;
    };
    // The undo entry is enabled and the redo entry is not. This agrees with a stack that can step
    // back but not forward; the two flags are passed in that order.
    const std::vector<platform::MenuItem> backOnly = {entry("Undo the group you made", true),
                                                      entry("Redo Change", false)};
    EXPECT_TRUE(stepEntriesFollowStack(backOnly, true, false));
    EXPECT_FALSE(stepEntriesFollowStack(backOnly, true, true));
    EXPECT_FALSE(stepEntriesFollowStack(backOnly, false, false));
    const std::vector<platform::MenuItem> forwardReady = {entry("Undo Change", false),
                                                          entry("Redo the group", true)};
    EXPECT_FALSE(stepEntriesFollowStack(forwardReady, true, false));
    EXPECT_TRUE(stepEntriesFollowStack(forwardReady, false, true));
    // The redo entry is missing, and that fails even though the undo entry agrees with the stack.
    EXPECT_FALSE(stepEntriesFollowStack({backOnly[0]}, true, false));
    // An empty menu does not agree with an empty stack: both entries have to be there, if only
    // disabled.
    EXPECT_FALSE(stepEntriesFollowStack({}, false, false));
    EXPECT_EQ(menuItemStates(forwardReady),
              (std::vector<std::string>{"Undo Change:false", "Redo the group:true"}));
    EXPECT_EQ(menuItemTitles(forwardReady),
              (std::vector<std::string>{"Undo Change", "Redo the group"}));
}

TEST(BarStepEntryJudgementTest, ChoosingAnEntryRunsItsActionAndOneWithoutDoesNothing) {
    int runs = 0;
    // The action runs within the call, so the count can be read right after it.
    performMenuItem(platform::MenuItem::row("Undo", [&runs] { ++runs; }));
    EXPECT_EQ(runs, 1);
    // A row without an action and a separator are both accepted and leave the count at 1.
    performMenuItem(platform::MenuItem::row("Redo"));
    performMenuItem(platform::MenuItem::separator());
    EXPECT_EQ(runs, 1);
}

TEST(BarStepSpeechTest, TheSpokenStepNamesTheGroupAndEndsAvailable) {
    // A passing text names the group and ends in exactly ", available". A full stop after it, a
    // lower-case "undo" at the start or the word "setting" each make it fail.
    const struct {
        std::string spoken;
        bool passes;
    } cases[] = {
        {"Undo the group you made, available", true},
        {"Undo the group you renamed, available", true},
        // The word "unavailable" ends in "available", but not after a comma and a space.
        {"Undo the group you made, unavailable", false},
        {"Undo the group you made, available.", false},
        {"Undo the group you made", false},
        {"undo the group you made, available", false},
        {"Undo the group setting, available", false},
        {"Undo the last change you made, unavailable, nothing to undo", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(spokenStepNamesGroup(c.spoken), c.passes) << c.spoken;
    }
}

TEST(BarStepDeclaredCommandsTest, TheStepCommandsAreKeptInTheirOrder) {
    // Redo is declared before undo, with an unrelated command between them. The filter has to keep
    // that order and not put undo first.
    const std::vector<DeclaredCommand> declared = {
        {builtin::barSettingsCommand, "Open Settings", ""},
        {builtin::settingsRedoCommand, "Redo the change you undid", ""},
        {"app.vorlane.other", "Other", ""},
        {builtin::settingsUndoCommand, "Undo the last change you made", ""},
    };
    const auto steps = stepCommandDeclarations(declared);
    // The size is asserted before the two entries are indexed.
    ASSERT_EQ(steps.size(), 2u);
    EXPECT_EQ(steps[0].id, builtin::settingsRedoCommand);
    EXPECT_EQ(steps[1].id, builtin::settingsUndoCommand);
    EXPECT_EQ(
        declaredCommandLabels(steps),
        (std::vector<std::string>{"Redo the change you undid", "Undo the last change you made"}));
    // Neither of these two is a step command, so the result is empty.
    EXPECT_TRUE(stepCommandDeclarations({declared[0], declared[2]}).empty());
}

TEST(BarStepDeclaredCommandsTest, ALabelSpeakingOfSettingsInAnyFormFailsTheWords) {
    // The undo label is harmless and the tested label sits on the second command, so a check that
    // stopped after the first one would miss it.
    const auto labelled = [](std::string label) {
        return std::vector<DeclaredCommand>{{builtin::settingsUndoCommand, "Undo", ""},
                                            {builtin::settingsRedoCommand, std::move(label), ""}};
    };
    EXPECT_TRUE(noLabelMentionsSetting(labelled("Redo the change you undid")));
    EXPECT_FALSE(noLabelMentionsSetting(labelled("Redo the setting")));
    EXPECT_FALSE(noLabelMentionsSetting(labelled("Redo Settings")));
    EXPECT_FALSE(noLabelMentionsSetting(labelled("REDO SETTINGS CHANGE")));
    // With no commands there is no label to object to, so the answer is true. Whether the commands
    // exist has to be checked separately.
    EXPECT_TRUE(noLabelMentionsSetting({}));
}

SettingsRenderedDestination destination(std::string id,
                                        std::vector<OwnedSettingsSection> sections) {
    SettingsRenderedDestination made;
    made.id = id;
    // The id is copied into made.id first and moved into the title second. The other way round,
    // the id would be copied from a moved-from string.
    made.title = std::move(id);
    made.sections = std::move(sections);
    return made;
}

// Builds a picker with a single option. It has no second value to switch to, so it cannot serve as
// the subject of an edit.
SettingsRow singleOptionPicker(std::string key) {
    return SettingsRow::picker(SettingsPicker{"Only",
                                              {},
                                              {{"Alone", "alone"}},
                                              "alone",
                                              std::nullopt,
                                              std::nullopt,
                                              SettingsBinding{std::move(key)}});
}

TEST(BarStepSettingsSubjectTest, TheFirstPickerWithAChoiceOtherThanTheReachIsTheSubject) {
    auto bound = settings_test::picker("Bound", "bound", "one");
    // The first page holds a toggle, the reach picker and a picker with one option, and none of
    // them qualifies. The search goes on to the second page and stops at "edge", ahead of "later".
    const std::vector<SettingsRenderedDestination> destinations = {
        destination(
            "host.general",
            {{"app.vorlane.host",
              SettingsSection{"Steps",
                              {settings_test::toggle("Show", "barStepShowBack"),
                               settings_test::picker(
                                   "Reach", std::string(BarStepReaches::configKey), "barMenu"),
                               singleOptionPicker("lonely")}}}}),
        destination("app.vorlane.chrome",
                    {{"app.vorlane.chrome",
                      SettingsSection{"Look",
                                      {settings_test::picker("Edge", "edge", "one"),
                                       settings_test::picker("Later", "later", "one")}}}}),
    };
    const auto subject = settingsSubject(destinations);
    // The optional is asserted before it is dereferenced.
    ASSERT_TRUE(subject);
    // The subject carries the owning extension, the key and two different values, so an edit can
    // switch between them.
    EXPECT_EQ(*subject, (BarStepSettingsSubject{"app.vorlane.chrome", "edge", "one", "two"}));
    // With the first page alone there is no usable picker, and the result is empty instead of
    // falling back to the reach.
    EXPECT_EQ(settingsSubject({destinations[0]}), std::nullopt);
    EXPECT_EQ(settingsSubject({}), std::nullopt);
}

TEST(BarStepSettingsSubjectTest, ABindingOfItsOwnExtensionOwnsTheSubject) {
    SettingsPicker picker{"Elsewhere",
                          {},
                          {{"A", "a"}, {"B", "b"}},
                          "a",
                          std::nullopt,
                          std::nullopt,
                          SettingsBinding{"key", "app.vorlane.other"}};
    // The section belongs to app.vorlane.page, but the binding names app.vorlane.other. The
    // binding has to win, or the edit would be written under the wrong extension.
    const auto subject = settingsSubject({destination(
        "page", {{"app.vorlane.page", SettingsSection{"S", {SettingsRow::picker(picker)}}}})});
    ASSERT_TRUE(subject);
    EXPECT_EQ(subject->extensionID, "app.vorlane.other");
    EXPECT_EQ(subject->first, "a");
    EXPECT_EQ(subject->second, "b");
}

TEST(BarStepSettingsSubjectTest, TheEditAlwaysChangesTheField) {
    const BarStepSettingsSubject subject{"owner", "key", "one", "two"};
    // The edit gives the first value when the field holds the second, and the second in the other
    // cases, including an unset field and the unknown "three". The value written therefore differs
    // from the one held, and the write is a real change.
    EXPECT_EQ(subjectEditValue(subject, std::string("two")), "one");
    EXPECT_EQ(subjectEditValue(subject, std::string("one")), "two");
    EXPECT_EQ(subjectEditValue(subject, std::nullopt), "two");
    EXPECT_EQ(subjectEditValue(subject, std::string("three")), "two");
}

TEST(BarStepFileReadingTest, TwoUnreadableFilesAgreeAndOneWrittenAcrossTheStepDoesNot) {
    using Bytes = std::vector<std::uint8_t>;
    // Two missing readings count as equal, but a missing one differs from an empty file. A file
    // created between two readings is thus noticed even if nothing is in it.
    EXPECT_TRUE(sameBytes(std::nullopt, std::nullopt));
    EXPECT_FALSE(sameBytes(std::nullopt, Bytes{}));
    EXPECT_FALSE(sameBytes(Bytes{1}, std::nullopt));
    EXPECT_TRUE(sameBytes(Bytes{1, 2}, Bytes{1, 2}));
    EXPECT_FALSE(sameBytes(Bytes{1, 2}, Bytes{1, 3}));
    EXPECT_EQ(readProbeFile("/nonexistent/vorlane-bar-step/none"), std::nullopt);
}

using namespace std::chrono_literals;

// A fixture bar of the windows "a", "b" and "c" over the program's makers, on virtual time.
class BarStepSettleTest : public test_support::ProbeKitSuite {
protected:
    // The bar is taken down and released before the base suite's own teardown. It can still be
    // null here if build() did not get as far as making it, hence the check.
    void TearDown() override {
        if (bar) {
            tearDownProbeBar(bar);
        }
        bar.reset();
        ProbeKitSuite::TearDown();
    }

    void build() {
        // settle() returns the finished result of the task, so the bar exists before the next line
        // looks at it.
        bar = settle(makeProbeBarController(fixture.windows, fixture.spaces, true, stage()));
        ASSERT_NE(bar, nullptr);
        // The tests read the bar's step history through this pointer, so build() stops here if the
        // bar has none.
        ASSERT_TRUE(inspection::settingsSteps(*bar));
        // The fixture's own settings writes leave an undo window open for the bar's pause.
        ASSERT_TRUE(settle(waitForSettledSteps(bar, &executor, historySettleWait)));
    }

    // Whether the task has not ended `notBefore` from now on the virtual clock and has by `by`.
    bool endsBetween(const platform::Task<bool>& task, platform::Duration notBefore,
                     platform::Duration by) {
        const auto start = executor.now();
        // Stops 1 ms short of the lower bound, where the task must still be running. With bounds
        // of 400 and 410 ms it looks at 399 and at 410; with equal bounds it pins the end to a
        // single millisecond.
        executor.advanceBy(notBefore - 1ms);
        if (task.isReady()) {
            return false;
        }
        // The upper bound counts from the saved start, not from the end of the first advance. The
        // clock stays at that point for whatever the test does next.
        executor.advanceTo(start + by);
        return task.isReady();
    }

    // Makes the gesture the tests wait on. It returns with the bar still unsettled, because the
    // step is recorded only after the bar's pause.
    void groupAAndB() {
        driving::makeUserGroup(*bar, {ItemIdentity{"probe.drag.a"}, ItemIdentity{"probe.drag.b"}});
    }
    std::size_t groups() const { return inspection::userGroupRecords(*bar).size(); }

    test_support::FixtureServices fixture;
    // Declared after the fixture whose windows and spaces it is built from, so it is destroyed
    // before them.
    std::shared_ptr<BarController> bar;
};

TEST_F(BarStepSettleTest, AGestureSettlesOnceTheBarsPauseHasMadeItAStep) {
    build();
    EXPECT_TRUE(barStepsSettled(*bar));
    groupAAndB();
    // Checked before the wait starts: if the bar were settled already, the wait would prove
    // nothing about the pause.
    EXPECT_FALSE(barStepsSettled(*bar));
    auto wait = waitForSettledSteps(bar, &executor, historySettleWait);
    // The bar's settle pause is 400 ms; the wait looks again every 10 ms.
    ASSERT_TRUE(endsBetween(wait, 400ms, 410ms));
    EXPECT_TRUE(wait.result());
    // The wait's result alone does not show that a step was made, so the back stack is read too.
    EXPECT_FALSE(inspection::settingsSteps(*bar)->back.empty());
}

TEST_F(BarStepSettleTest, ASettingsWriteSettlesOnceItsUndoWindowHasClosed) {
    build();
    driving::writeSetting(*bar, std::string(builtin::chrome), "show-labels", "false");
    // A settings write, like a gesture, unsettles the bar at once.
    EXPECT_FALSE(barStepsSettled(*bar));
    auto wait = waitForSettledSteps(bar, &executor, historySettleWait);
    ASSERT_TRUE(endsBetween(wait, 400ms, 410ms));
    EXPECT_TRUE(wait.result());
    // The undo window must be closed by now; a write made while it was open could still join the
    // same step.
    EXPECT_FALSE(inspection::settingsSteps(*bar)->open);
}

TEST_F(BarStepSettleTest, AnOutcomeThatNeverLandsWaitsTheWholeLimit) {
    build();
    groupAAndB();
    // The extra condition must hold besides the bar being settled. As it stays false, the wait can
    // end only at its limit.
    std::function<bool()> never = [] { return false; };
    auto wait = waitForSettledSteps(bar, &executor, historySettleWait, std::move(never));
    // Both bounds are the limit, so the wait may end neither a millisecond early nor late.
    ASSERT_TRUE(endsBetween(wait, historySettleWait, historySettleWait));
    // Running out of time is reported as false, not as a task that stays unfinished.
    EXPECT_FALSE(wait.result());
    // The bar itself had settled long before.
    EXPECT_TRUE(barStepsSettled(*bar));
}

TEST_F(BarStepSettleTest, AStepWaitEndsOnItsOutcomeOnlyOnceTheCommandRanOrAtTheLimit) {
    build();
    // Counted after build() and before the gesture, so the checks below compare against the bar's
    // own starting groups and not against an assumed number.
    const std::size_t before = groups();
    groupAAndB();
    // The gesture has to settle into a step first; until then there is no recorded step for the
    // undo to take back.
    ASSERT_TRUE(settle(waitForSettledSteps(bar, &executor, historySettleWait)));
    ASSERT_EQ(groups(), before + 1);

    // An outcome that holds already still waits for the command, which runs a turn later: the
    // wait ends on the first look after it, with the step taken.
    std::function<bool()> already = [] { return true; };
    auto stepped = stepBackUntil(bar, &executor, std::move(already));
    // Equal bounds of one poll show that the wait neither ends at once, though its outcome holds
    // already, nor takes a second look.
    ASSERT_TRUE(endsBetween(stepped, settledStepPoll, settledStepPoll));
    EXPECT_TRUE(stepped.result());
    // The group is gone, which proves that the command ran; the outcome function alone returns
    // true regardless.
    EXPECT_EQ(groups(), before);

    // This outcome reads the live bar and becomes true only when the redo has brought the group
    // back.
    std::function<bool()> forward = [this, before] { return groups() == before + 1; };
    auto redone = stepForwardUntil(bar, &executor, std::move(forward));
    ASSERT_TRUE(endsBetween(redone, settledStepPoll, settledStepPoll));
    EXPECT_TRUE(redone.result());

    // An outcome that never lands is given the 500 ms after a step and the 900 ms settle.
    std::function<bool()> never = [] { return false; };
    auto again = stepForwardUntil(bar, &executor, std::move(never));
    // The two limits add up to 1400 ms: the task must still be running at 1399 and have ended at
    // 1400.
    ASSERT_TRUE(endsBetween(again, stepCommandWait + historySettleWait,
                            stepCommandWait + historySettleWait));
    EXPECT_FALSE(again.result());
}

} // namespace
} // namespace vorlane::probes
