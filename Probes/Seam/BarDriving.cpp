#include "Probes/Seam/BarDriving.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/History/RunningVersion.h"
#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Hosting/Interaction/ShortcutsExtension.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"
#include "Hosting/SharedConfiguration/SharedConfigText.h"

#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/ResolutionHost.h"
#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Engine/Surface/BindingResolver.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Hosting/Focus/FocusBehavior.h"
#include "Hosting/Interaction/StoredInteractionBindings.h"
#include "Hosting/Materials/BarSurface.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Layer.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Probes/Seam/CustomizeItemWindowDriving.h"
#include "Probes/Seam/HistoryListReadings.h"
#include "Probes/Seam/LentViewReadings.h"
#include "Probes/Seam/SearchedSettingsWindowAccess.h"
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Background/AssetLibrary.h"
#include "Vorlane/Background/BarBackground.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "Vorlane/Background/BarMediaCanvas.h"
#include "Vorlane/Background/CanvasBridge.h"
#include "Vorlane/Background/CanvasWatchdog.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Background/WebCanvasPort.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsStepActions.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"
#include "Vorlane/Input/ClickRouting.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/DropCommit.h"
#include "Vorlane/Input/GroupMenus.h"
#include "Vorlane/Input/InputPorts.h"
#include "Vorlane/Input/InputRouterParts.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemDrags.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RightClickRouting.h"
#include "Vorlane/Input/RouterContext.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Presets/ScriptedPresetPanels.h"
#include "Vorlane/Presets/SharedConfigPartOfferView.h"
#include "Vorlane/Render/BarSurfaceCompositeReader.h"
#include "Vorlane/Render/RenderPassParts.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Render/RenderStageStates.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/SettingsWindow/DetachedGeneralCheckbox.h"
#include "Vorlane/SettingsWindow/DetachedGeneralPopUp.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsSearchOnScreen.h"
#include "Vorlane/SettingsWindow/SettingsSearchWorking.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureRows.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerCoordinator.h"
#include "Vorlane/Wiring/ProgramChromeCoordinator.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "Vorlane/Wiring/ProgramSettingsParts.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"

#include <algorithm>
#include <cmath>

namespace vorlane::driving {

bool writeSetting(BarController& bar, const std::string& extensionID, const std::string& key,
                  const std::string& value) {
    platform::assertMainThread("driving.writeSetting");
    // The port the settings window's own controls write through, so a check meets the same road
    // a person's toggle takes: the undo record, the store, the live apply and the save.
    const auto& settings = bar.settingsCoordinator();
    const auto editing = settings ? settings->editing().lock() : nullptr;
    if (!editing) {
        return false;
    }
    editing->editSetting(extensionID, key, value);
    return true;
}

void applyChromeChange(BarController& bar, const std::string& extensionID, const std::string& key) {
    platform::assertMainThread("driving.applyChromeChange");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->applyChromeChange(extensionID, key);
    }
}

namespace {

platform::Task<BarMediaPickOutcome> nothingPicked() {
    co_return BarMediaPickOutcome{};
}

platform::Task<bool> nothingDrawn() {
    co_return false;
}

} // namespace

platform::Task<BarMediaPickOutcome> pickMedia(BarController& bar, std::string path) {
    platform::assertMainThread("driving.pickMedia");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->adoptPickedMedia(std::move(path)) : nothingPicked();
}

platform::Task<bool> refresh(BarController& bar) {
    platform::assertMainThread("driving.refresh");
    const auto& render = bar.renderCoordinator();
    return render ? render->refresh() : nothingDrawn();
}

void movePointer(BarController& bar, platform::Point screenPoint) {
    platform::assertMainThread("driving.movePointer");
    if (const auto router = seam::routerOf(bar)) {
        router->overlapHover().updateOverlapHover(screenPoint);
    }
}

void deliverClick(BarController& bar, const platform::Event& event) {
    platform::assertMainThread("driving.deliverClick");
    if (const auto router = seam::routerOf(bar)) {
        (void)router->routeClickMonitorEvent(event);
    }
}

namespace {

// The bar's drop target, as the window finds it under a drag.
std::shared_ptr<platform::View> dropTarget(BarController& bar) {
    const auto& routing = bar.inputRouting();
    return routing ? routing->dragDestinationView() : nullptr;
}

// The drag as the window server hands it to the drop target: its pasteboard item (the files and
// other URLs in their order, the bar item it carries) at the point of the window where the
// target's own point lies.
platform::DraggingInfo draggingInfo(const platform::View& target, const DragContents& contents,
                                    platform::Point point) {
    platform::DraggingInfo info;
    info.item.fileURLs = contents.files;
    info.item.fileURLs.insert(info.item.fileURLs.end(), contents.urls.begin(), contents.urls.end());
    if (!contents.items.empty()) {
        if (auto bytes = BarItemRefPayload::encode(contents.items.front())) {
            info.item.setData(platform::kBarItemRefType, std::move(*bytes));
        }
    }
    info.sourceOperationMask = platform::dragop::copy | platform::dragop::move;
    info.fromThisApplication = !contents.items.empty();
    info.locationInWindow = target.convertToWindow(point);
    return info;
}

} // namespace

unsigned dragEnter(BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.dragEnter");
    const auto target = dropTarget(bar);
    return target ? target->draggingEntered(draggingInfo(*target, contents, point)) : 0;
}

unsigned dragMove(BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.dragMove");
    const auto target = dropTarget(bar);
    return target ? target->draggingUpdated(draggingInfo(*target, contents, point)) : 0;
}

bool drop(BarController& bar, const DragContents& contents, platform::Point point) {
    platform::assertMainThread("driving.drop");
    const auto target = dropTarget(bar);
    return target && target->performDragOperation(draggingInfo(*target, contents, point));
}

void dragExit(BarController& bar) {
    platform::assertMainThread("driving.dragExit");
    if (const auto target = dropTarget(bar)) {
        target->draggingExited(nullptr);
    }
}

void dragEnd(BarController& bar, std::optional<platform::Point> point) {
    platform::assertMainThread("driving.dragEnd");
    if (point) {
        if (const auto target = dropTarget(bar)) {
            target->draggingEnded(draggingInfo(*target, {}, *point));
        }
    } else if (const auto router = seam::routerOf(bar)) {
        // The window server gave no end point: the router ends the drag where it stands.
        router->dragEnd().handleDragEnded(std::nullopt);
    }
}

void markItemDragAnchor(BarController& bar, const std::optional<std::string>& identity) {
    platform::assertMainThread("driving.markItemDragAnchor");
    if (const auto router = seam::routerOf(bar)) {
        router->dragSession().itemDragAnchorIdentity =
            identity ? std::optional<ItemIdentity>(ItemIdentity{*identity}) : std::nullopt;
    }
}

void markItemDragImageSize(BarController& bar, const std::optional<platform::Size>& size) {
    platform::assertMainThread("driving.markItemDragImageSize");
    if (const auto router = seam::routerOf(bar)) {
        router->dragEnd().dragImageSize = size;
    }
}

// File items, media, canvas and application verbs

namespace {

bool choose(const std::shared_ptr<platform::Menu>& menu, const std::string& title) {
    return menu && menu->choose(title);
}

} // namespace

bool chooseItemMenuRow(BarController& bar, const ItemFacts& facts, const std::string& title) {
    platform::assertMainThread("driving.chooseItemMenuRow");
    const auto router = seam::routerOf(bar);
    return router && choose(router->itemMenus().buildItemMenu(facts), title);
}

bool chooseGroupWindowMenuRow(BarController& bar, const std::vector<GroupMenuEntry>& entries,
                              const std::string& group, const std::string& title) {
    platform::assertMainThread("driving.chooseGroupWindowMenuRow");
    const auto router = seam::routerOf(bar);
    return router &&
           choose(router->groupMenus().buildGroupWindowMenu(entries, ItemIdentity{group}), title);
}

void answerForceQuitAlerts(BarController& bar,
                           std::function<bool(const std::string& applicationName)> confirm,
                           std::function<void(const std::string& applicationName)> acknowledge) {
    platform::assertMainThread("driving.answerForceQuitAlerts");
    if (const auto router = seam::routerOf(bar)) {
        router->itemMenus().confirmForceQuit = std::move(confirm);
        router->itemMenus().reportForceQuitRefused = std::move(acknowledge);
    }
}

