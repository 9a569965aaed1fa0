/*
 * Turns the state of a running bar into plain values, menu rows and pictures that a check can
 * compare. A typical reading asserts the main thread, asks the seam for one part of the bar
 * (router, render pass, panel, settings window or a coordinator) and copies out what it finds; a
 * missing part gives nullopt, false or an empty collection. Functions that take a callback lend a
 * live view for the length of that call. Others build settings pages, lists or a panel of their
 * own over inert or fed actions, draw them and let them go. A few change a live view for a moment
 * and put it back before they return.
 */
#include "Probes/Seam/BarReadings.h"
#include "Engine/Geometry/BarGeometry.h"
#include "Hosting/SharedConfiguration/SharedConfigPartCatalog.h"

#include "Platform/Storage/UserDefaults.h"

#include "Hosting/Extensions/ExtensionState.h"

#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Engine/Loading/ExtensionLoader.h"
#include "Hosting/Settings/GeneralSettingsPage.h"
#include "Hosting/Settings/SettingsHostModel.h"

#include "Engine/Configuration/ChromeRegistry.h"
#include "Engine/Configuration/RenderOverrideStore.h"
#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Configuration/SettingsStore.h"
#include "Engine/Resolution/MembershipMutableSource.h"
#include "Engine/Resolution/MembershipStore.h"
#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Hosting/History/HistoryRetentionPreference.h"
#include "Hosting/Materials/BarMaterialRealizerUnionRegistry.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SettingsUndoStack.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/CanvasHostView.h"
#include "Platform/UI/Layer.h"
#include "Platform/Web/WebCanvasView.h"
#include "Probes/Seam/BarSeamParts.h"
#include "Probes/Seam/FedWindowPorts.h"
#include "Probes/Seam/HistoryListReadings.h"
#include "Probes/Seam/SearchedSettingsWindowAccess.h"
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"
#include "Probes/Seam/ShortcutCaptureReadings.h"
#include "Sources/Composition/UserGroupStore.h"
#include "Vorlane/Background/AssetLibrary.h"
#include "Vorlane/Background/BarBackground.h"
#include "Vorlane/Background/BarBackgroundSurfaceView.h"
#include "Vorlane/Background/BarMediaCanvas.h"
#include "Vorlane/Background/CanvasBridge.h"
#include "Vorlane/Background/CanvasWatchdog.h"
#include "Vorlane/Background/MediaPick.h"
#include "Vorlane/Background/WebCanvasPort.h"
#include "Vorlane/Chrome/BarLeaveTrackingView.h"
#include "Vorlane/Chrome/ChromeCoordinator.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/FocusModeController.h"
#include "Vorlane/Controller/SettingsBarPort.h"
#include "Vorlane/Controller/SettingsStepActions.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/Editors/CustomizeItemWindow.h"
#include "Vorlane/Input/BarItemDragSource.h"
#include "Vorlane/Input/BarShortcuts.h"
#include "Vorlane/Input/ClickRouting.h"
#include "Vorlane/Input/DragEnd.h"
#include "Vorlane/Input/DragGeometry.h"
#include "Vorlane/Input/DropCommit.h"
#include "Vorlane/Input/GroupMenus.h"
#include "Vorlane/Input/InputRouterParts.h"
#include "Vorlane/Input/InteractionRunner.h"
#include "Vorlane/Input/ItemDrags.h"
#include "Vorlane/Input/ItemHitTesting.h"
#include "Vorlane/Input/ItemMenus.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RightClickRouting.h"
#include "Vorlane/Input/RouterContext.h"
#include "Vorlane/Input/VerbRouter.h"
#include "Vorlane/ItemViews/BackdropStack.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/ItemViews/CountingLeafMeasurer.h"
#include "Vorlane/ItemViews/HostImageProvider.h"
#include "Vorlane/ItemViews/HostLeafMeasurer.h"
#include "Vorlane/ItemViews/IconNormalizer.h"
#include "Vorlane/ItemViews/IndicatorBandView.h"
#include "Vorlane/ItemViews/ItemBadgeViews.h"
#include "Vorlane/Presets/PresetCoordinator.h"
#include "Vorlane/Presets/SharedConfigImportReviewView.h"
#include "Vorlane/Presets/SharedConfigPartOfferView.h"
#include "Vorlane/Render/BarSurfaceCompositeReader.h"
#include "Vorlane/Render/ItemViewBuilder.h"
#include "Vorlane/Render/MemberViewReconciliation.h"
#include "Vorlane/Render/MemberViews.h"
#include "Vorlane/Render/RenderPassParts.h"
#include "Vorlane/Render/RenderPorts.h"
#include "Vorlane/Render/RenderStageStates.h"
#include "Vorlane/Render/SectionBoundaryMarks.h"
#include "Vorlane/Render/SettleCourier.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/Settings/SettingsPorts.h"
#include "Vorlane/SettingsWindow/BadgeCornerWellsView.h"
#include "Vorlane/SettingsWindow/DetachedGeneralCheckbox.h"
#include "Vorlane/SettingsWindow/DetachedGeneralControl.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/SettingsWindow/GeneralPageControls.h"
#include "Vorlane/SettingsWindow/MediaChooserRow.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsListCatalog.h"
#include "Vorlane/SettingsWindow/SettingsListDrawing.h"
#include "Vorlane/SettingsWindow/SettingsListMeasure.h"
#include "Vorlane/SettingsWindow/SettingsListView.h"
#include "Vorlane/SettingsWindow/SettingsSearchOnScreen.h"
#include "Vorlane/SettingsWindow/SettingsSearchWorking.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureRows.h"
#include "Vorlane/SettingsWindow/SidebarPicture.h"
#include "Vorlane/SettingsWindow/SidebarRowDrawings.h"
#include "Vorlane/SettingsWindow/SidebarRowExtents.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerCoordinator.h"
#include "Vorlane/Wiring/ProgramChromeCoordinator.h"
#include "Vorlane/Wiring/ProgramPresetCoordinator.h"
#include "Vorlane/Wiring/ProgramSettingsParts.h"
#include "Vorlane/Wiring/ProgramTowerCoordinator.h"

#include "Vorlane/Surface/SubstrateRenderer.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace vorlane {

namespace inspection {

namespace {

// The list is returned by value, so a loop over it holds shared pointers of its own, and the views
// stay alive even if a callback makes the bar rebuild its items. Without a render pass the list is
// empty, so callers loop zero times and need no null test.
std::vector<std::shared_ptr<BoxItemView>> topLevelViews(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

} // namespace

// Recurses into containers alone. A view counts as a container once one of three marks is set: a
// granted container box, a fold host footprint or a declared footprint. A group with two plain
// members therefore gives one reading with two members, whose own member lists are empty. A view
// with none of the marks reports no members even when item views lie inside it, so an empty list
// is no proof that there are no item subviews.
ItemViewReading readingOf(const BoxItemView& view) {
    const bool container =
        view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
    ItemViewReading reading{view.identity().token, view.section(), view.frame(),
                            view.isHidden(),       container,      {}};
    if (container) {
        for (const auto& member : itemViewsAmong(view.subviews())) {
            reading.members.push_back(readingOf(*member));
        }
    }
    return reading;
}

std::vector<ItemViewReading> itemViews(const BarController& bar) {
    platform::assertMainThread("inspection.itemViews");
    std::vector<ItemViewReading> readings;
    for (const auto& view : topLevelViews(bar)) {
        readings.push_back(readingOf(*view));
    }
    return readings;
}

// Reads the subviews of the substrate's item container, where itemViews reads the render pass's
// own list. The two can be compared: a view that left the list but still sits in the container
// shows up here and not there. No render pass, no substrate and no container all give the same
// empty result.
std::vector<ItemViewReading> containerItemViews(const BarController& bar) {
    platform::assertMainThread("inspection.containerItemViews");
    std::vector<ItemViewReading> readings;
    const auto render = seam::renderOf(bar);
    // The conditional yields a temporary, because one of its branches is nullptr, and the const
    // reference extends that temporary's life to the end of the scope. The same form recurs below
    // wherever a part of a part is read.
    const auto& substrate = render ? render->substratePort() : nullptr;
    const auto container = substrate ? substrate->itemContainerView() : nullptr;
    if (!container) {
        return readings;
    }
    for (const auto& view : itemViewsAmong(container->subviews())) {
        readings.push_back(readingOf(*view));
    }
    return readings;
}

// Goes through readItemView, which asserts the main thread and runs the callback at most once
// before it returns. That is why the lambda may capture the local by reference, and why the result
// stays nullopt when no top-level view has the identity.
std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity) {
    std::optional<ItemViewReading> found;
    readItemView(bar, identity, [&](const BoxItemView& view) { found = readingOf(view); });
    return found;
}

// Searches the top-level views in list order and stops at the first match, so a later view with
// the same token is not read. Members inside groups are not searched. The result tells whether the
// callback ran; the view is lent for that call, and a check copies what it needs from it.
bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readItemView");
    for (const auto& view : topLevelViews(bar)) {
        if (view->identity().token == identity) {
            read(*view);
            return true;
        }
    }
    return false;
}

// Asks the drag geometry for its gap, while layout reports the settled gap of the render pass. The
// two come from different parts of the bar, so a check picks the one its subject uses, or compares
// them.
std::optional<double> interItemGap(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? std::optional(router->dragGeometry().interItemGap()) : std::nullopt;
}

std::optional<LayoutReading> layout(const BarController& bar) {
    platform::assertMainThread("inspection.layout");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    LayoutReading reading;
    reading.chrome = render->currentChrome();
    reading.settledGap = render->settled().gap();
    reading.settledContentExtent = render->settled().contentExtent();
    // Degradations without an icon side are left out, and the index is dropped. With entries at 0,
    // 2 and 5 of which 2 and 5 carry a side, the list has two values, in index order, and does not
    // say which items they belong to. itemDegradations gives the whole map when the index matters.
    for (const auto& [index, degradation] : render->sizingOutcome().degradations()) {
        if (degradation.iconSide) {
            reading.degradedIconSides.push_back(*degradation.iconSide);
        }
    }
    // Assigned just when the render pass knows an availability; otherwise the field keeps the
    // value a new reading starts with.
    if (const auto availability = render->itemMainAxisAvailability()) {
        reading.mainAxisAvailability = *availability;
    }
    return reading;
}

// The session is copied into the result, so it is a snapshot: a drag that moves on afterwards does
// not show in it. nullopt means that the bar has no router. A bar at rest still gives a session,
// and its machine's isActive, which dragMachineActive reads, tells whether a drag is under way.
std::optional<drag::DragSession> dragSession(const BarController& bar) {
    platform::assertMainThread("inspection.dragSession");
    const auto router = seam::routerOf(bar);
    return router ? std::optional<drag::DragSession>(router->dragSession()) : std::nullopt;
}

bool dragMachineActive(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router && router->dragSession().machine.isActive();
}

// Two cases end in the same nullopt: a bar without a router, and a router whose drag end holds no
// image size. A check that must tell them apart asks dragSession first, which is absent in the
// first case alone.
std::optional<platform::Size> dragImageSize(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->dragEnd().dragImageSize : std::nullopt;
}

// One of three frames of the same panel. This one is the substrate's current frame,
// panelTargetFrame reads its panelFrame, and panelWindowFrame reads the frame of the window
// itself. They are separate readings and need not agree at a given moment, so the choice depends
// on what the check is about.
std::optional<platform::Rect> panelFrame(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->currentFrame()) : std::nullopt;
}

std::optional<platform::Bitmap> panelPicture(const BarController& bar) {
    platform::assertMainThread("inspection.panelPicture");
    const auto panel = seam::panelOf(bar);
    return panel ? panelPicture(*panel) : std::nullopt;
}

// Kit and settings window

