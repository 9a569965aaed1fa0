#include "Vorlane/Controller/BarInspection.h"

#include "Engine/Resolution/SubSurfaceCoordinator.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Layer.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Controller/BarSeamParts.h"
#include "Vorlane/Controller/ProgramSettingsCoordinator.h"
#include "Vorlane/Controller/ProgramTowerCoordinator.h"
#include "Vorlane/Controller/RenderCoordinatorAdapter.h"
#include "Vorlane/Controller/RouterInputRouting.h"
#include "Vorlane/Input/BarDragDestinationView.h"
#include "Vorlane/Input/BarItemDragSource.h"
#include "Vorlane/Input/InputRouter.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderCoordinator.h"
#include "Vorlane/Render/RenderStages.h"
#include "Vorlane/Settings/SettingsCoordinator.h"
#include "Vorlane/SettingsWindow/DetailViewController.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"
#include "Vorlane/Towers/HoverTower.h"
#include "Vorlane/Towers/TowerCoordinator.h"

#include <algorithm>

namespace vorlane {

namespace seam {

std::shared_ptr<RenderCoordinator> renderOf(const BarController& bar) {
    const auto* adapter = dynamic_cast<RenderCoordinatorAdapter*>(bar.renderCoordinator().get());
    return adapter ? adapter->coordinator() : nullptr;
}

std::shared_ptr<input::InputRouter> routerOf(const BarController& bar) {
    const auto* routing = dynamic_cast<input::RouterInputRouting*>(bar.inputRouting().get());
    return routing ? routing->router() : nullptr;
}

std::shared_ptr<input::BarDragDestinationView> dropTargetOf(const BarController& bar) {
    const auto& routing = bar.inputRouting();
    return routing ? std::dynamic_pointer_cast<input::BarDragDestinationView>(
                         routing->dragDestinationView())
                   : nullptr;
}

} // namespace seam

namespace inspection {

namespace {

std::vector<std::shared_ptr<BoxItemView>> topLevelViews(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render ? render->itemViews() : std::vector<std::shared_ptr<BoxItemView>>{};
}

} // namespace

ItemViewReading readingOf(const BoxItemView& view) {
    const bool container =
        view.grantedContainerBox || view.foldHostFootprint || view.declaredContainerFootprint;
    ItemViewReading reading{view.identity().token, view.section(), view.frame(),
                            view.isHidden(),       container,      {}};
    if (container) {
        for (const auto& subview : view.subviews()) {
            if (const auto* member = dynamic_cast<const BoxItemView*>(subview.get())) {
                reading.members.push_back(readingOf(*member));
            }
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

std::vector<ItemViewReading> containerItemViews(const BarController& bar) {
    platform::assertMainThread("inspection.containerItemViews");
    std::vector<ItemViewReading> readings;
    const auto render = seam::renderOf(bar);
    const auto& substrate = render ? render->dependencies().substrate : nullptr;
    const auto container = substrate ? substrate->itemContainerView() : nullptr;
    if (!container) {
        return readings;
    }
    for (const auto& subview : container->subviews()) {
        if (const auto* view = dynamic_cast<const BoxItemView*>(subview.get())) {
            readings.push_back(readingOf(*view));
        }
    }
    return readings;
}

std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity) {
    std::optional<ItemViewReading> found;
    readItemView(bar, identity, [&](const BoxItemView& view) { found = readingOf(view); });
    return found;
}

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

std::optional<double> interItemGap(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? std::optional(router->interItemGap()) : std::nullopt;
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
    for (const auto& [index, degradation] : render->sizingOutcome().degradations()) {
        if (degradation.iconSide) {
            reading.degradedIconSides.push_back(*degradation.iconSide);
        }
    }
    if (const auto& stages = render->dependencies().stages) {
        reading.mainAxisAvailability = stages->mainAxisAvailability(*render);
    }
    return reading;
}

std::optional<drag::DragSession> dragSession(const BarController& bar) {
    platform::assertMainThread("inspection.dragSession");
    const auto router = seam::routerOf(bar);
    return router ? std::optional<drag::DragSession>(router->dragSession()) : std::nullopt;
}

bool dragMachineActive(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router && router->dragSession().machine.isActive();
}

std::optional<platform::Size> dragImageSize(const BarController& bar) {
    const auto router = seam::routerOf(bar);
    return router ? router->dragImageSize : std::nullopt;
}

std::optional<platform::Rect> panelFrame(const BarController& bar) {
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel ? std::optional(panel->currentFrame()) : std::nullopt;
}

std::optional<platform::Bitmap> panelPicture(const BarController& bar) {
    platform::assertMainThread("inspection.panelPicture");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    const auto content = panel ? panel->contentContainerView() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    const platform::Rect bounds = content->bounds();
    if (!(bounds.size.width > 0) || !(bounds.size.height > 0)) {
        return std::nullopt;
    }
    // Drawn over the window background, as the panel shows over a desktop; the content's own
    // background is put back before the picture is handed out.
    auto& layer = *content->layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    const double scale = panel->panel().backingScale();
    platform::Bitmap drawn = content->snapshot(bounds, scale > 0 ? scale : 1.0);
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

// File items, media, canvas and application verbs

std::vector<MenuRowReading> menuReading(const platform::Menu& menu) {
    std::vector<MenuRowReading> rows;
    for (const auto& item : menu.items()) {
        MenuRowReading row;
        row.kind = item.kind;
        row.title = item.title;
        row.keyEquivalent = item.keyEquivalent;
        row.keyEquivalentModifiers = item.keyEquivalentModifierMask;
        row.enabled = menu.isEnabled(item);
        row.checked = item.state == platform::MenuItemState::on;
        row.mixed = item.state == platform::MenuItemState::mixed;
        row.hasSubmenu = item.submenu != nullptr;
        if (item.submenu) {
            row.submenu = menuReading(*item.submenu);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<MenuRowReading> itemMenu(const BarController& bar, const ItemFacts& facts) {
    platform::assertMainThread("inspection.itemMenu");
    const auto router = seam::routerOf(bar);
    const auto menu = router ? router->buildItemMenu(facts) : nullptr;
    return menu ? menuReading(*menu) : std::vector<MenuRowReading>{};
}

platform::Task<std::vector<MenuRowReading>> itemMenuWithBlocks(const BarController& bar,
                                                               ItemMenuBlocks blocks) {
    platform::assertMainThread("inspection.itemMenuWithBlocks");
    const std::weak_ptr<input::InputRouter> weak = seam::routerOf(bar);
    std::shared_ptr<platform::Menu> menu;
    if (const auto router = weak.lock()) {
        menu =
            blocks.item ? router->buildItemMenu(*blocks.item) : std::make_shared<platform::Menu>();
    }
    if (!menu) {
        co_return std::vector<MenuRowReading>{};
    }
    for (const auto& title : blocks.leadingRows) {
        menu->addItem(platform::MenuItem::row(title));
    }
    if (blocks.applicationRows) {
        co_await input::InputRouter::appendApplicationMenus(weak, menu, blocks.bundleID);
    }
    if (blocks.recentDocuments) {
        if (const auto router = weak.lock()) {
            router->appendRecentDocuments(*menu, blocks.bundleID);
        }
    }
    co_return menuReading(*menu);
}

platform::Task<std::set<std::string>> resolvedTitlesOfApplication(const BarController& bar,
                                                                  std::string bundleID) {
    platform::assertMainThread("inspection.resolvedTitlesOfApplication");
    // The lookup reads and resolves; it changes nothing the bar shows.
    input::ItemLookup& lookup = const_cast<BarController&>(bar);
    return lookup.resolvedTitlesForBundleID(std::move(bundleID));
}

std::vector<MenuRowReading> groupWindowMenu(const BarController& bar,
                                            const std::vector<GroupMenuEntry>& entries,
                                            const std::string& group) {
    platform::assertMainThread("inspection.groupWindowMenu");
    const auto router = seam::routerOf(bar);
    const auto menu = router ? router->buildGroupWindowMenu(entries, ItemIdentity{group}) : nullptr;
    return menu ? menuReading(*menu) : std::vector<MenuRowReading>{};
}

std::optional<std::vector<std::uint8_t>> extensionSettingsPagePNG(const BarController& bar,
                                                                  const std::string& extensionID,
                                                                  int width, int heightPerRow,
                                                                  int minimumHeight) {
    platform::assertMainThread("inspection.extensionSettingsPagePNG");
    const auto& registry = bar.readout().paneRegistry;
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
        [](const std::string&, const std::string&, const std::string&) {},
        [](const std::string&) -> QWidget* { return nullptr; },
        [](const SettingsList&) -> QWidget* { return nullptr; });
    controller->layOutDetachedPane();
    return controller->detachedPanePNG();
}

void readItemViews(const BarController& bar, const std::function<void(const BoxItemView&)>& read) {
    platform::assertMainThread("inspection.readItemViews");
    for (const auto& view : topLevelViews(bar)) {
        read(*view);
    }
}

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

bool isVertical(const BarController& bar) {
    const auto render = seam::renderOf(bar);
    return render && render->isVertical();
}

std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames(const BarController& bar) {
    platform::assertMainThread("inspection.dragSlotFrames");
    const auto router = seam::routerOf(bar);
    return router ? router->dragSlotFrames() : std::vector<DropRepositionMapping::RenderedItem>{};
}

std::optional<std::pair<std::string, ApplicationFileDrop::Mark>>
fileDropPreview(const BarController& bar, const std::vector<std::string>& files,
                platform::Point point) {
    platform::assertMainThread("inspection.fileDropPreview");
    const auto router = seam::routerOf(bar);
    if (!router) {
        return std::nullopt;
    }
    const auto target = router->fileDropTarget(input::DragUpdate{files, {}, {}, point});
    if (!target) {
        return std::nullopt;
    }
    const auto* view = dynamic_cast<const BoxItemView*>(target->first.get());
    return std::pair(view ? view->identity().token : std::string(), target->second);
}

std::optional<platform::Bitmap> itemContentPicture(const BarController& bar) {
    platform::assertMainThread("inspection.itemContentPicture");
    const auto render = seam::renderOf(bar);
    const auto content = render ? render->viewSet().contentContainer() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    content->layoutSubtreeIfNeeded();
    const platform::Rect bounds = content->bounds();
    if (!(bounds.size.width > 1) || !(bounds.size.height > 1)) {
        return std::nullopt;
    }
    auto& layer = *content->layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    platform::Bitmap drawn = content->snapshot(bounds, 1.0);
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<std::string> fileURLForDrag(const BarController& bar, const ItemIdentity& identity) {
    platform::assertMainThread("inspection.fileURLForDrag");
    const auto router = seam::routerOf(bar);
    return router ? router->fileURLForDrag(identity) : std::nullopt;
}

std::optional<platform::PasteboardItem> dragPasteboardItem(const BarController& bar,
                                                           const std::string& sourceID,
                                                           const ItemIdentity& identity) {
    platform::assertMainThread("inspection.dragPasteboardItem");
    const auto router = seam::routerOf(bar);
    return router ? router->makeDragPasteboardItem(sourceID, identity) : std::nullopt;
}

unsigned itemDragOperations(platform::DraggingContext context) {
    // A source whose end does nothing, asked for its mask alone.
    input::BarItemDragSource source([](unsigned, platform::Point) {});
    return source.sourceOperationMask(context);
}

std::int64_t itemDragEndings() {
    return input::BarItemDragSource::endedCount();
}

std::optional<CarryOutReading> carryOut(const BarController& bar) {
    platform::assertMainThread("inspection.carryOut");
    const auto program =
        std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator());
    const auto settings = program ? program->coordinator() : nullptr;
    if (!settings) {
        return std::nullopt;
    }
    return CarryOutReading{settings->documentsCarryOutEnabled(),
                           settings->foldersCarryOutEnabled()};
}

namespace {

std::shared_ptr<ProgramTowerCoordinator> programTower(const BarController& bar) {
    return std::dynamic_pointer_cast<ProgramTowerCoordinator>(bar.towerCoordinator());
}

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

std::optional<TowerReading> tower(const BarController& bar) {
    platform::assertMainThread("inspection.tower");
    const auto program = programTower(bar);
    const auto& coordinator = program ? program->coordinator() : nullptr;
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
    reading.surfacesOpen = surfaces && surfaces->isOpen();
    return reading;
}

std::optional<platform::Bitmap> towerPicture(const BarController& bar) {
    platform::assertMainThread("inspection.towerPicture");
    const auto program = programTower(bar);
    const auto& hover = program ? program->tower() : nullptr;
    const auto content = hover ? hover->panel().contentView() : nullptr;
    if (!content) {
        return std::nullopt;
    }
    content->layoutSubtreeIfNeeded();
    const platform::Rect bounds = content->bounds();
    if (!(bounds.size.width > 1) || !(bounds.size.height > 1)) {
        return std::nullopt;
    }
    auto& layer = *content->layer();
    const auto remembered = layer.model().backgroundColor;
    layer.setBackgroundColor(
        platform::SystemAppearance::shared().color(platform::SystemColor::windowBackground));
    platform::Bitmap drawn = content->snapshot(bounds, 1.0);
    layer.setBackgroundColor(remembered);
    if (drawn.isEmpty()) {
        return std::nullopt;
    }
    return drawn;
}

std::optional<std::string> towerCellDragSource(const BarController& bar,
                                               const ItemIdentity& identity) {
    platform::assertMainThread("inspection.towerCellDragSource");
    const auto router = seam::routerOf(bar);
    return router ? router->towerChildSourceID(identity) : std::nullopt;
}

bool wearsProgramMedia(const BarController& bar) {
    return std::dynamic_pointer_cast<ProgramSettingsCoordinator>(bar.settingsCoordinator()) !=
           nullptr;
}

bool wearsBackgroundSurface(const BarController& bar) {
    platform::assertMainThread("inspection.wearsBackgroundSurface");
    const auto& substrate = bar.substrate();
    const auto panel = substrate ? substrate->barPanel() : nullptr;
    return panel && panel->installedBackgroundSurface() != nullptr;
}

std::optional<std::filesystem::path> bundledSamplesFolder() {
    return ProgramSettingsCoordinator::bundledSamplesURL();
}

CodableColor canvasFloorColor() {
    return ProgramSettingsCoordinator::canvasFloorColor();
}

} // namespace inspection

} // namespace vorlane
