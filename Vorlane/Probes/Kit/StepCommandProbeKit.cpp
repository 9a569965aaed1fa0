/*
 * Takes a step-command probe's window and bar down in a fixed order, wraps a settings port's
 * member functions as the step actions of the settings window, and seeds one grouped item into the
 * bar's stores. The teardown and seeding overloads that take a controller or a bar turn them into
 * callables or stores and pass them to the general form. The step actions share ownership of the
 * port, so it lives at least as long as they do.
 */
#include "Vorlane/Probes/Kit/StepCommandProbeKit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/OverrideStore.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarControllerProbeAccess.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Probes/ProbeStoreRedirection.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderReadings.h"

namespace vorlane::probes {

void tearDownStepCommandProbe(const std::function<void()>& orderOutWindow,
                              const std::function<void()>& stopBar) {
    platform::assertMainThread("tearDownStepCommandProbe");
    // Either callable may be empty, and its step is then skipped; the store overrides are cleared
    // in all cases.
    if (orderOutWindow) {
        orderOutWindow();
    }
    if (stopBar) {
        stopBar();
    }
    // Stopped first, so no late save of the bar lands anywhere but the scratch folder.
    clearProbeStoreOverrides();
}

void tearDownStepCommandProbe(SettingsSidebarController* windowController, BarController& bar) {
    // Left empty for a null controller, which the general form skips. The lambdas hold a bare
    // pointer and a reference, which is enough because they run before this call returns.
    std::function<void()> orderOut;
    if (windowController) {
        orderOut = [windowController] { SettingsStepHeaderReadings::orderOut(*windowController); };
    }
    tearDownStepCommandProbe(orderOut, [&bar] { bar.stop(); });
}

std::string stepBackTargetText(const SettingsStepHeaderControls& header) {
    return SettingsStepHeaderReadings::stepBackTarget(header);
}

std::string stepBackSpokenName(const SettingsStepHeaderControls& header) {
    return SettingsStepHeaderReadings::stepBackSpokenName(header);
}

SettingsStepActions stepCommandStepActions(std::shared_ptr<shell::SettingsBarPort> port) {
    // Turns a port member function into a callable. The inner closure copies the port, so it does
    // not depend on this helper outliving the function, and the thread check runs when a step is
    // invoked, not when the actions are built.
    const auto run = [port](void (shell::SettingsBarPort::*step)()) {
        return [port, step] {
            platform::assertMainThread("stepCommandStepActions");
            ((*port).*step)();
        };
    };
    SettingsStepActions actions;
    // The two reads ask the port afresh at each call and, unlike the steps, make no thread check
    // here.
    actions.presentationRead = [port] { return port->stepPresentation(); };
    actions.stepBack = run(&shell::SettingsBarPort::dispatchSettingsUndo);
    actions.stepForward = run(&shell::SettingsBarPort::dispatchSettingsRedo);
    actions.historyStatusRead = [port] { return port->historyStepStatus(); };
    actions.stepHistoryBack = run(&shell::SettingsBarPort::stepHistoryBack);
    actions.stepHistoryForward = run(&shell::SettingsBarPort::stepHistoryForward);
    actions.applyHistoryStep = run(&shell::SettingsBarPort::applyHistoryStep);
    actions.cancelHistoryStep = run(&shell::SettingsBarPort::cancelHistoryStep);
    return actions;
}

void seedGroupingMember(const std::string& token, OverrideStore& overrides,
                        MembershipStore& membership) {
    platform::assertMainThread("seedGroupingMember");
    const ItemIdentity identity{token};
    const ContextKey context = ContextKey::everywhere();
    // The placement and the membership must name the same identity, container and context; here
    // both use the grouping and the everywhere context, with the item pinned at 0.
    overrides.setPlacement(ItemPlacement::pinned(0), builtin::grouping, identity, context);
    MembershipOverride members;
    members.added = {identity};
    membership.seedMembership(members, builtin::grouping, context);
}

void seedGroupingMember(const std::string& token, BarController& bar) {
    seedGroupingMember(token, BarControllerProbeAccess::overrides(bar),
                       BarControllerProbeAccess::membership(bar));
}

} // namespace vorlane::probes
