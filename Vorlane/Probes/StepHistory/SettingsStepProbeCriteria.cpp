/*
 * Decides pass or fail for each criterion from plain values its caller has already read, and pairs
 * the answer with a detail text for the report. The functions share no state and may be called in
 * any order; only the sequence in which the caller takes its readings matters, as with a value
 * before a step and the same value after it. Caption and speech criteria match fixed English
 * wording by prefix, suffix or part, so a change to the control's wording must be made here too.
 * Several details leave out some of the inputs that decide the result.
 */
#include "Vorlane/Probes/StepHistory/SettingsStepProbeCriteria.h"

#include "Vorlane/Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>
#include <string_view>

namespace vorlane::probes::settings_step {

namespace {

// Matched as the very end of a caption by contestedReadsAsNone and clearedReadsAsNone, so
// punctuation added after it in the control would fail both.
constexpr std::string_view noShortcut = "No shortcut assigned";

// The match is case-sensitive and may fall inside a longer word.
bool contains(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

std::string captionsText(const std::string& back, const std::string& forward) {
    return "captions=" + quotedList({back, forward});
}

} // namespace

// The result may hold fewer than `count` entries, and at most ten, so a caller must check its
// size. For example, with a count of 2 and only the digit 1 taken, code 18 is skipped and the
// combinations for 19 and 20 come back.
std::vector<KeyCombo> freeKeyCombos(const Keymap& keymap, std::uint64_t modifiers,
                                    std::size_t count) {
    std::vector<KeyCombo> free;
    for (const auto code : digitKeyCodes) {
        // Tested before a digit is tried, so a count of 0 gives an empty list.
        if (free.size() >= count) {
            break;
        }
        const KeyCombo combo(modifiers, code);
        if (keymap.command(combo.modifiers, combo.keyCode)) {
            continue;
        }
        // The command lookup alone is not enough: a colliding binding may fire nothing and still
        // occupy the combination, so the stored bindings are searched as well.
        const bool bound =
            std::any_of(keymap.bindings.begin(), keymap.bindings.end(),
                        [&combo](const auto& binding) { return binding.second == combo; });
        if (!bound) {
            free.push_back(combo);
        }
    }
    return free;
}

// For printing only. An absent text and a present text reading "nil" look the same here, which is
// why the judgements compare the optionals themselves.
std::string textOrNil(const Text& text) {
    return text ? *text : "nil";
}

std::string flag(bool value) {
    return value ? "true" : "false";
}

std::vector<std::string> accessoryDescriptions(const std::vector<AccessoryReading>& accessories) {
    std::vector<std::string> texts;
    for (const auto& accessory : accessories) {
        texts.push_back(accessory.typeName + ":" + std::to_string(accessory.slot));
    }
    return texts;
}

// Only the start of each caption is checked, which leaves its ending, where the shortcut is read
// by other criteria, free to vary.
Judgement opensWithNothingToStepBack(const std::string& backCaption,
                                     const std::string& forwardCaption, bool backEnabled,
                                     bool forwardEnabled) {
    const bool passed = backCaption.starts_with("Nothing to undo") &&
                        forwardCaption.starts_with("Nothing to redo") && !backEnabled &&
                        !forwardEnabled;
    return {passed, captionsText(backCaption, forwardCaption)};
}

// Both conditions must hold for the same accessory: a header in slot 1 beside some other accessory
// in slot 2 fails, and so does an empty list.
Judgement headerIsRightAlignedAccessory(const std::vector<AccessoryReading>& accessories) {
    const bool passed =
        std::any_of(accessories.begin(), accessories.end(),
                    [](const AccessoryReading& a) { return a.isHeader && a.slot == rightSlot; });
    return {passed, "accessories=" + quotedList(accessoryDescriptions(accessories))};
}

// The detail shows only the class name, so a failed line that does print a class means the split
// reading was false.
Judgement contentIsTheSplitView(const Text& contentClassName, bool isSplit) {
    return {contentClassName && isSplit, "contentViewController=" + textOrNil(contentClassName)};
}

// The header may sit in any slot here; its position is judged by headerIsRightAlignedAccessory. A
// failed line reading showsAny=false means that no header was found.
Judgement headerIsUnconditional(bool showsAnyStepEntry,
                                const std::vector<AccessoryReading>& accessories) {
    const bool passed = !showsAnyStepEntry && std::any_of(accessories.begin(), accessories.end(),
                                                          [](const AccessoryReading& accessory) {
                                                              return accessory.isHeader;
                                                          });
    return {passed, "barStepEntryVisibility.showsAny=" + flag(showsAnyStepEntry)};
}

// Expects the state just after a change: something to undo and nothing to redo. The detail omits
// the forward flag, so a failure whose printed parts all look right comes from forward being
// enabled.
Judgement followsTheLiveStack(const std::string& backCaption, const std::string& forwardCaption,
                              bool backEnabled, bool forwardEnabled) {
    const bool passed = backEnabled && backCaption.starts_with("Undoes ") && !forwardEnabled &&
                        forwardCaption.starts_with("Nothing to redo");
    return {passed, captionsText(backCaption, forwardCaption) + " back=" + flag(backEnabled)};
}

// Two absent values count as equal, so a setting that had no value before the change must have
// none again after the step back.
Judgement controlStepsBack(const Text& now, const Text& before) {
    return {now == before, "value=" + textOrNil(now) + " expected=" + textOrNil(before)};
}

// Compares whole contents. A file absent both times counts as unchanged, while one that appears or
// disappears fails.
Judgement stepWritesNothingToDisk(const Bytes& before, const Bytes& now) {
    return {before == now, "scratch config unchanged across the step"};
}

// The presence test comes first because an absent value cannot be dereferenced; absence therefore
// fails.
Judgement controlStepsForward(const Text& now, const std::string& stepped) {
    return {now && *now == stepped, "value=" + textOrNil(now) + " expected=" + stepped};
}

// Needs both halves of the round trip: the click must restore the earlier value, and the key must
// then bring the stepped one back. Otherwise a click that did nothing could pass on the final
// value alone.
Judgement clickBackVisibleToKeyForward(const Text& afterClick, const Text& before, const Text& now,
                                       const std::string& stepped) {
    return {afterClick == before && now && *now == stepped,
            "afterClick=" + textOrNil(afterClick) + " afterKey=" + textOrNil(now)};
}

// The mirror of clickBackVisibleToKeyForward, with the key stepping back and the click stepping
// forward.
Judgement keyBackVisibleToClickForward(const Text& afterKey, const Text& before, const Text& now,
                                       const std::string& stepped) {
    return {afterKey == before && now && *now == stepped,
            "afterKey=" + textOrNil(afterKey) + " afterClick=" + textOrNil(now)};
}

// Checks agreement, not availability: all four flags false passes, while canUndo true with the
// back button disabled fails.
Judgement oneStackAnswersBoth(bool canUndo, bool backEnabled, bool canRedo, bool forwardEnabled) {
    return {canUndo == backEnabled && canRedo == forwardEnabled,
            "canUndo=" + flag(canUndo) + " back=" + flag(backEnabled) +
                " canRedo=" + flag(canRedo) + " forward=" + flag(forwardEnabled)};
}

// The settled value must first be the burst's last one, or the later step would prove nothing
// about the burst. For example, a burst of 10, 20, 30 starting from 5 must settle on "30" and read
// "5" after one step.
Judgement burstStepsBackAsOne(const Text& settled, const std::string& lastBurst, const Text& now,
                              const Text& burstBefore) {
    return {settled == Text(lastBurst) && now == burstBefore,
            "settled=" + textOrNil(settled) + " afterStep=" + textOrNil(now) +
                " expected=" + textOrNil(burstBefore)};
}

// Says only that the step did not land on a listed tick; landing on the value from before the
// burst is judged by burstStepsBackAsOne.
Judgement noTickStepsBackOnItsOwn(const Text& now, const std::vector<std::string>& firstTicks) {
    const std::string landed = now.value_or("");
    const bool passed = std::find(firstTicks.begin(), firstTicks.end(), landed) == firstTicks.end();
    return {passed, "landed on " + textOrNil(now) + ", none of the burst's own ticks"};
}

// Both files must match their earlier readings; the empty detail does not say which one differed.
Judgement developerFilesUntouched(const Bytes& configBefore, const Bytes& configNow,
                                  const Bytes& stateBefore, const Bytes& stateNow) {
    return {configBefore == configNow && stateBefore == stateNow, {}};
}

Judgement developerHistoryUntouched(std::size_t before, std::size_t after) {
    return {before == after,
            "before=" + std::to_string(before) + " after=" + std::to_string(after)};
}

Judgement speaksUnavailable(const std::string& openingBack, const std::string& openingForward) {
    const bool passed = contains(openingBack, "Undo the last change you made") &&
                        contains(openingBack, "unavailable") &&
                        contains(openingForward, "Redo the change you undid") &&
                        contains(openingForward, "unavailable");
    return {passed, "labels=" + quotedList({openingBack, openingForward})};
}

Judgement speaksAvailable(const std::string& back, const std::string& forward, bool backEnabled,
                          bool forwardEnabled) {
    const bool passed = back.starts_with("Undo ") && contains(back, "available") == backEnabled &&
                        contains(back, "unavailable") == !backEnabled &&
                        forward.starts_with("Redo ") &&
                        contains(forward, "unavailable") == !forwardEnabled;
    return {passed, "labels=" + quotedList({back, forward}) + " back=" + flag(backEnabled) +
                        " forward=" + flag(forwardEnabled)};
}

// Requires the whole help text to equal the display name, so extra words around the shortcut fail,
// as does an absent help text.
Judgement speaksTheKeyInForce(const Text& backHelp, const Text& forwardHelp,
                              const std::string& undoDisplayName,
                              const std::string& redoDisplayName) {
    const bool passed =
        backHelp && *backHelp == undoDisplayName && forwardHelp && *forwardHelp == redoDisplayName;
    return {passed, "back=" + textOrNil(backHelp) + " forward=" + textOrNil(forwardHelp)};
}

// The chain length and the keyboard access setting are reported as context and do not affect the
// result.
Judgement outsideTheContentChain(bool backInChain, bool forwardInChain, std::size_t chainCount,
                                 bool fullKeyboardAccess) {
    return {!backInChain && !forwardInChain,
            "loop=" + std::to_string(chainCount) +
                " views, fullKeyboardAccess=" + flag(fullKeyboardAccess)};
}

Judgement ownClosedLoop(bool backLeadsToForward, bool forwardLeadsToBack) {
    return {backLeadsToForward && forwardLeadsToBack, {}};
}

// Any kind other than 1 passes, but both buttons must have one.
Judgement showsAFocusIndicator(int backRing, int forwardRing) {
    constexpr int drawsNone = 1;
    return {backRing != drawsNone && forwardRing != drawsNone, {}};
}

// The class name serves the detail only; the decision rests on the two flags.
Judgement focusLandsOnTheWayBack(bool made, const Text& firstResponderClass, bool backIsFirst) {
    return {made && backIsFirst,
            "made=" + flag(made) + " firstResponder=" + textOrNil(firstResponderClass)};
}

// A changed value counts only if the back button held the focus, since otherwise the key press
// could have reached another view. A change from absent to present also counts.
Judgement takenFromTheKeyboard(bool backWasFirst, const Text& before, const Text& now) {
    return {backWasFirst && now != before,
            "before=" + textOrNil(before) + " after=" + textOrNil(now)};
}

// Only the tail of the caption is compared, so the name of the change in front of the shortcut
// does not matter.
Judgement overrideChangesWhatTheUserReads(const std::string& backCaption,
                                          const std::string& displayName) {
    return {backCaption.ends_with(displayName),
            "caption=" + backCaption + " expected to end with " + displayName};
}

// Both commands must really be colliding, or the captions could read as none for another reason.
// If both printed captions end correctly and the line still fails, one of the IDs was not among
// the colliding ones.
Judgement contestedReadsAsNone(const std::set<std::string>& colliding, const std::string& undoID,
                               const std::string& redoID, const std::string& backCaption,
                               const std::string& forwardCaption) {
    const bool passed = colliding.contains(undoID) && colliding.contains(redoID) &&
                        backCaption.ends_with(noShortcut) && forwardCaption.ends_with(noShortcut);
    return {passed, captionsText(backCaption, forwardCaption)};
}

Judgement clearedReadsAsNone(const std::string& backCaption, const std::string& forwardCaption) {
    return {backCaption.ends_with(noShortcut) && forwardCaption.ends_with(noShortcut),
            captionsText(backCaption, forwardCaption)};
}

} // namespace vorlane::probes::settings_step
