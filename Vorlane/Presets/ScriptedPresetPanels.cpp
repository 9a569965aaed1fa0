/*
 * Stands in for modal panels without opening a window. A run method logs its request, calls the
 * hooks through whileUp, and only then looks at its answer queue. So a hook can still queue the
 * answer, and a modal started from a hook is logged second but answered first.
 */
#include "Vorlane/Presets/ScriptedPresetPanels.h"

#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace vorlane {

void ScriptedPresetPanels::whileUp(QWidget* accessory) {
    if (accessory && onAccessory_) {
        onAccessory_(*accessory);
    }
    if (whileOpen_) {
        whileOpen_();
    }
}

std::size_t ScriptedPresetPanels::runAlert(const platform::Alert& alert, QWidget* accessory) {
    platform::assertMainThread("ScriptedPresetPanels.runAlert");
    alerts_.push_back({alert, accessory != nullptr});
    order_.emplace_back("alert");
    whileUp(accessory);
    if (alertAnswers_.empty()) {
        return 0;
    }
    const std::size_t answer = alertAnswers_.front();
    alertAnswers_.pop_front();
    // An alert without buttons counts as having one: 0 passes, 1 throws. The answer has already
    // left the queue by then.
    if (answer >= std::max<std::size_t>(alert.buttons.size(), 1)) {
        throw std::out_of_range("the script chose a button the alert does not have");
    }
    return answer;
}

std::optional<std::filesystem::path> ScriptedPresetPanels::runSavePanel(PresetSavePanel& panel) {
    platform::assertMainThread("ScriptedPresetPanels.runSavePanel");
    // An index, not a reference: a save panel run from a hook grows savePanels_ and may move its
    // elements.
    const std::size_t index = savePanels_.size();
    savePanels_.push_back({panel.allowedTypes,
                           panel.canCreateFolders,
                           panel.accessory != nullptr,
                           {panel.proposedFileName()}});
    order_.emplace_back("save");
    panel.onProposedFileNameChange = [this, index, &panel] {
        savePanels_[index].proposedFileNames.push_back(panel.proposedFileName());
    };
    whileUp(panel.accessory);
    // The callback holds a reference to the caller's panel, so it must not stay set after the run.
    panel.onProposedFileNameChange = nullptr;
    if (saveAnswers_.empty()) {
        return std::nullopt;
    }
    auto answer = std::move(saveAnswers_.front());
    saveAnswers_.pop_front();
    return answer;
}

std::optional<std::filesystem::path>
ScriptedPresetPanels::runOpenPanel(const PresetOpenPanelRequest& request) {
    platform::assertMainThread("ScriptedPresetPanels.runOpenPanel");
    openPanels_.push_back(request);
    order_.emplace_back("open");
    whileUp(nullptr);
    if (openAnswers_.empty()) {
        return std::nullopt;
    }
    // A queued nullopt cancels too, and is used up like a path.
    auto answer = std::move(openAnswers_.front());
    openAnswers_.pop_front();
    return answer;
}

} // namespace vorlane
