// Focus mode as the bar drives it.
#include "Vorlane/Controller/FocusModeController.h"

#include "Hosting/Focus/FocusExtension.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <utility>

#include <unistd.h>

namespace vorlane {

namespace {

// The event model's flag of a peek key: Option is Alt, Command is Super.
std::uint64_t eventModelFlag(FocusPeekModifier modifier) {
    // A modifier without a key yields 0. Masking any event's flags with 0 gives 0, so such a
    // modifier would never read as held.
    const auto key = eventFlag(modifier);
    if (!key) {
        return 0;
    }
    if (*key == ModifierSet::option) {
        return platform::modifier::option;
    }
    if (*key == ModifierSet::control) {
        return platform::modifier::control;
    }
    if (*key == ModifierSet::shift) {
        return platform::modifier::shift;
    }
    // Every key other than option, control and shift ends up here, so a new key needs its own
    // branch above or it will be treated as Command.
    return platform::modifier::command;
}

} // namespace

// Shared ownership is required, not just convenient: installPeekMonitors calls weak_from_this,
// which yields an empty pointer for an object no shared_ptr owns, and the peek callbacks would
// then do nothing.
std::shared_ptr<FocusModeController>
FocusModeController::create(std::shared_ptr<platform::Workspace> workspace,
                            std::shared_ptr<FocusBehavior> behavior, FocusModeHost host) {
    return std::shared_ptr<FocusModeController>(
        new FocusModeController(std::move(workspace), std::move(behavior), std::move(host)));
}

FocusModeController::FocusModeController(std::shared_ptr<platform::Workspace> workspace,
                                         std::shared_ptr<FocusBehavior> behavior,
                                         FocusModeHost host)
    : workspace_(std::move(workspace)), behavior_(std::move(behavior)), host_(std::move(host)) {}

FocusModeController::~FocusModeController() {
    // The braced list holds copies of both tokens, which is enough here because the members go
    // away with the object. removePeekMonitors has to reset the members too, so it walks over
    // pointers.
    for (const auto& token : {peekMonitor_, peekLocalMonitor_}) {
        if (token) {
            token->dispose();
        }
    }
}

// Settings are read through the host on every call and not cached, so a changed value takes effect
// at the next use. A host without the callback looks the same as one where no value is stored.
std::optional<std::string> FocusModeController::setting(std::string_view key) const {
    return host_.setting ? host_.setting(std::string(key)) : std::nullopt;
}

bool FocusModeController::isEnabled() const {
    return FocusExtension::isEnabled(setting(FocusExtension::enabledConfigKey));
}

// The PID stays pending until the next activation of any application, which consumes it.
void FocusModeController::setJustLaunchedPID(std::int32_t pid) {
    justLaunchedPID_ = pid;
}

void FocusModeController::focusApplicationActivated(std::int32_t pid) {
    platform::assertMainThread("FocusModeController.focusApplicationActivated");
    // Taken before the enabled check, so the launch mark is used up by one activation even while
    // Focus mode is off. Otherwise a stale PID could influence a much later activation.
    const auto launched = std::exchange(justLaunchedPID_, std::nullopt);
    if (!isEnabled()) {
        return;
    }
    // An application a peek shows that becomes active is the user's choice (the workspace's
    // unhide never takes the focus): it is focused for good, so the peek's end leaves it.
    const auto rule = FocusExtension::launchRule(setting(FocusExtension::launchRuleConfigKey));
    switch (FocusLaunchPolicy::outcome(rule, pid, launched)) {
    case FocusActivationOutcome::skip:
        return;
    case FocusActivationOutcome::keepPrevious:
        // Applying the previous focus again leaves lastFocusedPID_ and the visible set as they
        // were. With no previous focus there is nothing to keep, so the new application is focused
        // like any other.
        if (lastFocusedPID_) {
            applyFocus(lastFocusedPID_);
            return;
        }
        break;
    case FocusActivationOutcome::focusActivated:
        break;
    }
    lastFocusedPID_ = pid;
    // Applications added to the visible set last only until the focus moves on. The reset must
    // come before applyFocus, because keepPIDs reads the set.
    visibleSet_ = FocusVisibleSet::reset();
    applyFocus(pid);
}

// Computes the kept set once and uses it for revealing, hiding and sizing, so the three steps
// agree on which applications stay. An empty pid still keeps the applications that the exclusions
// and the visible set name.
void FocusModeController::applyFocus(std::optional<std::int32_t> pid) {
    platform::assertMainThread("FocusModeController.applyFocus");
    const auto kept = keepPIDs(pid);
    behavior_->reveal(kept);
    behavior_->hideOthers(kept);
    if (host_.requestRedraw) {
        host_.requestRedraw();
    }
    if (FocusExtension::isMaximizing(setting(FocusExtension::maximizeConfigKey))) {
        maximize(pid, kept);
    }
}

void FocusModeController::maximize(std::optional<std::int32_t> pid,
                                   const std::set<std::int32_t>& kept) {
    const auto area = availableArea();
    const double width = FocusExtension::widthFraction(setting(FocusExtension::widthConfigKey));
    const double height = FocusExtension::heightFraction(setting(FocusExtension::heightConfigKey));
    const auto x = FocusExtension::xAlignment(setting(FocusExtension::xAlignConfigKey));
    const auto y = FocusExtension::yAlignment(setting(FocusExtension::yAlignConfigKey));
    if (!FocusExtension::isDividing(setting(FocusExtension::divideConfigKey))) {
        behavior_->maximizeFocusedWindow(width, height, x, y, area);
        return;
    }
    // The focused application goes first, the rest follow by PID. With pid 40 and kept {12, 40,
    // 77} the order is 40, 12, 77. With no pid, the comparison below is true for each entry, so
    // the order is 12, 40, 77.
    std::vector<std::int32_t> order;
    if (pid) {
        order.push_back(*pid);
    }
    // A set iterates in ascending order.
    for (const auto other : kept) {
        if (other != pid) {
            order.push_back(other);
        }
    }
    const auto axis = host_.splitAxis ? host_.splitAxis() : MaximizeFrame::SplitAxis::horizontal;
    behavior_->maximizeWindows(order, width, height, x, y, area, axis);
}

void FocusModeController::applyToFrontmost() {
    const auto frontmost = workspace_->frontmostApplication();
    applyFocus(frontmost ? std::optional<std::int32_t>(frontmost->pid) : std::nullopt);
}

// Leaves lastFocusedPID_ and the visible set alone; only the behavior's state and the drawing are
// touched.
void FocusModeController::disable() {
    platform::assertMainThread("FocusModeController.disable");
    behavior_->disable();
    if (host_.requestRedraw) {
        host_.requestRedraw();
    }
}

std::set<std::int32_t> FocusModeController::keepPIDs(std::optional<std::int32_t> pid) const {
    std::set<std::int32_t> kept;
    std::optional<std::string> focusedBundle;
    if (pid) {
        // Inserted directly, since the bundle match further down cannot find an application that
        // has no bundle ID.
        kept.insert(*pid);
        if (const auto running = workspace_->runningApplication(*pid)) {
            focusedBundle = running->bundleID;
        }
    }
    // Permanent exclusions and the temporary visible set are merged here, so the unit resolution
    // treats both alike.
    auto alwaysVisible = excludedBundleIDs();
    alwaysVisible.insert(visibleSet_.begin(), visibleSet_.end());
    const auto unit = FocusExtension::unit(setting(FocusExtension::unitConfigKey));
    const auto groups =
        host_.groupMembers ? host_.groupMembers() : std::vector<std::vector<ItemIdentity>>{};
    const auto bundles =
        FocusUnitResolution::keptBundleIDs(unit, focusedBundle, groups, alwaysVisible);
    // Turns bundles back into processes: if two running processes share a kept bundle ID, both
    // PIDs are kept.
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleID && bundles.count(*application.bundleID) > 0) {
            kept.insert(application.pid);
        }
    }
    return kept;
}

