#include "Probes/StepHistory/SettingsStepPlacementProbeCriteria.h"

#include "Probes/Stores/AssetMetadataProbe.h"

#include <algorithm>
#include <string_view>

namespace vorlane::probes::settings_step {

std::vector<std::string> accessoryDescriptions(const std::vector<AccessoryReading>& accessories) {
    std::vector<std::string> texts;
    for (const auto& accessory : accessories) {
        texts.push_back(accessory.typeName + ":" + std::to_string(accessory.slot));
    }
    return texts;
}

Judgement opensWithNothingToStepBack(const std::string& backCaption,
                                     const std::string& forwardCaption, bool backEnabled,
                                     bool forwardEnabled) {
    const bool passed = backCaption.starts_with("Nothing to undo") &&
                        forwardCaption.starts_with("Nothing to redo") && !backEnabled &&
                        !forwardEnabled;
    return {passed, captionsText(backCaption, forwardCaption)};
}

Judgement headerIsRightAlignedAccessory(const std::vector<AccessoryReading>& accessories) {
    const bool passed =
        std::any_of(accessories.begin(), accessories.end(),
                    [](const AccessoryReading& a) { return a.isHeader && a.slot == rightSlot; });
    return {passed, "accessories=" + quotedList(accessoryDescriptions(accessories))};
}

Judgement contentIsTheSplitView(const Text& contentClassName, bool isSplit) {
    return {contentClassName && isSplit, "contentViewController=" + textOrNil(contentClassName)};
}

Judgement headerIsUnconditional(bool showsAnyStepEntry,
                                const std::vector<AccessoryReading>& accessories) {
    const bool passed = !showsAnyStepEntry && std::any_of(accessories.begin(), accessories.end(),
                                                          [](const AccessoryReading& accessory) {
                                                              return accessory.isHeader;
                                                          });
    return {passed, "barStepEntryVisibility.showsAny=" + flag(showsAnyStepEntry)};
}

Judgement followsTheLiveStack(const std::string& backCaption, const std::string& forwardCaption,
                              bool backEnabled, bool forwardEnabled) {
    const bool passed = backEnabled && backCaption.starts_with("Undoes ") && !forwardEnabled &&
                        forwardCaption.starts_with("Nothing to redo");
    return {passed, captionsText(backCaption, forwardCaption) + " back=" + flag(backEnabled)};
}

Judgement controlStepsBack(const Text& now, const Text& before) {
    return {now == before, "value=" + textOrNil(now) + " expected=" + textOrNil(before)};
}

Judgement stepWritesNothingToDisk(const Bytes& before, const Bytes& now) {
    return {before == now, "scratch config unchanged across the step"};
}

Judgement controlStepsForward(const Text& now, const std::string& stepped) {
    return {now && *now == stepped, "value=" + textOrNil(now) + " expected=" + stepped};
}

Judgement clickBackVisibleToKeyForward(const Text& afterClick, const Text& before, const Text& now,
                                       const std::string& stepped) {
    return {afterClick == before && now && *now == stepped,
            "afterClick=" + textOrNil(afterClick) + " afterKey=" + textOrNil(now)};
}

Judgement keyBackVisibleToClickForward(const Text& afterKey, const Text& before, const Text& now,
                                       const std::string& stepped) {
    return {afterKey == before && now && *now == stepped,
            "afterKey=" + textOrNil(afterKey) + " afterClick=" + textOrNil(now)};
}

Judgement oneStackAnswersBoth(bool canUndo, bool backEnabled, bool canRedo, bool forwardEnabled) {
    return {canUndo == backEnabled && canRedo == forwardEnabled,
            "canUndo=" + flag(canUndo) + " back=" + flag(backEnabled) +
                " canRedo=" + flag(canRedo) + " forward=" + flag(forwardEnabled)};
}

Judgement burstStepsBackAsOne(const Text& settled, const std::string& lastBurst, const Text& now,
                              const Text& burstBefore) {
    return {settled == Text(lastBurst) && now == burstBefore,
            "settled=" + textOrNil(settled) + " afterStep=" + textOrNil(now) +
                " expected=" + textOrNil(burstBefore)};
}

Judgement noTickStepsBackOnItsOwn(const Text& now, const std::vector<std::string>& firstTicks) {
    const std::string landed = now.value_or("");
    const bool passed = std::find(firstTicks.begin(), firstTicks.end(), landed) == firstTicks.end();
    return {passed, "landed on " + textOrNil(now) + ", none of the burst's own ticks"};
}

Judgement developerFilesUntouched(const Bytes& configBefore, const Bytes& configNow,
                                  const Bytes& stateBefore, const Bytes& stateNow) {
    return {configBefore == configNow && stateBefore == stateNow, {}};
}

Judgement developerHistoryUntouched(std::size_t before, std::size_t after) {
    return {before == after,
            "before=" + std::to_string(before) + " after=" + std::to_string(after)};
}

} // namespace vorlane::probes::settings_step
