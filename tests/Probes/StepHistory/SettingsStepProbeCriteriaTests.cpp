// The settings step control probe's judgements over hand-made readings: the free combinations it
// steps to, and each criterion's pass condition and detail at the edges where a faulty header or
// stack would slip through.
#include "Probes/StepHistory/SettingsStepPlacementProbeCriteria.h"
#include "Probes/StepHistory/SettingsStepProbeCriteria.h"
#include "Probes/StepHistory/SettingsStepSpeechProbeCriteria.h"

#include "Platform/UI/Events.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vorlane::probes::settings_step {
namespace {

namespace modifier = platform::modifier;
constexpr std::uint64_t ctrlShift = modifier::control | modifier::shift;
constexpr std::uint16_t one = 18, two = 19, three = 20, four = 21, five = 23, six = 22, zero = 29;

std::vector<std::uint16_t> codes(const std::vector<KeyCombo>& combos) {
    std::vector<std::uint16_t> out;
    for (const auto& combo : combos) {
        out.push_back(combo.keyCode);
    }
    return out;
}

TEST(SettingsStepFreeCombos, DigitsComeInVocabularyOrderSkippingEveryClaimedOne) {
    struct Case {
        std::string label;
        std::map<std::string, KeyCombo> bindings;
        std::size_t count;
        std::vector<std::uint16_t> expected;
    };
    const std::vector<Case> cases = {
        {"an empty keymap gives 1, 2, 3, 4", {}, 4, {one, two, three, four}},
        {"a bound digit is skipped", {{"a", KeyCombo(ctrlShift, two)}}, 3, {one, three, four}},
        // Two commands on one combination fire neither, yet the combination is still claimed.
        {"a colliding binding is skipped too",
         {{"a", KeyCombo(ctrlShift, one)}, {"b", KeyCombo(ctrlShift, one)}},
         2,
         {two, three}},
        {"other modifiers claim nothing here", {{"a", KeyCombo(modifier::shift, one)}}, 1, {one}},
        {"five comes before six although its code is higher",
         {{"a", KeyCombo(ctrlShift, one)},
          {"b", KeyCombo(ctrlShift, two)},
          {"c", KeyCombo(ctrlShift, three)},
          {"d", KeyCombo(ctrlShift, four)}},
         2,
         {five, six}},
        {"fewer when fewer are free",
         {{"1", KeyCombo(ctrlShift, 18)},
          {"2", KeyCombo(ctrlShift, 19)},
          {"3", KeyCombo(ctrlShift, 20)},
          {"4", KeyCombo(ctrlShift, 21)},
          {"5", KeyCombo(ctrlShift, 23)},
          {"6", KeyCombo(ctrlShift, 22)},
          {"7", KeyCombo(ctrlShift, 26)},
          {"8", KeyCombo(ctrlShift, 28)},
          {"9", KeyCombo(ctrlShift, 25)}},
         4,
         {zero}},
    };
    for (const auto& c : cases) {
        Keymap keymap;
        keymap.bindings = c.bindings;
        const auto free = freeKeyCombos(keymap, ctrlShift, c.count);
        EXPECT_EQ(codes(free), c.expected) << c.label;
        for (const auto& combo : free) {
            EXPECT_EQ(combo.modifiers, ctrlShift) << c.label;
        }
    }
}

TEST(SettingsStepFreeCombos, EveryDigitClaimedLeavesNothing) {
    Keymap keymap;
    int n = 0;
    for (const auto code : digitKeyCodes) {
        keymap.bindings["c" + std::to_string(n++)] = KeyCombo(ctrlShift, code);
    }
    EXPECT_TRUE(freeKeyCombos(keymap, ctrlShift, 1).empty());
}

const std::string sep = " \xC2\xB7 ";

TEST(SettingsStepCriteria, TheOpeningHeaderShowsNothingToStepEitherWay) {
    const std::string back = "Nothing to undo" + sep + "No shortcut assigned";
    const std::string forward = "Nothing to redo" + sep + "No shortcut assigned";
    const auto held = opensWithNothingToStepBack(back, forward, false, false);
    EXPECT_TRUE(held.passed);
    EXPECT_EQ(held.detail, "captions=[\"" + back + "\", \"" + forward + "\"]");
    EXPECT_FALSE(opensWithNothingToStepBack(back, forward, false, true).passed)
        << "an enabled way forward fails even with the right captions";
    EXPECT_FALSE(opensWithNothingToStepBack(back, forward, true, false).passed);
    EXPECT_FALSE(
        opensWithNothingToStepBack("Undoes Grouping" + sep + "X", forward, false, false).passed);
}

TEST(SettingsStepCriteria, TheHeaderMustSitAtTheRightYetCountsAsAnAccessoryAnywhere) {
    const std::vector<AccessoryReading> left = {{"QWidget", 1, true}};
    const std::vector<AccessoryReading> right = {{"QLabel", 1, false}, {"QWidget", 2, true}};
    const std::vector<AccessoryReading> otherAtRight = {{"QLabel", 2, false}};

    const auto atLeft = headerIsRightAlignedAccessory(left);
    EXPECT_FALSE(atLeft.passed);
    EXPECT_EQ(atLeft.detail, "accessories=[\"QWidget:1\"]");
    EXPECT_TRUE(headerIsUnconditional(false, left).passed);

    const auto atRight = headerIsRightAlignedAccessory(right);
    EXPECT_TRUE(atRight.passed);
    EXPECT_EQ(atRight.detail, "accessories=[\"QLabel:1\", \"QWidget:2\"]");
    EXPECT_FALSE(headerIsRightAlignedAccessory(otherAtRight).passed)
        << "another view at the right is not the header";
    EXPECT_FALSE(headerIsUnconditional(false, otherAtRight).passed);
    EXPECT_EQ(headerIsRightAlignedAccessory({}).detail, "accessories=[]");
}

TEST(SettingsStepCriteria, AStepEntryShownFailsTheUnconditionalHeader) {
    const std::vector<AccessoryReading> right = {{"QWidget", 2, true}};
    const auto shown = headerIsUnconditional(true, right);
    EXPECT_FALSE(shown.passed);
    EXPECT_EQ(shown.detail, "barStepEntryVisibility.showsAny=true");
    EXPECT_EQ(headerIsUnconditional(false, right).detail, "barStepEntryVisibility.showsAny=false");
}

TEST(SettingsStepCriteria, TheContentMustBeTheSplitItself) {
    EXPECT_TRUE(contentIsTheSplitView("QSplitter", true).passed);
    EXPECT_FALSE(contentIsTheSplitView("QWidget", false).passed);
    const auto none = contentIsTheSplitView(std::nullopt, false);
    EXPECT_FALSE(none.passed);
    EXPECT_EQ(none.detail, "contentViewController=nil");
}

TEST(SettingsStepCriteria, TheLiveStackShowsOneStepBackAndNothingForward) {
    const std::string back = "Undoes Open Settings" + sep + "Alt-Shift-Super-Down";
    const std::string forward = "Nothing to redo" + sep + "Alt-Shift-Super-Up";
    const auto held = followsTheLiveStack(back, forward, true, false);
    EXPECT_TRUE(held.passed);
    EXPECT_TRUE(held.detail.ends_with(" back=true"));
    EXPECT_FALSE(followsTheLiveStack(back, forward, false, false).passed);
    EXPECT_FALSE(followsTheLiveStack(back, forward, true, true).passed);
    EXPECT_FALSE(followsTheLiveStack("Nothing to undo" + sep, forward, true, false).passed);
}

TEST(SettingsStepCriteria, StepsCompareAbsentAndPresentValues) {
    EXPECT_TRUE(controlStepsBack(std::nullopt, std::nullopt).passed)
        << "both absent: the step took the value away again";
    EXPECT_EQ(controlStepsBack(std::nullopt, std::nullopt).detail, "value=nil expected=nil");
    EXPECT_FALSE(controlStepsBack("a", std::nullopt).passed);
    EXPECT_FALSE(controlStepsBack(std::nullopt, "a").passed);
    EXPECT_TRUE(controlStepsBack("a", "a").passed);

    EXPECT_TRUE(controlStepsForward("s", "s").passed);
    EXPECT_FALSE(controlStepsForward(std::nullopt, "s").passed);
    EXPECT_EQ(controlStepsForward(std::nullopt, "s").detail, "value=nil expected=s");
}

TEST(SettingsStepCriteria, AScratchFileThatCannotBeReadAfterTheStepChanged) {
    const Bytes file = std::vector<std::uint8_t>{1, 2, 3};
    EXPECT_TRUE(stepWritesNothingToDisk(file, file).passed);
    EXPECT_TRUE(stepWritesNothingToDisk(std::nullopt, std::nullopt).passed);
    EXPECT_FALSE(stepWritesNothingToDisk(file, std::nullopt).passed);
    EXPECT_FALSE(stepWritesNothingToDisk(file, std::vector<std::uint8_t>{1, 2}).passed);
    EXPECT_EQ(stepWritesNothingToDisk(file, std::nullopt).detail,
              "scratch config unchanged across the step");
}

TEST(SettingsStepCriteria, MixedReachesMustContinueOneHistory) {
    struct Case {
        Text first;
        Text now;
        bool passed;
    };
    const std::vector<Case> cases = {
        {"before", "stepped", true},
        // The first reach did not step back.
        {"stepped", "stepped", false},
        // The second reach did not step forward.
        {"before", "before", false},
        {"before", std::nullopt, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(clickBackVisibleToKeyForward(c.first, "before", c.now, "stepped").passed,
                  c.passed);
        EXPECT_EQ(keyBackVisibleToClickForward(c.first, "before", c.now, "stepped").passed,
                  c.passed);
    }
    EXPECT_EQ(clickBackVisibleToKeyForward("a", "a", std::nullopt, "b").detail,
              "afterClick=a afterKey=nil");
    EXPECT_EQ(keyBackVisibleToClickForward("a", "a", "b", "b").detail, "afterKey=a afterClick=b");
}

TEST(SettingsStepCriteria, TheHeaderShowsTheOneStackThereIs) {
    EXPECT_TRUE(oneStackAnswersBoth(true, true, false, false).passed);
    const auto parted = oneStackAnswersBoth(false, true, true, false);
    EXPECT_FALSE(parted.passed);
    EXPECT_EQ(parted.detail, "canUndo=false back=true canRedo=true forward=false");
    EXPECT_FALSE(oneStackAnswersBoth(true, true, true, false).passed);
}

TEST(SettingsStepCriteria, ABurstStepsBackToWhereItStartedAndNeverToATick) {
    const std::vector<std::string> firstTicks = {"A", "B", "C"};
    struct Case {
        Text settled;
        Text landed;
        bool asOne;
        bool noTick;
    };
    const std::vector<Case> cases = {
        {"D", "S", true, true},
        {"D", "C", false, false},
        {"D", "A", false, false},
        // The four writes never settled into the last.
        {"C", "S", false, true},
        {"D", std::nullopt, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(burstStepsBackAsOne(c.settled, "D", c.landed, "S").passed, c.asOne)
            << textOrNil(c.landed);
        EXPECT_EQ(noTickStepsBackOnItsOwn(c.landed, firstTicks).passed, c.noTick)
            << textOrNil(c.landed);
    }
    EXPECT_EQ(burstStepsBackAsOne("D", "D", "C", "S").detail, "settled=D afterStep=C expected=S");
    EXPECT_EQ(noTickStepsBackOnItsOwn("C", firstTicks).detail,
              "landed on C, none of the burst's own ticks");
}

TEST(SettingsStepCriteria, TheUsersFilesAndVersionsMustStayAsTheyWere) {
    const Bytes config = std::vector<std::uint8_t>{'c'};
    const Bytes state = std::vector<std::uint8_t>{'s'};
    EXPECT_TRUE(developerFilesUntouched(config, config, state, state).passed);
    EXPECT_TRUE(
        developerFilesUntouched(std::nullopt, std::nullopt, std::nullopt, std::nullopt).passed)
        << "two unreadable files count as equal";
    EXPECT_FALSE(developerFilesUntouched(std::nullopt, config, state, state).passed);
    EXPECT_FALSE(developerFilesUntouched(config, config, state, std::nullopt).passed);
    EXPECT_TRUE(developerFilesUntouched(config, config, state, state).detail.empty());

    EXPECT_TRUE(developerHistoryUntouched(2, 2).passed);
    const auto gained = developerHistoryUntouched(2, 3);
    EXPECT_FALSE(gained.passed);
    EXPECT_EQ(gained.detail, "before=2 after=3");
    EXPECT_FALSE(developerHistoryUntouched(2, 1).passed);
}

TEST(SettingsStepCriteria, WhatTheButtonsSayFollowsWhetherTheyAreAvailable) {
    const std::string openingBack = "Undo the last change you made, unavailable, nothing to undo";
    const std::string openingForward = "Redo the change you undid, unavailable, nothing to redo";
    const auto unavailable = speaksUnavailable(openingBack, openingForward);
    EXPECT_TRUE(unavailable.passed);
    EXPECT_EQ(unavailable.detail, "labels=[\"" + openingBack + "\", \"" + openingForward + "\"]");
    EXPECT_FALSE(speaksUnavailable("Undo Grouping, available", openingForward).passed);
    EXPECT_FALSE(speaksUnavailable("", openingForward).passed) << "a missing label reads empty";

    EXPECT_TRUE(
        speaksAvailable("Undo Grouping, available", "Redo Grouping, available", true, true).passed);
    EXPECT_TRUE(speaksAvailable("Undo Grouping, available", openingForward, true, false).passed);
    EXPECT_FALSE(speaksAvailable(openingBack, openingForward, true, false).passed)
        << "an enabled way back that says it is unavailable";
    EXPECT_FALSE(speaksAvailable(openingBack, openingForward, false, false).passed)
        << "the label of a disabled way back still holds \"available\"";
    EXPECT_FALSE(speaksAvailable("Undo Grouping, available", openingForward, true, true).passed);
    EXPECT_EQ(speaksAvailable("Undo x, available", "Redo y, available", true, true).detail,
              "labels=[\"Undo x, available\", \"Redo y, available\"] back=true forward=true");
}

TEST(SettingsStepCriteria, TheHelpNamesTheKeyInForce) {
    EXPECT_TRUE(speaksTheKeyInForce("Option-Z", "Option-Y", "Option-Z", "Option-Y").passed);
    const auto none =
        speaksTheKeyInForce("No shortcut assigned", "Option-Y", "Option-Z", "Option-Y");
    EXPECT_FALSE(none.passed) << "no shortcut said while the undo key is bound";
    EXPECT_EQ(none.detail, "back=No shortcut assigned forward=Option-Y");
    EXPECT_FALSE(speaksTheKeyInForce(std::nullopt, "Option-Y", "Option-Z", "Option-Y").passed);
    EXPECT_EQ(speaksTheKeyInForce(std::nullopt, std::nullopt, "a", "b").detail,
              "back=nil forward=nil");
}

TEST(SettingsStepCriteria, TheHeaderKeepsAKeyboardLoopOfItsOwn) {
    EXPECT_TRUE(outsideTheContentChain(false, false, 12, true).passed);
    EXPECT_FALSE(outsideTheContentChain(true, false, 12, true).passed)
        << "inside the pages' chain fails even when its own loop is closed";
    EXPECT_FALSE(outsideTheContentChain(false, true, 12, true).passed);
    EXPECT_EQ(outsideTheContentChain(false, false, 12, false).detail,
              "loop=12 views, fullKeyboardAccess=false");
    EXPECT_TRUE(ownClosedLoop(true, true).passed);
    EXPECT_FALSE(ownClosedLoop(true, false).passed);
    EXPECT_FALSE(ownClosedLoop(false, true).passed);
}

TEST(SettingsStepCriteria, FocusMustShowLandAndAct) {
    EXPECT_TRUE(showsAFocusIndicator(0, 2).passed);
    EXPECT_FALSE(showsAFocusIndicator(1, 0).passed);
    EXPECT_FALSE(showsAFocusIndicator(0, 1).passed);

    EXPECT_TRUE(focusLandsOnTheWayBack(true, "QToolButton", true).passed);
    const auto refused = focusLandsOnTheWayBack(false, std::nullopt, false);
    EXPECT_FALSE(refused.passed);
    EXPECT_EQ(refused.detail, "made=false firstResponder=nil");
    EXPECT_FALSE(focusLandsOnTheWayBack(true, "QLineEdit", false).passed);

    EXPECT_TRUE(takenFromTheKeyboard(true, "a", "b").passed);
    EXPECT_FALSE(takenFromTheKeyboard(true, "a", "a").passed);
    EXPECT_FALSE(takenFromTheKeyboard(false, "a", "b").passed)
        << "without the focus on the way back nothing counts";
    EXPECT_EQ(takenFromTheKeyboard(true, std::nullopt, "b").detail, "before=nil after=b");
}

TEST(SettingsStepCriteria, CaptionsNameTheKeyInForceOrNone) {
    const std::string rebound = "Undoes x" + sep + "Control-Shift-1";
    const std::string none = "Nothing to redo" + sep + "No shortcut assigned";
    EXPECT_TRUE(overrideChangesWhatTheUserReads(rebound, "Control-Shift-1").passed);
    EXPECT_FALSE(
        overrideChangesWhatTheUserReads("Undoes x" + sep + "Option-Z", "Control-Shift-1").passed);
    EXPECT_EQ(overrideChangesWhatTheUserReads(rebound, "Control-Shift-1").detail,
              "caption=" + rebound + " expected to end with Control-Shift-1");

    const std::set<std::string> both = {"u", "r"};
    const std::string contested = "Undoes x" + sep + "No shortcut assigned";
    EXPECT_TRUE(contestedReadsAsNone(both, "u", "r", contested, none).passed);
    EXPECT_FALSE(contestedReadsAsNone(both, "u", "r", rebound, none).passed)
        << "the way back still names the contested combination";
    EXPECT_FALSE(contestedReadsAsNone({"u"}, "u", "r", contested, none).passed);
    EXPECT_TRUE(clearedReadsAsNone(contested, none).passed);
    EXPECT_FALSE(clearedReadsAsNone(contested, "Redoes x" + sep + "Option-Y").passed);
    EXPECT_EQ(clearedReadsAsNone(contested, none).detail,
              "captions=[\"" + contested + "\", \"" + none + "\"]");
}

} // namespace
} // namespace vorlane::probes::settings_step
