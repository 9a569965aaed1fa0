/*
 * Passes single acts to the parts of a running bar that carry them out. Each public function
 * checks for the main thread, looks up its part for that one call (a coordinator through the bar,
 * the input router or drop target through the seam) and forwards its arguments. Where the part is
 * absent the act is skipped, and the caller gets false, 0, an empty list, a stopped result or a
 * task that does nothing. Nothing is stored here: drag marks and drafts live with the router, so
 * successive drag calls build on what earlier ones left there.
 */
#include "Vorlane/Controller/BarDriving.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarSeamParts.h"
#include "Vorlane/Controller/ProgramPresetCoordinator.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/Presets/PresetCoordinator.h"

namespace vorlane::driving {

void writeSetting(const BarController& bar, const std::string& extensionID, const std::string& key,
                  const std::string& value) {
    platform::assertMainThread("driving.writeSetting");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->writeSetting(extensionID, key, value);
    }
}

void applyChromeChange(const BarController& bar, const std::string& extensionID,
                       const std::string& key) {
    platform::assertMainThread("driving.applyChromeChange");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->applyChromeChange(extensionID, key);
    }
}

namespace {

// Gives the absent case a real task with an empty outcome, so the caller awaits the same type
// either way.
platform::Task<BarMediaPickOutcome> nothingPicked() {
    co_return BarMediaPickOutcome{};
}

platform::Task<bool> nothingDrawn() {
    co_return false;
}

} // namespace

platform::Task<BarMediaPickOutcome> pickMedia(const BarController& bar, std::string path) {
    platform::assertMainThread("driving.pickMedia");
    // The cast gives null both for no coordinator and for one of another type, so the two cases
    // share the nothing-picked answer.
    const auto settings =
        std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator());
    return settings ? settings->adoptPickedMedia(std::move(path)) : nothingPicked();
}

platform::Task<bool> refresh(const BarController& bar) {
    platform::assertMainThread("driving.refresh");
    const auto& render = bar.renderCoordinator();
    // False therefore has two meanings: no render coordinator, or a pass that answered false
    // itself.
    return render ? render->refresh() : nothingDrawn();
}

void movePointer(const BarController& bar, platform::Point screenPoint) {
    platform::assertMainThread("driving.movePointer");
    if (const auto router = seam::routerOf(bar)) {
        router->updateOverlapHover(screenPoint);
    }
}

void deliverClick(const BarController& bar, const platform::Event& event) {
    platform::assertMainThread("driving.deliverClick");
    if (const auto router = seam::routerOf(bar)) {
        (void)router->routeClickMonitorEvent(event);
    }
}

namespace {

// The drop target's enter or move handler given the drag, as the window server's update is.
unsigned
update(const BarController& bar, const DragContents& contents, platform::Point point,
       input::BarDragDestinationView::DragHandler input::BarDragDestinationView::*handler) {
    // The member pointer selects the enter or the move handler, so both go through the same
    // checks.
    const auto target = seam::dropTargetOf(bar);
    // The target and its handler slot are tested apart, because a target can exist with the slot
    // unset. The inner parentheses are required: a call binds tighter than `.*`.
    return target && (*target).*handler
               ? ((*target).*handler)(contents.files, contents.items, contents.urls, point)
               : 0;
}

} // namespace

unsigned dragEnter(const BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.dragEnter");
    return update(bar, contents, point, &input::BarDragDestinationView::onDragEnter);
}

unsigned dragMove(const BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.dragMove");
    return update(bar, contents, point, &input::BarDragDestinationView::onDragMove);
}

bool drop(const BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.drop");
    const auto target = seam::dropTargetOf(bar);
    // Evaluation stops at the first failure, so false covers no target, an unset handler and a
    // refused drop alike.
    return target && target->onDrop &&
           target->onDrop(contents.files, contents.items, contents.urls, point);
}

void dragExit(const BarController& bar) {
    platform::assertMainThread("driving.dragExit");
    if (const auto target = seam::dropTargetOf(bar); target && target->onDragExit) {
        target->onDragExit();
    }
}

void dragEnd(const BarController& bar, std::optional<platform::Point> point) {
    platform::assertMainThread("driving.dragEnd");
    // The presence of the point alone picks the route. With a point but no drop target or handler
    // nothing happens; the router is not tried instead.
    if (point) {
        if (const auto target = seam::dropTargetOf(bar); target && target->onDragEnd) {
            target->onDragEnd(*point);
        }
    } else if (const auto router = seam::routerOf(bar)) {
        // The window server gave no end point: the router ends the drag where it stands.
        router->handleDragEnded(std::nullopt);
    }
}

void markItemDragAnchor(const BarController& bar, const std::optional<std::string>& identity) {
    platform::assertMainThread("driving.markItemDragAnchor");
    if (const auto router = seam::routerOf(bar)) {
        // Assigned in both cases, so none wipes an earlier mark. An empty string is still an
        // identity and sets one.
        router->dragSession().itemDragAnchorIdentity =
            identity ? std::optional<ItemIdentity>(ItemIdentity{*identity}) : std::nullopt;
    }
}

void markItemDragImageSize(const BarController& bar, const std::optional<platform::Size>& size) {
    platform::assertMainThread("driving.markItemDragImageSize");
    if (const auto router = seam::routerOf(bar)) {
        // Kept on the router itself and not in its drag session, unlike the anchor.
        router->dragImageSize = size;
    }
}

