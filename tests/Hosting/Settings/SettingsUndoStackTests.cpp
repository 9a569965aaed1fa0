// The settings undo stack: windows of writes settling into named steps, whole steps pushed,
// taking steps back and forward, pruning, and a look change as one step.
#include "Hosting/Settings/SettingsUndoStack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using Texts = std::optional<std::string>;

SettingsMutation setting(const std::string& key, Texts value) {
    return SettingsMutation::setting("ext", key, std::move(value));
}

SettingsCommand named(const std::string& name) {
    return SettingsCommand{name, {setting(name, "back")}, {setting(name, "forth")}};
}

std::vector<std::string> names(const std::vector<SettingsCommand>& commands) {
    std::vector<std::string> result;
    for (const auto& command : commands) {
        result.push_back(command.name);
    }
    return result;
}

TEST(SettingsUndoStackTest, RepeatedWritesToOneKeySettleIntoTheirFirstAndLastTexts) {
    SettingsUndoStack stack;
    stack.record("ext", "k", "a", "b");
    stack.record("ext", "k", "b", "c");
    stack.record("ext", "k", "c", "d");
    EXPECT_EQ(stack.openFields(), (std::vector<SettingsField>{{"ext", "k"}}));
    stack.settle("the size");
    ASSERT_TRUE(stack.canUndo());
    const auto command = stack.recordedCommands().at(0);
    EXPECT_EQ(command, (SettingsCommand{"the size", {setting("k", "a")}, {setting("k", "d")}}));
    EXPECT_FALSE(stack.hasOpenWindow());
}

TEST(SettingsUndoStackTest, FieldsKeepTheOrderTheyWereFirstTouchedIn) {
    SettingsUndoStack stack;
    stack.record("ext", "k1", "1", "2");
    stack.record("ext", "k2", std::nullopt, "x");
    stack.record("ext", "k1", "2", "3");
    stack.record("other", "k1", "p", "q");
    stack.settle("step");
    const auto command = stack.recordedCommands().at(0);
    EXPECT_EQ(command.backward,
              (std::vector<SettingsMutation>{setting("k1", "1"), setting("k2", std::nullopt),
                                             SettingsMutation::setting("other", "k1", "p")}));
    EXPECT_EQ(command.forward,
              (std::vector<SettingsMutation>{setting("k1", "3"), setting("k2", "x"),
                                             SettingsMutation::setting("other", "k1", "q")}));
}

TEST(SettingsUndoStackTest, AWriteThatEndsWhereItStartedStillMakesAStep) {
    SettingsUndoStack stack;
    stack.record("ext", "k", "a", "b");
    stack.record("ext", "k", "b", "a");
    stack.settle("step");
    EXPECT_EQ(stack.recordedCommands().at(0),
              (SettingsCommand{"step", {setting("k", "a")}, {setting("k", "a")}}));
}

TEST(SettingsUndoStackTest, SettlingWithoutAnOpenWindowChangesNothing) {
    SettingsUndoStack stack;
    stack.record(named("first"));
    stack.settle("ignored");
    EXPECT_EQ(stack.stepBackName(), "first");
    EXPECT_EQ(names(stack.recordedCommands()), (std::vector<std::string>{"first"}));
}

TEST(SettingsUndoStackTest, StepsTakenBackStayUntilTheNextWindowOpensOrAStepIsPushed) {
    SettingsUndoStack stack;
    stack.record("ext", "k", "a", "b");
    stack.settle("one");
    stack.record("ext", "k", "b", "c");
    stack.settle("two");
    ASSERT_TRUE(stack.undo());
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.stepForwardName(), "two");

    stack.record("ext", "j", "x", "y"); // opens a window: the step taken back is gone
    EXPECT_FALSE(stack.canRedo());
    stack.settle("three");
    ASSERT_TRUE(stack.undo());
    stack.record("ext", "j", "x", "y");
    stack.record("ext", "i", "x", "y");
    EXPECT_FALSE(stack.canRedo());

    SettingsUndoStack pushed;
    pushed.record(named("a"));
    ASSERT_TRUE(pushed.undo());
    EXPECT_TRUE(pushed.canRedo());
    pushed.record(named("b"));
    EXPECT_FALSE(pushed.canRedo());
    EXPECT_EQ(names(pushed.recordedCommands()), (std::vector<std::string>{"b"}));
}

TEST(SettingsUndoStackTest, ASecondWriteIntoAnOpenWindowForgetsNothingFurther) {
    SettingsUndoStack stack;
    stack.record(named("a"));
    stack.record("ext", "k", "1", "2"); // opens the window while nothing was taken back
    ASSERT_TRUE(stack.undo());          // takes back "a" while the window is open
    EXPECT_TRUE(stack.hasOpenWindow());
    stack.record("ext", "k", "2", "3"); // the window was already open
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.stepForwardName(), "a");
}