std::set<std::string> FocusModeController::concealedBundleIDs() const {
    if (!isEnabled()) {
        return {};
    }
    std::set<std::string> concealed;
    // Having been hidden this session is not enough. The behavior must still conceal the PID now,
    // and the application must still be running with a bundle ID, or it is left out.
    for (const auto pid : behavior_->hiddenThisSession()) {
        if (!behavior_->conceals(pid)) {
            continue;
        }
        if (const auto running = workspace_->runningApplication(pid);
            running && running->bundleID) {
            concealed.insert(*running->bundleID);
        }
    }
    return concealed;
}

std::set<std::string> FocusModeController::excludedBundleIDs() const {
    const auto stored = setting(FocusExtension::exclusionsConfigKey);
    // A written value may not be readable at once. Until the stored text equals the pending one,
    // the pending one wins; once they match it is dropped, and later changes to the setting count
    // again.
    if (pendingExclusions_) {
        if (stored != pendingExclusions_) {
            return FocusExtension::exclusions(pendingExclusions_);
        }
        pendingExclusions_.reset();
    }
    return FocusExtension::exclusions(stored);
}

std::vector<SettingsListRow> FocusModeController::exclusionRows() const {
    std::vector<FocusExclusionCandidate> candidates;
    const std::int32_t self = ::getpid();
    for (const auto& application : workspace_->runningApplications()) {
        // The bar itself is never hidden by Focus mode: there is nothing to protect.
        if (application.activationPolicy != platform::ActivationPolicy::regular ||
            !application.bundleID || application.pid == self) {
            continue;
        }
        // An application without a localized name is listed under its bundle ID.
        candidates.push_back(FocusExclusionCandidate{
            *application.bundleID, application.localizedName.value_or(*application.bundleID)});
    }
    return FocusExclusionRows::rows(candidates, excludedBundleIDs());
}

