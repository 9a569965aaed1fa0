// Each port answers from the controller it was made over; the controller owns it.
#include "Vorlane/Wiring/ProgramBarPorts.h"

#include "Hosting/Interaction/CompactionPipelineStore.h"
#include "Hosting/Interaction/StoredInteractionBindings.h"
#include "Hosting/Stores/BarGestureHistory.h"
#include "Platform/Scheduling/FirstPicture.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BuiltInFeatures.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/UserGroupEditor.h"
#include "Vorlane/Input/BarShortcuts.h"

namespace vorlane {
namespace {

// Serves the input side by forwarding to the controller or to one of its parts. The bindings,
// group editor, gesture history and preset coordinator are fetched anew on each call, so the port
// never holds on to one of them.
class ControllerInputPort final : public InputBarControl {
public:
    explicit ControllerInputPort(BarController& bar) : bar_(bar) {}
    platform::Task<std::optional<SourceItem>>
    sourceItem(ItemIdentity identity, std::optional<ItemIdentity> container) override {
        // The identities are taken by value and moved on, so the task does not depend on the
        // caller's variables.
        return bar_.sourceItem(std::move(identity), std::move(container));
    }
    platform::Task<std::optional<SourceItem>> resolvedSourceItem(ItemIdentity identity) override {
        return bar_.resolvedSourceItem(std::move(identity));
    }
    platform::Task<std::set<std::string>> resolvedTitlesForBundleID(std::string bundleID) override {
        return bar_.resolvedTitlesForBundleID(std::move(bundleID));
    }
    platform::Task<bool> refreshUnlessDragging() override { return bar_.refreshUnlessDragging(); }
    void scheduleConfigurationPersist() override { bar_.scheduleConfigurationPersist(); }
    void setKeptInBar(const std::string& bundleID, bool keep) override {
        bar_.setKeptInBar(bundleID, keep);
    }
    // Scope, vector and container token go unchanged to the bindings, which alone decide the
    // action; none means that they gave no action.
    std::optional<InteractionAction>
    resolveInteractionAction(InteractionScope scope, InteractionVector vector,
                             const std::optional<std::string>& containerToken) override {
        return bar_.interactionBindings()->resolve(scope, vector, containerToken);
    }
    bool invertsScrollDirection() const override {
        return bar_.interactionBindings()->invertsScrollDirection();
    }
    std::optional<UserGroupRecord> userGroup(const std::string& identityToken) const override {
        return bar_.userGroupEditor()->userGroup(identityToken);
    }
    void renameUserGroup(const std::string& identityToken, const std::string& name) override {
        bar_.userGroupEditor()->renameUserGroup(identityToken, name);
    }
    void ungroupUserGroup(const std::string& identityToken) override {
        bar_.userGroupEditor()->ungroupUserGroup(identityToken);
    }
    // Only takes the member out and passes on the editor's exit, if there is one. Settling it is a
    // separate asynchronous step, which the caller starts by handing the exit to
    // settleUserGroupExit.
    std::optional<UserGroupExit> removeMemberFromUserGroup(const std::string& identityToken,
                                                           const ItemIdentity& member) override {
        return bar_.userGroupEditor()->removeMemberFromUserGroup(identityToken, member);
    }
    platform::Task<void> settleUserGroupExit(UserGroupExit exit) override {
        return bar_.userGroupEditor()->settleUserGroupExit(std::move(exit));
    }
    void updateHoverFieldCursor(std::optional<platform::Point> cursor) override {
        bar_.updateHoverFieldCursor(cursor);
    }
    // Goes to the gesture history, the same object whose baseline the preset port captures.
    void scheduleGestureSettle() override { bar_.gestureHistory()->scheduleSettle(); }
    // The answer is the preset coordinator's and is passed on as it is, whereas
    // scheduleConfigurationPersist and persistAfterRefresh report nothing back.
    bool persistBarState() override { return bar_.presetCoordinator()->persistState(); }
    void persistAfterRefresh() override { bar_.persistAfterRefresh(); }
    void
    pinRenderedOrder(const std::vector<ItemIdentity>& order, bool settle,
                     const std::unordered_map<ItemIdentity, std::string>& priorSources) override {
        bar_.userGroupEditor()->pinRenderedOrder(order, settle, priorSources);
    }

private:
    // A plain reference, which neither owns the controller nor notices its end. A shared pointer
    // here would form a cycle, since the controller owns its ports, and neither would ever be
    // freed.
    BarController& bar_;
};

// Serves the chrome side. Loading the feature goes through the built-in features, and the launch
// variables are read from the controller's launch, so an environment given to the bar is the one
// seen here.
class ControllerChromePort final : public ChromeBarControl {
public:
    explicit ControllerChromePort(BarController& bar) : bar_(bar) {}
    ActivationStatus loadChromeFeature(const ChromeConfig& config) override {
        return bar_.builtInFeatures()->loadChromeFeature(config);
    }
    void setEdge(const DockEdge& edge) override { bar_.setEdge(edge); }
    platform::Task<bool> refreshUnlessDragging() override { return bar_.refreshUnlessDragging(); }
    // Callers get none for a variable the launch does not have, so they need no access to the
    // launch itself.
    std::optional<std::string> launchVariable(const std::string& name) const override {
        return bar_.launch().variable(name);
    }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }

private:
    BarController& bar_;
};

// Serves the settings side. The controller may have no focus mode, so each of the three focus mode
// calls tests for it and does nothing without one.
class ControllerSettingsPort final : public SettingsBarControl {
public:
    explicit ControllerSettingsPort(BarController& bar) : bar_(bar) {}
    platform::Task<bool> refreshUnlessDragging() override { return bar_.refreshUnlessDragging(); }
    void scheduleConfigurationPersist() override { bar_.scheduleConfigurationPersist(); }
    void reloadSourceExtensions() override { bar_.builtInFeatures()->reloadSourceExtensions(); }
    void installKeymapMonitor() override { bar_.shortcuts()->installMonitor(); }
    // Installs the peek monitors and nothing more; applying focus mode to the frontmost window or
    // reapplying it are separate calls.
    void reloadFocusMode() override {
        if (const auto& focus = bar_.focusMode()) {
            focus->installPeekMonitors();
        }
    }
    void disableFocusMode() override {
        if (const auto& focus = bar_.focusMode()) {
            focus->disable();
        }
    }
    void applyFocusModeToFrontmost() override {
        if (const auto& focus = bar_.focusMode()) {
            focus->applyToFrontmost();
        }
    }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }

private:
    BarController& bar_;
};