TEST(SettingsUndoStackTest, UndoOnNothingReturnsNothingAndKeepsTheStepsTakenBack) {
    SettingsUndoStack stack;
    stack.record(named("a"));
    ASSERT_EQ(stack.undo(), named("a"));
    EXPECT_EQ(stack.undo(), std::nullopt);
    EXPECT_TRUE(stack.canRedo());
    EXPECT_EQ(stack.redo(), named("a"));
    EXPECT_EQ(stack.redo(), std::nullopt);
    EXPECT_EQ(stack.stepBackName(), "a");
    EXPECT_EQ(stack.stepForwardName(), std::nullopt);
}

TEST(SettingsUndoStackTest, UndoWithAnOpenWindowTakesTheLastSettledStepAndLeavesTheWindow) {
    SettingsUndoStack stack;
    stack.record(named("a"));
    stack.record("ext", "k", "1", "2");
    EXPECT_EQ(stack.undo(), named("a"));
    EXPECT_EQ(stack.openFields(), (std::vector<SettingsField>{{"ext", "k"}}));
    stack.settle("b");
    EXPECT_EQ(stack.stepBackName(), "b");
    EXPECT_EQ(stack.stepForwardName(), "a");
}

TEST(SettingsUndoStackTest, RecordedCommandsListTheSettledStepsThenThoseTakenBack) {
    SettingsUndoStack stack;
    stack.record(named("A"));
    stack.record(named("B"));
    stack.record(named("C"));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(names(stack.recordedCommands()), (std::vector<std::string>{"A", "B", "C"}));
    ASSERT_TRUE(stack.undo());
    EXPECT_EQ(names(stack.recordedCommands()), (std::vector<std::string>{"A", "C", "B"}));
}

TEST(SettingsUndoStackTest, PruneKeepsWhatEachTestAcceptsInOrderAskingOncePerStep) {
    SettingsUndoStack stack;
    for (const auto* name : {"A", "B", "C", "D", "E"}) {
        stack.record(named(name));
    }
    ASSERT_TRUE(stack.undo()); // E
    ASSERT_TRUE(stack.undo()); // D
    std::vector<std::string> askedBack;
    std::vector<std::string> askedForward;
    stack.prune(
        [&](const SettingsCommand& command) {
            askedBack.push_back(command.name);
            return command.name != "B";
        },
        [&](const SettingsCommand& command) {
            askedForward.push_back(command.name);
            return command.name != "D";
        });
    EXPECT_EQ(askedBack, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(askedForward, (std::vector<std::string>{"E", "D"}));
    EXPECT_EQ(names(stack.recordedCommands()), (std::vector<std::string>{"A", "C", "E"}));
    EXPECT_EQ(stack.stepBackName(), "C");
    EXPECT_EQ(stack.stepForwardName(), "E");
}

TEST(SettingsUndoStackTest, ALookChangeIsOneRestoreEachWayCarryingTheLookAlone) {
    BarLookRestore plain;
    plain.bags["app.vorlane.chrome"].values["edge"] = SettingsValue::text("bottom");
    EXPECT_EQ(SettingsCommand::lookChange("the file you loaded", plain, plain), std::nullopt);

    BarLookRestore pinned = plain;
    pinned.pinnedMaterial = BarMaterial::solid(CodableColor{1, 0, 0, 1});
    const auto command = SettingsCommand::lookChange("the file you loaded", plain, pinned);
    ASSERT_TRUE(command);
    BarRestorePoint back;
    back.look = plain;
    BarRestorePoint forth;
    forth.look = pinned;
    EXPECT_EQ(*command, (SettingsCommand{"the file you loaded",
                                         {SettingsMutation::restore(back)},
                                         {SettingsMutation::restore(forth)}}));

    BarLookRestore otherBag = plain;
    otherBag.bags["app.vorlane.chrome"].values["edge"] = SettingsValue::text("left");
    EXPECT_TRUE(SettingsCommand::lookChange("x", plain, otherBag));
}

TEST(SettingsUndoStackTest, MutationsAreEqualOnlyInCaseAndPayload) {
    EXPECT_EQ(setting("k", std::nullopt), setting("k", std::nullopt));
    EXPECT_NE(setting("k", std::nullopt), setting("k", ""));
    EXPECT_NE(SettingsMutation::reset(BarResetScope::arrangement),
              SettingsMutation::reset(BarResetScope::allSettings));
    EXPECT_NE(SettingsMutation::restore(BarRestorePoint{}),
              SettingsMutation::reset(BarResetScope::arrangement));
    EXPECT_NE((SettingsField{"ab", "c"}).hash(), (SettingsField{"a", "bc"}).hash());
}

} // namespace
} // namespace vorlane
