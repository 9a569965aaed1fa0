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

SettingsStepActions makeSettingsStepActions(SettingsBarResolver bar,
                                            WindowSettingsResolver settings,
                                            WindowPresetsResolver presets) {
    const auto resolve = std::make_shared<const SettingsBarResolver>(std::move(bar));
    const auto port = [resolve]() -> std::shared_ptr<shell::SettingsBarPort> {
        platform::assertMainThread("SettingsStepActions");
        return *resolve ? (*resolve)() : nullptr;
    };
    const auto resolveSettings =
        std::make_shared<const WindowSettingsResolver>(std::move(settings));
    // The undo stack as it stands; nothing to step once the bar is gone.
    const auto shownSteps = [resolveSettings] {
        platform::assertMainThread("SettingsStepActions");
        const auto settings = *resolveSettings ? (*resolveSettings)() : nullptr;
        return settings ? settings->stepPresentation() : SettingsStepPresentation{};
    };
    const auto run = [port](void (shell::SettingsBarPort::*step)()) {
        return [port, step] {
            if (const auto bar = port()) {
                ((*bar).*step)();
            }
        };
    };
    const auto resolvePresets = std::make_shared<const WindowPresetsResolver>(std::move(presets));
    const auto presetsPort = [resolvePresets]() -> std::shared_ptr<SettingsWindowPresets> {
        platform::assertMainThread("SettingsStepActions");
        return *resolvePresets ? (*resolvePresets)() : nullptr;
    };
    const auto runOnPresets = [presetsPort](void (SettingsWindowPresets::*step)()) {
        return [presetsPort, step] {
            if (const auto presets = presetsPort()) {
                ((*presets).*step)();
            }
        };
    };
    SettingsStepActions actions;
    actions.presentationRead = shownSteps;
    actions.stepBack = run(&shell::SettingsBarPort::dispatchSettingsUndo);
    actions.stepForward = run(&shell::SettingsBarPort::dispatchSettingsRedo);
    if (platform::plantedFault(secondStackFault)) {
        const auto second = std::make_shared<SecondStack>();
        actions.presentationRead = [shownSteps, second] {
            auto shown = shownSteps();
            if (second->seeded) {
                shown.canStepBack = second->back > 0;
                shown.canStepForward = second->forward > 0;
            }
            return shown;
        };
        const auto stepSecond = [shownSteps, second](bool forwardWay) {
            return [shownSteps, second, forwardWay] { second->step(forwardWay, shownSteps()); };
        };
        actions.stepBack = stepSecond(false);
        actions.stepForward = stepSecond(true);
    }
    actions.historyStatusRead = [presetsPort] {
        const auto presets = presetsPort();
        return presets ? presets->historyStepStatus() : HistoryStepPresentation::unavailable();
    };
    actions.stepHistoryBack = runOnPresets(&SettingsWindowPresets::stepHistoryBack);
    actions.stepHistoryForward = runOnPresets(&SettingsWindowPresets::stepHistoryForward);
    actions.applyHistoryStep = runOnPresets(&SettingsWindowPresets::applyHistoryStep);
    actions.cancelHistoryStep = runOnPresets(&SettingsWindowPresets::cancelHistoryStep);
    return actions;
}

SettingsStepActions makeSettingsStepActions(const std::shared_ptr<BarController>& controller) {
    const std::weak_ptr<BarController> weak = controller;
    return makeSettingsStepActions(
        [weak]() -> std::shared_ptr<shell::SettingsBarPort> {
            const auto bar = weak.lock();
            return bar ? bar->settingsBarPort() : nullptr;
        },
        [weak]() -> std::shared_ptr<SettingsWindowSettings> {
            const auto bar = weak.lock();
            return bar ? bar->settingsCoordinator() : nullptr;
        },
        [weak]() -> std::shared_ptr<SettingsWindowPresets> {
            const auto bar = weak.lock();
            return bar ? bar->settingsWindowPresets() : nullptr;
        });
}

} // namespace vorlane