void FocusModeController::setExclusion(const std::string& bundleID, bool excluded) {
    // Builds on the pending list if there is one, so quick changes add up: excluding A and then B
    // before the store catches up writes both, not just B.
    const auto updated = FocusExclusionRows::toggled(excludedBundleIDs(), bundleID, excluded);
    // Without a writer the stored text would not change, so a pending value set here could mask it
    // for good. Hence the return comes first.
    if (!host_.writeSetting) {
        return;
    }
    const auto encoded = FocusUnitResolution::encodeExclusions(updated);
    // Set before the write, so that a host which reads the exclusions back during writeSetting
    // already gets the new list.
    pendingExclusions_ = encoded;
    host_.writeSetting(std::string(FocusExtension::exclusionsConfigKey), encoded);
}

void FocusModeController::addToVisibleSet(const ItemIdentity& identity) {
    if (!isEnabled()) {
        return;
    }
    visibleSet_ = FocusVisibleSet::adding(visibleSet_, bundleIDOfIdentityToken(identity));
    applyToFrontmost();
}

void FocusModeController::toggleNeverHide(const ItemIdentity& identity) {
    const auto bundle = bundleIDOfIdentityToken(identity);
    if (!bundle) {
        return;
    }
    // The flag is true when the bundle is not yet listed, which turns the call into a toggle.
    setExclusion(*bundle, excludedBundleIDs().count(*bundle) == 0);
}