namespace {

// The first of the render pass's top-level item views showing the identity.
std::shared_ptr<BoxItemView> renderedView(BarController& bar, const std::string& identity) {
    const auto render = seam::renderOf(bar);
    if (!render) {
        return nullptr;
    }
    for (const auto& view : render->itemViews()) {
        if (view->identity().token == identity) {
            return view;
        }
    }
    return nullptr;
}

} // namespace

bool chooseDrawnItemMenuRow(BarController& bar, const std::string& identity,
                            const std::string& title) {
    platform::assertMainThread("driving.chooseDrawnItemMenuRow");
    const auto view = renderedView(bar, identity);
    return view && chooseItemMenuRow(bar, inspection::itemFactsOf(*view), title);
}

bool clickItem(BarController& bar, const std::string& identity) {
    platform::assertMainThread("driving.clickItem");
    const auto router = seam::routerOf(bar);
    const auto view = renderedView(bar, identity);
    const auto* item = view.get();
    const auto& bindings = router ? router->services().bindings : nullptr;
    if (!item || !bindings) {
        return false;
    }
    const ItemFacts facts = inspection::itemFactsOf(*item);
    const auto verb = BindingResolver::resolve(PointerButton::primary, ModifierSet{}, facts,
                                               bindings->unionList());
    if (!verb) {
        return false;
    }
    router->clicks().performClick(*verb, view);
    return true;
}

namespace {

platform::Task<bool> nothingOpened() {
    co_return false;
}

} // namespace

platform::Task<bool> openFilesInApplication(BarController& bar, std::vector<std::string> fileURLs,
                                            std::string bundleID) {
    platform::assertMainThread("driving.openFilesInApplication");
    const auto router = seam::routerOf(bar);
    const auto host = router ? router->dropCommit().fileDropHost() : nullptr;
    return host ? host->openFiles(std::move(fileURLs), std::move(bundleID)) : nothingOpened();
}

bool beginItemDrag(BarController& bar, const std::string& identity) {
    platform::assertMainThread("driving.beginItemDrag");
    const auto router = seam::routerOf(bar);
    const auto view = renderedView(bar, identity);
    if (!router || !view) {
        return false;
    }
    const platform::Rect bounds = view->bounds();
    router->itemDrags().beginReorderDrag(
        view, view->convertToWindow(platform::Point{bounds.midX(), bounds.midY()}));
    return true;
}

namespace {

std::shared_ptr<TowerCoordinator> towerOf(BarController& bar) {
    return seam::partsOf(bar).tower.lock();
}

} // namespace

bool openTower(BarController& bar, const std::string& identity) {
    platform::assertMainThread("driving.openTower");
    const auto tower = towerOf(bar);
    const auto view = renderedView(bar, identity);
    if (!tower || !view) {
        return false;
    }
    tower->openTowerForItemView(view);
    return true;
}

void dismissTower(BarController& bar) {
    platform::assertMainThread("driving.dismissTower");
    if (const auto tower = towerOf(bar)) {
        tower->dismissTower();
    }
}

void openBesideColumn(BarController& bar, const std::optional<ItemIdentity>& entry) {
    platform::assertMainThread("driving.openBesideColumn");
    if (const auto tower = towerOf(bar)) {
        tower->scheduleBesideColumn(entry);
    }
}

bool activateTowerEntry(BarController& bar, const ItemIdentity& entry) {
    platform::assertMainThread("driving.activateTowerEntry");
    const auto program = seam::partsOf(bar).programTower.lock();
    const auto& hover = program ? program->tower() : nullptr;
    if (!hover || !hover->onChildActivate) {
        return false;
    }
    hover->onChildActivate(entry);
    return true;
}

void towerCellDraggedOut(BarController& bar) {
    platform::assertMainThread("driving.towerCellDraggedOut");
    const auto tower = towerOf(bar);
    if (const auto& surfaces = tower ? tower->subSurfaces() : nullptr) {
        surfaces->dragBegan(true);
        surfaces->dragResolved(false);
    }
}

platform::Task<void> invokeItemVerb(BarController& bar, std::string verb, ItemIdentity identity) {
    platform::assertMainThread("driving.invokeItemVerb");
    const auto verbs = seam::readoutOf(bar).verbs;
    if (!verbs) {
        co_return;
    }
    const std::optional<SourceItem> none;
    co_await verbs->invoke(std::move(verb), std::move(identity), none);
}

void reportCanvasDrawFailed(BarController& bar, bool failed) {
    platform::assertMainThread("driving.reportCanvasDrawFailed");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    if (const auto& bridge = settings ? settings->canvasBridge() : nullptr) {
        bridge->notePageDrawFailed(failed);
    }
}

// Rendering, layout, drag and focus

void layOutContent(BarController& bar) {
    platform::assertMainThread("driving.layOutContent");
    const auto render = seam::renderOf(bar);
    if (const auto container = render ? render->viewSet().contentContainer() : nullptr) {
        container->layoutSubtreeIfNeeded();
    }
}

void raisePanel(BarController& bar) {
    platform::assertMainThread("driving.raisePanel");
    if (const auto panel = seam::panelOf(bar)) {
        panel->panel().orderFront();
    }
}

void revealPanelAtEdge(BarController& bar) {
    platform::assertMainThread("driving.revealPanelAtEdge");
    if (const auto panel = seam::panelOf(bar)) {
        panel->revealForPointerAtEdge(false);
    }
}

void openItemTower(BarController& bar, std::string_view identity) {
    platform::assertMainThread("driving.openItemTower");
    const auto towers = seam::partsOf(bar).tower.lock();
    const auto render = seam::renderOf(bar);
    if (!towers || !render) {
        return;
    }
    for (const auto& view : render->itemViews()) {
        if (view->identity().token == identity) {
            towers->openTowerForItemView(view);
            return;
        }
    }
}

// Versions, history, stores and menus

namespace {

std::shared_ptr<PresetCoordinator> presetsOf(BarController& bar) {
    return seam::partsOf(bar).preset.lock();
}

platform::Task<void> nothingToReclaim() {
    co_return;
}

} // namespace

void applyConfiguration(BarController& bar, const PresetEnvelope& envelope, bool persist) {
    platform::assertMainThread("driving.applyConfiguration");
    if (const auto presets = presetsOf(bar)) {
        presets->applySnapshot(envelope, persist, std::nullopt);
    }
}

bool applyShippedPreset(BarController& bar, int index, bool write) {
    platform::assertMainThread("driving.applyShippedPreset");
    const auto& presets = bar.presetCoordinator();
    return presets && presets->applyFlagshipPreset(index, write);
}

void revertVersionPreview(BarController& bar) {
    platform::assertMainThread("driving.revertVersionPreview");
    if (const auto presets = presetsOf(bar)) {
        presets->revertRetainedVersionPreview();
    }
}

PresetActionResult loadConfigurationFile(BarController& bar, const std::filesystem::path& path,
                                         const ConfigurationPartChoice& choosing) {
    platform::assertMainThread("driving.loadConfigurationFile");
    const auto presets = presetsOf(bar);
    return presets ? presets->importPresetFile(path, choosing)
                   : PresetActionResult{PresetImportStopped{}};
}

PresetActionResult loadConfigurationBytes(BarController& bar,
                                          const std::vector<std::uint8_t>& bytes,
                                          const std::string& name, bool persist) {
    platform::assertMainThread("driving.loadConfigurationBytes");
    const auto presets = presetsOf(bar);
    return presets ? presets->applyImportedBytes(bytes, name, persist)
                   : PresetActionResult{PresetImportStopped{}};
}

void resetConfiguration(BarController& bar, BarResetScope scope) {
    platform::assertMainThread("driving.resetConfiguration");
    if (const auto presets = presetsOf(bar)) {
        presets->resetConfiguration(scope);
    }
}

void stepBack(BarController& bar) {
    platform::assertMainThread("driving.stepBack");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->undo();
    }
}

void stepForward(BarController& bar) {
    platform::assertMainThread("driving.stepForward");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->redo();
    }
}

std::vector<platform::MenuItem> barStepMenuEntries(BarController& bar, bool itemMenu) {
    platform::assertMainThread("driving.barStepMenuEntries");
    std::vector<platform::MenuItem> entries;
    const auto router = seam::routerOf(bar);
    if (!router) {
        return entries;
    }
    platform::Menu menu;
    router->itemMenus().appendBarStepItems(menu, itemMenu);
    for (const auto& item : menu.items()) {
        if (item.kind != platform::MenuItem::Kind::separator) {
            entries.push_back(item);
        }
    }
    return entries;
}