// Serves the preset side: the choices made at launch are read from the controller's launch, and
// the rest is forwarded to the part concerned. Most calls act at once, but the keymap's reinstall
// is put off until the first picture.
class ControllerPresetPort final : public PresetBarControl {
public:
    explicit ControllerPresetPort(BarController& bar) : bar_(bar) {}
    ChromeOverride launchChromeOverride() const override { return bar_.launch().chromeOverride(); }
    // None means that the launch made no choice about grouping, which differs from a choice of
    // false.
    std::optional<bool> launchGroupedChoice() const override {
        return bar_.launch().groupedChoice();
    }
    void applyLaunchGroupedChoice() override { bar_.builtInFeatures()->applyLaunchGroupedChoice(); }
    void captureGestureBaseline() override { bar_.gestureHistory()->captureBaseline(); }
    void noteChromeChanged() override { bar_.noteChromeChanged(); }
    // The keys are claimed once the first picture is drawn: each claim is a round trip, which
    // waits while the window manager takes in the bar's window just mapped.
    void reinstallKeymapMonitor() override {
        // The callback may run after the bar has gone, so it captures the shortcuts weakly and
        // neither this port nor the controller. If the shortcuts are gone by then, no keys are
        // claimed.
        platform::afterFirstPicture([weak = std::weak_ptr<input::BarShortcuts>(bar_.shortcuts())] {
            if (const auto shortcuts = weak.lock()) {
                shortcuts->reinstall();
            }
        });
    }
    // Does nothing when the controller has no focus mode.
    void reapplyFocusMode() override {
        if (const auto& focus = bar_.focusMode()) {
            focus->reapply();
        }
    }
    void openSettings() override { bar_.openSettings(); }
    platform::Task<void> stepGroupWindow(bool forward) override {
        return bar_.shortcuts()->stepGroupWindow(forward);
    }
    // Hands the token over to the controller; the port keeps no share of it.
    void keepUntilStop(std::shared_ptr<platform::Disposable> token) override {
        bar_.keepUntilStop(std::move(token));
    }

private:
    BarController& bar_;
};

// Serves the render pass with the little it needs of the controller: the compaction steps are read
// from the store on each call, so a changed pipeline shows at the next one.
class ControllerRenderPort final : public RenderBarControl {
public:
    explicit ControllerRenderPort(BarController& bar) : bar_(bar) {}
    std::vector<CompactionPipelineEntry> compactionPipeline() const override {
        return bar_.compactionPipelineStore()->pipeline();
    }
    // Settling the groups belongs to the user group editor, while the kept places are refreshed by
    // the controller itself.
    void settleLoadDissolutions() override { bar_.userGroupEditor()->settleLoadDissolutions(); }
    void refreshKeptPlaces() override { bar_.refreshKeptPlaces(); }

private:
    BarController& bar_;
};

} // namespace

// Calls nothing on the controller, as each port's constructor just stores the reference, so the
// controller's parts need not exist until a port is used. The order of the five must match the
// members of BarControlPorts. The ports must not be used once the controller is gone.
BarControlPorts programBarPorts(BarController& controller) {
    return BarControlPorts{std::make_shared<ControllerInputPort>(controller),
                           std::make_shared<ControllerChromePort>(controller),
                           std::make_shared<ControllerSettingsPort>(controller),
                           std::make_shared<ControllerPresetPort>(controller),
                           std::make_shared<ControllerRenderPort>(controller)};
}

} // namespace vorlane