namespace {

// The panel's content view when it has an area to draw.
std::shared_ptr<platform::View> drawableContent(const BarPanelSubstrate& panel) {
    const auto content = panel.contentContainerView();
    if (!content) {
        return nullptr;
    }
    const platform::Rect bounds = content->bounds();
    // Both sides must be above zero: bounds of 0 by 40 give null just as a missing content view
    // does. The callers can then draw without a size test of their own.
    return bounds.size.width > 0 && bounds.size.height > 0 ? content : nullptr;
}

// A backing scale of zero or below is replaced by 1.0, so that a picture is not asked for at a
// scale that would leave it without pixels. A scale of 2 passes through unchanged, and a scale of
// 0 becomes 1.
double drawingScale(const BarPanelSubstrate& panel) {
    const double scale = panel.panel().backingScale();
    return scale > 0 ? scale : 1.0;
}

// Drawn over the window background, as the panel shows over a desktop; the view's own background
// is put back before the picture is handed out. Absent for a view no wider or higher than
// `least` points.
std::optional<platform::Bitmap> pictureOverWindowBackground(platform::View& content, double least,
                                                            double scale) {
    const platform::Rect bounds = content.bounds();
    // Written as a negated greater-than, so that a side that is not a number is refused as well; a
    // plain less-or-equal test would let it through. With `least` at 1, bounds of 1 by 40 give no
    // picture and bounds of 2 by 40 are drawn. With `least` at 0, a sliver of half a point is
    // still drawn.
    if (!(bounds.size.width > least) || !(bounds.size.height > least)) {
        return std::nullopt;
    }
    auto& layer = *content.layer();
    // The steps must keep this order: remember the colour, set the window background, draw, put
    // the old colour back. The view belongs to the live bar, so a return placed between the set
    // and the put-back would leave the bar in the wrong colour.
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    platform::Bitmap drawn = content.snapshot(bounds, scale);
    // Put back before the emptiness test below, so that the early return for an empty picture
    // leaves the layer as it was too.
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

} // namespace

// Does the drawing for both overloads; the one that takes a bar finds the panel and calls this
// one. It passes a least side of 0 and the panel's own backing scale, so the picture has the
// density of the screen, unlike the item and tower pictures, which are fixed at one pixel to a
// point.
std::optional<platform::Bitmap> panelPicture(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.panelPicture");
    const auto content = panel.contentContainerView();
    if (!content) {
        return std::nullopt;
    }
    return pictureOverWindowBackground(*content, 0, drawingScale(panel));
}

// File items, media, canvas and application verbs

std::vector<MenuRowReading> menuReading(const platform::Menu& menu) {
    // Walks the menu depth first and copies the rows into a tree of plain values, so the result
    // holds nothing of the menu and can outlive it. Separators and other kinds become rows as
    // well, told apart by `kind`, which keeps a row's index equal to the item's index in the menu.
    std::vector<MenuRowReading> rows;
    for (const auto& item : menu.items()) {
        MenuRowReading row;
        row.kind = item.kind;
        row.title = item.title;
        row.keyEquivalent = item.keyEquivalent;
        row.keyEquivalentModifiers = item.keyEquivalentModifierMask;
        // Asked of the menu rather than read from the item, so the answer is the one the menu
        // gives for its row.
        row.enabled = menu.isEnabled(item);
        // One three-way state becomes two flags: on sets `checked`, mixed sets `mixed`, and
        // another state leaves both false. The two can therefore not be true together.
        row.checked = item.state == platform::MenuItemState::on;
        row.mixed = item.state == platform::MenuItemState::mixed;
        // Kept apart from the submenu's rows so that an empty submenu can be told from none: the
        // first gives true with no rows, the second gives false with no rows.
        row.hasSubmenu = item.submenu != nullptr;
        if (item.submenu) {
            row.submenu = menuReading(*item.submenu);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Builds the menu anew for the facts given and reads it; nothing here shows it. No router, no menu
// built and a menu without rows all read as an empty list, so a check that depends on the
// difference needs another reading beside this one.
std::vector<MenuRowReading> itemMenu(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("inspection.itemMenu");
    const auto router = seam::routerOf(bar);
    const auto menu = router ? router->itemMenus().buildItemMenu(facts) : nullptr;
    return menu ? menuReading(*menu) : std::vector<MenuRowReading>{};
}

// Builds up to four blocks in a fixed order: the item's own rows, the given leading rows, the
// application's rows and the recent documents. The bar is read once, before the first suspension,
// and afterwards reached through a weak pointer, so waiting for the application does not keep the
// router alive. If the router goes away during the wait, the rows gathered so far are still
// returned and the recent documents are left out.
platform::Task<std::vector<MenuRowReading>> itemMenuWithBlocks(const BarController& bar,
                                                               ItemMenuBlocks blocks) {
    platform::assertMainThread("inspection.itemMenuWithBlocks");
    const std::weak_ptr<input::InputRouterParts> weak = seam::routerOf(bar);
    std::shared_ptr<platform::Menu> menu;
    if (const auto router = weak.lock()) {
        // Without item facts the blocks start from an empty menu, so a check can read the leading,
        // application or recent rows by themselves. With facts, a builder that returns no menu
        // ends the reading with an empty list.
        menu = blocks.item ? router->itemMenus().buildItemMenu(*blocks.item)
                           : std::make_shared<platform::Menu>();
    }
    if (!menu) {
        co_return std::vector<MenuRowReading>{};
    }
    for (const auto& title : blocks.leadingRows) {
        menu->addItem(platform::MenuItem::row(title));
    }
    if (blocks.applicationRows) {
        std::weak_ptr<input::ItemMenus> menus;
        if (const auto router = weak.lock()) {
            // An aliasing shared pointer: it points at the router's item menus but shares
            // ownership of the router itself. The weak pointer made from it therefore expires when
            // the router does, and the strong one ends with this block, before the wait below
            // begins.
            menus = std::shared_ptr<input::ItemMenus>(router, &router->itemMenus());
        }
        co_await input::ItemMenus::appendApplicationMenus(menus, menu, blocks.bundleID);
    }
    if (blocks.recentDocuments) {
        if (const auto router = weak.lock()) {
            router->itemMenus().appendRecentDocuments(*menu, blocks.bundleID);
        }
    }
    co_return menuReading(*menu);
}

// A plain function that hands on the bar's task, not a coroutine. The thread assertion therefore
// runs at the call itself and not later, when the task is awaited.
platform::Task<std::set<std::string>> resolvedTitlesOfApplication(BarController& bar,
                                                                  std::string bundleID) {
    platform::assertMainThread("inspection.resolvedTitlesOfApplication");
    return bar.resolvedTitlesForBundleID(std::move(bundleID));
}

std::vector<MenuRowReading> groupWindowMenu(const BarController& bar,
                                            const std::vector<GroupMenuEntry>& entries,
                                            const std::string& group) {
    platform::assertMainThread("inspection.groupWindowMenu");
    const auto router = seam::routerOf(bar);
    const auto menu =
        router ? router->groupMenus().buildGroupWindowMenu(entries, ItemIdentity{group}) : nullptr;
    return menu ? menuReading(*menu) : std::vector<MenuRowReading>{};
}

// Draws the page of the first declared pane with this extension ID, in a detached controller of
// its own. Each of the pane's sections is given the extension as owner, so stored values are
// looked up in that extension's settings. The steps follow an order that the other detached pages
// here share: set the size, build the page, lay it out, take the picture. No registry and no
// matching pane both give nullopt.
std::optional<std::vector<std::uint8_t>> extensionSettingsPagePNG(const BarController& bar,
                                                                  const std::string& extensionID,
                                                                  int width, int heightPerRow,
                                                                  int minimumHeight) {
    platform::assertMainThread("inspection.extensionSettingsPagePNG");
    const auto& registry = seam::readoutOf(bar).paneRegistry;
    if (!registry) {
        return std::nullopt;
    }
    std::optional<DeclaredSettingsPane> pane;
    for (auto& declared : registry->allPanes()) {
        if (declared.extensionID == extensionID) {
            pane = std::move(declared);
            break;
        }
    }
    if (!pane) {
        return std::nullopt;
    }
    const auto controller = DetailViewController::make();
    std::size_t rows = 0;
    for (const auto& section : pane->page.allSections()) {
        rows += section.rows.size();
    }
    // The height grows with the number of rows over all sections but does not fall below the
    // minimum. With 40 for each row and a minimum of 300, twelve rows give 480, while three rows
    // come to 120 and are raised to 300.
    controller->setDetachedPaneSize(width,
                                    std::max(static_cast<int>(rows) * heightPerRow, minimumHeight));
    std::vector<OwnedSettingsSection> owned;
    for (const auto& section : pane->page.allSections()) {
        owned.push_back(OwnedSettingsSection{extensionID, section});
    }
    const std::string pageID = extensionID + ".detached";
    const auto page = SettingsSectionOwnership::page(pageID, pane->page.title, owned);
    const auto settings = bar.settingsStore();
    // Drawn only: a write from it goes nowhere, and no custom or list view is made.
    controller->buildExtensionPage(
        pageID, pane->page.title, owned, page, {}, {},
        [settings](const std::string& owner, const std::string& key) {
            return settings->reader(owner)->string(key);
        },
        SettingsControlFactory::RowWriter{}, [](const std::string&) -> QWidget* { return nullptr; },
        [](const SettingsList&) -> QWidget* { return nullptr; });
    controller->layOutDetachedPane();
    return controller->detachedPanePNG();
}

// Lends the top-level views one after another in the render pass's order. Members of groups are
// not visited; a check reaches those from inside the callback with readChildItemViews.
void readItemViews(const BarController& bar, const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readItemViews");
    for (const auto& view : topLevelViews(bar)) {
        read(*view);
    }
}

// Looks the identity up in the frames the placement recorded, rather than asking the view where it
// is now. A view that is being moved, by a drag for instance, can thus stand elsewhere than this
// frame says. An item without a recorded placement gives nullopt.
std::optional<platform::Rect> placedFrame(const BarController& bar, std::string_view identity) {
    platform::assertMainThread("inspection.placedFrame");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    const auto& frames = render->placement().basePlacedFrames();
    const auto found = frames.find(ItemIdentity{std::string(identity)});
    return found != frames.end() ? std::optional(found->second) : std::nullopt;
}

// False stands for a horizontal bar and also for one without a render pass, so a check that relies
// on the answer first makes sure there is a pass, for example through layout.
bool isVertical(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render && render->isVertical();
}

std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames(const BarController& bar) {
    platform::assertMainThread("inspection.dragSlotFrames");
    const auto router = seam::routerOf(bar);
    return router ? router->dragGeometry().dragSlotFrames()
                  : std::vector<DropRepositionMapping::RenderedItem>{};
}

std::optional<std::pair<std::string, ApplicationFileDrop::Mark>>
fileDropPreview(const BarController& bar, const std::vector<std::string>& files,
                platform::Point point) {
    platform::assertMainThread("inspection.fileDropPreview");
    const auto router = seam::routerOf(bar);
    if (!router) {
        return std::nullopt;
    }
    // Puts the files and the point into a drag update and asks the drag geometry what they would
    // land on. It is a question alone: no drop is committed here, so a check can try several
    // points in a row.
    const auto target =
        router->dragGeometry().fileDropTarget(input::DragUpdate{files, {}, {}, point});
    if (!target) {
        return std::nullopt;
    }
    // A target whose view carries no item identity still counts as a target: the token is left
    // empty and the mark is kept. nullopt is for the case of no target at all, and for a bar
    // without a router.
    const auto identity = itemIdentityOf(target->first.get());
    return std::pair(identity ? identity->token : std::string(), target->second);
}

std::optional<platform::Bitmap> itemContentPicture(const BarController& bar) {
    platform::assertMainThread("inspection.itemContentPicture");
    const auto render = seam::renderOf(bar);
    const auto content = render ? render->viewSet().contentContainer() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    // Pending layout is settled first, so the picture shows the item views at the places they are
    // due to have and not at those of the pass before. The scale is fixed at 1.0, one pixel to a
    // point, which keeps pixel positions the same on screens of different density.
    content->layoutSubtreeIfNeeded();
    return pictureOverWindowBackground(*content, 1, 1.0);
}

std::optional<std::string> fileURLForDrag(const BarController& bar, const ItemIdentity& identity) {
    platform::assertMainThread("inspection.fileURLForDrag");
    const auto router = seam::routerOf(bar);
    return router ? router->itemDrags().fileURLForDrag(identity) : std::nullopt;
}

std::optional<platform::PasteboardItem> dragPasteboardItem(const BarController& bar,
                                                           const std::string& sourceID,
                                                           const ItemIdentity& identity) {
    platform::assertMainThread("inspection.dragPasteboardItem");
    const auto router = seam::routerOf(bar);
    return router ? router->itemDrags().makeDragPasteboardItem(sourceID, identity) : std::nullopt;
}

unsigned itemDragOperations(platform::DraggingContext context) {
    // A source whose end does nothing, asked for its mask alone.
    input::BarItemDragSource source([](unsigned, platform::Point) {});
    return source.sourceOperationMask(context);
}

// The count belongs to the drag source class and not to one bar, so drags from another bar in the
// same process add to it. A check reads it before and after its own drag and compares: 4 and then
// 5 means one drag ended in between.
std::int64_t itemDragEndings() {
    return input::BarItemDragSource::endedCount();
}

// nullopt means that the bar has no settings coordinator, which is different from a reading with
// both switches off. The two switches are read in the same call, so they belong to the same
// moment.
std::optional<CarryOutReading> carryOut(const BarController& bar) {
    platform::assertMainThread("inspection.carryOut");
    const auto settings = seam::partsOf(bar).settings.lock();
    if (!settings) {
        return std::nullopt;
    }
    return CarryOutReading{settings->documentsCarryOutEnabled(),
                           settings->foldersCarryOutEnabled()};
}

namespace {

// The part is held weakly by the seam and locked here. The shared pointer returned keeps the
// coordinator alive while the caller reads, and it is null once the bar has let the coordinator
// go.
std::shared_ptr<ProgramTowerCoordinator> programTower(const BarController& bar) {
    return seam::partsOf(bar).programTower.lock();
}

// Null rows are passed over, so a position in the result need not be the position in the view
// list: rows A, null, B give the identities A, B.
std::vector<ItemIdentity> rowIdentities(const std::vector<std::shared_ptr<BoxItemView>>& rows) {
    std::vector<ItemIdentity> identities;
    for (const auto& row : rows) {
        if (row) {
            identities.push_back(row->identity());
        }
    }
    return identities;
}

} // namespace

// Brings two sources together. The coordinator says which entries the tower should hold, and the
// hover tower says which it has drawn, in which rows and in what panel. Both are needed, so a bar
// that lacks one of them gives nullopt. Comparing `entries` with `drawnEntries` shows whether the
// drawing has caught up with the items.
std::optional<TowerReading> tower(const BarController& bar) {
    platform::assertMainThread("inspection.tower");
    const auto program = programTower(bar);
    const auto coordinator = seam::partsOf(bar).tower.lock();
    const auto& hover = program ? program->tower() : nullptr;
    if (!coordinator || !hover) {
        return std::nullopt;
    }
    TowerReading reading;
    reading.entries = coordinator->towerChildItems();
    reading.drawnEntries = hover->renderedChildIdentities();
    reading.primaryRows = rowIdentities(hover->primaryRowViews());
    reading.besideRows = rowIdentities(hover->besideRowViews());
    reading.besideAnchor = hover->besideAnchorIdentity();
    reading.panelVisible = hover->panel().isVisible();
    reading.panelFrame = hover->panel().frame();
    reading.panelWindowNumber = hover->panel().windowNumber();
    const auto& surfaces = coordinator->subSurfaces();
    // A coordinator without sub-surfaces reads as not open, not as an absent reading.
    reading.surfacesOpen = surfaces && surfaces->isOpen();
    return reading;
}

// The panel's visibility is not tested, so a tower that is hidden but still has a content view can
// be drawn as well; tower tells whether the panel is visible. Layout is settled before drawing,
// and the picture has one pixel to a point. A content view no more than one point wide or high
// gives nullopt.
std::optional<platform::Bitmap> towerPicture(const BarController& bar) {
    platform::assertMainThread("inspection.towerPicture");
    const auto program = programTower(bar);
    const auto& hover = program ? program->tower() : nullptr;
    const auto content = hover ? hover->panel().contentView() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    content->layoutSubtreeIfNeeded();
    return pictureOverWindowBackground(*content, 1, 1.0);
}

std::optional<std::string> towerCellDragSource(const BarController& bar,
                                               const ItemIdentity& identity) {
    platform::assertMainThread("inspection.towerCellDragSource");
    const auto router = seam::routerOf(bar);
    return router ? router->itemDrags().towerChildSourceID(identity) : std::nullopt;
}

bool wearsProgramMedia(const BarController& bar) {
    return seam::partsOf(bar).programSettings.lock() != nullptr;
}

// Says that a surface is installed, not that it is drawn or lies in the view tree.
// drawsBackgroundSurface asks the panel about drawing, and backgroundSurfaceInViewTree looks for a
// superview.
bool wearsBackgroundSurface(const BarController& bar) {
    platform::assertMainThread("inspection.wearsBackgroundSurface");
    const auto panel = seam::panelOf(bar);
    return panel && panel->installedBackgroundSurface() != nullptr;
}

std::optional<std::filesystem::path> bundledSamplesFolder() {
    return ProgramSettingsParts::bundledSamplesURL();
}

CodableColor canvasFloorColor() {
    return ProgramSettingsParts::canvasFloorColor();
}

// Gives the text of the script for a call and runs nothing, so the quoting of arguments can be
// checked without a bar or a web page.
std::string canvasCallScript(std::string_view function,
                             const std::vector<CanvasCallArgument>& arguments) {
    return CanvasBridgeScript::call(function, arguments);
}

CodableColor canvasColorSetting(const std::optional<std::string>& stored, CodableColor fallback) {
    return canvasColor(stored, fallback);
}

double canvasSpeedSetting(const std::optional<std::string>& stored) {
    return canvasSpeedPercent(stored);
}

// Rendering, layout, drag and focus

std::vector<UserGroupRecord> userGroupRecords(const BarController& bar) {
    platform::assertMainThread("inspection.userGroupRecords");
    const auto& store = seam::readoutOf(bar).userGroupStore;
    return store ? store->records() : std::vector<UserGroupRecord>{};
}

std::shared_ptr<const LeafExtentResolving> leafMeasurer(double backingScale) {
    return HostLeafMeasurer::forBar(backingScale);
}

platform::Rect leafUnionFrame(const BoxItemView& view) {
    return IndicatorBandView::leafUnionFrame(view);
}

// A view without an icon leaf gives nullopt, so a missing icon is not mistaken for one with an
// empty frame.
std::optional<platform::Rect> iconLeafFrame(const BoxItemView& view) {
    const auto icon = IndicatorBandView::iconLeafView(view);
    return icon ? std::optional(icon->frame()) : std::nullopt;
}

double iconEdgeCoordinate(const BoxItemView& view, double fallback, double sign,
                          Orientation orientation) {
    return IndicatorBandView::iconEdgeCoordinate(view, fallback, sign, orientation);
}

// Reads the chrome of the strategy that is active in the registry. layout gives the chrome the
// render pass holds as current, and liveChrome the one the chrome coordinator holds. These are
// three places, and a check of a chrome change can read all three to see how far the change has
// come.
std::optional<ChromeConfig> activeChrome(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    const auto& chrome = render ? render->chromeRegistry() : nullptr;
    const auto strategy = chrome ? chrome->active() : nullptr;
    return strategy ? std::optional(strategy->chrome()) : std::nullopt;
}

// The frames come in subview order and without names, and members that share an identity are all
// listed. They are in the coordinates of `view`; memberFramesByIdentity gives them by token
// instead.
std::vector<platform::Rect> childItemFrames(const BoxItemView& view) {
    std::vector<platform::Rect> frames;
    for (const auto& member : itemViewsAmong(view.subviews())) {
        frames.push_back(member->frame());
    }
    return frames;
}

std::map<std::int64_t, ItemDegradation> itemDegradations(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->sizingOutcome().degradations()
                  : std::map<std::int64_t, ItemDegradation>{};
}

std::optional<GroupMemberPlan> memberPlan(const BarController& bar, const ItemIdentity& identity) {
    const auto render = seam::renderOf(bar);
    return render ? render->memberPlan(identity) : std::nullopt;
}

std::optional<DragPhase> dragPhase(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->dragRenderState() : std::nullopt;
}

std::optional<DragRenderPlan> dragRenderPlan(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->dragRenderSummary() : std::nullopt;
}

PlacedFrames placedFrames(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->placement().basePlacedFrames() : PlacedFrames{};
}

std::optional<platform::Rect> contentContainerBounds(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    const auto container = render ? render->viewSet().contentContainer() : nullptr;
    return container ? std::optional(container->bounds()) : std::nullopt;
}

namespace {

// A coroutine that takes its arguments by value, so once it is suspended it depends on nothing in
// its caller. The optional is filled even for a menu without rows: an application with nothing to
// offer gives an empty list, while a missing router gives nullopt through noMenu.
platform::Task<std::optional<std::vector<MenuRowReading>>>
entriesOf(std::weak_ptr<input::ItemMenus> menus, std::optional<std::string> bundleID) {
    // A menu of the seam's own, never shown: the check gets its rows.
    auto menu = std::make_shared<platform::Menu>();
    co_await input::ItemMenus::appendApplicationMenus(std::move(menus), menu, std::move(bundleID));
    co_return menuReading(*menu);
}

// Exists because its caller is a plain function and must return a task from both branches of its
// conditional, even when there is nothing to wait for.
platform::Task<std::optional<std::vector<MenuRowReading>>> noMenu() {
    co_return std::nullopt;
}

} // namespace

// Not a coroutine itself: the assertion and the router lookup run at the call, and the reference
// to the bar is not carried into a suspended frame. The item menus are passed as a pointer that
// shares the router's ownership, which turns weak on entry to entriesOf, so the task does not keep
// the router alive.
platform::Task<std::optional<std::vector<MenuRowReading>>>
applicationMenuEntries(const BarController& bar, std::optional<std::string> bundleID) {
    platform::assertMainThread("inspection.applicationMenuEntries");
    const auto router = seam::routerOf(bar);
    return router ? entriesOf(std::shared_ptr<input::ItemMenus>(router, &router->itemMenus()),
                              std::move(bundleID))
                  : noMenu();
}

ViewInstance backgroundSurfaceInstance(const BarController& bar) {
    platform::assertMainThread("inspection.backgroundSurfaceInstance");
    const auto panel = seam::panelOf(bar);
    return panel ? ViewInstance(panel->installedBackgroundSurface()) : nullptr;
}

std::map<std::string, ViewInstance> topLevelViewInstances(const BarController& bar) {
    platform::assertMainThread("inspection.topLevelViewInstances");
    std::map<std::string, ViewInstance> instances;
    for (const auto& view : topLevelViews(bar)) {
        // Keeps the first view of a token when two top-level views share it, in line with
        // readItemView, which also stops at the first.
        instances.try_emplace(view->identity().token, view);
    }
    return instances;
}

std::map<std::string, ViewInstance> memberViewInstances(const BarController& bar) {
    platform::assertMainThread("inspection.memberViewInstances");
    std::map<std::string, ViewInstance> instances;
    for (const auto& view : topLevelViews(bar)) {
        // Uses the test that readingOf applies, so both agree on which views are groups. Plain
        // items are skipped even if they have item subviews.
        if (!readingOf(*view).groupContainer) {
            continue;
        }
        for (auto& [identity, member] : MemberViewReconciliation::itemViewsByIdentity(*view)) {
            // The last group wins here: if a token is found in two groups, the view from the later
            // one replaces the earlier. This is the opposite of topLevelViewInstances, which keeps
            // the first, so a check that puts one member in two groups reads them with
            // memberViewInstancesOf, one group at a time.
            instances.insert_or_assign(identity.token, std::move(member));
        }
    }
    return instances;
}

std::map<std::string, platform::Rect> memberFramesByIdentity(const BoxItemView& view) {
    std::map<std::string, platform::Rect> frames;
    for (const auto& [identity, member] : MemberViewReconciliation::itemViewsByIdentity(view)) {
        frames.emplace(identity.token, member->frame());
    }
    return frames;
}

// Finds the first group that holds the member and gives the member's frame in the coordinates of
// the group's parent, the space in which the top-level frames are given. nullopt covers no such
// member, a hidden member, a hidden group and a group outside the view tree.
std::optional<platform::Rect> shownMemberFrame(const BarController& bar,
                                               const std::string& identity) {
    platform::assertMainThread("inspection.shownMemberFrame");
    for (const auto& view : topLevelViews(bar)) {
        if (!readingOf(*view).groupContainer) {
            continue;
        }
        const auto members = MemberViewReconciliation::itemViewsByIdentity(*view);
        const auto member = members.find(ItemIdentity{identity});
        // A group without the member is passed over and the search goes on. Once a group does hold
        // it, that group decides: if the member or the group is hidden the answer is nullopt, even
        // if a later group shows the same identity.
        if (member == members.end()) {
            continue;
        }
        if (member->second->isHidden() || view->isHidden() || !view->superview()) {
            return std::nullopt;
        }
        // The member's frame is in the group's coordinates, so it goes to the window and from
        // there into the group's parent. With plain offsets, a group at x 100 and a member at x 8
        // inside it give x 108.
        return view->superview()->convertFromWindow(view->convertToWindow(member->second->frame()));
    }
    return std::nullopt;
}

std::optional<SettleFlightReading> settleFlight(const BarController& bar) {
    platform::assertMainThread("inspection.settleFlight");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    const auto& courier = render->settleCourier();
    SettleFlightReading reading;
    reading.flying = courier.flyingIdentity().has_value();
    // The identity, the flier and the panel are tested one by one, since the courier hands them
    // out separately. A check can so see a flight whose flier or panel is not there and does not
    // have to take one for proof of the others.
    if (courier.flyingIdentity()) {
        reading.identity = courier.flyingIdentity()->token;
    }
    if (const auto& flier = courier.flier()) {
        // Taken from the presentation and not from the model, so a reading made in mid-flight
        // gives the frame as it is shown at that moment and two readings can show the movement.
        reading.flierFrame = flier->layer()->presentation().frame;
        reading.flierImage = flier->image();
    }
    const auto* panel = courier.panel();
    reading.panelShown = panel && panel->isVisible();
    return reading;
}

// Gives the flying item's frame in the coordinates of the item content container, so it can be
// compared with placed frames. The flight must be that of the given identity; another item in
// flight gives nullopt, as does a container outside a window or a window that is on none of the
// given screens.
std::optional<platform::Rect> settleFlierInContent(const BarController& bar,
                                                   const std::string& identity,
                                                   const platform::Screens& screens) {
    platform::assertMainThread("inspection.settleFlierInContent");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    const auto& courier = render->settleCourier();
    if (!courier.flyingIdentity() || courier.flyingIdentity()->token != identity) {
        return std::nullopt;
    }
    const auto container = render->viewSet().contentContainer();
    const auto* window = container ? container->host() : nullptr;
    const auto screen = window ? screens.screenOf(window->frameInScreen()) : std::nullopt;
    if (!screen) {
        return std::nullopt;
    }
    const platform::Rect flier = courier.flier()->layer()->presentation().frame;
    // The flier's origin counts from the corner of its screen, so the screen's own origin is added
    // before the conversion. A flier at (300, 20) on a screen that begins at (1920, 0) stands at
    // (2220, 20) on the desktop. The point alone is converted; the size is passed on unchanged.
    const auto origin = container->convertFromScreen(platform::Point{
        flier.origin.x + screen->frame.origin.x, flier.origin.y + screen->frame.origin.y});
    if (!origin) {
        return std::nullopt;
    }
    return platform::Rect{*origin, flier.size};
}

std::optional<platform::Rect> panelWindowFrame(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->panel().frame()) : std::nullopt;
}

std::optional<std::uint64_t> panelWindowNumber(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->windowNumber()) : std::nullopt;
}

std::optional<platform::Rect> panelContentBounds(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    const auto content = panel ? panel->contentContainerView() : nullptr;
    return content ? std::optional(content->bounds()) : std::nullopt;
}

// The content's bounds are converted to screen coordinates, where panelContentBounds leaves them
// in the view's own. Use this one to compare with pointer positions or window frames.
std::optional<platform::Rect> panelContentScreenFrame(const BarController& bar) {
    platform::assertMainThread("inspection.panelContentScreenFrame");
    const auto panel = seam::panelOf(bar);
    const auto content = panel ? panel->contentContainerView() : nullptr;
    return content ? content->convertToScreen(content->bounds()) : std::nullopt;
}

namespace {

// Subviews are stored back to front, as the reversed hit test in memberCentreHit relies on, so a
// greater index lies nearer to the viewer. A null view is refused whatever the search says, and a
// view that is deeper in the tree but not a direct child gives nullopt.
std::optional<std::size_t> subviewIndex(const platform::View& parent,
                                        const std::shared_ptr<platform::View>& view) {
    const auto& subviews = parent.subviews();
    const auto found = std::find(subviews.begin(), subviews.end(), view);
    if (!view || found == subviews.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - subviews.begin());
}

// Climbs from the view through its superviews. The view itself counts, so a view lies inside
// itself, and a null view lies in nothing.
bool liesInside(const platform::View* view, const platform::View* container) {
    for (; view; view = view->superview()) {
        if (view == container) {
            return true;
        }
    }
    return false;
}

} // namespace

bool drawsBackgroundSurface(const BarController& bar) {
    platform::assertMainThread("inspection.drawsBackgroundSurface");
    const auto panel = seam::panelOf(bar);
    return panel && panel->drawsBackgroundSurface();
}

std::vector<platform::Rect> framesAboveBackgroundSurface(const BarController& bar) {
    platform::assertMainThread("inspection.framesAboveBackgroundSurface");
    const auto panel = seam::panelOf(bar);
    return panel ? panel->framesAboveBackgroundSurface() : std::vector<platform::Rect>{};
}

std::optional<PanelLayeringReading> panelLayering(const BarController& bar) {
    platform::assertMainThread("inspection.panelLayering");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    const auto content = panel->contentContainerView();
    const auto items = panel->itemContainerView();
    const auto surfaces = panel->surfaceContainerView();
    const auto& surface = panel->installedBackgroundSurface();
    // The order of the containers says something about the surface only while the surface lies in
    // the surface container. If it is missing or hangs elsewhere, there is no reading at all,
    // rather than two indexes that would not describe it.
    if (!content || !items || !surfaces || !surface || !liesInside(surface.get(), surfaces.get())) {
        return std::nullopt;
    }
    // Indexes of 0 for the surfaces and 1 for the items mean that the background lies behind the
    // items. Each index may be nullopt by itself when that container is not a direct subview of
    // the content.
    return PanelLayeringReading{subviewIndex(*content, surfaces), subviewIndex(*content, items)};
}

bool panelWindowVisible(const BarController& bar) {
    platform::assertMainThread("inspection.panelWindowVisible");
    const auto panel = seam::panelOf(bar);
    // Asks the window whether it is visible. panelShown asks the substrate whether it is hidden,
    // which is a separate state, so the two may differ.
    return panel && panel->panel().isVisible();
}

// The result is in window coordinates, not on the screen. To compare it with a pointer position a
// check adds the panel's origin, as hoverItems does for its screen frames.
std::optional<platform::Rect> contentRectInWindow(const BarController& bar,
                                                  const platform::Rect& rect) {
    const auto render = seam::renderOf(bar);
    const auto container = render ? render->viewSet().contentContainer() : nullptr;
    return container ? std::optional(container->convertToWindow(rect)) : std::nullopt;
}

// The first view with the identity decides. If it has no superview the answer is false at once,
// without a look at later views with the same token. The parent is lent for the callback alone.
bool readItemContainerView(const BarController& bar, std::string_view identity,
                           const std::function<void(const platform::View&)>& read) {
    platform::assertMainThread("inspection.readItemContainerView");
    for (const auto& view : topLevelViews(bar)) {
        if (view->identity().token == identity) {
            if (const auto* container = view->superview()) {
                read(*container);
                return true;
            }
            return false;
        }
    }
    return false;
}

// The same process-wide count as itemDragEndings, so the same rule holds: compare two readings and
// do not rely on the number itself.
std::int64_t itemDragsEnded() {
    return input::BarItemDragSource::endedCount();
}

std::vector<std::int64_t> foldedItemIndices(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->sizingOutcome().foldedGridIndices() : std::vector<std::int64_t>{};
}

std::vector<platform::Size> itemViewExtents(const BarController& bar) {
    platform::assertMainThread("inspection.itemViewExtents");
    std::vector<platform::Size> extents;
    const auto render = seam::renderOf(bar);
    if (!render) {
        return extents;
    }
    // The extents are asked for at the item size of the current chrome, in the order of the item
    // views. itemExtent lets the check name the size instead, to see how one view would answer at
    // another.
    const double itemSize = render->currentChrome().itemSize;
    for (const auto& view : render->itemViews()) {
        extents.push_back(render->viewExtent(*view, itemSize));
    }
    return extents;
}

std::vector<ShownSubview> shownItemSubviews(const BoxItemView& view) {
    std::vector<ShownSubview> shown;
    for (const auto& member : itemViewsAmong(view.subviews())) {
        if (!member->isHidden()) {
            // The midpoint is taken in the member's own bounds and then converted to the window,
            // so it is a point a press can be sent to: bounds of 48 by 48 from zero give (24, 24)
            // before conversion. The member's own hidden flag is tested, not that of its
            // ancestors.
            const auto bounds = member->bounds();
            shown.push_back({member->identity().token, member->convertToWindow(platform::Point{
                                                           bounds.midX(), bounds.midY()})});
        }
    }
    return shown;
}

platform::Bitmap drawingOf(const platform::View& view) {
    platform::assertMainThread("inspection.drawingOf");
    // The qualification is needed: without it the name would mean this very function, which would
    // then call itself without end.
    return vorlane::drawingOf(view);
}

std::optional<CodableColor> pixelAt(const platform::Bitmap& bitmap, platform::Point point,
                                    const platform::Rect& rect) {
    return sampleBitmapRegion(bitmap, point, rect);
}

std::vector<platform::Point> samplePoints(int n, const platform::Rect& rect) {
    return legibilitySamplePoints(n, rect);
}

std::optional<platform::Image> symbolArtwork(const std::string& name) {
    return SubstrateRenderer::makeImage(ResolvedImage::systemSymbol(name), NoHostPixels{});
}

// nullopt says that this bar does not count leaf measurements, which is not the same as a count of
// zero. To learn what one pass costs, take the difference of two readings.
std::optional<std::int64_t> leafMeasurements(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    const auto& counter = render ? render->leafCounter() : nullptr;
    return counter ? std::optional(counter->count()) : std::nullopt;
}

// Pairs the views with the source items they were built from, by position, and adds the frame of
// the image where there is one. An item without an image view keeps an absent frame, which is how
// a check tells it from an image of no size.
std::vector<DrawnItemReading> drawnItems(const BarController& bar) {
    platform::assertMainThread("inspection.drawnItems");
    std::vector<DrawnItemReading> drawn;
    const auto render = seam::renderOf(bar);
    if (!render) {
        return drawn;
    }
    const auto& views = render->itemViews();
    const auto& sources = render->itemViewSourceItems();
    drawn.reserve(views.size());
    for (std::size_t i = 0; i < views.size(); ++i) {
        DrawnItemReading item{views[i]->identity().token, std::nullopt, std::nullopt};
        if (const auto image = views[i]->imageView()) {
            item.imageFrame = image->frame();
        }
        // The two lists are walked by one index, and the source list may be shorter. With five
        // views and four sources, the fifth view is still listed but has no source section.
        // Without this test the loop would read past the end of the sources.
        if (i < sources.size()) {
            item.sourceSection = sources[i].placement.section;
        }
        drawn.push_back(std::move(item));
    }
    return drawn;
}

std::set<std::string> compactionKeptSections(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->compactionKeptSections() : std::set<std::string>{};
}

void readEachItemView(const BarController& bar,
                      const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readEachItemView");
    // The same walk as readItemViews: the top-level views, in order, with no members. Since the
    // loop runs over a copy of the list, the callback may do something that replaces the bar's
    // items.
    for (const auto& view : topLevelViews(bar)) {
        read(*view);
    }
}

// Goes one level down and no further: the item views directly inside `view` are lent, hidden ones
// too. shownItemSubviews leaves out the hidden ones.
void readChildItemViews(const BoxItemView& view,
                        const std::function<void(const BoxItemView&)>& read) {
    for (const auto& member : itemViewsAmong(view.subviews())) {
        read(*member);
    }
}

namespace {

std::shared_ptr<HoverTower> hoverTowerOf(const BarController& bar) {
    const auto towers = seam::partsOf(bar).programTower.lock();
    return towers ? towers->tower() : nullptr;
}

} // namespace

// True as soon as there is a tower, even if it has no cells and the callback did not run. A check
// counts cells in its callback and uses the result just to tell a missing tower from an empty one.
// The tower is held by a shared pointer for the whole walk.
bool readTowerCells(const BarController& bar, const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readTowerCells");
    const auto tower = hoverTowerOf(bar);
    if (!tower) {
        return false;
    }
    for (const auto& cell : tower->childViews()) {
        read(*cell);
    }
    return true;
}

std::optional<double> growthReserve(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->growthReserve()) : std::nullopt;
}

std::optional<platform::Rect> panelTargetFrame(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->panelFrame()) : std::nullopt;
}

