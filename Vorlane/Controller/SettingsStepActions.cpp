#include "Vorlane/Controller/SettingsStepActions.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

#include <utility>

namespace vorlane {

SettingsStepActions makeSettingsStepActions(SettingsBarResolver bar) {
    const auto resolve = std::make_shared<const SettingsBarResolver>(std::move(bar));
    const auto port = [resolve]() -> std::shared_ptr<shell::SettingsBarPort> {
        platform::assertMainThread("SettingsStepActions");
        return *resolve ? (*resolve)() : nullptr;
    };
    const auto run = [port](void (shell::SettingsBarPort::*step)()) {
        return [port, step] {
            if (const auto bar = port()) {
                ((*bar).*step)();
            }
        };
    };
    SettingsStepActions actions;
    actions.presentationRead = [port] {
        const auto bar = port();
        return bar ? bar->stepPresentation() : SettingsStepPresentation{};
    };
    actions.stepBack = run(&shell::SettingsBarPort::dispatchSettingsUndo);
    actions.stepForward = run(&shell::SettingsBarPort::dispatchSettingsRedo);
    actions.historyStatusRead = [port] {
        const auto bar = port();
        return bar ? bar->historyStepStatus() : HistoryStepPresentation::unavailable();
    };
    actions.stepHistoryBack = run(&shell::SettingsBarPort::stepHistoryBack);
    actions.stepHistoryForward = run(&shell::SettingsBarPort::stepHistoryForward);
    actions.applyHistoryStep = run(&shell::SettingsBarPort::applyHistoryStep);
    actions.cancelHistoryStep = run(&shell::SettingsBarPort::cancelHistoryStep);
    return actions;
}

SettingsStepActions makeSettingsStepActions(const std::shared_ptr<BarController>& controller) {
    const std::weak_ptr<BarController> weak = controller;
    return makeSettingsStepActions([weak]() -> std::shared_ptr<shell::SettingsBarPort> {
        const auto bar = weak.lock();
        return bar ? bar->settingsBarPort() : nullptr;
    });
}

} // namespace vorlane