platform::Task<void> reclaimUnwornMediaAsAtLaunch(BarController& bar) {
    platform::assertMainThread("driving.reclaimUnwornMediaAsAtLaunch");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->runAutomaticAssetSweep() : nothingToReclaim();
}

// Menus and the keys that reach the bar

void pressKeyboardAccessShortcut(BarController& bar, const platform::Event& keyDown) {
    platform::assertMainThread("driving.pressKeyboardAccessShortcut");
    const auto panel = seam::panelOf(bar);
    if (const auto shortcut = panel ? panel->keyboardAccessHotkey() : nullptr) {
        shortcut->deliver(keyDown);
    }
}

void holdPeekModifierElsewhere(BarController& bar, bool held) {
    platform::assertMainThread("driving.holdPeekModifierElsewhere");
    if (const auto& focus = bar.focusMode()) {
        focus->handlePeekModifier(held);
    }
}

void movePointerElsewhereForPeek(BarController& bar, platform::Point screenPoint) {
    platform::assertMainThread("driving.movePointerElsewhereForPeek");
    if (const auto& focus = bar.focusMode()) {
        focus->handleHoverPeek(screenPoint);
    }
}

namespace {

CustomizeItemInspectorController* openCustomizeWindow(BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->itemMenus().customizeInspector() : nullptr;
}

} // namespace

bool enterCustomizeItemName(BarController& bar, const std::string& name) {
    platform::assertMainThread("driving.enterCustomizeItemName");
    auto* window = openCustomizeWindow(bar);
    if (!window) {
        return false;
    }
    CustomizeItemWindowDriving::enterName(*window, name);
    return true;
}

bool chooseCustomizeItemTint(BarController& bar, const CodableColor& tint) {
    platform::assertMainThread("driving.chooseCustomizeItemTint");
    auto* window = openCustomizeWindow(bar);
    if (!window) {
        return false;
    }
    auto& row = window->tintRow();
    CustomizeItemWindowDriving::switchOnQuietly(row);
    return row.chooseColor(tint);
}

void closeCustomizeItemWindow(BarController& bar) {
    platform::assertMainThread("driving.closeCustomizeItemWindow");
    if (auto* window = openCustomizeWindow(bar)) {
        CustomizeItemWindowDriving::closeWindow(*window);
    }
}

// The settings window and the views of its pages

std::shared_ptr<SettingsSidebarController> lentProgramSettingsWindowOf(const BarController& bar);

namespace {

// The settings windows checks opened, each with the bar it was opened over; a window whose bar
// is gone is let go at the next look.
struct OpenSettingsWindow {
    std::weak_ptr<const BarController> bar;
    std::shared_ptr<SettingsSidebarController> window;
};

std::vector<OpenSettingsWindow>& openSettingsWindows() {
    static std::vector<OpenSettingsWindow> windows;
    std::erase_if(windows, [](const OpenSettingsWindow& open) { return open.bar.expired(); });
    return windows;
}

// Where the user picks a page: its row in the sidebar, whose selection shows it as a click does
// (and marks it picked). A row picked already shows nothing anew, so its page is shown directly.
void pickSettingsPage(SettingsSidebarController& window, const std::string& destinationID,
                      const SettingsRenderedDestination& destination) {
    const bool picked = window.sidebar().selectedEntryID() == destinationID;
    window.sidebar().selectEntry(destinationID);
    if (picked) {
        window.showDestination(destination);
    }
}

std::shared_ptr<SettingsSidebarController> openSettingsWindowOf(const BarController& bar) {
    for (const auto& open : openSettingsWindows()) {
        if (open.bar.lock().get() == &bar) {
            return open.window;
        }
    }
    return lentProgramSettingsWindowOf(bar);
}

std::vector<OwnedSettingsSection> declaredSections(const SettingsHostModel& model) {
    std::vector<OwnedSettingsSection> sections;
    for (const auto& destination : model.destinations()) {
        sections.insert(sections.end(), destination.sections.begin(), destination.sections.end());
    }
    return sections;
}

// The settings window made over the bar as the program makes its own for the Settings command;
// with its History list, it reaches the bar's retained versions through the port as the program's
// own window's list does.
std::shared_ptr<SettingsSidebarController> makeSettingsWindow(BarController& bar,
                                                              bool withHistory) {
    const auto controller = bar.shared_from_this();
    const auto port = controller->settingsBarPort();
    if (!port) {
        return nullptr;
    }
    // The port holds the bar weakly and answers nothing once it is gone; the settings are held
    // weakly too.
    const std::weak_ptr<SettingsWindowSettings> settings = controller->settingsCoordinator();
    auto actions = SettingsHostActions::inert();
    actions.ports.settings = settings;
    actions.declaredCommandsRead = [port] { return port->declaredCommands(); };
    const auto modelBox = std::make_shared<std::weak_ptr<const SettingsHostModel>>();
    const auto presets = controller->settingsWindowPresets();
    if (withHistory) {
        actions.ports.presets = presets;
        actions.runningBuildRead = [] { return RunningVersion::current(); };
        // The parts the window's own pages share; the model is made over these actions.
        actions.shareablePartsRead = [modelBox] {
            const auto live = modelBox->lock();
            return live ? SharedConfigPartCatalog::parts(live->destinations())
                        : std::vector<SharedConfigPart>{};
        };
    }
    const auto shared = std::make_shared<const SettingsHostActions>(std::move(actions));
    const auto model = makeSettingsHostModel(port->panes(), shared);
    *modelBox = model;
    const std::weak_ptr<const SettingsHostModel> weakModel = model;
    const auto liveSettings = settings.lock();
    if (liveSettings) {
        liveSettings->setDeclaredSectionsRead([weakModel] {
            const auto live = weakModel.lock();
            return live ? declaredSections(*live) : std::vector<OwnedSettingsSection>{};
        });
    }
    auto window = SettingsSidebarController::make(
        model, shared, makeSettingsStepActions(controller),
        [port](const platform::Event& event) { return port->handleKeymapKeyDown(event); });
    const std::weak_ptr<SettingsSidebarController> weakWindow = window;
    if (liveSettings) {
        liveSettings->setOnUndoHistoryChange([weakWindow] {
            if (const auto shown = weakWindow.lock()) {
                shown->stepHeader().applyPresentation();
            }
        });
    }
    if (withHistory) {
        // A preview moved from the header, or ended elsewhere, shows in the list of versions too.
        presets->setOnHistoryPreviewChange([weakWindow] {
            if (const auto shown = weakWindow.lock()) {
                shown->stepHeader().applyPresentation();
                shown->reloadHistoryList();
            }
        });
    }
    return window;
}

} // namespace

bool openSettingsWindow(BarController& bar, SettingsWindowPlacement placement) {
    platform::assertMainThread("driving.openSettingsWindow");
    auto window = openSettingsWindowOf(bar);
    if (!window) {
        window = makeSettingsWindow(bar, false);
        if (!window) {
            return false;
        }
        openSettingsWindows().push_back({bar.weak_from_this(), window});
    }
    if (placement.presented) {
        window->present();
    } else {
        SettingsWindowInput::showAt(*window, placement.origin);
    }
    return true;
}

bool pressKeyInSettingsWindow(BarController& bar, const KeyCombo& combo, const std::string& text) {
    platform::assertMainThread("driving.pressKeyInSettingsWindow");
    const auto window = openSettingsWindowOf(bar);
    const auto press = window ? SettingsWindowInput::keyPress(*window, combo, text) : nullptr;
    if (!press) {
        return false;
    }
    press();
    return true;
}

bool clickSettingsStepButton(BarController& bar, SettingsStepButton button) {
    platform::assertMainThread("driving.clickSettingsStepButton");
    const auto window = openSettingsWindowOf(bar);
    if (!window) {
        return false;
    }
    const auto& header = window->stepHeader();
    switch (button) {
    case SettingsStepButton::back:
        SettingsStepHeaderPairReadings::clickStepBack(header);
        break;
    case SettingsStepButton::forward:
        SettingsStepHeaderPairReadings::clickStepForward(header);
        break;
    // A click lands only where a person's could: a hidden button takes none.
    case SettingsStepButton::apply:
        if (!SettingsStepHeaderPairReadings::applyHidden(header)) {
            SettingsStepHeaderPairReadings::clickApply(header);
        }
        break;
    case SettingsStepButton::cancel:
        if (!SettingsStepHeaderPairReadings::cancelHidden(header)) {
            SettingsStepHeaderPairReadings::clickCancel(header);
        }
        break;
    }
    return true;
}