std::optional<double> barThickness(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? std::optional(render->barThickness()) : std::nullopt;
}

// The two views come from different owners, the tracker from the chrome port and the container
// from the panel, and a check wants them together to compare their places. If one is missing the
// callback does not run and the answer is false.
bool readLeaveTracker(const BarController& bar,
                      const std::function<void(const platform::View& tracker,
                                               const platform::View& container)>& read) {
    platform::assertMainThread("inspection.readLeaveTracker");
    const auto render = seam::renderOf(bar);
    const auto& chrome = render ? render->chromePort() : nullptr;
    const auto tracker = chrome ? chrome->autoHideLeaveTracker() : nullptr;
    const auto panel = seam::panelOf(bar);
    const auto container = panel ? panel->itemContainerView() : nullptr;
    if (!tracker || !container) {
        return false;
    }
    read(*tracker, *container);
    return true;
}

platform::Rect sectionMarkAlignedFrame(const platform::Rect& frame) {
    return SectionBoundaryMarks::alignedFrame(frame);
}

DrawnSectionMarks drawSectionMarks(platform::View& view, const std::vector<platform::Rect>& frames,
                                   const std::vector<std::string>& sections,
                                   Orientation orientation, double cross,
                                   SectionBoundaryStyle style, double thickness,
                                   const CodableColor& color) {
    platform::assertMainThread("inspection.drawSectionMarks");
    struct Drawn {
        // Members are destroyed in reverse order of declaration, so the layers go before the
        // container they were drawn in. Keep the container first.
        std::unique_ptr<SectionBoundaryContainer> container;
        std::vector<std::unique_ptr<SectionBoundaryLayer>> layers;
    };
    auto drawn = std::make_shared<Drawn>();
    drawn->container = SectionBoundaryMarks::container(view);
    // The layer list starts empty, so the marks are made from nothing and not fitted to earlier
    // ones. The frames, the sections and the orientation come from the caller, which lets a check
    // try a layout that no bar has.
    SectionBoundaryRenderer::reconcile(drawn->layers, *drawn->container, frames, sections,
                                       orientation, cross, style, thickness, color);
    DrawnSectionMarks reading;
    for (const auto& mark : drawn->layers) {
        const auto& model = SectionBoundaryMarks::layerOf(*mark)->model();
        reading.marks.push_back({model.frame, model.hidden});
    }
    // The reading takes over the container and its layers. As long as the check keeps the reading,
    // the marks stay alive and can be photographed in the view; dropping it ends them.
    reading.drawn = std::move(drawn);
    return reading;
}

// Versions, history, stores and menus

namespace {

std::shared_ptr<PresetCoordinator> presetsOf(const BarController& bar) {
    return seam::partsOf(bar).preset.lock();
}

// A finished task with no rows, for a caller that is not a coroutine and has to return a task
// either way.
platform::Task<std::vector<SettingsListRow>> noLibraryRows() {
    co_return std::vector<SettingsListRow>{};
}

} // namespace

std::optional<PresetEnvelope> liveConfiguration(const BarController& bar) {
    platform::assertMainThread("inspection.liveConfiguration");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->liveSnapshot()) : std::nullopt;
}

std::optional<BarState> liveBarState(const BarController& bar) {
    platform::assertMainThread("inspection.liveBarState");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->liveBarState()) : std::nullopt;
}

std::optional<ChromeConfig> liveChrome(const BarController& bar) {
    platform::assertMainThread("inspection.liveChrome");
    const auto chrome = seam::partsOf(bar).chrome.lock();
    return chrome ? std::optional(chrome->chromeConfig()) : std::nullopt;
}

// Gives the text as the store holds it, with no default filled in. No store, no reader for the
// extension and no stored value all give nullopt, so the absence of a setting cannot be told from
// the absence of the store here.
std::optional<std::string> storedSetting(const BarController& bar, const std::string& extensionID,
                                         const std::string& key) {
    platform::assertMainThread("inspection.storedSetting");
    const auto& settings = bar.settingsStore();
    const auto reader = settings ? settings->reader(extensionID) : nullptr;
    return reader ? reader->string(key) : std::nullopt;
}

std::optional<PresetApplyCounts> presetApplies(const BarController& bar) {
    platform::assertMainThread("inspection.presetApplies");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto& counts = presets->applyFollowUps();
    // The counts are copied, so an earlier reading stays as it was and can be set against a later
    // one: `applied` going from 2 to 3 with an unchanged stale count means that one more
    // application went through.
    return PresetApplyCounts{counts.applied, counts.skippedAsStale};
}

std::optional<LaunchLoadReading> launchLoad(const BarController& bar) {
    platform::assertMainThread("inspection.launchLoad");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(LaunchLoadReading{presets->launchRecoveryOutcome(),
                                                     presets->launchDropWarnings()})
                   : std::nullopt;
}

std::optional<HistoryPreviewReading> historyPreview(const BarController& bar) {
    platform::assertMainThread("inspection.historyPreview");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto& preview = presets->historyPreview();
    return HistoryPreviewReading{preview.baseline, preview.entries, preview.position,
                                 preview.dropWarnings};
}

// Valid indexes are 0, 1 and 2, in the order of the cases. Another index, a negative one included,
// gives an empty string and not an error.
std::string shippedPresetIdentifier(int index) {
    using Preset = PresetCoordinator::FlagshipPreset;
    switch (index) {
    case 0:
        return PresetCoordinator::identifier(Preset::berth);
    case 1:
        return PresetCoordinator::identifier(Preset::keel);
    case 2:
        return PresetCoordinator::identifier(Preset::spar);
    default:
        return {};
    }
}

std::optional<SettingsStepsReading> settingsSteps(const BarController& bar) {
    platform::assertMainThread("inspection.settingsSteps");
    const auto settings = seam::partsOf(bar).settings.lock();
    if (!settings) {
        return std::nullopt;
    }
    const SettingsUndoStack& stack = settings->undoStack();
    SettingsStepsReading reading;
    reading.open = stack.hasOpenWindow();
    // The stack is a plain value: copies are stepped to list its steps, the bar's own untouched.
    SettingsUndoStack backward = stack;
    // Undoing the copy yields the newest step first. After steps A, B and C with C undone, `back`
    // is B, A and `forward` is C: in both lists the first name is the step that the next press
    // would take.
    while (auto step = backward.undo()) {
        reading.back.push_back(std::move(step->name));
    }
    // Copied from the bar's stack again and not from `backward`, which by now is wound back to its
    // start and would list the undone steps as steps forward.
    SettingsUndoStack forward = stack;
    while (auto step = forward.redo()) {
        reading.forward.push_back(std::move(step->name));
    }
    return reading;
}

std::string_view hostSettingsOwner() {
    return input::RouterContext::hostSettingsOwner;
}

bool panelShown(const BarController& bar) {
    platform::assertMainThread("inspection.panelShown");
    const auto panel = seam::panelOf(bar);
    // Asks the substrate's own hidden flag; a bar without a panel counts as not shown.
    // panelWindowVisible reads the window instead.
    return panel && !panel->isHidden();
}

// Returns the settings part's task, or a finished one without rows. The part is looked up when the
// function is called, not when the task is awaited.
platform::Task<std::vector<SettingsListRow>> mediaLibraryReadAgain(const BarController& bar) {
    platform::assertMainThread("inspection.mediaLibraryReadAgain");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->rereadMediaLibraryRows() : noLibraryRows();
}

std::string libraryKindLabel(const std::optional<std::vector<std::uint8_t>>& bytes) {
    return assetKindLabel(bytes);
}

// Passing through drawableContent means that the panel is not asked for pixels of an area without
// size. The rectangle is the whole content; panelBackgroundPixelsIn takes one from the caller.
std::optional<platform::Bitmap> panelBackgroundPixels(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.panelBackgroundPixels");
    const auto content = drawableContent(panel);
    return content ? panel.backgroundPixels(content->bounds()) : std::nullopt;
}

// Paints a surface of the check's own in the panel's content, in the given colour, and takes its
// picture at the panel's scale. It shows what a plain fill looks like there, as a measure to hold
// against the pixels of the installed background.
std::optional<platform::Bitmap> selfDrawnFillPicture(const BarPanelSubstrate& panel,
                                                     platform::SRGBColor fill) {
    platform::assertMainThread("inspection.selfDrawnFillPicture");
    const auto content = drawableContent(panel);
    if (!content) {
        return std::nullopt;
    }
    auto surface = std::make_shared<SelfDrawnSurfaceView>(content->bounds());
    surface->layer()->setBackgroundColor(fill);
    // The surface joins the live content for the snapshot alone. It is removed before the picture
    // is judged, so both returns below leave the content with the subviews it had.
    content->addSubview(surface);
    platform::Bitmap drawn = surface->snapshot(surface->bounds(), drawingScale(panel));
    surface->removeFromSuperview();
    // A picture is accepted only if it has at least one pixel each way and as many pixels as its
    // sides promise: 200 by 40 must hold 8000. A caller can then index rows and columns without a
    // test of its own. The sides are widened before the multiplication, so that the product is not
    // formed in a narrower type.
    if (drawn.width < 1 || drawn.height < 1 ||
        drawn.pixels.size() != std::size_t(drawn.width) * std::size_t(drawn.height)) {
        return std::nullopt;
    }
    return drawn;
}

// A count kept by the hover class and not by one bar. A check reads it on both sides of a pointer
// movement and looks at the difference.
std::int64_t overlapHoverEvaluations() {
    return input::OverlapHover::overlapHoverEvaluations();
}

std::optional<std::vector<std::uint8_t>> customizeItemWindowPNG(const RenderOverrideDraft& draft) {
    platform::assertMainThread("inspection.customizeItemWindowPNG");
    // The picture shows no chooser: nothing is read for one.
    platform::InlineWorker worker;
    // The worker is declared before the controller that receives it, so it is destroyed after it.
    // The two callbacks are empty: nothing done in this window could be saved, since it is made
    // for its picture and dropped.
    const CustomizeItemInspectorController controller(
        draft, [](const RenderOverrideDraft&) {}, [] {}, worker);
    return controller.contentPNG();
}

