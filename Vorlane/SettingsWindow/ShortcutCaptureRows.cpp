#include "Vorlane/SettingsWindow/ShortcutCaptureRows.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"

#include <QLabel>
#include <QPushButton>

namespace vorlane::ShortcutCaptureRows {

namespace {

ShortcutCaptureControlView* recorderOf(const SettingsSidebarController& controller,
                                       const std::string& commandID) {
    const auto& controls = controller.detail().controlsByRowLabel();
    const auto found = controls.find(
        OwnedSettingsKey{builtin::shortcuts, ShortcutsExtension::captureViewKey(commandID)});
    return found == controls.end() ? nullptr : ShortcutCaptureControlView::of(found->second);
}

} // namespace

bool clickClear(SettingsSidebarController& controller, const std::string& commandID) {
    platform::assertMainThread("ShortcutCaptureRows::clickClear");
    const auto& model = controller.model();
    if (!model) {
        return false;
    }
    const std::string viewKey = ShortcutsExtension::captureViewKey(commandID);
    for (const auto& result : model->searchResults("shortcut")) {
        if (result.extensionID != builtin::shortcuts || result.rowKey != viewKey) {
            continue;
        }
        controller.openSearchResult(result);
        auto* recorder = recorderOf(controller, commandID);
        if (recorder == nullptr) {
            return false;
        }
        recorder->clearButton().click();
        return true;
    }
    return false;
}

std::vector<Caption> captions(const SettingsSidebarController& controller,
                              const std::vector<DeclaredCommand>& commands) {
    platform::assertMainThread("ShortcutCaptureRows::captions");
    std::vector<Caption> read;
    for (const auto& command : commands) {
        if (const auto* recorder = recorderOf(controller, command.id)) {
            const QLabel& caption = recorder->collisionCaptionLabel();
            read.push_back({command.id, !caption.isHidden(), caption.text().toStdString()});
        }
    }
    return read;
}

} // namespace vorlane::ShortcutCaptureRows