std::optional<std::int32_t>
FocusModeController::runningApplicationPID(const std::string& bundleID) const {
    for (const auto& application : workspace_->runningApplications()) {
        // An application without a bundle ID compares unequal to any string. If several processes
        // share the bundle, the first one listed is returned.
        if (application.bundleID == bundleID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

// Ends both kinds of peek: a hover peek rehides its one application, a key peek the whole ledger.
// The state is cleared before each call, so ending twice does nothing the second time.
void FocusModeController::endPeek() {
    if (const auto pid = std::exchange(hoverPeekPID_, std::nullopt)) {
        behavior_->rehide(*pid);
    }
    if (std::exchange(isPeeking_, false)) {
        behavior_->rehideLedger();
    }
}

void FocusModeController::removePeekMonitors() {
    for (auto* token : {&peekMonitor_, &peekLocalMonitor_}) {
        if (*token) {
            (*token)->dispose();
            token->reset();
        }
    }
    // With the monitors gone, no later mouse or key event could end a running peek, so it is ended
    // here.
    endPeek();
}

void FocusModeController::reapply() {
    // Runs first because it also ends a running peek before focus is applied again. Monitors are
    // installed even when Focus mode is off; their handlers check the setting themselves.
    installPeekMonitors();
    if (isEnabled()) {
        applyToFrontmost();
    } else {
        disable();
    }
}

platform::Rect FocusModeController::availableArea() const {
    return host_.availableArea ? host_.availableArea() : platform::Rect{};
}

void FocusModeController::installPeekMonitors() {
    platform::assertMainThread("FocusModeController.installPeekMonitors");
    removePeekMonitors();
    const auto trigger =
        FocusExtension::peekModifier(setting(FocusExtension::peekModifierConfigKey));
    if (trigger == FocusPeekModifier::off) {
        return;
    }
    // The callbacks hold the controller weakly, so a monitor does not keep it alive, and an event
    // arriving after its destruction is ignored.
    const std::weak_ptr<FocusModeController> weak = weak_from_this();
    auto& monitors = platform::EventMonitors::shared();
    if (trigger == FocusPeekModifier::hover) {
        const auto mask = platform::eventMask(platform::EventType::mouseMoved);
        const auto onMove = [weak] {
            const auto self = weak.lock();
            if (self && self->host_.pointerLocation) {
                self->handleHoverPeek(self->host_.pointerLocation());
            }
        };
        peekMonitor_ =
            monitors.addGlobalMonitor(mask, [onMove](const platform::Event&) { onMove(); });
        peekLocalMonitor_ = monitors.addLocalMonitor(mask, [onMove](const platform::Event& event) {
            onMove();
            return std::optional<platform::Event>(event);
        });
        return;
    }
    // Set before the monitors are added, since the callback reads the member at each event and
    // does not capture the value.
    peekFlag_ = eventModelFlag(trigger);
    const auto mask = platform::eventMask(platform::EventType::flagsChanged);
    const auto onFlags = [weak](const platform::Event& event) {
        if (const auto self = weak.lock()) {
            // Only the peek key's bit is tested, so holding further modifiers along with it still
            // counts as held.
            self->handlePeekModifier((event.modifierFlags & self->peekFlag_) != 0);
        }
    };
    peekMonitor_ = monitors.addGlobalMonitor(mask, onFlags);
    peekLocalMonitor_ = monitors.addLocalMonitor(mask, [onFlags](const platform::Event& event) {
        onFlags(event);
        return std::optional<platform::Event>(event);
    });
}

void FocusModeController::handleHoverPeek(platform::Point location) {
    if (!isEnabled()) {
        if (const auto pid = std::exchange(hoverPeekPID_, std::nullopt)) {
            behavior_->rehide(*pid);
        }
        return;
    }
    // Stays empty when the pointer is over no item, or over one whose application is not running.
    std::optional<std::int32_t> target;
    if (const auto identity = host_.itemAt ? host_.itemAt(location) : std::nullopt) {
        if (const auto bundle = bundleIDOfIdentityToken(*identity)) {
            target = runningApplicationPID(*bundle);
        }
    }
    // Mouse moves within one item stop here, as do moves over empty space with no peek running,
    // since two empty optionals are equal.
    if (target == hoverPeekPID_) {
        return;
    }
    // The old peek ends before the new one starts. Moving from the item of PID 40 to that of 52
    // rehides 40, then reveals 52; moving to empty space only rehides 40.
    if (const auto pid = std::exchange(hoverPeekPID_, std::nullopt)) {
        behavior_->rehide(*pid);
    }
    if (target) {
        hoverPeekPID_ = target;
        behavior_->revealTemporarily(*target);
    }
}

void FocusModeController::handlePeekModifier(bool held) {
    if (!isEnabled()) {
        // Switching Focus mode off during a peek is noticed at the next modifier change, whether
        // the key is held or not.
        endPeek();
        return;
    }
    // Modifier events also arrive for other keys, so the held state is weighed against isPeeking_,
    // and only a start or an end touches the behavior.
    switch (FocusPeek::transition(held, isPeeking_)) {
    case FocusPeek::Transition::start:
        isPeeking_ = true;
        behavior_->revealAllTemporarily();
        break;
    case FocusPeek::Transition::end:
        isPeeking_ = false;
        behavior_->rehideLedger();
        break;
    case FocusPeek::Transition::none:
        break;
    }
}

} // namespace vorlane