bool customizeItemWindowOpen(const BarController& bar) {
    platform::assertMainThread("inspection.customizeItemWindowOpen");
    const auto router = seam::routerOf(bar);
    return router && router->itemMenus().customizeInspector() != nullptr;
}

// Menus and the keys that reach the bar

std::optional<RightPressReading> rightPress(const BarController& bar,
                                            const platform::Event& press) {
    platform::assertMainThread("inspection.rightPress");
    const auto router = seam::routerOf(bar);
    if (!router) {
        return std::nullopt;
    }
    RightPressReading reading;
    // Two questions are asked about the same press: which view it hits, and which menu the
    // right-click routing would choose. They are answered separately, so a press on a view without
    // an identity has `hitsView` true and no `hitIdentity`, and a press on no view can still lead
    // to a menu.
    const auto hit = router->hitTesting().itemView(press);
    reading.hitsView = hit != nullptr;
    if (const auto identity = itemIdentityOf(hit.get())) {
        reading.hitIdentity = identity->token;
    }
    if (const auto chosen = router->rightClicks().resolveContextMenu(press); chosen.menu) {
        reading.menu = menuReading(*chosen.menu);
    }
    return reading;
}

std::optional<bool> backgroundSurfaceInViewTree(const BarController& bar) {
    platform::assertMainThread("inspection.backgroundSurfaceInViewTree");
    const auto panel = seam::panelOf(bar);
    const auto surface = panel ? panel->installedBackgroundSurface() : nullptr;
    // Three answers: nullopt when no surface is installed, false when one is installed but has no
    // superview, true when it hangs in a tree. Having a superview does not by itself mean that it
    // is on screen.
    return surface ? std::optional(surface->superview() != nullptr) : std::nullopt;
}

bool itemContainerInWindow(const BarController& bar) {
    platform::assertMainThread("inspection.itemContainerInWindow");
    const auto panel = seam::panelOf(bar);
    const auto container = panel ? panel->itemContainerView() : nullptr;
    // A container counts as being in a window once it has a host. One that was taken out of its
    // tree, or a bar without a panel, gives false.
    return container && container->host() != nullptr;
}

std::optional<KeyboardAccessReading> keyboardAccess(const BarController& bar) {
    platform::assertMainThread("inspection.keyboardAccess");
    const auto panel = seam::panelOf(bar);
    // The two answers are separate: the hotkey can be there while keyboard access is not active,
    // which is the bar at rest. The hotkey is only tested for presence and not handed out.
    return panel ? std::optional(KeyboardAccessReading{panel->keyboardAccessHotkey() != nullptr,
                                                       panel->isKeyboardAccessActive()})
                 : std::nullopt;
}

std::optional<FocusPeekReading> focusPeek(const BarController& bar) {
    platform::assertMainThread("inspection.focusPeek");
    const auto& focus = bar.focusMode();
    return focus ? std::optional(FocusPeekReading{focus->isEnabled(), focus->watchesPeekTrigger(),
                                                  focus->isPeeking(), focus->hoverPeekPID()})
                 : std::nullopt;
}

// The bar's background and its canvas page

struct WornCanvasPage::Access {
    // A nested struct may use the private members of the class around it. As it is defined in this
    // source file, code that includes only the header can hold and pass a page but has no way from
    // it to the web view.
    static WornCanvasPage of(std::shared_ptr<platform::WebCanvasView> view) {
        WornCanvasPage page;
        page.page_ = std::move(view);
        return page;
    }
    // Returns a reference into the page, valid for as long as the page lives. The callers below
    // take their page by reference and use the view within the call.
    static const std::shared_ptr<platform::WebCanvasView>& view(const WornCanvasPage& page) {
        return page.page_;
    }
};

namespace {

std::shared_ptr<BarBackground> programBackground(const BarController& bar) {
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->background() : nullptr;
}

platform::Task<std::optional<std::string>> nothingCalled() {
    co_return std::nullopt;
}

// Reduces the result of a script call to its value. Just the outcome `value` carries text; the
// other outcomes, whatever their cause, become nullopt. The task is taken by value, so the frame
// owns it while it waits.
platform::Task<std::optional<std::string>>
settledValue(platform::Task<platform::WebScriptResult> call) {
    const auto settled = co_await std::move(call);
    if (settled.outcome != platform::WebScriptResult::Outcome::value) {
        co_return std::nullopt;
    }
    co_return settled.valueJson;
}

} // namespace

bool readBackgroundRealizers(const BarController& bar,
                             const std::function<void(const BarMaterialRealizerRegistry&)>& read) {
    platform::assertMainThread("inspection.readBackgroundRealizers");
    const auto background = programBackground(bar);
    const auto& materials = background ? background->materials() : nullptr;
    // The registry is reached through three steps, each of which may be missing, and false covers
    // all three. The callback runs before the return, while the shared pointer to the background
    // keeps it alive.
    if (!materials) {
        return false;
    }
    read(*materials);
    return true;
}

// Asks for the materials first and answers nullopt without them, as does
// resolvedBackgroundMaterial below. The pair shows the two ends of one process: the material as it
// is set, and what it was resolved to.
std::optional<BarMaterial> liveBackgroundMaterial(const BarController& bar) {
    platform::assertMainThread("inspection.liveBackgroundMaterial");
    const auto background = programBackground(bar);
    return background && background->materials() ? std::optional(background->liveMaterial())
                                                 : std::nullopt;
}

std::optional<ResolvedBarMaterial> resolvedBackgroundMaterial(const BarController& bar) {
    platform::assertMainThread("inspection.resolvedBackgroundMaterial");
    const auto background = programBackground(bar);
    return background && background->materials() ? std::optional(background->resolvedMaterial())
                                                 : std::nullopt;
}

// Draws a material without touching the bar's installed surface: the background makes a detached
// view, which is framed from zero at the given size, laid out and drawn at one pixel to a point. A
// check can so compare materials that the bar does not wear.
std::optional<platform::Bitmap> backgroundSurfacePicture(const BarController& bar,
                                                         const ResolvedBarMaterial& material,
                                                         platform::Size size) {
    platform::assertMainThread("inspection.backgroundSurfacePicture");
    const auto background = programBackground(bar);
    const auto view = background ? background->detachedSurfaceView(material) : nullptr;
    if (!view) {
        return std::nullopt;
    }
    view->setFrame(platform::Rect{{0, 0}, size});
    view->layoutSubtreeIfNeeded();
    const auto bounds = view->bounds();
    // Tested after layout and on the view's own bounds, so the size that counts is the one the
    // view ended up with. A requested size of 0 by 40 gives nullopt.
    if (!(bounds.width() > 0) || !(bounds.height() > 0)) {
        return std::nullopt;
    }
    auto bitmap = view->snapshot(bounds, 1.0);
    if (bitmap.isEmpty()) {
        return std::nullopt;
    }
    return bitmap;
}

std::optional<std::string> servedMediaHash(const BarController& bar) {
    platform::assertMainThread("inspection.servedMediaHash");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    const auto& media = settings ? settings->mediaCanvas() : nullptr;
    return media ? media->mediaRealizerHash() : std::nullopt;
}

// The result may be an empty page: no panel, a surface of another kind or a surface without a web
// view all lead there. It is still fit to be passed on, since canvasPageState answers nullopt for
// it and callInCanvasPage gives a task that ends with nothing.
WornCanvasPage wornCanvasPage(const BarController& bar) {
    platform::assertMainThread("inspection.wornCanvasPage");
    const auto panel = seam::panelOf(bar);
    const auto* surface = panel ? panel->installedSelfDrawnSurface() : nullptr;
    auto view = WebCanvasPort::shownWebView(surface ? surface->hostedContentView() : nullptr);
    return WornCanvasPage::Access::of(std::move(view));
}

std::optional<CanvasPageState> canvasPageState(const WornCanvasPage& page) {
    platform::assertMainThread("inspection.canvasPageState");
    const auto& view = WornCanvasPage::Access::view(page);
    return view ? std::optional(CanvasPageState{view->isLoading(), view->framesPainted()})
                : std::nullopt;
}

void evaluateInCanvasPage(const WornCanvasPage& page, std::string expression,
                          std::function<void(std::optional<std::string> valueJson)> answered) {
    platform::assertMainThread("inspection.evaluateInCanvasPage");
    const auto& view = WornCanvasPage::Access::view(page);
    // With an empty page the function returns and `answered` is not called. A check that waits for
    // the answer first makes sure, through canvasPageState, that there is a page.
    if (!view) {
        return;
    }
    view->evaluate(std::move(expression),
                   [answered = std::move(answered)](platform::WebScriptResult result) {
                       // An empty function is accepted, for a script that is run for its effect
                       // alone. Otherwise the callback gets the value as JSON text, or nullopt for
                       // an outcome other than a value.
                       if (!answered) {
                           return;
                       }
                       answered(result.outcome == platform::WebScriptResult::Outcome::value
                                    ? std::optional(std::move(result.valueJson))
                                    : std::nullopt);
                   });
}

platform::Task<std::optional<std::string>>
callInCanvasPage(const WornCanvasPage& page, std::string name, std::string argumentsJson,
                 platform::Executor& executor, platform::Duration timeout,
                 platform::Duration period) {
    platform::assertMainThread("inspection.callInCanvasPage");
    const auto& view = WornCanvasPage::Access::view(page);
    // An empty page still gives a task, one that ends at once with nullopt, so the caller awaits
    // in both cases. That result looks the same as a call that failed in the page; canvasPageState
    // tells them apart.
    if (!view) {
        return nothingCalled();
    }
    return settledValue(platform::WebCanvasView::callAsyncFunction(
        view, std::move(name), std::move(argumentsJson), executor, timeout, period));
}

// The settings window and the views of its pages

BadgeCornerEditorDrawing badgeCornerEditor(std::vector<BadgeKindDescriptor> kinds,
                                           const BadgeCornerSettingsRows::Placements& placements) {
    platform::assertMainThread("inspection.badgeCornerEditor");
    BadgeCornerWellsView::Controls controls;
    controls.kinds = std::move(kinds);
    // The drawing rests on the arguments alone: the placements are captured as a copy, writes are
    // dropped, and the look and colour policies are freshly made defaults. The same input
    // therefore does not depend on what a bar has stored.
    controls.placementsRead = [placements] { return placements; };
    controls.placementsWrite = [](const BadgeCornerWellsView::Placements&) {};
    controls.lookPolicy = [] { return BadgeLookPolicy{}; };
    controls.colorPolicy = [] { return BadgeColorPolicy{}; };
    auto drawn = BadgeCornerWellsView::drawnAlone(std::move(controls));
    BadgeCornerEditorDrawing drawing;
    drawing.size = drawn.size;
    drawing.tile = drawn.tile;
    drawing.bitmap = std::move(drawn.bitmap);
    // The editor's own measures travel with the picture, so a check can work out where a well lies
    // from the numbers used to draw it and does not repeat them.
    drawing.wellSide = BadgeCornerWellsView::wellSide;
    drawing.overhangFraction = BadgeCornerWellsView::overhangFraction;
    drawing.cornerRadiusFraction = BadgeCornerWellsView::cornerRadiusFraction;
    return drawing;
}

std::optional<SettingsWindowReading> settingsWindow(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindow");
    const auto window = seam::settingsWindowOf(bar);
    if (!window) {
        return std::nullopt;
    }
    namespace Header = SettingsStepHeaderPairReadings;
    const auto& header = window->stepHeader();
    SettingsWindowReading reading;
    reading.shown = SettingsWindowInput::isShown(*window);
    // A window without a model still gives a reading: the destinations stay empty while the shown
    // flag and the header are read as usual.
    if (const auto& model = window->model()) {
        reading.destinations = model->destinations();
    }
    // The three values are given by position: whether the step is enabled, its target and its
    // spoken name. Back and forward must follow the same order.
    reading.stepBack = {Header::stepBackEnabled(header), Header::stepBackTarget(header),
                        Header::stepBackSpokenName(header)};
    reading.stepForward = {Header::stepForwardEnabled(header), Header::stepForwardTarget(header),
                           Header::stepForwardSpokenName(header)};
    reading.applyHidden = Header::applyHidden(header);
    reading.cancelHidden = Header::cancelHidden(header);
    return reading;
}

std::optional<std::vector<std::uint8_t>> settingsStepHeaderPNG(const BarController& bar) {
    platform::assertMainThread("inspection.settingsStepHeaderPNG");
    const auto window = seam::settingsWindowOf(bar);
    return window ? SettingsStepHeaderPairReadings::headerImagePNG(window->stepHeader())
                  : std::nullopt;
}

std::optional<std::vector<std::uint8_t>>
settingsPagePNG(const std::string& pageID, const std::string& title,
                const std::vector<OwnedSettingsSection>& sections, SettingsValueRead values,
                int width, int height) {
    // Takes the picture from settingsPageDrawing and leaves its measured size aside. The thread
    // assertion is made there.
    return settingsPageDrawing(pageID, title, sections, std::move(values), width, height).png;
}

// The kit's views, the Extensions list and the stores

std::optional<DrawnSettingsListReading>
drawnSettingsList(const SettingsList& declaration, SettingsListContent content, bool withPicture) {
    platform::assertMainThread("inspection.drawnSettingsList");
    SettingsHostActions actions;
    const auto extensions = std::make_shared<seam::FedWindowExtensions>();
    // The list is moved into the closure, which returns a copy on each call, so the drawing may
    // ask for the rows more than once and gets the same answer. The library rows below work in the
    // same way.
    extensions->installed = [installed = std::move(content.installedExtensions)] {
        return installed;
    };
    const auto settings = std::make_shared<seam::FedWindowSettings>();
    settings->library = [rows = std::move(content.libraryRows)] { return rows; };
    // The actions hold the settings port weakly. The shared pointer above has to stay in scope
    // until the drawing is done, or the list would be drawn without its library rows. The middle
    // port is left null because these lists are fed from the other two.
    actions.ports = {settings, nullptr, extensions};
    auto drawn = SettingsListDrawing::draw(declaration, actions, withPicture);
    if (!drawn) {
        return std::nullopt;
    }
    return DrawnSettingsListReading{drawn->drawnRows, drawn->width, drawn->height,
                                    std::move(drawn->png)};
}

platform::Task<std::vector<SettingsListRow>> libraryRowsOf(std::shared_ptr<AssetStore> store) {
    platform::assertMainThread("inspection.libraryRowsOf");
    return AssetLibrary::readRows(std::move(store), std::nullopt);
}

std::optional<std::string> wornAssetHash(const std::optional<BarMaterial>& material) {
    return currentMediaAssetHash(material);
}