void takeSettingsStepBackRegardless(BarController& bar) {
    platform::assertMainThread("driving.takeSettingsStepBackRegardless");
    if (const auto window = openSettingsWindowOf(bar)) {
        window->stepHeader().takeStepBack();
    }
}

void hideSettingsWindow(BarController& bar) {
    platform::assertMainThread("driving.hideSettingsWindow");
    if (const auto window = openSettingsWindowOf(bar)) {
        SettingsWindowInput::hide(*window);
    }
}

void closeSettingsWindow(BarController& bar) {
    platform::assertMainThread("driving.closeSettingsWindow");
    // The controller takes its window with it.
    std::erase_if(openSettingsWindows(),
                  [&bar](const OpenSettingsWindow& open) { return open.bar.lock().get() == &bar; });
}

HeldStepHeader::HeldStepHeader(StepHeaderReach reach) {
    platform::assertMainThread("driving.HeldStepHeader");
    header_ = std::make_unique<SettingsStepHeaderControls>(std::move(reach));
}

HeldStepHeader::~HeldStepHeader() = default;

void HeldStepHeader::update() {
    platform::assertMainThread("driving.HeldStepHeader.update");
    header_->applyPresentation();
}

StepHeaderReading HeldStepHeader::reading() const {
    platform::assertMainThread("driving.HeldStepHeader.reading");
    return {SettingsStepHeaderPairReadings::stepBackEnabled(*header_),
            SettingsStepHeaderPairReadings::stepForwardEnabled(*header_),
            SettingsStepHeaderPairReadings::applyHidden(*header_),
            SettingsStepHeaderPairReadings::cancelHidden(*header_)};
}

std::optional<StepHeaderDrawing> HeldStepHeader::drawing(int width, int height) const {
    platform::assertMainThread("driving.HeldStepHeader.drawing");
    return SettingsStepHeaderPairReadings::drawHeader(*header_, width, height);
}

void HeldStepHeader::clickStepBack() {
    platform::assertMainThread("driving.HeldStepHeader.clickStepBack");
    SettingsStepHeaderPairReadings::clickStepBack(*header_);
}

void HeldStepHeader::clickStepForward() {
    platform::assertMainThread("driving.HeldStepHeader.clickStepForward");
    SettingsStepHeaderPairReadings::clickStepForward(*header_);
}

void HeldStepHeader::clickApply() {
    platform::assertMainThread("driving.HeldStepHeader.clickApply");
    SettingsStepHeaderPairReadings::clickApply(*header_);
}

void HeldStepHeader::clickCancel() {
    platform::assertMainThread("driving.HeldStepHeader.clickCancel");
    SettingsStepHeaderPairReadings::clickCancel(*header_);
}

// The stores

bool chooseLibraryRowMenuEntry(BarController& bar, const std::string& hash,
                               const std::string& title) {
    platform::assertMainThread("driving.chooseLibraryRowMenuEntry");
    const auto menu = seam::libraryRowMenu(bar, hash);
    if (!menu) {
        return false;
    }
    for (const auto& entry : *menu) {
        if (entry.title == title) {
            return entry.verb && entry.verb().has_value();
        }
    }
    return false;
}

void setAutomaticMediaReclaim(std::shared_ptr<platform::UserDefaults> defaults, bool on) {
    platform::assertMainThread("driving.setAutomaticMediaReclaim");
    AssetSweepAutomaticPreference(std::move(defaults)).setEnabled(on);
}

void maximizeFocusedWindowAsFocusMode(BarController& bar, double widthFraction,
                                      double heightFraction, MaximizeFrame::XAlignment x,
                                      MaximizeFrame::YAlignment y) {
    platform::assertMainThread("driving.maximizeFocusedWindowAsFocusMode");
    if (const auto& behavior = seam::readoutOf(bar).focusBehavior) {
        const auto& focus = bar.focusMode();
        behavior->maximizeFocusedWindow(widthFraction, heightFraction, x, y,
                                        focus ? focus->availableArea() : platform::Rect{});
    }
}

void forgetUserGroupRecord(BarController& bar, std::string_view identityToken) {
    platform::assertMainThread("driving.forgetUserGroupRecord");
    if (const auto& groups = seam::readoutOf(bar).userGroupStore) {
        groups->remove(identityToken);
    }
}

// Concealing the canvas and the panel, and the panel's surface

void tellCanvasConcealed(BarController& bar, bool concealed) {
    platform::assertMainThread("driving.tellCanvasConcealed");
    // The presence tells the canvas through the chrome's host, the program's chrome coordinator.
    if (const auto host = seam::partsOf(bar).programChrome.lock()) {
        host->setCanvasConcealed(concealed);
    }
}

void concealPanel(BarController& bar, PanelConcealPath path) {
    platform::assertMainThread("driving.concealPanel");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return;
    }
    switch (path) {
    case PanelConcealPath::withdrawn:
        panel->hide();
        break;
    case PanelConcealPath::alphaHidden:
        panel->setAlphaHidden(true);
        break;
    case PanelConcealPath::slidOffEdge:
        panel->enableAutoHide(bar.edge(), seam::readoutOf(bar).screen, false);
        break;
    }
}

void revealPanel(BarController& bar, PanelConcealPath path) {
    platform::assertMainThread("driving.revealPanel");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return;
    }
    switch (path) {
    case PanelConcealPath::withdrawn:
        panel->show();
        break;
    case PanelConcealPath::alphaHidden:
        panel->setAlphaHidden(false);
        break;
    case PanelConcealPath::slidOffEdge:
        panel->revealForPointerAtEdge(false);
        break;
    }
}

void shapePanelCorners(BarController& bar, const PanelCornerShape& shape) {
    platform::assertMainThread("driving.shapePanelCorners");
    if (const auto panel = seam::panelOf(bar)) {
        panel->applyCornerShape(shape);
    }
}

struct HeldBackgroundSurface::Access {
    static HeldBackgroundSurface of(std::shared_ptr<platform::View> surface) {
        HeldBackgroundSurface held;
        held.surface_ = std::move(surface);
        held.taken_ = true;
        return held;
    }
    static std::shared_ptr<platform::View> surface(HeldBackgroundSurface& held) {
        return std::move(held.surface_);
    }
};

HeldBackgroundSurface takeOffBackgroundSurface(BarController& bar) {
    platform::assertMainThread("driving.takeOffBackgroundSurface");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return {};
    }
    auto held = HeldBackgroundSurface::Access::of(panel->installedBackgroundSurface());
    panel->setBackgroundSurface(nullptr);
    return held;
}

HeldBackgroundSurface wearCanvasAsBackground(BarController& bar,
                                             std::shared_ptr<HostedSurfaceContent> canvas) {
    platform::assertMainThread("driving.wearCanvasAsBackground");
    const auto panel = seam::panelOf(bar);
    if (!panel || !canvas) {
        return {};
    }
    auto held = HeldBackgroundSurface::Access::of(panel->installedBackgroundSurface());
    auto surface = std::make_shared<BarSurface>();
    surface->setHosted(std::move(canvas));
    panel->setBackgroundSurface(std::make_shared<BarBackgroundSurfaceView>(
        std::move(surface), WebCanvasPort::hostedViews()));
    return held;
}

void putBackBackgroundSurface(BarController& bar, HeldBackgroundSurface held) {
    platform::assertMainThread("driving.putBackBackgroundSurface");
    const auto panel = seam::panelOf(bar);
    if (!panel || !held.holds()) {
        return;
    }
    panel->setBackgroundSurface(HeldBackgroundSurface::Access::surface(held));
}

HeldPanel::HeldPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness) {
    platform::assertMainThread("driving.HeldPanel");
    BarPanelSubstrate::Services services;
    services.displayAllowed = [] { return true; };
    panel_ = std::make_unique<BarPanelSubstrate>(edge, screen, thickness, std::move(services));
}

HeldPanel::~HeldPanel() = default;

const BarPanelSubstrate& HeldPanel::panel() const {
    return *panel_;
}

void HeldPanel::tint(const CodableColor& color, double strength) {
    platform::assertMainThread("driving.HeldPanel.tint");
    panel_->setSurfaceTint(color, strength);
}

platform::Rect HeldPanel::contentBounds() const {
    const auto content = panel_->contentContainerView();
    return content ? content->bounds() : platform::Rect{};
}

double HeldPanel::backingScale() const {
    return panel_->panel().backingScale();
}

