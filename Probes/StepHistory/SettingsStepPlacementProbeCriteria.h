// The settings step control probe's judgements of where the step header sits, that it opens with
// nothing to step, that clicks, keys and a burst of edits move one history, and that the user's
// own files and retained versions were left alone.
#pragma once

#include "Probes/StepHistory/SettingsStepProbeCriteria.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vorlane::probes::settings_step {

// One accessory of the window's header strip as the placement criteria read it.
struct AccessoryReading {
    std::string typeName;
    int slot = 0;
    bool isHeader = false;
};
inline constexpr int rightSlot = 2;
// "<type name>:<slot>" for each.
std::vector<std::string> accessoryDescriptions(const std::vector<AccessoryReading>& accessories);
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

} // namespace vorlane::probes::settings_step