std::optional<std::vector<MenuRowReading>> libraryRowMenu(const BarController& bar,
                                                          const std::string& hash) {
    const auto menu = seam::libraryRowMenu(bar, hash);
    if (!menu) {
        return std::nullopt;
    }
    std::vector<MenuRowReading> rows;
    for (const auto& entry : *menu) {
        // The title, the enabled flag and the check mark are all that is carried over. The other
        // fields keep the values a new row starts with, so a check should not compare kinds, keys
        // or submenus of these rows with those from menuReading.
        MenuRowReading row;
        row.title = entry.title;
        row.enabled = entry.isEnabled;
        row.checked = entry.checked;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The stores and registries the bar was built with.

ScreenMetrics barScreen(const BarController& bar) {
    platform::assertMainThread("inspection.barScreen");
    return seam::readoutOf(bar).screen;
}

std::optional<std::string> itemSourceID(const BarController& bar, const ItemIdentity& identity) {
    platform::assertMainThread("inspection.itemSourceID");
    const auto& resolution = seam::readoutOf(bar).resolution;
    // An item the resolution does not know and a bar without a resolution both give nullopt. The
    // source ID found here is what placementOverride, membershipOverride and renderOverride take
    // together with a context.
    return resolution ? resolution->sourceID(identity) : std::nullopt;
}

std::optional<ItemPlacement> placementOverride(const BarController& bar, std::string_view sourceID,
                                               const ItemIdentity& identity,
                                               const ContextKey& context) {
    platform::assertMainThread("inspection.placementOverride");
    const auto& resolution = seam::readoutOf(bar).resolution;
    return resolution ? resolution->overrides().placement(sourceID, identity, context)
                      : std::nullopt;
}

MembershipOverride membershipOverride(const BarController& bar, std::string_view sourceID,
                                      const ContextKey& context) {
    platform::assertMainThread("inspection.membershipOverride");
    const auto& membership = seam::readoutOf(bar).membership;
    // A missing store gives a default override, so the result cannot be told from that of a store
    // where nothing was overridden. placementOverride and renderOverride answer nullopt instead.
    return membership ? membership->current(sourceID, context) : MembershipOverride{};
}

std::optional<RenderOverride> renderOverride(const BarController& bar, std::string_view sourceID,
                                             const ItemIdentity& identity,
                                             const ContextKey& context) {
    platform::assertMainThread("inspection.renderOverride");
    const auto& looks = seam::readoutOf(bar).renderOverrides;
    return looks ? looks->render(sourceID, identity, context) : std::nullopt;
}

std::unordered_map<std::string, SourceItem> resolvedItemsByID(const BarController& bar) {
    platform::assertMainThread("inspection.resolvedItemsByID");
    const auto& resolution = seam::readoutOf(bar).resolution;
    return resolution ? resolution->resolvedItemsByID()
                      : std::unordered_map<std::string, SourceItem>{};
}

std::vector<std::string> membershipSourceIDs(const BarController& bar) {
    platform::assertMainThread("inspection.membershipSourceIDs");
    std::vector<std::string> ids;
    if (const auto& resolution = seam::readoutOf(bar).resolution) {
        for (const auto& source : resolution->membershipMutableSources()) {
            // Empty entries are skipped, so the list may be shorter than the resolution's, but the
            // order of the rest is kept. pinTarget asks the sources in this same order.
            if (source) {
                ids.push_back(source->id());
            }
        }
    }
    return ids;
}

// Asks the sources one after another whether they would take the drop, and the first that names an
// identity ends the search. If the second of three answers, the third is not asked. The bar is
// taken as a shared pointer and the drop by value, because the coroutine may be suspended between
// two sources and both must still be there when it goes on.
platform::Task<std::optional<PinTargetReading>> pinTarget(std::shared_ptr<const BarController> bar,
                                                          DropInfo drop) {
    // Held as a pointer of its own and not as a reference into the bar's readout, since it is used
    // across suspensions. A null bar and a bar without a resolution both end in nullopt.
    const auto resolution = bar ? seam::readoutOf(*bar).resolution : nullptr;
    if (!resolution) {
        co_return std::nullopt;
    }
    for (const auto& source : resolution->membershipMutableSources()) {
        if (!source) {
            continue;
        }
        if (auto identity = co_await source->pinTarget(drop)) {
            co_return PinTargetReading{source->id(), std::move(*identity)};
        }
    }
    co_return std::nullopt;
}

std::vector<DeclaredCommand> declaredCommands(const BarController& bar) {
    platform::assertMainThread("inspection.declaredCommands");
    const auto& commands = seam::readoutOf(bar).commands;
    return commands ? commands->declaredCommands() : std::vector<DeclaredCommand>{};
}

std::vector<DeclaredSettingsPane> settingsPanes(const BarController& bar) {
    platform::assertMainThread("inspection.settingsPanes");
    const auto& panes = seam::readoutOf(bar).paneRegistry;
    return panes ? panes->allPanes() : std::vector<DeclaredSettingsPane>{};
}

std::vector<BadgeKindDescriptor> badgeKinds(const BarController& bar) {
    platform::assertMainThread("inspection.badgeKinds");
    const auto& kinds = seam::readoutOf(bar).badgeKinds;
    return kinds ? kinds->ordered() : std::vector<BadgeKindDescriptor>{};
}

std::vector<SettingsRenderedDestination> settingsDestinations(const BarController& bar) {
    platform::assertMainThread("inspection.settingsDestinations");
    // The readout holds a function and not a list, so the destinations are worked out at this call
    // and reflect the panes as they are now. A bar without the function gives an empty list.
    const auto& read = seam::readoutOf(bar).settingsDestinations;
    return read ? read() : std::vector<SettingsRenderedDestination>{};
}

bool gestureSettlePending(const BarController& bar) {
    return seam::readoutOf(bar).gestureSettlePending;
}

bool keymapMonitorInstalled(const BarController& bar) {
    return seam::readoutOf(bar).keymapMonitorInstalled;
}

// Joins the panes the bar has declared with actions chosen by the check. What the model shows thus
// comes from the bar, while what its controls do depends on the actions handed in;
// inertSettingsHostModelOver passes ones that do nothing.
std::shared_ptr<const SettingsHostModel>
settingsHostModelOver(const BarController& bar,
                      std::shared_ptr<const SettingsHostActions> actions) {
    platform::assertMainThread("inspection.settingsHostModelOver");
    return makeSettingsHostModel(seam::readoutOf(bar).paneRegistry, std::move(actions));
}

bool hasFocusMode(const BarController& bar) {
    return seam::readoutOf(bar).focusBehavior != nullptr;
}

std::int64_t historyRetentionCap(const BarController& bar) {
    platform::assertMainThread("inspection.historyRetentionCap");
    const auto& defaults = seam::readoutOf(bar).defaults;
    // Without a defaults store the answer is the default cap, so the caller gets a number in both
    // cases and cannot tell from it whether the user has chosen one.
    return defaults ? HistoryRetentionPreference(defaults).cap()
                    : HistoryRetentionPreference::defaultCap;
}

// The canvas's pointer feed

bool canvasTakesPointerFeed(const BarController& bar) {
    platform::assertMainThread("inspection.canvasTakesPointerFeed");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings && settings->canPushPointerFeed();
}

std::optional<platform::MonotonicInstant> lastPointerFeedPush(const BarController& bar) {
    platform::assertMainThread("inspection.lastPointerFeedPush");
    const auto router = seam::routerOf(bar);
    // nullopt covers a bar without a router and a router that has recorded no push yet. Once there
    // is an instant, a later one in a second reading shows that the pointer was fed to the canvas
    // in between.
    return router ? router->overlapHover().lastPointerFeedPush : std::nullopt;
}

std::string canvasConcealmentScript(bool concealed) {
    return CanvasBridgeScript::concealment(concealed);
}

// The canvas materials and the frame watchdog

namespace {

std::shared_ptr<CanvasWatchdog> programWatchdog(const BarController& bar) {
    const auto settings = seam::partsOf(bar).programSettings.lock();
    return settings ? settings->watchdog() : nullptr;
}

} // namespace

std::optional<BarMaterial> pinnedMaterial(const BarController& bar) {
    platform::assertMainThread("inspection.pinnedMaterial");
    const auto settings = seam::partsOf(bar).programSettings.lock();
    // The program settings hold their host weakly, so it is locked for the call. A host that is
    // gone and a host with no pinned material both read as nullopt.
    const auto host = settings ? settings->barHost().lock() : nullptr;
    return host ? host->pinnedMaterial() : std::nullopt;
}

std::optional<CanvasWatchdogReading> canvasWatchdog(const BarController& bar) {
    platform::assertMainThread("inspection.canvasWatchdog");
    const auto watchdog = programWatchdog(bar);
    if (!watchdog) {
        return std::nullopt;
    }
    const auto& accumulator = watchdog->accumulator();
    // The count of misses in a row and the tripped flag are read together from one accumulator, so
    // they fit each other. Values are copied out, and a later frame does not change the reading.
    return CanvasWatchdogReading{watchdog->watchedKey(), accumulator.consecutiveMisses,
                                 accumulator.isTripped};
}

// Needs no bar: the choice of target follows from the two arguments alone, so a check can go
// through materials and media kinds one by one. nullopt means that the watchdog would have nothing
// to watch.
std::optional<CanvasWatchTargetReading> canvasWatchTarget(const std::optional<BarMaterial>& pinned,
                                                          std::string_view mediaKind) {
    const auto target = CanvasWatchdog::targetFor(pinned, mediaKind);
    return target
               ? std::optional(CanvasWatchTargetReading{target->key, target->label, target->graded})
               : std::nullopt;
}

// The History page's list

std::optional<SettingsHistoryListReading> settingsHistoryList(const BarController& bar) {
    platform::assertMainThread("inspection.settingsHistoryList");
    const auto window = seam::settingsWindowOf(bar);
    // A bare pointer into the window. It is usable while the shared pointer above is held, which
    // is why the window is kept in a named local and not used up in a single expression.
    const auto* list = window ? window->historyList() : nullptr;
    if (list == nullptr) {
        return std::nullopt;
    }
    SettingsHistoryListReading reading;
    reading.rows = HistoryListReadings::rowCount(*list);
    reading.marked = HistoryListReadings::markedRows(*list);
    reading.applyTitle = HistoryListReadings::applyTitle(*list);
    reading.applyTakesClicks = HistoryListReadings::applyTakesClicks(*list);
    return reading;
}

std::optional<std::vector<std::uint8_t>> settingsHistoryListPNG(const BarController& bar) {
    platform::assertMainThread("inspection.settingsHistoryListPNG");
    const auto window = seam::settingsWindowOf(bar);
    const auto* list = window ? window->historyList() : nullptr;
    return list ? HistoryListReadings::fittedPicturePNG(*list) : std::nullopt;
}

std::vector<SettingsRenderedDestination> settingsHostDestinations() {
    platform::assertMainThread("inspection.settingsHostDestinations");
    const auto actions = std::make_shared<const SettingsHostActions>(SettingsHostActions::inert());
    // The registry is empty and the actions do nothing, so the destinations are those of the
    // settings window's own pages, with no extension's pane among them. settingsDestinations gives
    // the list of a real bar.
    const SettingsHostModel model(std::make_shared<const DeclaredSettingsPaneRegistry>(), {}, {},
                                  makeSettingsHostPages(actions), {});
    return model.destinations();
}

std::optional<SettingsCustomViewDrawing> settingsCustomView(const std::string& viewKey) {
    platform::assertMainThread("inspection.settingsCustomView");
    const auto host = std::make_shared<InertSettingsGeneralHost>();
    // The view holds the host weakly; both end here.
    auto* view = SettingsCustomViewFactory::makeView(viewKey, SettingsHostActions::inert(),
                                                     std::weak_ptr<SettingsGeneralHost>(host));
    if (view == nullptr) {
        return std::nullopt;
    }
    // The picture function also ends the view it is given, so the pointer must not be used
    // afterwards. The host is still alive at that moment, because its shared pointer lasts until
    // the function returns.
    return SettingsCustomViewDrawing{HistoryListReadings::fittedPictureEnding(view)};
}

// The probe kit and the menus.

std::vector<MenuRowReading> barMenu(const BarController& bar) {
    platform::assertMainThread("inspection.barMenu");
    const auto router = seam::routerOf(bar);
    const auto menu = router ? router->rightClicks().buildBarMenu() : nullptr;
    return menu ? menuReading(*menu) : std::vector<MenuRowReading>{};
}

std::optional<bool> itemMenuAutoenables(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("inspection.itemMenuAutoenables");
    const auto router = seam::routerOf(bar);
    const auto menu = router ? router->itemMenus().buildItemMenu(facts) : nullptr;
    // Three answers: nullopt when no menu was built, otherwise whether the menu decides by itself
    // which rows are enabled. That matters to a check that reads the enabled flags of such a menu.
    return menu ? std::optional(menu->autoenablesItems()) : std::nullopt;
}

bool itemMenuRowEnabledOver(const std::string& key, bool isCommand,
                            std::shared_ptr<WindowService> windows,
                            std::shared_ptr<TrashService> trash) {
    platform::assertMainThread("inspection.itemMenuRowEnabledOver");
    // Builds a verb router over the check's own window and trash services, so the rule for one row
    // can be tried without a bar and without touching real windows. The router lives until the
    // answer is returned.
    const auto verbs = input::VerbRouter::create(std::move(windows), std::move(trash));
    return input::ItemMenus::itemRowEnabled(key, isCommand, *verbs);
}

bool settingsWindowShowsWithSidebar(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowShowsWithSidebar");
    const auto window = seam::settingsWindowOf(bar);
    return window && SettingsWindowInput::showsWithSidebar(*window);
}

bool generalQuitControlReachesQuit() {
    platform::assertMainThread("inspection.generalQuitControlReachesQuit");
    // Shared, because the closure may be copied along with the actions: the copies then set one
    // flag, and it is the one read at the end. Replacing the quit action is also what keeps the
    // click from ending the process that runs the check.
    const auto quitCalled = std::make_shared<bool>(false);
    auto actions = SettingsHostActions::inert();
    actions.quit = [quitCalled] { *quitCalled = true; };
    // The result of the click is dropped on purpose. If the view or its button is missing, the
    // quit action is not reached and the flag stays false, which is the answer the check needs in
    // that case as well.
    const auto host = std::make_shared<InertSettingsGeneralHost>();
    (void)SettingsWindowInput::clickCustomViewButton(std::string(GeneralSettingsPage::quitViewKey),
                                                     actions, host);
    return *quitCalled;
}

// The bar's settings window as a whole

std::optional<SettingsWindowFrontReading> settingsWindowFront(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowFront");
    const auto window = seam::settingsWindowOf(bar);
    if (!window) {
        return std::nullopt;
    }
    const auto sizes = SettingsWindowFront::sizes(*window);
    // The values are given by position: two answers about the window's state, then minimum size,
    // content size and the height the screen leaves free. The numbers share one call to sizes, so
    // they belong to the same moment.
    return SettingsWindowFrontReading{SettingsWindowInput::isShown(*window),
                                      SettingsWindowFront::holdsKeyboard(*window),
                                      sizes.minimumWidth,
                                      sizes.minimumHeight,
                                      sizes.contentWidth,
                                      sizes.contentHeight,
                                      sizes.screenVisibleHeight};
}

std::optional<SettingsStepPresentation> settingsStepPresentation(const BarController& bar) {
    platform::assertMainThread("inspection.settingsStepPresentation");
    const auto window = seam::settingsWindowOf(bar);
    return window ? window->stepHeader().applied() : std::nullopt;
}

std::optional<SettingsWindowPicture> settingsWindowPicture(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowPicture");
    const auto window = seam::settingsWindowOf(bar);
    auto picture = window ? SettingsWindowFront::contentPicture(*window) : std::nullopt;
    if (!picture) {
        return std::nullopt;
    }
    return SettingsWindowPicture{std::move(picture->png), picture->width, picture->height};
}

std::optional<std::string> settingsSearchText(const BarController& bar) {
    platform::assertMainThread("inspection.settingsSearchText");
    const auto window = seam::settingsWindowOf(bar);
    // An open window with nothing typed gives an empty text, while nullopt means that there is no
    // window. A check of a cleared search field looks for the first.
    return window ? std::optional(SettingsWindowFront::searchFieldText(*window)) : std::nullopt;
}

// The settings window's pages over panes and sections a check declares

SettingsHostPages settingsHostPages(std::vector<BadgeKindDescriptor> badgeKinds) {
    platform::assertMainThread("inspection.settingsHostPages");
    auto actions = SettingsHostActions::inert();
    // The kinds are moved into the closure and copied out at each call, so pages that ask again
    // get the same list.
    actions.badgeKindsRead = [kinds = std::move(badgeKinds)] { return kinds; };
    return makeSettingsHostPages(std::make_shared<const SettingsHostActions>(std::move(actions)));
}

namespace {

// A settings page drawn by itself over the inert actions, at a size of its own and laid out.
std::shared_ptr<DetailViewController>
detachedInertPane(const std::string& pageID, const std::string& title,
                  const std::vector<OwnedSettingsSection>& sections, SettingsValueRead values,
                  int width, int height) {
    const auto actions = std::make_shared<const SettingsHostActions>(SettingsHostActions::inert());
    // The views made below hold this host weakly, and the pane is returned and outlives this
    // function. The view factory therefore captures the shared pointer; with a weak one the host
    // would end here and the views would lose it.
    const auto host = std::make_shared<InertSettingsGeneralHost>();
    const auto page = SettingsSectionOwnership::page(pageID, title, sections);
    auto pane = DetailViewController::make();
    pane->setDetachedPaneSize(width, height);
    // The page gets its values from the caller's function, while its writer is empty and its
    // actions are inert, so a control that is worked has nowhere to write. The controlling keys
    // are worked out from the same sections, which lets rows that depend on another row follow it.
    pane->buildExtensionPage(
        pageID, title, sections, page, {}, DetailViewController::controllingKeys(sections),
        std::move(values), SettingsControlFactory::RowWriter{},
        [actions, host](const std::string& viewKey) {
            return SettingsCustomViewFactory::makeView(viewKey, *actions,
                                                       std::weak_ptr<SettingsGeneralHost>(host));
        },
        [actions](const SettingsList& list) -> QWidget* {
            auto controls = SettingsListCatalog::controls(list.key, *actions, {});
            // A list key that the catalogue has no controls for gives a null view, not an error,
            // so the page is still built with its other rows.
            return controls ? &SettingsListView::make(list, std::move(*controls)).view() : nullptr;
        });
    pane->layOutDetachedPane();
    return pane;
}

} // namespace

SettingsPageDrawing settingsPageDrawing(const std::string& pageID, const std::string& title,
                                        const std::vector<OwnedSettingsSection>& sections,
                                        SettingsValueRead values, int width, int height) {
    platform::assertMainThread("inspection.settingsPageDrawing");
    const auto pane = detachedInertPane(pageID, title, sections, std::move(values), width, height);
    // The size is read back from the pane after layout and not copied from the arguments, so a
    // check sees the frame the page took and can compare it with the one it asked for.
    const auto frame = SettingsWindowFront::pageFrame(*pane);
    return {frame.width, frame.height, pane->detachedPanePNG()};
}

// The step header of the bar's settings window as it sits and meets the keyboard

std::optional<SettingsStepHeaderPlacementReading>
settingsStepHeaderPlacement(const BarController& bar) {
    platform::assertMainThread("inspection.settingsStepHeaderPlacement");
    const auto window = seam::settingsWindowOf(bar);
    if (!window) {
        return std::nullopt;
    }
    // Asked once and then copied field by field, so the accessories and the content describe the
    // same state of the window. Accessories keep their order, and `isStepHeader` marks the one a
    // check looks for without having to know its type name.
    const auto placement = SettingsWindowFront::headerPlacement(*window);
    SettingsStepHeaderPlacementReading reading;
    for (const auto& accessory : placement.accessories) {
        reading.accessories.push_back({accessory.typeName, accessory.slot, accessory.isStepHeader});
    }
    reading.contentTypeName = placement.contentTypeName;
    reading.contentIsSplit = placement.contentIsSplit;
    return reading;
}

std::optional<SettingsStepHeaderKeyboardReading>
settingsStepHeaderKeyboard(const BarController& bar) {
    platform::assertMainThread("inspection.settingsStepHeaderKeyboard");
    const auto window = seam::settingsWindowOf(bar);
    if (!window) {
        return std::nullopt;
    }
    return SettingsWindowFront::headerKeyboard(*window);
}

// The settings pages a check draws over the sections it declares

std::shared_ptr<const SettingsHostModel> inertSettingsHostModelOver(const BarController& bar) {
    platform::assertMainThread("inspection.inertSettingsHostModelOver");
    auto actions = SettingsHostActions::inert();
    // The kinds are read from the bar once, here, and kept in the closure. A kind registered after
    // this call is not seen by the model.
    actions.badgeKindsRead = [kinds = badgeKinds(bar)] { return kinds; };
    return settingsHostModelOver(bar,
                                 std::make_shared<const SettingsHostActions>(std::move(actions)));
}

// Lets this source file make a lent page while callers just receive one. The page stands for the
// pane it was made from and is to be used inside the callback of readSettingsPage, which lets the
// pane go when it returns.
struct LentSettingsPage::Access {
    static LentSettingsPage lend(const DetailViewController& pane) {
        return LentSettingsPage(pane);
    }
};

const QWidget& LentSettingsPage::paneView() const {
    return pane_.paneView();
}

const QWidget& LentSettingsPage::contentView() const {
    return pane_.contentView();
}

std::string LentSettingsPage::renderedTitle() const {
    return pane_.renderedTitle();
}

bool LentSettingsPage::rendersRow(const std::string& owner, const std::string& key) const {
    // The owner is part of the key, since two extensions may declare the same key. Asking by key
    // alone could find another owner's row.
    return pane_.controlsByRowLabel().contains(OwnedSettingsKey{owner, key});
}

std::optional<std::vector<std::uint8_t>> LentSettingsPage::picturePNG() const {
    platform::assertMainThread("inspection.LentSettingsPage.picturePNG");
    return pane_.detachedPanePNG();
}

// Builds the pane, lays it out, lends it and drops it, in that order. The widgets reached through
// the lent page belong to the pane, so the callback copies what it needs and keeps no pointer to
// them. An empty callback is accepted, and the page is then just built and laid out.
void readSettingsPage(const std::string& pageID, const std::string& title,
                      const std::vector<OwnedSettingsSection>& sections, SettingsValueRead values,
                      int width, int height, bool layOutWholeTree,
                      const std::function<void(const LentSettingsPage&)>& read) {
    platform::assertMainThread("inspection.readSettingsPage");
    const auto pane = detachedInertPane(pageID, title, sections, std::move(values), width, height);
    if (layOutWholeTree) {
        // The pane is already laid out once when it is built. This second step covers the whole
        // tree, for checks that read the places of nested widgets; others can leave it out.
        SettingsWindowFront::layOutPaneTree(*pane);
    }
    if (read) {
        read(LentSettingsPage::Access::lend(*pane));
    }
}

std::string mediaChooserButtonTitle() {
    return MediaChooserRow::chooseTitle;
}

// Spaces, groups and tower items.

SourceItem towerWindowItem(const SourceItem& window, const SourceItem& member) {
    return TowerCoordinator::makeTowerChildItem(window, member);
}

SourceItem towerApplicationTile(const SourceItem& member) {
    return TowerCoordinator::zeroWindowTile(member, {});
}

SourceItem towerPassingWindowMembers(const SourceItem& group) {
    return TowerCoordinator::passingWindowMembers(group, {});
}

// nullopt means that the group is not among the expanded ones, while an empty list means that it
// is expanded and holds nothing. These are the members the expansion recorded;
// drawnMemberIdentities gives those that are drawn, which may be fewer.
std::optional<std::vector<std::string>> expandedGroupMembers(const BarController& bar,
                                                             std::string_view groupID) {
    platform::assertMainThread("inspection.expandedGroupMembers");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    const auto& groups = render->expansions().groups();
    const auto found = groups.find(std::string(groupID));
    if (found == groups.end()) {
        return std::nullopt;
    }
    std::vector<std::string> identities;
    for (const auto& member : found->second) {
        identities.push_back(member.identity.token);
    }
    return identities;
}

bool groupsWindowsByApplication(const BarController& bar) {
    return seam::readoutOf(bar).groupedActive;
}

// One of three separate questions about an extension. This asks whether it contributes something
// now, extensionStatus how its activation went, and extensionEnabledRecord what the user's
// defaults say. An extension can be recorded as enabled and still not be live, so a failing check
// is easier to place when all three are read.
bool extensionLive(const BarController& bar, const std::string& id) {
    platform::assertMainThread("inspection.extensionLive");
    const auto loader = seam::readoutOf(bar).loader;
    return loader && loader->hasLiveContributions(id);
}

std::optional<ActivationStatus> extensionStatus(const BarController& bar, const std::string& id) {
    platform::assertMainThread("inspection.extensionStatus");
    const auto loader = seam::readoutOf(bar).loader;
    if (!loader) {
        return std::nullopt;
    }
    const auto found = loader->statuses().find(id);
    return found == loader->statuses().end() ? std::nullopt
                                             : std::optional<ActivationStatus>(found->second);
}

std::optional<bool> extensionEnabledRecord(const BarController& bar, const std::string& id) {
    platform::assertMainThread("inspection.extensionEnabledRecord");
    const auto defaults = seam::readoutOf(bar).defaults;
    // A record that was not written gives nullopt and not false, so a check can tell an extension
    // that was switched off from one that was left alone.
    return defaults ? defaults->boolean(ExtensionState::enabledKey(id)) : std::nullopt;
}

// Member views of groups.

namespace {

// Hands out the shared pointer, where readItemView lends a reference, for readings that go on
// working with the view or its parent. With a repeated token it also takes the first.
std::shared_ptr<BoxItemView> firstTopLevelView(const BarController& bar,
                                               std::string_view identity) {
    for (const auto& view : topLevelViews(bar)) {
        if (view->identity().token == identity) {
            return view;
        }
    }
    return nullptr;
}
} // namespace

// Hover lifts and the overlap hover.

namespace {

// The container the render pass places the top-level item views in.
std::shared_ptr<platform::View> itemContainerOf(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->viewSet().contentContainer() : nullptr;
}

// Where the bar's pointer handling takes its window to stand on the screen: the panel's frame.
std::optional<platform::Point> panelOrigin(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->panelFrame().origin) : std::nullopt;
}

} // namespace

std::optional<MemberViewInstances> memberViewInstancesOf(const BarController& bar,
                                                         std::string_view group) {
    platform::assertMainThread("inspection.memberViewInstancesOf");
    const auto view = firstTopLevelView(bar, group);
    if (!view) {
        return std::nullopt;
    }
    // The members are kept as a list of pairs and not as a map, so their order is kept and a token
    // that appears twice is listed twice. memberViewInstances would keep just one of them.
    MemberViewInstances instances{view, {}};
    for (const auto& member : itemViewsAmong(view->subviews())) {
        instances.members.emplace_back(member->identity().token, member);
    }
    return instances;
}

// Finds out whether a click in the middle of a member would reach it. The centre of the member's
// frame is converted to the group's parent, the parent is hit-tested there, and the hit is
// compared with the member. nullopt means that the question could not be asked: no such group, a
// group without a parent, or no such member.
std::optional<MemberCentreHitReading>
memberCentreHit(const BarController& bar, std::string_view group, std::string_view member) {
    platform::assertMainThread("inspection.memberCentreHit");
    const auto view = firstTopLevelView(bar, group);
    platform::View* holder = view ? view->superview() : nullptr;
    if (!holder) {
        return std::nullopt;
    }
    std::shared_ptr<BoxItemView> shown;
    for (const auto& item : itemViewsAmong(view->subviews())) {
        if (item->identity().token == member) {
            shown = item;
            break;
        }
    }
    if (!shown) {
        return std::nullopt;
    }
    const auto frame = shown->frame();
    const platform::Point centre{frame.midX(), frame.midY()};
    // The centre is in the group's coordinates and the hit test works in those of its parent, so
    // the point goes through the window. A member at (10, 4) of 40 by 40 has its centre at (30,
    // 24) in the group before this conversion.
    const platform::Point local = holder->convertFromWindow(view->convertToWindow(centre));
    // The holder's own hit test, asked at a point of its bounds: its subviews front to back, then
    // the holder itself.
    platform::View* hit = nullptr;
    const auto subviews = holder->subviews();
    // Runs from the last subview to the first because the last lies in front. The loop ends at the
    // first hit, so a view that covers the group takes the point before the group is asked.
    for (auto it = subviews.rbegin(); it != subviews.rend() && !hit; ++it) {
        hit = (*it)->hitTest(local);
    }
    if (!hit && !holder->isHidden() && holder->bounds().contains(local)) {
        hit = holder;
    }
    MemberCentreHitReading reading;
    reading.hit = hit != nullptr;
    if (const auto identity = itemIdentityOf(hit)) {
        reading.hitItemIdentity = identity->token;
    }
    // Climbs from the hit towards the root, so a hit on an icon or label inside the member counts
    // as the member. When something else covers the centre, `hit` is true and `withinMember` is
    // false, and `hitItemIdentity` names the item in the way if it is one.
    for (const platform::View* at = hit; at; at = at->superview()) {
        if (at == shown.get()) {
            reading.withinMember = true;
            break;
        }
    }
    return reading;
}

std::optional<platform::Size> itemExtent(const BarController& bar, std::string_view identity,
                                         double itemSize) {
    platform::assertMainThread("inspection.itemExtent");
    const auto render = seam::renderOf(bar);
    const auto view = render ? firstTopLevelView(bar, identity) : nullptr;
    if (!view) {
        return std::nullopt;
    }
    // The size is the caller's, so the answer shows what the view would take at that size and not
    // what it takes now; itemViewExtents uses the size of the current chrome.
    return render->viewExtent(*view, itemSize);
}

std::optional<platform::Size>
itemExtentWithDeclaredFootprint(const BarController& bar, std::string_view identity,
                                double itemSize, std::optional<platform::Size> declared) {
    platform::assertMainThread("inspection.itemExtentWithDeclaredFootprint");
    const auto render = seam::renderOf(bar);
    const auto view = render ? firstTopLevelView(bar, identity) : nullptr;
    if (!view) {
        return std::nullopt;
    }
    const auto had = view->declaredContainerFootprint;
    // The footprint of a live view is replaced for a single question and put back after it.
    // Passing nullopt clears it, which shows the extent the view has without a declared footprint.
    // No return may be placed between this line and the put-back, or the bar would go on laying
    // the view out with the check's value.
    view->declaredContainerFootprint = declared;
    const auto extent = render->viewExtent(*view, itemSize);
    view->declaredContainerFootprint = had;
    return extent;
}

std::optional<FreshItemViewBands> freshItemViewBands(const BarController& bar) {
    platform::assertMainThread("inspection.freshItemViewBands");
    const auto render = seam::renderOf(bar);
    if (!render || render->itemViewSourceItems().empty()) {
        return std::nullopt;
    }
    // Copied and not referenced, since the same render pass is then asked to make views from it.
    const SourceItem item = render->itemViewSourceItems().front();
    // Makes a new view from the first drawn item and looks whether an indicator band is set on it.
    // It is called twice, once as a top-level view and once as a member, so the two results differ
    // only by that role. The views are dropped afterwards and do not enter the bar.
    const auto band = [&](bool topLevel) -> std::optional<bool> {
        const auto view = render->makeItemView(item, topLevel, false, std::nullopt);
        return view ? std::optional(view->activeIndicatorBand.has_value()) : std::nullopt;
    };
    return FreshItemViewBands{band(true), band(false)};
}

std::vector<SourceItem> drawnSourceItems(const BarController& bar) {
    platform::assertMainThread("inspection.drawnSourceItems");
    const auto render = seam::renderOf(bar);
    return render ? render->itemViewSourceItems() : std::vector<SourceItem>{};
}

// Runs the render pass's own member reconciliation on a host view chosen by the check, so its
// subviews really change. `constructions` is handed on by reference for the pass to count into;
// without a render pass it is left as it was, so the check sets it to a known number first.
std::vector<ViewInstance> reconcileMembersOnHost(const BarController& bar, BoxItemView& host,
                                                 const std::vector<SourceItem>& members,
                                                 const std::vector<MemberArrangement>& arrangements,
                                                 int& constructions, double dx, double dy) {
    platform::assertMainThread("inspection.reconcileMembersOnHost");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return {};
    }
    std::vector<ViewInstance> views;
    for (auto& view :
         render->reconcileMemberViewsCounting(host, members, arrangements, constructions, dx, dy)) {
        views.push_back(std::move(view));
    }
    return views;
}

