// The judgements of the settings step control probe, apart from the window and the bar they read:
// each takes the readings of one criterion and answers whether it holds and the detail its line
// prints. Texts that may be absent print as "nil", truth values as "true" or "false", lists of
// texts as ["a", "b"]. Conditions with several parts are decided in the order written and stop at
// the first that fails.
#pragma once

#include "Hosting/Interaction/KeyCombo.h"
#include "Hosting/Interaction/Keymap.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane::probes::settings_step {

struct Judgement {
    bool passed = false;
    std::string detail;
};

using Text = std::optional<std::string>;
using Bytes = std::optional<std::vector<std::uint8_t>>;

// The digit keys in the order 1 to 9, then 0.
inline constexpr std::uint16_t digitKeyCodes[] = {18, 19, 20, 21, 23, 22, 26, 28, 25, 29};
// The space bar.
inline constexpr std::uint16_t spaceKeyCode = 49;

// The digits with `modifiers`, in vocabulary order, that fire no command of the keymap and equal
// none of its bindings (colliding ones included); the first `count` of them.
std::vector<KeyCombo> freeKeyCombos(const Keymap& keymap, std::uint64_t modifiers,
                                    std::size_t count);

std::string textOrNil(const Text& text);
std::string flag(bool value);

// One accessory of the window's header strip as the placement criteria read it.
struct AccessoryReading {
    std::string typeName;
    int slot = 0;
    bool isHeader = false;
};
inline constexpr int rightSlot = 2;
// "<type name>:<slot>" for each.
std::vector<std::string> accessoryDescriptions(const std::vector<AccessoryReading>& accessories);

// Placement, opening and stepping.
Judgement opensWithNothingToStepBack(const std::string& backCaption,
                                     const std::string& forwardCaption, bool backEnabled,
                                     bool forwardEnabled);
Judgement headerIsRightAlignedAccessory(const std::vector<AccessoryReading>& accessories);
Judgement contentIsTheSplitView(const Text& contentClassName, bool isSplit);
Judgement headerIsUnconditional(bool showsAnyStepEntry,
                                const std::vector<AccessoryReading>& accessories);
Judgement followsTheLiveStack(const std::string& backCaption, const std::string& forwardCaption,
                              bool backEnabled, bool forwardEnabled);
Judgement controlStepsBack(const Text& now, const Text& before);
Judgement stepWritesNothingToDisk(const Bytes& before, const Bytes& now);
Judgement controlStepsForward(const Text& now, const std::string& stepped);
Judgement clickBackVisibleToKeyForward(const Text& afterClick, const Text& before, const Text& now,
                                       const std::string& stepped);
Judgement keyBackVisibleToClickForward(const Text& afterKey, const Text& before, const Text& now,
                                       const std::string& stepped);
Judgement oneStackAnswersBoth(bool canUndo, bool backEnabled, bool canRedo, bool forwardEnabled);
Judgement burstStepsBackAsOne(const Text& settled, const std::string& lastBurst, const Text& now,
                              const Text& burstBefore);
Judgement noTickStepsBackOnItsOwn(const Text& now, const std::vector<std::string>& firstTicks);
Judgement developerFilesUntouched(const Bytes& configBefore, const Bytes& configNow,
                                  const Bytes& stateBefore, const Bytes& stateNow);
Judgement developerHistoryUntouched(std::size_t before, std::size_t after);

// Speech, keyboard and captions.
Judgement speaksUnavailable(const std::string& openingBack, const std::string& openingForward);
Judgement speaksAvailable(const std::string& back, const std::string& forward, bool backEnabled,
                          bool forwardEnabled);
Judgement speaksTheKeyInForce(const Text& backHelp, const Text& forwardHelp,
                              const std::string& undoDisplayName,
                              const std::string& redoDisplayName);
Judgement outsideTheContentChain(bool backInChain, bool forwardInChain, std::size_t chainCount,
                                 bool fullKeyboardAccess);
Judgement ownClosedLoop(bool backLeadsToForward, bool forwardLeadsToBack);
// Raw ring kinds; 1 draws none.
Judgement showsAFocusIndicator(int backRing, int forwardRing);
Judgement focusLandsOnTheWayBack(bool made, const Text& firstResponderClass, bool backIsFirst);
Judgement takenFromTheKeyboard(bool backWasFirst, const Text& before, const Text& now);
Judgement overrideChangesWhatTheUserReads(const std::string& backCaption,
                                          const std::string& displayName);
Judgement contestedReadsAsNone(const std::set<std::string>& colliding, const std::string& undoID,
                               const std::string& redoID, const std::string& backCaption,
                               const std::string& forwardCaption);
Judgement clearedReadsAsNone(const std::string& backCaption, const std::string& forwardCaption);

} // namespace vorlane::probes::settings_step