std::optional<platform::SRGBColor> HeldPanel::contentBackground() const {
    const auto content = panel_->contentContainerView();
    return content ? content->layer()->model().backgroundColor : std::nullopt;
}

std::size_t HeldPanel::contentSubviewCount() const {
    const auto content = panel_->contentContainerView();
    return content ? content->subviews().size() : 0;
}

// The canvas materials and the frame watchdog

namespace {

std::shared_ptr<CanvasWatchdog> programWatchdogOf(BarController& bar) {
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->watchdog() : nullptr;
}

} // namespace

void pinMaterial(BarController& bar, const std::optional<BarMaterial>& material) {
    platform::assertMainThread("driving.pinMaterial");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    if (const auto host = settings ? settings->barHost().lock() : nullptr) {
        host->setPinnedMaterial(material);
    }
}

void applyBarMaterial(BarController& bar) {
    platform::assertMainThread("driving.applyBarMaterial");
    if (const auto& settings = bar.settingsCoordinator()) {
        settings->applyBarMaterial();
    }
}

void stopCanvasWatchdogLoop(BarController& bar) {
    platform::assertMainThread("driving.stopCanvasWatchdogLoop");
    if (const auto watchdog = programWatchdogOf(bar)) {
        watchdog->cancel();
    }
}

// The History page's list

namespace {

HistoryListView* shownHistoryList(BarController& bar) {
    const auto window = openSettingsWindowOf(bar);
    return window ? window->historyList() : nullptr;
}

} // namespace

bool openSettingsWindowWithHistory(BarController& bar, SettingsWindowPlacement placement) {
    platform::assertMainThread("driving.openSettingsWindowWithHistory");
    if (!openSettingsWindowOf(bar)) {
        auto window = makeSettingsWindow(bar, true);
        if (!window) {
            return false;
        }
        openSettingsWindows().push_back({bar.weak_from_this(), std::move(window)});
    }
    return openSettingsWindow(bar, placement);
}

bool showSettingsHistoryPage(BarController& bar) {
    platform::assertMainThread("driving.showSettingsHistoryPage");
    const auto window = openSettingsWindowOf(bar);
    const auto& model = window ? window->model() : nullptr;
    const auto entry =
        model ? model->entry(std::string(SettingsHostModel::historyID)) : std::nullopt;
    const auto destination = entry ? model->destination(*entry) : std::nullopt;
    if (!destination) {
        return false;
    }
    pickSettingsPage(*window, entry->id, *destination);
    return true;
}

bool clickSettingsHistoryRow(BarController& bar, int index) {
    platform::assertMainThread("driving.clickSettingsHistoryRow");
    auto* list = shownHistoryList(bar);
    if (list == nullptr || index < 0 || index >= HistoryListReadings::rowCount(*list)) {
        return false;
    }
    list->previewRow(index);
    return true;
}

bool clickSettingsHistoryApply(BarController& bar) {
    platform::assertMainThread("driving.clickSettingsHistoryApply");
    const auto* list = shownHistoryList(bar);
    // A click lands only where a person's could: on an Apply that is enabled and not hidden.
    if (list == nullptr || !HistoryListReadings::applyTakesClicks(*list)) {
        return false;
    }
    HistoryListReadings::clickApply(*list);
    return true;
}

HistoryListReach barHistoryListReach(BarController& bar) {
    const std::weak_ptr<BarController> weak = bar.weak_from_this();
    const auto port = [weak]() -> std::shared_ptr<SettingsWindowPresets> {
        const auto live = weak.lock();
        return live ? live->settingsWindowPresets() : nullptr;
    };
    HistoryListReach reach;
    reach.entries = [port] {
        const auto live = port();
        return live ? live->historyEntries() : std::vector<HistoryEntry>{};
    };
    reach.runningBuild = [] { return RunningVersion::current(); };
    reach.shareableParts = [weak] {
        const auto live = weak.lock();
        const auto read = live ? seam::readoutOf(*live).settingsDestinations : nullptr;
        return read ? SharedConfigPartCatalog::parts(read()) : std::vector<SharedConfigPart>{};
    };
    reach.preview = [port](const std::string& id) {
        const auto live = port();
        return live && live->previewHistoryVersion(id);
    };
    reach.commit = [port](const std::string& id) {
        const auto live = port();
        return live && live->commitHistoryVersion(id);
    };
    reach.revert = [port] {
        if (const auto live = port()) {
            live->revertHistoryPreview();
        }
    };
    reach.currentPreviewID = [port] {
        const auto live = port();
        return live ? live->previewedHistoryVersionID() : std::optional<std::string>();
    };
    return reach;
}

HeldHistoryList::HeldHistoryList(HistoryListReach reach, Layout layout)
    : held_(std::make_unique<HistoryListReadings::HeldList>(std::move(reach),
                                                            layout == Layout::fitted)) {}

HeldHistoryList::~HeldHistoryList() = default;

bool HeldHistoryList::held() const {
    return held_->list() != nullptr;
}

int HeldHistoryList::rowCount() const {
    const auto* list = held_->list();
    return list ? HistoryListReadings::rowCount(*list) : 0;
}

std::optional<std::vector<std::uint8_t>> HeldHistoryList::picturePNG() const {
    const auto* list = held_->list();
    return list ? HistoryListReadings::picturePNG(*list) : std::nullopt;
}

void HeldHistoryList::layOutAtFittingSize() {
    if (const auto* list = held_->list()) {
        HistoryListReadings::layOutWholeAtOrigin(list->view());
    }
}

HistoryListLayoutReading HeldHistoryList::layoutReading() const {
    platform::assertMainThread("driving.HeldHistoryList.layoutReading");
    const auto* list = held_->list();
    if (list == nullptr) {
        return {};
    }
    HistoryListLayoutReading reading;
    const auto size = HistoryListReadings::viewSize(*list);
    reading.size = {size.width, size.height};
    for (auto& place : HistoryListReadings::buttonsUnder(list->view())) {
        reading.buttons.push_back(
            {std::move(place.title), {{place.x, place.y}, {place.width, place.height}}});
    }
    return reading;
}

void HeldHistoryList::clickRow(int index) {
    if (auto* list = held_->list()) {
        list->previewRow(index);
    }
}

bool HeldHistoryList::clickApply() {
    platform::assertMainThread("driving.HeldHistoryList.clickApply");
    const auto* list = held_->list();
    if (list == nullptr || HistoryListReadings::buttonRowHidden(*list)) {
        return false;
    }
    HistoryListReadings::clickApply(*list);
    return true;
}

void HeldHistoryList::release() {
    held_->release();
}

// The probe kit and the menus.

// The settings window the program opens itself

namespace {

// The program's own settings window as its shell lent it, for each bar; an entry whose bar is
// gone is let go at the next look.
struct LentProgramSettingsWindow {
    std::weak_ptr<const BarController> bar;
    ProgramSettingsWindow window;
};

std::vector<LentProgramSettingsWindow>& lentProgramSettingsWindows() {
    static std::vector<LentProgramSettingsWindow> lent;
    std::erase_if(lent, [](const LentProgramSettingsWindow& entry) { return entry.bar.expired(); });
    return lent;
}

} // namespace

std::shared_ptr<SettingsSidebarController> lentProgramSettingsWindowOf(const BarController& bar) {
    for (const auto& entry : lentProgramSettingsWindows()) {
        if (entry.bar.lock().get() == &bar) {
            return entry.window ? entry.window() : nullptr;
        }
    }
    return nullptr;
}

void lendProgramSettingsWindow(BarController& bar, ProgramSettingsWindow window) {
    platform::assertMainThread("driving.lendProgramSettingsWindow");
    auto& lent = lentProgramSettingsWindows();
    std::erase_if(lent, [&bar](const LentProgramSettingsWindow& entry) {
        return entry.bar.lock().get() == &bar;
    });
    lent.push_back({bar.weak_from_this(), std::move(window)});
}

bool bringSettingsWindowToFront(BarController& bar) {
    platform::assertMainThread("driving.bringSettingsWindowToFront");
    const auto window = openSettingsWindowOf(bar);
    if (!window) {
        return false;
    }
    SettingsWindowFront::bringToFront(*window);
    return true;
}