std::optional<platform::Size> memberDragViewSize(const BarController& bar, std::string_view group,
                                                 std::string_view member) {
    platform::assertMainThread("inspection.memberDragViewSize");
    const auto render = seam::renderOf(bar);
    // Makes a separate view for the member and measures that one, leaving the member's view in the
    // group alone. The size is that of its bounds, so its position does not matter.
    const auto view =
        render ? render->makeStandaloneItemView(std::string(member), std::string(group)) : nullptr;
    return view ? std::optional(view->bounds().size) : std::nullopt;
}

std::vector<HoverItemReading> hoverItems(const BarController& bar) {
    platform::assertMainThread("inspection.hoverItems");
    const auto container = itemContainerOf(bar);
    const auto origin = panelOrigin(bar);
    // Subviews run back to front, so the last one is on top. The pointer serves for comparison
    // only; the views behind it are held by the container.
    const platform::View* topmost =
        container && !container->subviews().empty() ? container->subviews().back().get() : nullptr;
    std::vector<HoverItemReading> readings;
    for (const auto& view : topLevelViews(bar)) {
        HoverItemReading reading;
        reading.identity = view->identity().token;
        // A screen frame is given only to views that sit directly in the item container, because
        // the conversion starts from the container's coordinates. A view that was moved elsewhere,
        // during a drag for example, keeps its own frame but has no screen frame.
        if (container && origin && view->superview() == container.get()) {
            // The window frame is shifted by the panel's origin: x 120 in a window that stands at
            // 600 is 720 on the screen. topLevelItemAtScreenPoint goes the same way back.
            reading.screenFrame =
                container->convertToWindow(view->frame()).offsetBy(origin->x, origin->y);
        }
        reading.frame = view->frame();
        if (const auto& content = view->contentView(); content && content->layer()) {
            // Two values of one shift: the model holds where the lift is to end, the presentation
            // what is shown now. They differ while a lift is under way, so a check that waits for
            // it to settle compares them.
            reading.contentTranslation = content->layer()->model().translation;
            reading.presentedContentTranslation = content->layer()->presentation().translation;
        }
        reading.hovered = view->isHovered();
        reading.topmost = topmost == view.get();
        readings.push_back(std::move(reading));
    }
    return readings;
}

std::optional<std::string> topLevelItemAtScreenPoint(const BarController& bar,
                                                     platform::Point screen) {
    platform::assertMainThread("inspection.topLevelItemAtScreenPoint");
    const auto router = seam::routerOf(bar);
    const auto container = itemContainerOf(bar);
    const auto origin = panelOrigin(bar);
    if (!router || !container || !origin) {
        return std::nullopt;
    }
    // The inverse of the screen frame in hoverItems: the panel's origin is taken away and the
    // window point is converted into the container. With the panel at 600, a screen x of 720
    // becomes 120 in the window. The hit test is the router's own.
    const auto hit = router->hitTesting().topLevelItemView(
        container->convertFromWindow(platform::Point{screen.x - origin->x, screen.y - origin->y}));
    for (const auto& view : topLevelViews(bar)) {
        // Compared by address with the bar's top-level views, so a hit on a view that is no longer
        // in that list gives nullopt, not a stale identity.
        if (hit && view.get() == hit.get()) {
            return view->identity().token;
        }
    }
    return std::nullopt;
}

// The legibility stage's marks.

std::optional<MarkInk> markInkOf(const platform::View& view, double floor) {
    platform::assertMainThread("inspection.markInkOf");
    return markInk(view, floor);
}

// The bar window and its shadow.

std::optional<PanelWindowState> panelWindowState(const BarController& bar) {
    platform::assertMainThread("inspection.panelWindowState");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    const platform::Panel& window = panel->panel();
    // The window is described from several sides because one alone does not say whether the user
    // sees it: a window can be mapped and have an alpha of 0, or be mapped and not drawn yet.
    PanelWindowState state;
    state.windowNumber = window.windowNumber();
    state.mapped = window.isVisible();
    state.alpha = window.alphaValue();
    state.hasShadow = window.style().hasShadow;
    state.frame = window.frame();
    state.drawn = window.lastDrawn();
    return state;
}

std::optional<PanelShadowReading> panelShadow(const BarController& bar) {
    platform::assertMainThread("inspection.panelShadow");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    // Two answers of the panel that a check may want to see agree. The `hasShadow` flag in
    // panelWindowState is a third one and comes from the window's style.
    return PanelShadowReading{panel->castsShadow(), panel->drawsShadow()};
}

std::optional<double> panelCornerRadius(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->cornerShape().radius) : std::nullopt;
}

// Minimized windows folded into their groups.

std::optional<std::vector<std::string>> drawnMemberIdentities(const BarController& bar,
                                                              std::string_view identity) {
    platform::assertMainThread("inspection.drawnMemberIdentities");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return std::nullopt;
    }
    // The first source item with this identity decides and the loop ends there. An item without
    // drawn members gives an empty list, and an identity that is not among the drawn items gives
    // nullopt.
    for (const auto& item : render->itemViewSourceItems()) {
        if (item.identity.token != identity) {
            continue;
        }
        std::vector<std::string> identities;
        for (const auto& member : render->drawnMembers(item)) {
            identities.push_back(member.identity.token);
        }
        return identities;
    }
    return std::nullopt;
}

bool memberReachableInGroup(const BarController& bar, std::string_view group,
                            std::string_view member) {
    platform::assertMainThread("inspection.memberReachableInGroup");
    const auto render = seam::renderOf(bar);
    if (!render) {
        return false;
    }
    // A group may have more than one expanded list, and the member needs to be found in just one
    // of them. Asked together with drawnMemberIdentities, this shows a member that is not drawn by
    // itself but can still be reached.
    for (const auto& list : render->expandedMemberLists(std::string(group))) {
        if (ItemViewBuilder::findSourceItem(list, std::string(member))) {
            return true;
        }
    }
    return false;
}

// The marks' own units, for the checks of how icons, labels and indicator marks are drawn.

platform::Image normalizedIcon(const ImageRef& ref, const platform::Image& image) {
    platform::assertMainThread("inspection.normalizedIcon");
    // The normalizer is shared by the whole process, so this call can fill the cache that the
    // bar's own icons use.
    return IconNormalizer::shared().normalizedImage(ref, image);
}

// The size of that shared cache, with entries from earlier icons included. To learn whether a call
// added one, compare the numbers before and after it: 7 and 7 means that the icon was already
// there or was not kept.
std::size_t normalizedIconCacheEntries() {
    platform::assertMainThread("inspection.normalizedIconCacheEntries");
    return IconNormalizer::shared().cacheSize();
}

bool iconNeedsCrop(const platform::Image& image) {
    const auto cropped = IconNormalizer::cropToOpaqueBounds(image);
    // True only when there is a cropped image and it differs from the original. An icon that
    // already fills its bounds gives an equal image and so false; an image without a crop result
    // gives false too.
    return cropped && !(*cropped == image);
}

std::shared_ptr<const LeafExtentResolving> labelMeasurer(std::string fontFamily, double pointSize,
                                                         double backingScale) {
    return std::make_shared<HostLeafMeasurer>(LeafFont{std::move(fontFamily), pointSize},
                                              backingScale);
}

// Overlap reach, raise and the dwell hit test.

namespace {

// The identity of a top-level item view, when the view is one.
std::optional<std::string> topLevelIdentityOf(const BarController& bar,
                                              const std::shared_ptr<platform::View>& hit) {
    // Compares by address, so just a top-level view itself counts. A hit on a view inside one,
    // such as a member of a group, gives nullopt.
    if (!hit) {
        return std::nullopt;
    }
    for (const auto& view : topLevelViews(bar)) {
        if (view.get() == hit.get()) {
            return view->identity().token;
        }
    }
    return std::nullopt;
}

} // namespace

bool barOverlapActive(const BarController& bar) {
    platform::assertMainThread("inspection.barOverlapActive");
    const auto render = seam::renderOf(bar);
    return render && render->sizingOutcome().barOverlapActive();
}

// The first half of topLevelItemAtScreenPoint as a step of its own: screen to window to container.
// Its result can be passed to topLevelItemAtContainerPoint, which lets a check move the point in
// the container before it asks.
std::optional<platform::Point> itemContainerPointOfScreenPoint(const BarController& bar,
                                                               platform::Point screen) {
    platform::assertMainThread("inspection.itemContainerPointOfScreenPoint");
    const auto container = itemContainerOf(bar);
    const auto origin = panelOrigin(bar);
    if (!container || !origin) {
        return std::nullopt;
    }
    return container->convertFromWindow(
        platform::Point{screen.x - origin->x, screen.y - origin->y});
}

std::optional<std::string> topLevelItemAtContainerPoint(const BarController& bar,
                                                        platform::Point point) {
    platform::assertMainThread("inspection.topLevelItemAtContainerPoint");
    const auto router = seam::routerOf(bar);
    return router ? topLevelIdentityOf(bar, router->hitTesting().topLevelItemView(point))
                  : std::nullopt;
}

std::optional<std::string> dwellItemAtScreenPoint(const BarController& bar,
                                                  platform::Point screen) {
    platform::assertMainThread("inspection.dwellItemAtScreenPoint");
    const auto router = seam::routerOf(bar);
    // Uses the drag geometry's hit test, which takes the screen point as it is, and not the
    // router's ordinary one. The two can be compared at the same point to see whether dwelling in
    // a drag finds the item a click would.
    return router ? topLevelIdentityOf(bar,
                                       router->dragGeometry().topLevelItemViewAtScreenPoint(screen))
                  : std::nullopt;
}

// Application icons as the bar's items show them.

HostImageLookup hostImageLookup(std::shared_ptr<InstalledApplicationIndex> index,
                                std::shared_ptr<platform::Workspace> workspace) {
    // The point size and scale of the program's own provider (ProgramFactories).
    constexpr double pointSize = 64;
    constexpr double scale = 2;
    const auto provider =
        std::make_shared<HostImageProvider>(std::make_shared<LiveHostImageSources>(
            std::move(index), std::move(workspace), pointSize, scale));
    // The closure owns the provider, so the lookup goes on working after this function has
    // returned and for as long as the check keeps it.
    return [provider](const std::string& key) { return provider->image(key); };
}

// Pictures of the settings sidebar over the bar's declared panes.

std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(const BarController& bar, std::shared_ptr<shell::SettingsBarPort> port,
                   int width, int height) {
    platform::assertMainThread("inspection.settingsSidebarPNG");
    auto actions = SettingsHostActions::inert();
    // The closures below hold the port weakly and lock it for each call; an expired port gives no
    // rows and takes no change. During the drawing it is kept alive by the `port` parameter, which
    // lasts until the function returns.
    const std::weak_ptr<shell::SettingsBarPort> weak = port;
    // The extensions port holds what it reads weakly itself.
    const auto extensions = bar.settingsWindowExtensions();
    actions.ports.extensions = extensions;
    actions.badgeKindsRead = [kinds = badgeKinds(bar)] { return kinds; };
    actions.focusExclusionRowsRead = [weak] {
        const auto held = weak.lock();
        return held ? held->focusExclusionRows() : std::vector<SettingsListRow>{};
    };
    actions.setFocusExcluded = [weak](const std::string& id, bool excluded) {
        if (const auto held = weak.lock()) {
            held->setFocusExcluded(id, excluded);
        }
    };
    return settingsSidebarPNG(
        settingsHostModelOver(bar, std::make_shared<const SettingsHostActions>(std::move(actions))),
        width, height);
}

// The panel's material, corners, growth reserve and clipping.

std::optional<std::optional<platform::SRGBColor>> installedSurfaceFill(const BarController& bar) {
    platform::assertMainThread("inspection.installedSurfaceFill");
    const auto background = programBackground(bar);
    const auto& surface = background ? background->installedSurface() : nullptr;
    if (!surface) {
        return std::nullopt;
    }
    // The result is an optional within an optional. The outer one is absent when no surface is
    // installed; the inner one is absent when the installed surface has no fill. A check has to
    // look at the outer one first to tell the two apart.
    return surface->fill();
}

