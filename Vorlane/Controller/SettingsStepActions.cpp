#include "Vorlane/Controller/SettingsStepActions.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"

#include <utility>

namespace vorlane {

namespace {

// The planted fault's own stack: seeded from the settings stack at the first step it takes, then
// stepped alone, so the header shows it while the keys step the settings stack.
struct SecondStack {
    bool seeded = false;
    int back = 0;
    int forward = 0;

    void step(bool forwardWay, const SettingsStepPresentation& shown) {
        if (!seeded) {
            seeded = true;
            back = shown.canStepBack ? 1 : 0;
            forward = shown.canStepForward ? 1 : 0;
        }
        int& from = forwardWay ? forward : back;
        int& to = forwardWay ? back : forward;
        if (from > 0) {
            --from;
            ++to;
        }
    }
};

} // namespace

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
    if (platform::plantedFault(secondStackFault)) {
        const auto second = std::make_shared<SecondStack>();
        actions.presentationRead = [port, second] {
            const auto bar = port();
            auto shown = bar ? bar->stepPresentation() : SettingsStepPresentation{};
            if (second->seeded) {
                shown.canStepBack = second->back > 0;
                shown.canStepForward = second->forward > 0;
            }
            return shown;
        };
        const auto stepSecond = [port, second](bool forwardWay) {
            return [port, second, forwardWay] {
                const auto bar = port();
                second->step(forwardWay,
                             bar ? bar->stepPresentation() : SettingsStepPresentation{});
            };
        };
        actions.stepBack = stepSecond(false);
        actions.stepForward = stepSecond(true);
    }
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