bool focusSettingsSidebar(BarController& bar, SettingsSidebarPart part) {
    platform::assertMainThread("driving.focusSettingsSidebar");
    const auto window = openSettingsWindowOf(bar);
    if (!window) {
        return false;
    }
    switch (part) {
    case SettingsSidebarPart::outline:
        SettingsWindowFront::focusOutline(*window);
        break;
    case SettingsSidebarPart::searchField:
        SettingsWindowFront::focusSearchField(*window);
        break;
    }
    return true;
}

void clearSettingsSearch(BarController& bar) {
    platform::assertMainThread("driving.clearSettingsSearch");
    if (const auto window = openSettingsWindowOf(bar)) {
        SettingsWindowFront::clearSearchField(*window);
    }
}

bool clickShortcutRecorder(BarController& bar, const std::string& commandID) {
    platform::assertMainThread("driving.clickShortcutRecorder");
    const auto window = openSettingsWindowOf(bar);
    return window &&
           SettingsWindowFront::clickShortcutRecorder(
               *window, builtin::shortcuts, ShortcutsExtension::captureViewKey(commandID));
}

void updateSettingsStepHeader(BarController& bar) {
    platform::assertMainThread("driving.updateSettingsStepHeader");
    if (const auto window = openSettingsWindowOf(bar)) {
        window->stepHeader().applyPresentation();
    }
}

bool focusSettingsStepBack(BarController& bar) {
    platform::assertMainThread("driving.focusSettingsStepBack");
    const auto window = openSettingsWindowOf(bar);
    return window && SettingsWindowFront::focusStepBack(*window);
}

bool strokeKeyInSettingsWindow(BarController& bar, const KeyCombo& combo,
                               const std::string& characters) {
    platform::assertMainThread("driving.strokeKeyInSettingsWindow");
    const auto window = openSettingsWindowOf(bar);
    const auto stroke =
        window ? SettingsWindowInput::keyStroke(*window, combo, characters) : nullptr;
    if (!stroke) {
        return false;
    }
    stroke();
    return true;
}

// Spaces, groups and tower items.

std::shared_ptr<platform::Disposable> addItemSource(BarController& bar,
                                                    std::shared_ptr<ItemSource> source) {
    platform::assertMainThread("driving.addItemSource");
    return seam::readoutOf(bar).resolution->sources().registerSource(std::move(source));
}

// Motion glides.

void glideMembersFrom(BarController& bar,
                      const std::vector<std::pair<std::string, platform::Rect>>& origins,
                      double seconds) {
    platform::assertMainThread("driving.glideMembersFrom");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return;
    }
    (void)render->glideMembersFrom(seam::framesByIdentity(origins), seconds);
}

// The legibility stage.

namespace {

platform::SRGBColor srgbOf(const CodableColor& color) {
    return {color.red, color.green, color.blue, color.alpha};
}

// One colour over the whole picture, premultiplied as the kit draws.
platform::Image filledPicture(const CodableColor& color, platform::Size size) {
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
    };
    const double alpha = std::clamp(color.alpha, 0.0, 1.0);
    const std::uint32_t pixel = channel(alpha) << 24 | channel(color.red * alpha) << 16 |
                                channel(color.green * alpha) << 8 | channel(color.blue * alpha);
    platform::Bitmap bitmap =
        platform::Bitmap::blank(int(std::lround(size.width)), int(std::lround(size.height)), 1.0);
    std::fill(bitmap.pixels.begin(), bitmap.pixels.end(), pixel);
    return platform::Image(std::move(bitmap));
}

} // namespace

StagePanel::StagePanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness) {
    platform::assertMainThread("driving.StagePanel");
    BarPanelSubstrate::Services services;
    services.displayAllowed = [] { return true; };
    panel_ = std::make_unique<BarPanelSubstrate>(edge, screen, thickness, std::move(services));
}

StagePanel::~StagePanel() {
    if (panel_) {
        panel_->hide();
    }
}

const BarPanelSubstrate& StagePanel::panel() const {
    return *panel_;
}

void StagePanel::showAt(const platform::Rect& frame) {
    platform::assertMainThread("driving.StagePanel.showAt");
    panel_->show();
    panel_->applyChromeFrame(frame, PhysicalEdge::bottom, false);
}

void StagePanel::hide() {
    platform::assertMainThread("driving.StagePanel.hide");
    panel_->hide();
}

void StagePanel::wearSolid(const CodableColor& color) {
    platform::assertMainThread("driving.StagePanel.wearSolid");
    auto surface = std::make_shared<SelfDrawnSurfaceView>();
    surface->layer()->setBackgroundColor(srgbOf(color));
    panel_->setBackgroundSurface(std::move(surface));
}

void StagePanel::wearImage(const CodableColor& color, platform::Size size) {
    platform::assertMainThread("driving.StagePanel.wearImage");
    auto surface = std::make_shared<SelfDrawnSurfaceView>(platform::Rect{{0, 0}, size});
    surface->layer()->setContents(filledPicture(color, size));
    surface->layer()->setContentsGravity(platform::ContentsGravity::resizeAspectFill);
    panel_->setBackgroundSurface(std::move(surface));
}

void StagePanel::wearView(std::shared_ptr<platform::View> surface) {
    platform::assertMainThread("driving.StagePanel.wearView");
    panel_->setBackgroundSurface(std::move(surface));
}

void StagePanel::wearNothing() {
    platform::assertMainThread("driving.StagePanel.wearNothing");
    panel_->setBackgroundSurface(nullptr);
}

bool StagePanel::wearsSurface() const {
    return panel_->drawsBackgroundSurface();
}

void StagePanel::addToContent(std::shared_ptr<platform::View> view) {
    platform::assertMainThread("driving.StagePanel.addToContent");
    if (const auto content = panel_->contentContainerView(); content && view) {
        content->addSubview(std::move(view));
    }
}

bool StagePanel::readContent(const std::function<void(const platform::View&)>& read) const {
    const auto content = panel_->contentContainerView();
    if (!content) {
        return false;
    }
    read(*content);
    return true;
}

platform::Rect StagePanel::contentBounds() const {
    const auto content = panel_->contentContainerView();
    return content ? content->bounds() : platform::Rect{};
}

double StagePanel::backingScale() const {
    return panel_->panel().backingScale();
}

std::optional<platform::Bitmap>
StagePanel::backgroundPixels(const platform::Rect& rectInContent) const {
    return panel_->backgroundPixels(rectInContent);
}

platform::SRGBColor StagePanel::floorFillColor() const {
    return panel_->floorFillColor();
}

std::vector<platform::Rect> StagePanel::framesAboveBackgroundSurface() const {
    return panel_->framesAboveBackgroundSurface();
}

// Member activation and Space previews.

platform::Task<std::optional<EnteredInteraction>>
enterInteraction(std::shared_ptr<BarController> bar, std::string item,
                 std::optional<std::string> member, InteractionVector vector,
                 std::optional<InteractionAction> action) {
    platform::assertMainThread("driving.enterInteraction");
    const auto router = bar ? seam::routerOf(*bar) : nullptr;
    std::shared_ptr<platform::View> view = router ? renderedView(*bar, item) : nullptr;
    if (view && member) {
        std::shared_ptr<platform::View> shown;
        for (const auto& candidate : itemViewsAmong(view->subviews())) {
            if (candidate->identity().token == *member) {
                shown = candidate;
                break;
            }
        }
        view = std::move(shown);
    }
    if (!view) {
        co_return std::nullopt;
    }
    const auto point = router->hitTesting().resolveInteractionPoint(view, vector);
    EnteredInteraction entered{point.scope, action};
    if (!entered.action) {
        entered.action =
            bar->interactionBindings()->resolve(point.scope, vector, point.groupIdentityToken);
    }
    if (!entered.action) {
        co_return entered;
    }
    const auto& towers = router->services().towers;
    if (towers) {
        towers->clearWarm();
        towers->dismissTowerIfOpen();
    }
    router->interactions().start(*entered.action, point, vector, true);
    if (const auto started = router->interactions().lastStarted()) {
        try {
            co_await *started;
        } catch (const std::exception&) {
            // A failed interaction has still ended; the check reads what the bar did.
        }
    }
    co_return entered;
}

bool activateTowerChild(BarController& bar, const ItemIdentity& identity) {
    platform::assertMainThread("driving.activateTowerChild");
    const auto router = seam::routerOf(bar);
    const auto& towers = router ? router->services().towers : nullptr;
    if (!towers) {
        return false;
    }
    towers->activateChild(identity);
    return true;
}

// The panel's material, corners, growth reserve and clipping.