namespace {

// Runs the step only when there is a router and it offers draft operations; otherwise the step is
// never called. It runs before this returns, so the callers' lambdas may capture their arguments
// by reference.
template <class Step> void stepDraft(const BarController& bar, const Step& step) {
    if (const auto router = seam::routerOf(bar)) {
        if (auto operations = router->draftOperations()) {
            step(*operations);
        }
    }
}

} // namespace

void seedDragDraft(const BarController& bar, const std::string& dragged) {
    platform::assertMainThread("driving.seedDragDraft");
    // The operations are asked for afresh at every step, so a later live draft or commit relies on
    // what the router's side keeps from this seed.
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.seedDraft(ItemIdentity{dragged}); });
}

void applyDragDraftLive(const BarController& bar, const DragDraft& draft) {
    platform::assertMainThread("driving.applyDragDraftLive");
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.applyDraftLive(draft); });
}

void commitDragDraft(const BarController& bar) {
    platform::assertMainThread("driving.commitDragDraft");
    stepDraft(bar, [](drag::DragDraftOperations& ops) { ops.commitDraft(); });
}

void restoreDragDraftSeed(const BarController& bar, const DragDraft& live) {
    platform::assertMainThread("driving.restoreDragDraftSeed");
    stepDraft(bar, [&](drag::DragDraftOperations& ops) { ops.restoreSeedPins(live); });
}

void forgetDragDraft(const BarController& bar) {
    platform::assertMainThread("driving.forgetDragDraft");
    // Goes to the drag session directly and not through stepDraft, so the draft state is reset
    // even when the router offers no draft operations.
    if (const auto router = seam::routerOf(bar)) {
        router->dragSession().resetDraftState();
    }
}

// Versions, history, stores and menus

namespace {

// Reaches the full preset coordinator behind the bar's preset interface. Null means no preset
// coordinator, one of another type, or a program coordinator that holds none; callers treat the
// three alike.
std::shared_ptr<PresetCoordinator> presetsOf(const BarController& bar) {
    const auto* program =
        dynamic_cast<const ProgramPresetCoordinator*>(bar.presetCoordinator().get());
    return program ? program->coordinator() : nullptr;
}

platform::Task<void> nothingToReclaim() {
    // This statement is what makes the function a coroutine; with an empty body it would return no
    // task.
    co_return;
}

} // namespace

void applyConfiguration(const BarController& bar, const PresetEnvelope& envelope, bool persist) {
    platform::assertMainThread("driving.applyConfiguration");
    if (const auto presets = presetsOf(bar)) {
        presets->applySnapshot(envelope, persist, std::nullopt);
    }
}

bool applyShippedPreset(const BarController& bar, int index, bool write) {
    platform::assertMainThread("driving.applyShippedPreset");
    // Uses the interface the bar exposes, without the cast in presetsOf, so this works with any
    // preset coordinator.
    const auto& presets = bar.presetCoordinator();
    return presets && presets->applyFlagshipPreset(index, write);
}

void revertVersionPreview(const BarController& bar) {
    platform::assertMainThread("driving.revertVersionPreview");
    if (const auto presets = presetsOf(bar)) {
        presets->revertRetainedVersionPreview();
    }
}

PresetActionResult loadConfigurationFile(const BarController& bar,
                                         const std::filesystem::path& path,
                                         const ConfigurationPartChoice& choosing) {
    platform::assertMainThread("driving.loadConfigurationFile");
    const auto presets = presetsOf(bar);
    // Without the preset coordinator the path is not read and `choosing` is never called; the
    // caller gets the stopped result.
    return presets ? presets->importPresetFile(path, choosing)
                   : PresetActionResult{PresetImportStopped{}};
}

PresetActionResult loadConfigurationBytes(const BarController& bar,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist) {
    platform::assertMainThread("driving.loadConfigurationBytes");
    const auto presets = presetsOf(bar);
    return presets ? presets->applyImportedBytes(bytes, name, persist)
                   : PresetActionResult{PresetImportStopped{}};
}

void resetConfiguration(const BarController& bar, BarResetScope scope) {
    platform::assertMainThread("driving.resetConfiguration");
    if (const auto presets = presetsOf(bar)) {
        presets->resetConfiguration(scope);
    }
}

void stepBack(const BarController& bar) {
    platform::assertMainThread("driving.stepBack");
    // Undo and redo belong to the settings coordinator, while resets and loads go to the presets.
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->undo();
    }
}

void stepForward(const BarController& bar) {
    platform::assertMainThread("driving.stepForward");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->redo();
    }
}

std::vector<platform::MenuItem> barStepMenuEntries(const BarController& bar, bool itemMenu) {
    platform::assertMainThread("driving.barStepMenuEntries");
    std::vector<platform::MenuItem> entries;
    const auto router = seam::routerOf(bar);
    if (!router) {
        return entries;
    }
    platform::Menu menu;
    // The router appends to a scratch menu that ends with this call, so the entries are copied out
    // of it.
    router->appendBarStepItems(menu, itemMenu);
    for (const auto& item : menu.items()) {
        // Separators are dropped and the order kept: a separator followed by two step rows gives
        // two entries, the first row at index 0.
        if (item.kind != platform::MenuItem::Kind::separator) {
            entries.push_back(item);
        }
    }
    return entries;
}

platform::Task<void> reclaimUnwornMediaAsAtLaunch(const BarController& bar) {
    platform::assertMainThread("driving.reclaimUnwornMediaAsAtLaunch");
    // As in pickMedia, a coordinator of another type counts as none, and the caller awaits an
    // empty task.
    const auto settings =
        std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator());
    return settings ? settings->runAutomaticAssetSweep() : nothingToReclaim();
}

} // namespace vorlane::driving