std::optional<PanelCornerReading> panelCorners(const BarController& bar) {
    platform::assertMainThread("inspection.panelCorners");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    PanelCornerReading reading;
    // `stored` is the corner shape the panel was given, and `clip` below is what the surface
    // container's layer has. Reading both shows whether a new shape has reached the layer. Without
    // a container or a layer the clip is absent and the rest is still filled in.
    reading.stored = panel->cornerShape();
    reading.edge = BarGeometry::physicalEdge(bar.edge());
    if (const auto container = panel->surfaceContainerView(); container && container->layer()) {
        const auto& layer = container->layer()->model();
        reading.clip = PanelClipCorners{layer.cornerRadius, layer.maskedCorners,
                                        layer.cornerCurve == platform::CornerCurve::continuous,
                                        layer.masksToBounds};
    }
    return reading;
}

PanelContainerClips panelContainerClips(const DockEdge& edge, const ScreenMetrics& screen,
                                        double thickness, const PanelCornerShape& shape) {
    platform::assertMainThread("inspection.panelContainerClips");
    // A panel of the function's own, which ends with it, so that edge, screen, thickness and
    // corners are the check's choice and no bar is needed. The shape is applied before the
    // reading, because the clipping is looked at as it stands afterwards.
    BarPanelSubstrate panel(edge, screen, thickness);
    panel.applyCornerShape(shape);
    const auto clips = [](const std::shared_ptr<platform::View>& view) -> std::optional<bool> {
        if (!view || !view->layer()) {
            // A missing view or layer is not the same as a layer that does not clip: the first
            // gives nullopt, the second false.
            return std::nullopt;
        }
        return view->layer()->model().masksToBounds;
    };
    return PanelContainerClips{clips(panel.contentContainerView()),
                               clips(panel.itemContainerView())};
}

PanelFrameReading panelFrames(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.panelFrames");
    // The frame the panel aims at, the frame it has now, the reserve for growth and the window
    // number are read in one go, so a check in the middle of a resize gets values of one moment.
    return PanelFrameReading{panel.panelFrame(), panel.currentFrame(), panel.growthReserve(),
                             panel.windowNumber()};
}

std::optional<PanelFrameReading> panelFrames(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    return panelFrames(*panel);
}

std::optional<double> itemContentCrossOverhang(const BarController& bar,
                                               const std::string& identity) {
    platform::assertMainThread("inspection.itemContentCrossOverhang");
    std::optional<double> overhang;
    readItemView(bar, identity, [&](const BoxItemView& view) {
        // The lambda runs inside readItemView, before the function returns, so both references it
        // captures are still valid. If no top-level item has the identity it does not run, and the
        // overhang stays nullopt.
        overhang = ItemBadgeViews::contentCrossOverhang(view, bar.edge());
    });
    return overhang;
}

// Extension statuses of the settings sweep.

std::map<std::string, ActivationStatus> extensionStatuses(const BarController& bar) {
    platform::assertMainThread("inspection.extensionStatuses");
    const auto loader = seam::readoutOf(bar).loader;
    if (!loader) {
        return {};
    }
    return loader->statuses();
}

// The settings sidebar drawn over a model a check builds

std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(std::shared_ptr<const SettingsHostModel> model, int width, int height) {
    platform::assertMainThread("inspection.settingsSidebarPNG");
    return sidebarPicturePNG(std::move(model), width, height);
}

// The settings sidebar's outline across a reload.

std::optional<SidebarExpansionAcrossReload>
sidebarExpansionAcrossReload(std::shared_ptr<const SettingsHostModel> model,
                             SettingsHostModel::SidebarNodes nodes, const std::string& entryID) {
    platform::assertMainThread("inspection.sidebarExpansionAcrossReload");
    if (!model) {
        return std::nullopt;
    }
    SidebarViewController sidebar(std::move(model), std::move(nodes));
    // The entry is first closed and then opened, so its open state is one that was set here and
    // not one it happened to have. If one of the two steps is refused, there is nothing to compare
    // and the answer is nullopt.
    if (!sidebar.setExpanded(entryID, false) || !sidebar.setExpanded(entryID, true)) {
        return std::nullopt;
    }
    SidebarExpansionAcrossReload reading;
    reading.expandedBefore = sidebar.isExpanded(entryID).value_or(false);
    sidebar.reloadOutline();
    // An entry that the reloaded outline no longer knows counts as not expanded. Before true and
    // after false therefore means that the reload lost the state, or the entry itself.
    reading.expandedAfter = sidebar.isExpanded(entryID).value_or(false);
    return reading;
}

// The shortcut capture control of a declared command.

std::optional<std::string> shortcutCaptureAccessibleName(const BarController& bar,
                                                         const std::string& commandID) {
    platform::assertMainThread("inspection.shortcutCaptureAccessibleName");
    const auto declared = declaredCommands(bar);
    const auto command =
        std::find_if(declared.begin(), declared.end(),
                     [&commandID](const DeclaredCommand& each) { return each.id == commandID; });
    if (command == declared.end()) {
        return std::nullopt;
    }
    auto actions = SettingsHostActions::inert();
    // The combinations are read and written through the settings coordinator, as the window's.
    actions.ports.settings = bar.settingsCoordinator();
    // Copied into the closure and not moved, because `command` points into the local list and is
    // still used on the next line.
    actions.declaredCommandsRead = [declared] { return declared; };
    return vorlane::shortcutCaptureAccessibleName(*command, actions);
}

// The bar panel's blend decision and its surface, as the surface opacity check reads them.
std::optional<bool> panelBlendsWithWhatIsBehind(const BarController& bar) {
    platform::assertMainThread("inspection.panelBlendsWithWhatIsBehind");
    const auto panel = seam::panelOf(bar);
    return panel ? std::optional(panel->blendsWithWhatIsBehind()) : std::nullopt;
}

std::optional<platform::Bitmap> panelBackgroundPixelsIn(const BarController& bar,
                                                        const platform::Rect& rectInContent) {
    platform::assertMainThread("inspection.panelBackgroundPixelsIn");
    const auto panel = seam::panelOf(bar);
    return panel ? panel->backgroundPixels(rectInContent) : std::nullopt;
}

std::optional<platform::Bitmap> panelBackgroundPixelsUnderContent(const BarController& bar) {
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    const auto content = panel->contentContainerView();
    // A panel without content asks for an empty rectangle. The call goes through
    // panelBackgroundPixelsIn, which asserts the thread and looks the panel up again.
    return panelBackgroundPixelsIn(bar, content ? content->bounds() : platform::Rect{});
}

std::optional<platform::Bitmap> panelSurfaceOwnPixels(const BarController& bar) {
    platform::assertMainThread("inspection.panelSurfaceOwnPixels");
    const auto panel = seam::panelOf(bar);
    // Only a surface that draws itself is read. For another kind, and when there is no surface,
    // the answer is nullopt and installedSurfaceKind tells which it was.
    if (!panel || !panel->installedSelfDrawnSurface()) {
        return std::nullopt;
    }
    const auto& surface = panel->installedBackgroundSurface();
    // The snapshot is of the surface alone, so neither the items above it nor what lies behind the
    // window is in it. The test below accepts just a picture whose pixel count matches its sides,
    // as in selfDrawnFillPicture.
    platform::Bitmap drawn = surface->snapshot(surface->bounds(), drawingScale(*panel));
    if (drawn.width < 1 || drawn.height < 1 ||
        drawn.pixels.size() != std::size_t(drawn.width) * std::size_t(drawn.height)) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<platform::Bitmap> barSelfDrawnFillPicture(const BarController& bar,
                                                        platform::SRGBColor fill) {
    const auto panel = seam::panelOf(bar);
    return panel ? selfDrawnFillPicture(*panel, fill) : std::nullopt;
}

std::optional<InstalledSurfaceKind> installedSurfaceKind(const BarController& bar) {
    platform::assertMainThread("inspection.installedSurfaceKind");
    const auto panel = seam::panelOf(bar);
    const auto surface = panel ? panel->installedBackgroundSurface() : nullptr;
    if (!surface) {
        return std::nullopt;
    }
    InstalledSurfaceKind kind;
    const auto* selfDrawn = panel->installedSelfDrawnSurface();
    // Two questions of the panel that are close but separate: whether it has a self-drawn surface
    // to hand out, and whether the installed surface is a self-drawn view. Both are kept, so a
    // check can see them differ.
    kind.selfDrawn = selfDrawn != nullptr;
    kind.selfDrawnView = panel->installedSurfaceIsSelfDrawnView();
    if (surface->layer()) {
        kind.fill = surface->layer()->model().backgroundColor;
    }
    // A surface that is not self-drawn is not asked and reads as false, so this flag means
    // something only together with `selfDrawn`.
    kind.showsWhatIsBehind = selfDrawn && selfDrawn->showsWhatIsBehind();
    return kind;
}

// Settings lists fed from a check's own list data.

namespace {

// The actions over the feed; `settings`, the settings port fed from it, is the caller's to keep
// while the actions are used, since they hold it weakly.
SettingsHostActions listFeedActions(SettingsListFeed feed,
                                    std::shared_ptr<seam::FedWindowSettings>& settings) {
    auto actions = SettingsHostActions::inert();
    settings = std::make_shared<seam::FedWindowSettings>();
    settings->sections = std::move(feed.sections);
    settings->arrange = std::move(feed.arrangeSections);
    const auto extensions = std::make_shared<seam::FedWindowExtensions>();
    extensions->installed = std::move(feed.installed);
    extensions->setEnabled = std::move(feed.setExtensionEnabled);
    actions.ports = {settings, nullptr, extensions};
    // From here on a function of the feed replaces the inert one only when it was given. Moving an
    // empty function over would take the inert one away, and calling an empty std::function
    // throws. A list that the check does not feed thus still finds something to call.
    if (feed.strategies) {
        actions.compactionRowsRead = std::move(feed.strategies);
    }
    if (feed.reorderStrategies) {
        actions.reorderCompaction = std::move(feed.reorderStrategies);
    }
    if (feed.focusRows) {
        actions.focusExclusionRowsRead = std::move(feed.focusRows);
    }
    if (feed.groupRows) {
        actions.groupsRowsRead = std::move(feed.groupRows);
    }
    if (feed.surfaceOptions) {
        actions.backgroundPickerOptionsRead = std::move(feed.surfaceOptions);
    }
    if (feed.groupSurfaceChoice) {
        actions.groupSurfaceChoiceRead = std::move(feed.groupSurfaceChoice);
    }
    if (feed.setGroupSurfaceChoice) {
        actions.setGroupSurfaceChoice = std::move(feed.setGroupSurfaceChoice);
    }
    if (feed.deleteGroup) {
        actions.deleteGroup = std::move(feed.deleteGroup);
    }
    return actions;
}

// The window's side of the extensions' row menus, answered by the check's calls.
class ListWindowCalls final : public SettingsListHost {
public:
    explicit ListWindowCalls(SettingsListWindowCalls calls) : calls_(std::move(calls)) {}
    std::optional<std::vector<SettingsListRow>> consentRow(const std::string& id) override {
        // A call that the check left out answers nullopt, just as one that declines does.
        // removeRow follows the same rule, and revealRow then does nothing.
        return calls_.consent ? calls_.consent(id) : std::nullopt;
    }
    void revealRow(const std::string& id) override {
        if (calls_.reveal) {
            calls_.reveal(id);
        }
    }
    std::optional<std::vector<SettingsListRow>> removeRow(const std::string& id) override {
        return calls_.remove ? calls_.remove(id) : std::nullopt;
    }

private:
    SettingsListWindowCalls calls_;
};

// No window gives a null host, which differs from a host whose calls are all empty: in the first
// case the list has no window to ask, in the second it asks and gets no answer.
std::shared_ptr<SettingsListHost> listWindowOf(std::optional<SettingsListWindowCalls> window) {
    return window ? std::make_shared<ListWindowCalls>(std::move(*window)) : nullptr;
}

} // namespace

std::optional<SettingsListControlsReading>
settingsListControls(std::string_view key, SettingsListFeed feed,
                     std::optional<SettingsListWindowCalls> window) {
    platform::assertMainThread("inspection.settingsListControls");
    const auto host = listWindowOf(std::move(window));
    std::shared_ptr<seam::FedWindowSettings> fed;
    auto controls = SettingsListCatalog::controls(key, listFeedActions(std::move(feed), fed), host);
    if (!controls) {
        return std::nullopt;
    }
    // The catalogue holds the window weakly; the reading keeps it for as long as its controls.
    auto made = std::make_shared<SettingsListView::Controls>(std::move(*controls));
    SettingsListControlsReading reading;
    // `fed` is captured although the body does not name it. The actions behind the controls hold
    // the settings port weakly, so without this pointer the port would end on return and the rows
    // would lose their source. The other two closures capture it for the same reason.
    reading.rows = [made, host, fed] {
        return made->rows ? made->rows() : std::vector<SettingsListRow>{};
    };
    reading.setToggle = [made, host,
                         fed](const std::string& rowID,
                              bool isOn) -> std::optional<std::vector<SettingsListRow>> {
        return made->setToggle ? made->setToggle(rowID, isOn) : std::nullopt;
    };
    reading.menuItems = [made, host, fed](const std::string& rowID) {
        std::vector<SettingsListMenuEntry> entries;
        if (!made->menuItems) {
            // A list without row menus gives no entries, the same as a row whose menu is empty.
            return entries;
        }
        for (auto& item : made->menuItems(rowID)) {
            entries.push_back({std::move(item.title), std::move(item.verb), item.separatorBefore,
                               item.checked, item.isEnabled});
        }
        return entries;
    };
    return reading;
}

std::optional<MeasuredSettingsListReading>
measuredSettingsList(const SettingsList& declaration, SettingsListFeed feed,
                     std::optional<SettingsListWindowCalls> window, bool withPicture) {
    platform::assertMainThread("inspection.measuredSettingsList");
    const auto host = listWindowOf(std::move(window));
    // Filled in by listFeedActions while the arguments below are made up. It has to outlive the
    // measuring, because the actions do not keep the settings port alive themselves.
    std::shared_ptr<seam::FedWindowSettings> fed;
    auto measured = SettingsListMeasure::measure(declaration, listFeedActions(std::move(feed), fed),
                                                 host, withPicture);
    if (!measured) {
        return std::nullopt;
    }
    return measured;
}

RowMenuSectionsPicture rowMenuSectionsPicture(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections) {
    auto picture = SettingsListMeasure::menuSectionsPicture(sections);
    return {std::move(picture.png), std::move(picture.failure)};
}

namespace {

// Walks the nodes in reading order, a parent before its children, and appends to one flat list. An
// entry A with a child B, followed by C, gives A at depth 0, B at 1 and C at 0, so the tree can be
// put together again from the depths. The last field tells whether the entry leads to a
// destination of its own.
void outlineRows(const SettingsHostModel& model, const SettingsHostModel::SidebarNodes& nodes,
                 int depth, std::vector<SettingsOutlineRow>& into) {
    for (const auto& node : nodes) {
        into.push_back({node->entry().id, node->entry().title, depth,
                        model.destination(node->entry()).has_value()});
        outlineRows(model, node->children(), depth + 1, into);
    }
}

} // namespace

std::vector<SettingsOutlineRow> settingsWindowOutline(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowOutline");
    const auto window = seam::settingsWindowOf(bar);
    std::vector<SettingsOutlineRow> rows;
    if (window && window->model()) {
        outlineRows(*window->model(), window->model()->sidebarNodes(), 0, rows);
    }
    return rows;
}

void readSettingsWindowContent(const BarController& bar,
                               const std::function<void(const QWidget&)>& read) {
    platform::assertMainThread("inspection.readSettingsWindowContent");
    // Without a settings window the callback does not run and nothing reports it, so the check
    // notes in its callback that it was called. The widget is lent; the window is held until the
    // callback is done.
    if (const auto window = seam::settingsWindowOf(bar)) {
        read(window->contentView());
    }
}

// The settings window searched by a check.

SearchedSettingsWindow searchedSettingsWindow(std::shared_ptr<const SettingsHostModel> model) {
    platform::assertMainThread("inspection.searchedSettingsWindow");
    // A settings window of the check's own over its model: the actions and the step actions do
    // nothing, and the event function returns false for whatever it is asked. Typing a search here
    // therefore leaves the bar's settings as they are.
    auto controller = SettingsSidebarController::make(
        std::move(model), std::make_shared<const SettingsHostActions>(SettingsHostActions::inert()),
        SettingsStepActions::inert(), [](const platform::Event&) { return false; });
    // Laid out before it is handed over, so that the first reading already finds rows and fields
    // at their places. The result then owns the controller, and the window lasts as long as the
    // check keeps that result.
    SettingsSearchWorking::layOutWindow(*controller);
    return SearchedSettingsWindow::Access::of(std::move(controller));
}

std::optional<SettingsSearchReading> settingsSearch(const SearchedSettingsWindow& window) {
    platform::assertMainThread("inspection.settingsSearch");
    const auto* controller = SearchedSettingsWindow::Access::controller(window);
    if (!controller) {
        return std::nullopt;
    }
    auto state = SettingsSearchWorking::state(*controller);
    // The fields are given by position, so their order has to follow the declaration of the
    // reading. Several neighbours are plain flags, and two of them exchanged would still compile.
    return SettingsSearchReading{
        std::move(state.fieldText), std::move(state.results), state.selectedResult,
        state.resultsShown,         state.outlineShown,       std::move(state.selectedEntryID),
        state.focusOnResults,       state.focusInField,       state.pageScrollOffset};
}

std::optional<SettingsSearchControlReading>
settingsSearchControl(const SearchedSettingsWindow& window, const std::string& extensionID,
                      const std::string& key) {
    platform::assertMainThread("inspection.settingsSearchControl");
    const auto* controller = SearchedSettingsWindow::Access::controller(window);
    if (!controller) {
        return std::nullopt;
    }
    const auto control = SettingsSearchWorking::control(*controller, extensionID, key);
    // A key that has no control on the page gives nullopt, while a control that exists but cannot
    // be seen gives a reading with `visible` false. Owner and key are passed together because a
    // key by itself may belong to several extensions.
    if (!control) {
        return std::nullopt;
    }
    return SettingsSearchControlReading{control->visible, control->focusInside,
                                        control->takesFocus};
}

void readSearchResultRows(std::shared_ptr<const SettingsHostModel> model, const std::string& query,
                          int height,
                          const std::function<void(const SearchResultRowReading&)>& read,
                          long long selectedRow,
                          const std::function<void(std::vector<std::uint8_t> png)>& picture) {
    platform::assertMainThread("inspection.readSearchResultRows");
    SettingsSearchWorking::drawResultRows(
        std::move(model), query, height,
        [&read](const SettingsSearchWorking::ResultRowDrawing& row) {
            read(SearchResultRowReading{row.controlLabel, row.pathLabel, row.contentMinX,
                                        row.contentMaxX, row.truncated, row.unselectedLine,
                                        row.selectedLine});
        },
        selectedRow, picture);
}

SettingsSidebarWidthReading settingsSidebarWidths(std::shared_ptr<const SettingsHostModel> model,
                                                  int narrowWidth, int height) {
    platform::assertMainThread("inspection.settingsSidebarWidths");
    const auto widths = SidebarRowExtents::measure(std::move(model), narrowWidth, height);
    // Applied to both measurements, so the narrow and the fitted rows are made in the same way and
    // can be compared row by row. `labelMaxX` is where a label ends; set against the column width
    // it shows whether the text fits.
    const auto rows = [](const std::vector<SidebarRowExtents::Row>& measured) {
        std::vector<SidebarRowExtentReading> read;
        for (const auto& row : measured) {
            read.push_back({row.title, row.level, row.labelMaxX});
        }
        return read;
    };
    return SettingsSidebarWidthReading{widths.columnWidth, widths.scrollerWidth,
                                       rows(widths.narrow), rows(widths.fitted)};
}

// The panel's presence.

std::optional<PanelPresenceReading> panelPresence(const BarController& bar) {
    platform::assertMainThread("inspection.panelPresence");
    const auto panel = seam::panelOf(bar);
    if (!panel) {
        return std::nullopt;
    }
    const auto& concealment = panel->concealment();
    // There are three separate ways of being out of sight: slid off the edge, made transparent or
    // withdrawn. They are not folded into one answer, so a check can see which of them hid the
    // panel.
    return PanelPresenceReading{panel->showsInFullscreen(), concealment.isSlidOffEdge,
                                concealment.isAlphaHidden, concealment.isWithdrawn};
}

// Shared configuration files as the load and save doors make them out.

std::optional<SharedConfigImportReview> sharedFileReview(const BarController& bar,
                                                         const PresetImport& imported) {
    platform::assertMainThread("inspection.sharedFileReview");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    // Turns the imported preset into a reading and has the coordinator review it.
    // configurationFileReview takes such a reading ready-made, for a check that needs to alter it
    // first. The review is returned as a value and nothing is loaded here.
    return presets->reviewSharedFile(SharedConfigDeclaredBags::reading(imported));
}

std::optional<SharedFilePanelsReading> sharedFilePanels(const BarController& bar) {
    platform::assertMainThread("inspection.sharedFilePanels");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    SharedFilePanelsReading reading;
    const auto offer = presets->makePartOfferView();
    {
        // The panel lends the offer's view as its accessory: it goes before the offer does.
        const auto panel = presets->makeSavePanel(*offer);
        // The save panel is made and read but not run here: the proposed name and the file types
        // are taken from it as the user would find them. The load types come from the coordinator
        // class and need no panel.
        reading.proposedFileName = panel->proposedFileName();
        reading.saveTypes = panel->allowedTypes;
    }
    reading.loadTypes = PresetCoordinator::presetContentTypes();
    return reading;
}

// Where a bar panel's items are drawn.

std::vector<platform::Rect> itemFramesOnScreen(const BarPanelSubstrate& panel) {
    platform::assertMainThread("inspection.itemFramesOnScreen");
    std::vector<platform::Rect> frames;
    const auto container = panel.itemContainerView();
    const platform::Rect window = panel.panel().frame();
    // Without a host the container is in no window, and window coordinates would mean nothing, so
    // the list is empty.
    if (!container || !container->host()) {
        return frames;
    }
    for (const auto& item : container->subviews()) {
        // Hidden items are passed over, also those hidden by an ancestor, so the list can be
        // shorter than the container's subviews and its indexes are not theirs.
        if (item->isHiddenOrHasHiddenAncestor()) {
            continue;
        }
        const platform::Rect inWindow = item->convertToWindow(item->bounds());
        // The window's origin is added to the frame inside it: an item at x 12 in a window at 400
        // stands at 412 on the screen. The size is not changed.
        frames.push_back(platform::Rect{
            {inWindow.origin.x + window.origin.x, inWindow.origin.y + window.origin.y},
            inWindow.size});
    }
    return frames;
}

// What a preset action's result tells the user.

std::optional<platform::Alert> presetResultAlert(const BarController& bar,
                                                 const PresetActionResult& result) {
    platform::assertMainThread("inspection.presetResultAlert");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->makeResultAlert(result)) : std::nullopt;
}