void setExtensionEnabled(BarController& bar, const std::string& extensionID, bool enabled) {
    platform::assertMainThread("driving.setExtensionEnabled");
    const auto controller = bar.shared_from_this();
    if (const auto extensions = controller->settingsWindowExtensions()) {
        extensions->setExtensionEnabled(enabled, extensionID);
    }
}

HeldGrownPanel::HeldGrownPanel(const DockEdge& edge, const ScreenMetrics& screen, double thickness,
                               double reserve) {
    platform::assertMainThread("driving.HeldGrownPanel");
    BarPanelSubstrate::Services services;
    services.displayAllowed = [] { return true; };
    panel_ = std::make_unique<BarPanelSubstrate>(edge, screen, thickness, std::move(services));
    panel_->setGrowthReserve(reserve);
    panel_->show();
}

HeldGrownPanel::~HeldGrownPanel() = default;

const BarPanelSubstrate& HeldGrownPanel::panel() const {
    return *panel_;
}

bool HeldGrownPanel::wear(const platform::SRGBColor& surface,
                          const std::vector<platform::Rect>& items,
                          const platform::SRGBColor& itemColor) {
    platform::assertMainThread("driving.HeldGrownPanel.wear");
    const auto container = panel_->itemContainerView();
    if (!container) {
        return false;
    }
    const auto drawn = std::make_shared<SelfDrawnSurfaceView>();
    drawn->layer()->setBackgroundColor(surface);
    panel_->setBackgroundSurface(drawn);
    for (const auto& frame : items) {
        const auto item = std::make_shared<platform::View>(frame);
        item->layer()->setBackgroundColor(itemColor);
        container->addSubview(item);
    }
    return true;
}

platform::Rect HeldGrownPanel::contentBounds() const {
    const auto content = panel_->contentContainerView();
    return content ? content->bounds() : platform::Rect{};
}

void HeldGrownPanel::setGrowthReserve(double reserve) {
    platform::assertMainThread("driving.HeldGrownPanel.setGrowthReserve");
    panel_->setGrowthReserve(reserve);
}

namespace {

// The marks placed in items' content, by the identity of the item they stand in; a mark whose
// view is gone is let go at the next look.
std::vector<std::pair<std::string, std::weak_ptr<platform::View>>>& placedContentMarks() {
    static std::vector<std::pair<std::string, std::weak_ptr<platform::View>>> marks;
    std::erase_if(marks, [](const auto& entry) { return entry.second.expired(); });
    return marks;
}

} // namespace

bool addContentMark(BarController& bar, const std::string& identity, const platform::Rect& frame) {
    platform::assertMainThread("driving.addContentMark");
    const auto view = renderedView(bar, identity);
    if (!view || !view->contentView()) {
        return false;
    }
    const auto mark = std::make_shared<platform::View>(frame);
    view->contentView()->addSubview(mark);
    placedContentMarks().emplace_back(identity, mark);
    return true;
}

void removeContentMarks(BarController& bar, const std::string& identity) {
    platform::assertMainThread("driving.removeContentMarks");
    (void)bar;
    auto& marks = placedContentMarks();
    for (auto& [owner, weak] : marks) {
        if (owner != identity) {
            continue;
        }
        if (const auto mark = weak.lock()) {
            mark->removeFromSuperview();
        }
    }
    std::erase_if(marks, [&](const auto& entry) { return entry.first == identity; });
}

// The bar panel's surface as the surface opacity check changes it.

void refillInstalledSurface(BarController& bar, const platform::SRGBColor& fill) {
    platform::assertMainThread("driving.refillInstalledSurface");
    const auto panel = seam::panelOf(bar);
    auto surface = panel ? panel->installedBackgroundSurface() : nullptr;
    if (!surface || !panel->installedSurfaceIsSelfDrawnView() || !surface->layer()) {
        return;
    }
    surface->layer()->setBackgroundColor(fill);
    panel->setBackgroundSurface(std::move(surface));
}

HeldBackgroundSurface wearSelfDrawnSurface(BarController& bar,
                                           std::optional<platform::SRGBColor> fill,
                                           std::optional<std::string> symbol) {
    platform::assertMainThread("driving.wearSelfDrawnSurface");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return {};
    }
    auto held = HeldBackgroundSurface::Access::of(panel->installedBackgroundSurface());
    auto surface = std::make_shared<SelfDrawnSurfaceView>();
    if (fill) {
        surface->layer()->setBackgroundColor(*fill);
    }
    if (symbol) {
        surface->layer()->setContents(platform::Symbols::image(*symbol, 64, 1.0));
        surface->layer()->setContentsGravity(platform::ContentsGravity::resizeAspectFill);
    }
    panel->setBackgroundSurface(std::move(surface));
    return held;
}

void setPanelSurfaceOpacity(BarController& bar, double opacity) {
    platform::assertMainThread("driving.setPanelSurfaceOpacity");
    if (const auto panel = seam::panelOf(bar)) {
        panel->setSurfaceOpacity(opacity);
    }
}

// Destinations of the settings window shown in turn.

bool showSettingsDestination(BarController& bar, const std::string& destinationID) {
    platform::assertMainThread("driving.showSettingsDestination");
    const auto window = openSettingsWindowOf(bar);
    const auto& model = window ? window->model() : nullptr;
    const auto entry = model ? model->entry(destinationID) : std::nullopt;
    const auto destination = entry ? model->destination(*entry) : std::nullopt;
    if (!destination) {
        return false;
    }
    pickSettingsPage(*window, destinationID, *destination);
    return true;
}

// The settings window searched by a check.

namespace {

SettingsSearchWorking::Key workingKey(SettingsSearchKey key) {
    switch (key) {
    case SettingsSearchKey::down:
        return SettingsSearchWorking::Key::down;
    case SettingsSearchKey::returnKey:
        return SettingsSearchWorking::Key::returnKey;
    case SettingsSearchKey::escape:
        break;
    }
    return SettingsSearchWorking::Key::escape;
}

} // namespace

void typeSettingsSearch(const inspection::SearchedSettingsWindow& window,
                        const std::string& query) {
    platform::assertMainThread("driving.typeSettingsSearch");
    if (auto* controller = inspection::SearchedSettingsWindow::Access::controller(window)) {
        SettingsSearchWorking::type(*controller, query);
    }
}

void openSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t index) {
    platform::assertMainThread("driving.openSettingsSearchResult");
    auto* controller = inspection::SearchedSettingsWindow::Access::controller(window);
    if (!controller) {
        return;
    }
    const auto& results = controller->sidebar().results();
    if (index >= results.size()) {
        return;
    }
    const auto result = results[index];
    controller->openSearchResult(result);
    SettingsSearchWorking::layOutWindow(*controller);
}

bool clickSettingsSearchResult(const inspection::SearchedSettingsWindow& window, std::size_t row) {
    platform::assertMainThread("driving.clickSettingsSearchResult");
    const auto* controller = inspection::SearchedSettingsWindow::Access::controller(window);
    return controller && SettingsSearchWorking::clickResult(*controller, row);
}

void pressSettingsSearchFieldKey(const inspection::SearchedSettingsWindow& window,
                                 SettingsSearchKey key) {
    platform::assertMainThread("driving.pressSettingsSearchFieldKey");
    if (const auto* controller = inspection::SearchedSettingsWindow::Access::controller(window)) {
        SettingsSearchWorking::pressInField(*controller, workingKey(key));
    }
}

void pressSettingsSearchResultsKey(const inspection::SearchedSettingsWindow& window,
                                   SettingsSearchKey key) {
    platform::assertMainThread("driving.pressSettingsSearchResultsKey");
    if (const auto* controller = inspection::SearchedSettingsWindow::Access::controller(window)) {
        SettingsSearchWorking::pressInResults(*controller, workingKey(key));
    }
}

void showSettingsDestination(const inspection::SearchedSettingsWindow& window,
                             const std::string& destinationID) {
    platform::assertMainThread("driving.showSettingsDestination");
    auto* controller = inspection::SearchedSettingsWindow::Access::controller(window);
    if (!controller) {
        return;
    }
    const auto entry = controller->model()->entry(destinationID);
    const auto destination = entry ? controller->model()->destination(*entry) : std::nullopt;
    if (!destination) {
        return;
    }
    pickSettingsPage(*controller, destinationID, *destination);
    SettingsSearchWorking::layOutWindow(*controller);
}

// Presence after a desktop change.

void reapplyPresenceAfterDesktopChange(BarController& bar) {
    platform::assertMainThread("driving.reapplyPresenceAfterDesktopChange");
    if (const auto chrome = seam::partsOf(bar).chrome.lock()) {
        chrome->reapplyPresenceIfNeeded();
    }
}

// Saving the configuration as a shared file.

bool exportConfiguration(BarController& bar, const std::filesystem::path& path) {
    platform::assertMainThread("driving.exportConfiguration");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return false;
    }
    const auto& destinations = seam::readoutOf(bar).settingsDestinations;
    const auto parts = SharedConfigPartCatalog::parts(
        destinations ? destinations() : std::vector<SettingsRenderedDestination>{});
    return presets->exportPreset(path, SharedConfigPartSelection::everything(parts),
                                 SharedConfigText::ownWords());
}

// Extensions installed and removed.

std::optional<ActivationStatus> installExtension(BarController& bar,
                                                 const ExtensionCandidate& candidate) {
    platform::assertMainThread("driving.installExtension");
    const auto loader = seam::loaderOf(bar);
    if (!loader) {
        return std::nullopt;
    }
    return loader->load(candidate);
}

bool removeExtension(BarController& bar, const std::string& id) {
    platform::assertMainThread("driving.removeExtension");
    const auto loader = seam::loaderOf(bar);
    return loader && loader->deactivate(id);
}

// Saving a shared file through the part offer.

std::optional<PartOfferSave>
saveThroughPartOffer(BarController& bar, const std::filesystem::path& folder,
                     const std::optional<SharedConfigAuthorWords>& typed,
                     const std::optional<std::string>& fileName,
                     const SharedConfigPartSelection& selection) {
    platform::assertMainThread("driving.saveThroughPartOffer");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    PartOfferSave save;
    const auto offer = presets->makePartOfferView();
    const auto fields = offer->fieldTexts();
    save.fieldsAtOpen.assign(fields.begin(), fields.end());
    if (typed) {
        offer->fill(*typed);
    }
    {
        // The panel lends the offer's view as its accessory: it goes before the offer does.
        const auto panel = presets->makeSavePanel(*offer);
        save.panelCarriesOffer = panel->accessory == &offer->view();
        save.proposedFileName = panel->proposedFileName();
        if (fileName) {
            panel->setProposedFileName(*fileName);
        }
        save.savedFileName = panel->proposedFileName();
    }
    save.offerWords = offer->words();
    save.written = presets->exportPreset(folder / save.savedFileName, selection, save.offerWords);
    return save;
}

// A stored arrangement put back.

void restoreStoredArrangement(BarController& bar, const BarState& state) {
    platform::assertMainThread("driving.restoreStoredArrangement");
    if (const auto presets = presetsOf(bar)) {
        presets->seedOverrideStores(state);
    }
}

// Extensions loaded into the bar's process and withdrawn.

ActivationStatus loadExtensionInProcess(BarController& bar, const ExtensionCandidate& candidate) {
    platform::assertMainThread("driving.loadExtensionInProcess");
    const auto loader = seam::loaderOf(bar);
    return loader ? loader->load(candidate)
                  : ActivationStatus::failedToLoad("the bar has no extension loader");
}

bool withdrawExtension(BarController& bar, const std::string& extensionID) {
    platform::assertMainThread("driving.withdrawExtension");
    const auto loader = seam::loaderOf(bar);
    return loader && loader->hasLiveContributions(extensionID) && loader->deactivate(extensionID);
}

// Shortcut capture controls of the settings window.
bool clickShortcutClear(BarController& bar, const std::string& commandID) {
    platform::assertMainThread("driving.clickShortcutClear");
    const auto window = openSettingsWindowOf(bar);
    return window && ShortcutCaptureRows::clickClear(*window, commandID);
}

// The shared-file explanation on the General page.

std::optional<bool>
clickExplainSharedFileControl(std::shared_ptr<platform::UserDefaults> defaults) {
    platform::assertMainThread("driving.clickExplainSharedFileControl");
    return clickDetachedGeneralCheckbox(std::string(GeneralSettingsPage::explainSharedFileViewKey),
                                        explainSharedFileOnlyActions(std::move(defaults)));
}

// The theme reading of what lies under the bar.

void startSurfaceCompositeReading(BarController& bar) {
    platform::assertMainThread("driving.startSurfaceCompositeReading");
    if (const auto render = seam::renderOf(bar)) {
        render->startSurfaceCompositeReading();
    }
}

// The cap on retained versions.

void setHistoryRetentionCap(BarController& bar, std::int64_t cap) {
    platform::assertMainThread("driving.setHistoryRetentionCap");
    if (const auto& defaults = seam::readoutOf(bar).defaults) {
        HistoryRetentionPreference(defaults).setCap(cap);
    }
}

} // namespace vorlane::driving

namespace vorlane::seam {

std::shared_ptr<SettingsSidebarController> settingsWindowOf(const BarController& bar) {
    return driving::openSettingsWindowOf(bar);
}

} // namespace vorlane::seam

// The configuration panels' modals, recorded.
namespace vorlane::driving {

std::function<std::vector<std::string>()>
recordConfigurationPanelModals(BarControllerServices& services) {
    auto panels = std::make_shared<ScriptedPresetPanels>();
    services.presetPanels = panels;
    return [panels] { return panels->order(); };
}

bool saveConfigurationFile(BarController& bar, const std::filesystem::path& path,
                           const SharedConfigPartSelection& selection,
                           const SharedConfigAuthorWords& words) {
    platform::assertMainThread("driving.saveConfigurationFile");
    const auto presets = presetsOf(bar);
    return presets && presets->exportPreset(path, selection, words);
}

// Through the coordinator's port, so a bar whose preset part is not the program's own saves and
// keeps versions too.
void saveConfigurationNow(BarController& bar) {
    platform::assertMainThread("driving.saveConfigurationNow");
    if (const auto& presets = bar.presetCoordinator()) {
        presets->persistConfiguration();
    }
}

std::optional<HistoryEntry> keepVersionNow(BarController& bar) {
    platform::assertMainThread("driving.keepVersionNow");
    const auto& presets = bar.presetCoordinator();
    return presets ? presets->mintRetainedVersion(HistoryEntryKind::automatic, true, {})
                   : std::nullopt;
}

// Live clicks on the settings search results.

void presentSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window) {
    platform::assertMainThread("driving.presentSearchedSettingsWindow");
    if (auto* controller = inspection::SearchedSettingsWindow::Access::controller(window)) {
        SettingsSearchOnScreen::present(*controller);
    }
}

bool scrollSettingsSearchResultIntoView(const inspection::SearchedSettingsWindow& window,
                                        std::size_t row) {
    platform::assertMainThread("driving.scrollSettingsSearchResultIntoView");
    const auto* controller = inspection::SearchedSettingsWindow::Access::controller(window);
    return controller && SettingsSearchOnScreen::scrollResultIntoView(*controller, row);
}

void closeSearchedSettingsWindow(const inspection::SearchedSettingsWindow& window) {
    platform::assertMainThread("driving.closeSearchedSettingsWindow");
    if (auto* controller = inspection::SearchedSettingsWindow::Access::controller(window)) {
        SettingsSearchOnScreen::close(*controller);
    }
}

} // namespace vorlane::driving

// The review-detail choice on the General page.
namespace vorlane::driving {

std::optional<std::vector<std::string>>
chooseImportReviewDetailEntry(std::shared_ptr<platform::UserDefaults> defaults, int index) {
    platform::assertMainThread("driving.chooseImportReviewDetailEntry");
    auto actions = SettingsHostActions::inert();
    actions.importReviewDetailRead = [defaults] {
        return defaults ? SharedConfigImportReviewDetailPreference(defaults).detail()
                        : SharedConfigImportReviewDetail::parts;
    };
    actions.importReviewDetailWrite = [defaults](SharedConfigImportReviewDetail detail) {
        if (defaults) {
            SharedConfigImportReviewDetailPreference(defaults).setDetail(detail);
        }
    };
    return chooseDetachedGeneralPopUpEntry(
        std::string(GeneralSettingsPage::importReviewDetailViewKey), actions, index);
}

platform::Task<std::unordered_map<std::string, SourceItem>>
resolveItemsNow(std::shared_ptr<BarController> bar) {
    const auto resolution = bar ? seam::readoutOf(*bar).resolution : nullptr;
    if (!resolution) {
        co_return std::unordered_map<std::string, SourceItem>{};
    }
    (void)co_await resolution->resolve();
    co_return resolution->resolvedItemsByID();
}

} // namespace vorlane::driving