// What a shared configuration file would change, as its review and its alerts show it.

std::vector<SettingsRenderedDestination> settingsWindowDestinations(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowDestinations");
    auto actions = SettingsHostActions::inert();
    // The model is built over the bar's own settings coordinator, commands and badge kinds, while
    // the other actions stay inert. The commands and kinds are copies taken at this moment.
    // settingsDestinations asks the function in the bar's readout instead, so the two ways can be
    // compared.
    actions.ports.settings = bar.settingsCoordinator();
    actions.declaredCommandsRead = [commands = declaredCommands(bar)] { return commands; };
    actions.badgeKindsRead = [kinds = badgeKinds(bar)] { return kinds; };
    const auto model =
        settingsHostModelOver(bar, std::make_shared<const SettingsHostActions>(std::move(actions)));
    return model ? model->destinations() : std::vector<SettingsRenderedDestination>{};
}

std::vector<SharedConfigPart> configurationParts(const BarController& bar) {
    platform::assertMainThread("inspection.configurationParts");
    const auto read = seam::readoutOf(bar).settingsDestinations;
    // The parts are derived from the settings destinations, worked out at this call. A bar without
    // the function still goes through the catalogue, with no destinations, so parts that do not
    // depend on them are not lost.
    return SharedConfigPartCatalog::parts(read ? read()
                                               : std::vector<SettingsRenderedDestination>{});
}

std::set<std::string> emptyConfigurationPartIDs(const BarController& bar,
                                                const std::vector<SharedConfigPart>& parts) {
    platform::assertMainThread("inspection.emptyConfigurationPartIDs");
    const auto presets = presetsOf(bar);
    return presets ? presets->emptyPartIDs(parts) : std::set<std::string>{};
}

SharedConfigImportReview::ValueTexts configurationValueTexts(const PresetEnvelope& envelope) {
    return PresetCoordinator::reviewedValueTexts(envelope);
}

std::optional<ImportReviewViewReading> importReviewView(const BarController& bar,
                                                        const SharedConfigImportReview& review,
                                                        SharedConfigImportReviewDetail detail) {
    platform::assertMainThread("inspection.importReviewView");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto view = presets->makeImportReviewView(review, detail);
    if (!view) {
        return std::nullopt;
    }
    // The number of line views is given beside the texts, so a check can see whether there are as
    // many views as the lines call for. The view itself is dropped on return.
    return ImportReviewViewReading{view->rowLines(), view->valueLines(), view->lineViews().size()};
}

PresetAlertTexts importReviewAlert(const SharedConfigImportReview& review) {
    const platform::Alert alert = PresetCoordinator::makeImportReviewAlert(review);
    return PresetAlertTexts{alert.messageText, alert.informativeText};
}

// The words of a shared file as its review shows them.

std::optional<std::vector<std::string>>
sharedFileReviewWordLines(const BarController& bar, const SharedConfigImportReview& review,
                          SharedConfigImportReviewDetail detail) {
    platform::assertMainThread("inspection.sharedFileReviewWordLines");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    return presets->makeImportReviewView(review, detail)->headerLines();
}

// What a shared configuration file would change, value by value.

std::optional<SharedConfigImportReview>
configurationFileReview(const BarController& bar,
                        const SharedConfigDeclaredBags::ImportReading& reading) {
    platform::assertMainThread("inspection.configurationFileReview");
    const auto presets = presetsOf(bar);
    return presets ? std::optional(presets->reviewSharedFile(reading)) : std::nullopt;
}

// The settings sidebar's rows and the open settings window, as drawn.

void readSidebarOutlineRows(std::shared_ptr<const SettingsHostModel> model, int height,
                            const std::function<void(const SidebarOutlineRowReading&)>& read,
                            const std::string& pictureTitle,
                            const std::function<void(std::vector<std::uint8_t> png)>& picture) {
    platform::assertMainThread("inspection.readSidebarOutlineRows");
    SidebarRowDrawings::drawOutlineRows(
        std::move(model), height,
        [&read](const SidebarRowDrawings::RowDrawing& row) {
            read(SidebarOutlineRowReading{row.title, row.level, row.hasChildren, row.labelMinX,
                                          row.labelMaxX, row.unselectedLine, row.selectedLine});
        },
        pictureTitle, picture);
}

std::optional<std::vector<std::uint8_t>> settingsWindowPNG(const BarController& bar) {
    platform::assertMainThread("inspection.settingsWindowPNG");
    const auto window = seam::settingsWindowOf(bar);
    // Pictures the window's whole widget, where settingsWindowPicture takes the content and gives
    // its size as well.
    return window ? viewImagePNG(window->window()) : std::nullopt;
}

std::vector<ShortcutCaptionReading> shortcutCaptions(const BarController& bar) {
    platform::assertMainThread("inspection.shortcutCaptions");
    std::vector<ShortcutCaptionReading> captions;
    const auto window = seam::settingsWindowOf(bar);
    if (!window) {
        return captions;
    }
    // The captions are looked up in the open window for the commands that are declared now.
    // `shown` goes with each, so a caption that exists but is not on screen can be told from one
    // the user can read.
    for (const auto& caption : ShortcutCaptureRows::captions(*window, declaredCommands(bar))) {
        captions.push_back({caption.commandID, caption.shown, caption.text});
    }
    return captions;
}

// The Storage row of the General page.

std::string storageRowStatusLine(const AssetSweepStatus& status) {
    return GeneralPageControls::AssetSweepText::statusLine(status);
}

bool readStorageRowControl(
    std::function<AssetSweepStatus()> sweepStatus, platform::Size container,
    platform::Rect controlFrame,
    const std::function<void(const QWidget& control,
                             const std::optional<std::vector<std::uint8_t>>& png)>& read) {
    platform::assertMainThread("inspection.readStorageRowControl");
    SettingsHostActions actions;
    const auto settings = std::make_shared<seam::FedWindowSettings>();
    settings->sweepStatus = std::move(sweepStatus);
    // Just this one port is filled; the Storage row takes its status from it. The local shared
    // pointer must last until the control has been read, since the actions hold the port weakly.
    actions.ports.settings = settings;
    // Rounds to the nearest whole pixel, and halves away from zero: 10.4 becomes 10, 10.5 becomes
    // 11 and -10.5 becomes -11. A plain cast would cut the fraction off and shift the control by
    // up to a pixel.
    const auto whole = [](double value) { return static_cast<int>(std::lround(value)); };
    const DetachedControlFrame frame{
        whole(container.width),         whole(container.height),
        whole(controlFrame.origin.x),   whole(controlFrame.origin.y),
        whole(controlFrame.size.width), whole(controlFrame.size.height)};
    return readDetachedGeneralControl(std::string(GeneralSettingsPage::reclaimUnusedMediaViewKey),
                                      actions, frame, read);
}

// A picture of a shared file's part offer with words typed into it.

std::optional<std::vector<std::uint8_t>>
partOfferPNG(const BarController& bar, const std::optional<SharedConfigAuthorWords>& typed) {
    platform::assertMainThread("inspection.partOfferPNG");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    const auto offer = presets->makePartOfferView();
    // The words are filled in before the picture is taken. Without them the offer is drawn as it
    // first opens.
    if (typed) {
        offer->fill(*typed);
    }
    return viewImagePNG(offer->view());
}

// Live clicks on the settings search results.

std::optional<SearchedSettingsWindowPlace>
searchedSettingsWindowPlace(const SearchedSettingsWindow& window) {
    platform::assertMainThread("inspection.searchedSettingsWindowPlace");
    const auto* controller = SearchedSettingsWindow::Access::controller(window);
    if (!controller) {
        return std::nullopt;
    }
    const auto placed = SettingsSearchOnScreen::place(*controller);
    return SearchedSettingsWindowPlace{placed.number, placed.frame, placed.shown,
                                       placed.holdsKeyboard};
}

std::optional<std::string> searchedSettingsPageTitle(const SearchedSettingsWindow& window) {
    platform::assertMainThread("inspection.searchedSettingsPageTitle");
    const auto* controller = SearchedSettingsWindow::Access::controller(window);
    // A page without a title reads as nullopt, the same as a missing window, so a check gets a
    // text only when a page with a title is on show.
    if (!controller || controller->detail().renderedTitle().empty()) {
        return std::nullopt;
    }
    return controller->detail().renderedTitle();
}

std::optional<SearchResultRowPlace> searchResultRowPlace(const SearchedSettingsWindow& window,
                                                         std::size_t row) {
    platform::assertMainThread("inspection.searchResultRowPlace");
    const auto* controller = SearchedSettingsWindow::Access::controller(window);
    const auto placed =
        controller ? SettingsSearchOnScreen::resultRow(*controller, row) : std::nullopt;
    if (!placed) {
        return std::nullopt;
    }
    // The same row is placed in three spaces: in its list, in the window and on the screen. The
    // widget found at its middle is given too, so a check can see that a click there would reach
    // the row and not something above it.
    return SearchResultRowPlace{placed->rowInList,      placed->listInWindow,
                                placed->middleInWindow, placed->middleOnScreen,
                                placed->widgetAtMiddle, placed->currentRow};
}

// The shared-file explanation on the General page.

std::optional<bool>
explainSharedFileControlChecked(std::shared_ptr<platform::UserDefaults> defaults) {
    platform::assertMainThread("inspection.explainSharedFileControlChecked");
    return detachedGeneralCheckboxState(std::string(GeneralSettingsPage::explainSharedFileViewKey),
                                        explainSharedFileOnlyActions(std::move(defaults)));
}

// The theme reading of what lies under the bar.

std::optional<SurfaceCompositeReading> surfaceCompositeReading(const BarController& bar) {
    platform::assertMainThread("inspection.surfaceCompositeReading");
    const auto render = seam::renderOf(bar);
    const auto reader = render ? render->surfaceCompositeReader() : nullptr;
    if (!reader) {
        return std::nullopt;
    }
    // The composite is read together with its time and with whether the reader is still polling.
    // An old time with polling off means that the value will not renew itself, and a check should
    // not wait for it.
    return SurfaceCompositeReading{reader->composite(), reader->readAt(), reader->isPolling()};
}

// The pre-release channel row of the General page.

void readPreReleaseSectionPage(
    const SettingsSection& section, std::function<bool()> read, std::function<void(bool)> write,
    int width, int height,
    const std::function<void(const QWidget& content,
                             const std::optional<std::vector<std::uint8_t>>& png)>& lend) {
    platform::assertMainThread("inspection.readPreReleaseSectionPage");
    auto actions = std::make_shared<SettingsHostActions>(SettingsHostActions::inert());
    actions->preReleaseChannelRead = std::move(read);
    actions->preReleaseChannelWrite = std::move(write);
    const auto host = std::make_shared<InertSettingsGeneralHost>();
    const std::string owner(hostSettingsOwner());
    const std::vector<OwnedSettingsSection> owned{OwnedSettingsSection{owner, section}};
    const std::string pageID = "probe.prerelease-channel";
    const auto page = SettingsSectionOwnership::page(pageID, "General", owned);
    const auto controller = DetailViewController::make();
    controller->setDetachedPaneSize(width, height);
    // Held weakly by the view factory, which is enough here: the controller and the host both last
    // until this function returns, and the page is lent within that time. detachedInertPane
    // returns its pane and so has to capture the host itself.
    const std::weak_ptr<SettingsGeneralHost> weakHost = host;
    controller->buildExtensionPage(
        pageID, "General", owned, page, {}, DetailViewController::controllingKeys(owned),
        [](const std::string&, const std::string&) -> std::optional<std::string> {
            return std::nullopt;
        },
        SettingsControlFactory::RowWriter{},
        [actions, weakHost](const std::string& viewKey) -> QWidget* {
            return SettingsCustomViewFactory::makeView(viewKey, *actions, weakHost);
        },
        [](const SettingsList&) -> QWidget* { return nullptr; });
    controller->layOutDetachedPane();
    // The content and its picture are lent after layout, and both belong to this call. The
    // callback is run without a test, so it must not be empty.
    lend(controller->contentView(), controller->detachedPanePNG());
}

// The load step as the bar's step controls name it.

std::optional<SettingsStepPresentation> barStepPresentation(const BarController& bar) {
    platform::assertMainThread("inspection.barStepPresentation");
    const auto settings = seam::partsOf(bar).settings.lock();
    if (!settings) {
        return std::nullopt;
    }
    return settings->stepPresentation();
}

std::optional<std::string> barStepHeaderBackTarget(const std::shared_ptr<BarController>& bar) {
    platform::assertMainThread("inspection.barStepHeaderBackTarget");
    if (!bar || !bar->settingsBarPort()) {
        return std::nullopt;
    }
    SettingsStepHeaderControls header(makeSettingsStepActions(bar));
    // A new header knows nothing of the steps until the presentation is applied to it, so this
    // must come before the target is read. The header is made over the bar's step actions, and the
    // bar's own window need not be open.
    header.applyPresentation();
    return SettingsStepHeaderPairReadings::stepBackTarget(header);
}

// What a received file may not take over: key bindings, settings bags and trust classes.

std::map<std::string, std::string> installedKeyBindings(const BarController& bar) {
    platform::assertMainThread("inspection.installedKeyBindings");
    std::map<std::string, std::string> texts;
    for (const auto& [command, combo] : bar.shortcuts()->keymap().bindings) {
        // The combination is given as its description, so a check compares texts such as two
        // readings before and after a load, without knowing how a combination is built.
        texts.emplace(command, combo.description());
    }
    return texts;
}

std::map<std::string, SettingsBag> settingsBags(const BarController& bar) {
    platform::assertMainThread("inspection.settingsBags");
    std::map<std::string, SettingsBag> bags;
    const auto& settings = bar.settingsStore();
    if (!settings) {
        return bags;
    }
    for (const auto& id : settings->extensionIDs()) {
        auto bag = settings->bag(id);
        // A bag without values is left out. An extension that has a bag but has stored nothing
        // looks like one without a bag, so two readings do not differ merely because an empty bag
        // was made in between.
        if (!bag.values.empty()) {
            bags.emplace(id, std::move(bag));
        }
    }
    return bags;
}

std::optional<Classification> loaderClassification(const BarController& bar,
                                                   const ExtensionCandidate& candidate) {
    platform::assertMainThread("inspection.loaderClassification");
    const auto loader = seam::readoutOf(bar).loader;
    if (!loader || !loader->classifier()) {
        return std::nullopt;
    }
    // Asks the loader's classifier how it would class the candidate; the candidate is not loaded
    // here. No loader and a loader without a classifier both give nullopt.
    return loader->classifier()->classify(candidate);
}

std::optional<std::vector<std::uint8_t>>
importReviewViewPNG(const BarController& bar, const SharedConfigImportReview& review,
                    SharedConfigImportReviewDetail detail) {
    platform::assertMainThread("inspection.importReviewViewPNG");
    const auto presets = presetsOf(bar);
    const auto view = presets ? presets->makeImportReviewView(review, detail) : nullptr;
    QWidget* widget = view ? view->view() : nullptr;
    return widget ? viewImagePNG(*widget) : std::nullopt;
}

std::optional<PartOfferReading> partOffer(const BarController& bar, bool withPicture) {
    platform::assertMainThread("inspection.partOffer");
    const auto presets = presetsOf(bar);
    const auto offer = presets ? presets->makePartOfferView() : nullptr;
    if (!offer) {
        return std::nullopt;
    }
    // The offer is made anew for this reading, so the checked parts are the ones it opens with and
    // not a choice the user has made. Empty parts are listed apart from the offered ones, which
    // lets a check compare the two lists.
    PartOfferReading reading;
    for (const auto& part : offer->selection().parts()) {
        reading.offeredIDs.push_back(part.id);
    }
    reading.checkedIDs = offer->selection().checkedIDs();
    reading.boxTitles = offer->partBoxTitles();
    reading.emptyIDs = offer->emptyPartIDs();
    if (withPicture) {
        reading.png = viewImagePNG(offer->view());
    }
    return reading;
}

// The configuration a load would lay over the live one.

std::optional<std::string> importOverlayText(const BarController& bar,
                                             const SharedConfigDeclaredBags::ImportReading& reading,
                                             const std::set<std::string>& keeping) {
    platform::assertMainThread("inspection.importOverlayText");
    const auto presets = presetsOf(bar);
    if (!presets) {
        return std::nullopt;
    }
    // The document is narrowed to the parts in `keeping` and written as compact JSON, without line
    // breaks or indentation. Nothing is loaded: the text shows what would be laid over the live
    // configuration, and a check can parse it again.
    return presets->narrowImportedDocument(reading, keeping).dump();
}

} // namespace inspection

} // namespace vorlane
