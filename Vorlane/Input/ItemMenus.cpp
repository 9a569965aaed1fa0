// Item menus: assembling an item's rows from its capabilities and the extensions' contributions,
// what a chosen row does (a force quit after its confirmation), and the blocks appended before a
// menu shows: the application's own commands, its recent documents and the bar step rows.
#include "Vorlane/Input/ItemMenus.h"

#include "Engine/Commands/ContextMenuBuilder.h"
#include "Engine/Commands/MenuContributionApplication.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"
#include "Sources/Trash/TrashSource.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace vorlane::input {

namespace {

// The planted fault of the application's own rows: a row repeating a title the bar already shows
// for the application is kept even while such rows are to be stripped.
constexpr std::string_view duplicateRowsKeptFault = "application-menu-duplicates-kept";
// The planted fault of the step entries: the stored reach is not read, so the entries stay on the
// bar's own menu whatever the user chose.
constexpr std::string_view stepEntriesIgnoreReachFault = "step-entries-ignore-item-menu-reach";

// The planted fault of the row visibility: a row that comes back after the previous menu left it
// out is put last instead of in its place.
std::vector<MenuEntry>
restoredRowsAppended(std::vector<MenuEntry> rows,
                     const std::optional<ItemMenuRowVisibility>& visibility) {
    // The keys shown by the last menu that went through here, whichever item it was for. It
    // outlives the call and is shared by all of them.
    static std::vector<std::string> previous;
    std::vector<std::string> shown;
    std::vector<MenuEntry> kept;
    std::vector<MenuEntry> returning;
    for (auto& row : rows) {
        const auto key = ItemMenuRowVisibility::rowKey(row);
        if (visibility && !visibility->shows(row)) {
            continue;
        }
        shown.push_back(key);
        // An empty history marks no row as returning, so a first menu keeps its order. After a
        // menu of a and c, the rows a, b, c come out as a, c, b.
        const bool returns =
            !previous.empty() && std::find(previous.begin(), previous.end(), key) == previous.end();
        (returns ? returning : kept).push_back(std::move(row));
    }
    previous = std::move(shown);
    kept.insert(kept.end(), std::make_move_iterator(returning.begin()),
                std::make_move_iterator(returning.end()));
    return kept;
}

} // namespace

ItemMenus::ItemMenus(const RouterContext& context, OverlapHover& hover)
    : context_(context), hover_(hover) {}

// ---- Item menu assembly ----

std::vector<MenuEntry>
ItemMenus::itemMenuEntries(const ItemFacts& facts,
                           const std::vector<std::shared_ptr<MenuContribution>>& contributions,
                           const VerbInvoking& verbs) {
    // Expandable is a capability that gets no row of its own, so it is dropped before the builder
    // sees the keys. The other keys keep their order. Everything used here comes in as an
    // argument, which lets the row catalogue call this without an ItemMenus.
    std::vector<std::string> vended;
    for (const auto& key : facts.capabilityKeys) {
        if (key != CapabilityKeys::expandable) {
            vended.push_back(key);
        }
    }
    const ItemIdentity& identity = facts.identity;
    // The builder asks for a title by key and identity, so one capability can be named differently
    // from item to item, but for the baseline order by key alone.
    return ContextMenuBuilder::build(
        vended, [&](const std::string& key) { return verbs.title(key, identity); },
        [&](const std::string& key) { return verbs.baselineOrder(key); },
        MenuContributionApplication::entries(facts, contributions));
}

// Builds the whole menu and counts in it, so the number follows the user's current row visibility
// and includes the separator above the customize row when there is one.
std::size_t ItemMenus::itemMenuSeparatorCount(const ItemFacts& facts) {
    const auto menu = buildItemMenu(facts);
    const auto& items = menu->items();
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const platform::MenuItem& item) {
            return item.kind == platform::MenuItem::Kind::separator;
        }));
}

// A command's row is enabled without asking. A capability's row is decided by its key alone, so
// the answer does not depend on which item the menu belongs to.
bool ItemMenus::itemRowEnabled(const std::string& key, bool isCommand, const VerbInvoking& verbs) {
    if (isCommand) {
        return true;
    }
    return verbs.rowEnabled(key) ||
           (key == TrashSource::emptyVerb && platform::plantedFault(emptyTrashAlwaysEnabledFault));
}

// Runs in a fixed order: assemble all the rows, drop those the user hides, then add the host's
// customize row last. The visibility is read once, so every row of one menu is judged by the same
// setting.
std::shared_ptr<platform::Menu> ItemMenus::buildItemMenu(const ItemFacts& facts, bool inUserGroup) {
    platform::assertMainThread("ItemMenus.buildItemMenu");
    const auto verbs = context_.services.verbs;
    const ItemIdentity identity = facts.identity;
    auto rows = itemMenuEntries(facts, context_.services.resolution->menuContributions(), *verbs);

    // Without menu readings this stays empty, and an empty visibility hides nothing.
    std::optional<ItemMenuRowVisibility> visibility;
    if (const auto readings = context_.menuReadings()) {
        visibility = readings->itemMenuRowVisibility();
    }
    auto menu = std::make_shared<platform::Menu>();
    // Automatic enabling is turned off so that the enabled flags set by hand below stand.
    menu->setAutoenablesItems(false);
    if (platform::plantedFault(restoredRowAppendedFault)) {
        rows = restoredRowsAppended(std::move(rows), visibility);
    }
    std::size_t kept = 0;
    // The rows hold the menus weakly: an open menu does not keep this object alive, and a row
    // chosen after it is gone does nothing.
    std::weak_ptr<ItemMenus> weak = context_.weakly(*this);
    for (const auto& row : rows) {
        if (visibility && !visibility->shows(row)) {
            continue;
        }
        ++kept;
        // A separator is added only once something stands above it. With rows A and B and a
        // separator before B, hiding A makes the menu open with B and no separator.
        if (row.precededBySeparator && !menu->items().empty()) {
            menu->addItem(platform::MenuItem::separator());
        }
        const bool isCommand = row.action.is<MenuAction::Command>();
        // The key is the row's name in two places: the visibility setting tests it, and the chosen
        // row passes it on as the command or capability to run. Both uses must agree with the row
        // catalogue.
        const std::string key = ItemMenuRowVisibility::rowKey(row);
        auto item = platform::MenuItem::row(row.title, [weak, key, isCommand, identity] {
            platform::assertMainThread("ItemMenus.menuRow");
            if (const auto self = weak.lock()) {
                self->performMenuRow(key, isCommand, identity);
            }
        });
        // Taken while the menu is built, so a change that comes while the menu is open does not
        // alter the row.
        item.enabled = itemRowEnabled(key, isCommand, *verbs);
        menu->addItem(std::move(item));
    }
    if (visibility && !visibility->shows(ItemMenuHostRow::customizeItemRowKey)) {
        return menu;
    }
    // The customize row needs a source that owns the item's look. Without one the menu ends after
    // the item's own rows.
    auto lookSource = context_.services.resolution->lookSourceID(facts.identity, inUserGroup);
    if (!lookSource) {
        return menu;
    }
    // Counts shown rows, so a menu whose rows are all hidden holds just the customize row with no
    // separator above it.
    if (kept > 0) {
        menu->addItem(platform::MenuItem::separator());
    }
    menu->addItem(platform::MenuItem::row(std::string(ItemMenuHostRow::customizeItemTitle),
                                          [weak, identity, source = std::move(*lookSource)] {
                                              if (const auto self = weak.lock()) {
                                                  self->openCustomizeItem(source, identity);
                                              }
                                          }));
    return menu;
}

// ---- Row actions ----

std::string ItemMenus::displayName(const std::string& bundleID) const {
    // The bundle identifier stands in when there is no lookup, the application has no name to
    // give, or the name is empty, so the dialogs have something to show whenever the identifier is
    // not empty.
    if (context_.services.runningApplicationName) {
        if (auto name = context_.services.runningApplicationName(bundleID);
            name && !name->empty()) {
            return *name;
        }
    }
    return bundleID;
}

void ItemMenus::performMenuRow(const std::string& key, bool isCommand,
                               const ItemIdentity& identity) {
    platform::assertMainThread("ItemMenus.performMenuRow");
    // A command is dispatched by its identifier alone. The identity is not used on this path,
    // which is why the step rows can pass an empty one.
    if (isCommand) {
        platform::spawn(*context_.services.executor, &ItemMenus::dispatchMenuCommand,
                        context_.weakly(*this), key)
            .detach();
        return;
    }
    bool confirmed = false;
    // Force quit is the one capability that asks first. It stops here if the identity yields no
    // bundle, if no confirmation hook is set, or if the user declines, so it is not invoked
    // without a yes.
    if (key == ApplicationVerbs::capabilityKey(ApplicationVerb::forceQuit)) {
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (!bundle) {
            return;
        }
        if (!confirmForceQuit || !confirmForceQuit(displayName(*bundle))) {
            return;
        }
        confirmed = true;
    }
    // The work is detached: the menu row returns at once and nobody waits for the result. The task
    // gets a weak pointer and its own copies, as the row's closure may be gone before it runs.
    platform::spawn(*context_.services.executor, &ItemMenus::invokeMenuCapability,
                    context_.weakly(*this), key, identity, confirmed)
        .detach();
}

platform::Task<void> ItemMenus::invokeMenuCapability(std::weak_ptr<ItemMenus> menus,
                                                     std::string key, ItemIdentity identity,
                                                     bool confirmed) {
    // Only the verbs are held across the invocation, not the menus, so the menus can be destroyed
    // while a slow verb runs.
    std::shared_ptr<VerbInvoking> verbs;
    if (const auto self = menus.lock()) {
        verbs = self->context_.services.verbs;
    } else {
        co_return;
    }
    co_await verbs->invoke(key, identity, std::nullopt);
    // The menus are locked again after the wait. If they went away meanwhile, the verb has still
    // run, but no refusal is reported and no bar is refreshed.
    const auto self = menus.lock();
    if (!self) {
        co_return;
    }
    // The router's last result is read only for a force quit confirmed on this path, so another
    // verb does not report a refusal left over from an earlier one.
    if (confirmed && verbs->lastForceQuitSucceeded() == false) {
        if (const auto bundle = ApplicationKeepMenu::bundleID(identity);
            bundle && self->reportForceQuitRefused) {
            self->reportForceQuitRefused(self->displayName(*bundle));
        }
    }
    // The bar is refreshed after a verb so that it can show what changed, but not during a drag,
    // when a refresh could disturb the items being moved.
    if (const auto bar = self->context_.bar();
        bar && !self->context_.dragSession.machine.isActive()) {
        (void)co_await bar->refresh();
    }
}

platform::Task<void> ItemMenus::dispatchMenuCommand(std::weak_ptr<ItemMenus> menus,
                                                    std::string commandID) {
    // As with a capability, only the service is kept alive across the wait and not the menus.
    std::shared_ptr<CommandRegistryHost> commands;
    if (const auto self = menus.lock()) {
        commands = self->context_.services.commands;
    } else {
        co_return;
    }
    try {
        (void)co_await commands->dispatch(std::move(commandID));
    } catch (const platform::CancellationError&) {
        // Cancellation is passed on, not swallowed with the failures below, so a cancelled task
        // still ends as cancelled.
        throw;
    } catch (const std::exception&) {
        // A failing command is the command's own concern; the menu reports nothing.
    }
}

bool ItemMenus::confirmForceQuitDialog(const std::string& name) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Force quit " + name + "?";
    alert.informativeText =
        "Any unsaved work in " + name + " is lost. This ends it at once, with no chance to save.";
    // The order matters: the answer is read by position, with Cancel at 0 and Force Quit at 1.
    // Moving or adding a button means changing the comparison at the end too.
    alert.buttons = {platform::AlertButton{"Cancel", false},
                     platform::AlertButton{"Force Quit", true}};
    if (context_.services.activateSelf) {
        context_.services.activateSelf();
    }
    // Anything but index 1 counts as no, so a dialog that ends in some other way does not quit the
    // application.
    return context_.services.alertPresenter->runModal(alert).button == 1;
}

void ItemMenus::reportForceQuitRefusedDialog(const std::string& name) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    alert.messageText = "Could not force quit " + name + ".";
    alert.informativeText = "The system declined the request.";
    alert.buttons = {platform::AlertButton{"OK", false}};
    if (context_.services.activateSelf) {
        context_.services.activateSelf();
    }
    (void)context_.services.alertPresenter->runModal(alert);
}

void ItemMenus::openCustomizeItem(const std::string& sourceID, const ItemIdentity& identity) {
    platform::assertMainThread("ItemMenus.openCustomizeItem");
    if (const auto readings = context_.menuReadings()) {
        readings->openCustomizeItem(sourceID, identity);
    }
}

CustomizeItemInspectorController* ItemMenus::customizeInspector() const {
    const auto readings = context_.menuReadings();
    return readings ? readings->customizeInspector() : nullptr;
}

// The point goes from the window into the container and from there to the screen. With no
// container, or when the view cannot give a screen point, the event's window location is returned
// unchanged.
platform::Point ItemMenus::clickOnScreen(const platform::Event& event,
                                         const std::shared_ptr<platform::View>& container) {
    if (container) {
        if (const auto screen =
                container->convertToScreen(container->convertFromWindow(event.locationInWindow))) {
            return *screen;
        }
    }
    return event.locationInWindow;
}

void ItemMenus::popUp(const std::shared_ptr<platform::Menu>& menu, platform::Point click) {
    (void)context_.services.menuPresenter->popUp(*menu, click, menuOpening());
    // The menu held the pointer while it was open and may have lain over the bar: the bar heard
    // the pointer's moves over the menu, then nothing once the menu went, not even a leave where
    // the pointer stood off the bar's own window. Where it stands now is taken, and followed
    // until it is off the bar.
    hover_.followPointerOffTheBar();
}

platform::MenuOpening ItemMenus::menuOpening() const {
    // A menu spreads from the click away from the bar's edge, over the screen: spread toward the
    // edge it would have no room there and lie over the bar beside the click.
    const auto shape = context_.bar();
    // With no bar the bottom edge is assumed, so the menu opens above the click.
    switch (shape ? shape->edge() : PhysicalEdge::bottom) {
    case PhysicalEdge::bottom:
        return platform::MenuOpening::above;
    case PhysicalEdge::top:
        return platform::MenuOpening::below;
    case PhysicalEdge::left:
        return platform::MenuOpening::right;
    case PhysicalEdge::right:
        return platform::MenuOpening::left;
    }
    // Reached only for an edge outside the four cases. It gives the same answer as the bottom
    // edge.
    return platform::MenuOpening::above;
}

// ---- Application rows and step entries ----

platform::Task<void> ItemMenus::appendApplicationMenus(std::weak_ptr<ItemMenus> menus,
                                                       std::shared_ptr<platform::Menu> menu,
                                                       std::optional<std::string> bundleID) {
    // What the wait below needs is copied out in an inner block, so the strong pointer to the
    // menus is released before the rows are asked for. The menu itself is held by its own shared
    // pointer throughout.
    std::shared_ptr<ApplicationDockMenuSource> source;
    std::shared_ptr<platform::UserDefaults> defaults;
    {
        const auto self = menus.lock();
        if (!bundleID || !self || !self->context_.storedSettings()) {
            co_return;
        }
        const auto shown =
            self->context_.setting(RouterContext::hostSettingsOwner, "showApplicationMenuEntries");
        if (!ApplicationMenuEntriesVisibility::resolved(shown).isShown) {
            co_return;
        }
        source = self->context_.services.dockMenus;
        defaults = self->context_.services.dockShapeDefaults;
    }
    // No value and an empty list mean different things. No value, also the result of having no
    // source, marks the application's menu as unreadable; an empty list was read and simply adds
    // nothing.
    std::optional<std::vector<ApplicationDockShapedRow>> rows;
    if (source) {
        rows = co_await source->rows(*bundleID, ApplicationDockShapeStore(defaults));
    }
    auto self = menus.lock();
    if (const auto readings = self ? self->context_.menuReadings() : nullptr) {
        // Set on each reading, not just on a failure, so a later success clears the mark.
        readings->setApplicationMenuUnreadable(!rows.has_value());
    }
    if (!rows || rows->empty() || !self) {
        co_return;
    }
    const auto items = self->context_.items();
    if (items && !platform::plantedFault(duplicateRowsKeptFault) &&
        ApplicationMenuDuplicateTitleVisibility::resolved(
            self->context_.setting(RouterContext::hostSettingsOwner,
                                   "hideApplicationMenuDuplicateTitles"))
            .isHidden) {
        // The titles are asked for only when duplicates are to be hidden, which spares the extra
        // wait otherwise. If the bar already shows a title for this application, the filter leaves
        // out the application's row of that title.
        const auto titles = co_await items->resolvedTitlesForBundleID(*bundleID);
        rows = ApplicationMenuEntryFilter::strippingDuplicateTitles<ApplicationDockShapedRow>(
            *rows, titles, [](const ApplicationDockShapedRow& row) { return row.entry.title(); });
        self = menus.lock();
        if (!self) {
            co_return;
        }
    }
    // Tested again because the filter may have removed every row. Going on would leave a separator
    // with nothing under it.
    if (rows->empty()) {
        co_return;
    }
    menu->setAutoenablesItems(false);
    if (!menu->items().empty()) {
        menu->addItem(platform::MenuItem::separator());
    }
    for (const auto& row : *rows) {
        menu->addItem(self->applicationMenuItem(row.entry, *bundleID, row.menuBarPath));
    }
}

// Turns one entry into a menu item, calling itself for submenus. The path names the entry's place
// in the application's menu and is what a chosen leaf sends back, so it must match the positions
// the entries were read from.
platform::MenuItem ItemMenus::applicationMenuItem(const ApplicationMenuEntry& entry,
                                                  const std::string& bundleID, MenuBarPath path) {
    if (entry.isSeparator()) {
        return platform::MenuItem::separator();
    }
    if (const auto* leaf = entry.as<ApplicationMenuEntry::Leaf>()) {
        // The switch is captured by the row itself, so a chosen row works without the menus
        // object. It can be null, and the row tests for that before it starts any work.
        const auto menuBar =
            context_.services.dockMenus ? context_.services.dockMenus->menuBar() : nullptr;
        platform::Executor* executor = context_.services.executor;
        auto item = platform::MenuItem::row(leaf->title, [menuBar, executor, bundleID, path] {
            if (!menuBar) {
                return;
            }
            // The coroutine takes everything as parameters and captures nothing: parameters are
            // copied into its frame, while a lambda's captures would be gone once the lambda
            // object is destroyed.
            platform::spawn(
                *executor,
                [](std::shared_ptr<ApplicationMenuBarSwitch> target, std::string bundle,
                   MenuBarPath at) -> platform::Task<void> {
                    (void)co_await target->invokeMenuEntry(std::move(bundle), std::move(at));
                },
                menuBar, bundleID, path)
                .detach();
        });
        item.enabled = leaf->isEnabled;
        return item;
    }
    // Whatever is neither a separator nor a leaf is taken to be a submenu, so a new kind of entry
    // needs its own branch above this line.
    const auto* submenu = entry.as<ApplicationMenuEntry::Submenu>();
    auto children = std::make_shared<platform::Menu>(submenu->title);
    children->setAutoenablesItems(false);
    // The index counts all children, separators included. Under path {2}, with a separator as the
    // second child, the third child still gets {2, 2}.
    for (std::size_t index = 0; index < submenu->items.size(); ++index) {
        // Each child extends its own copy, so siblings start from the same parent path.
        auto childPath = path;
        childPath.push_back(static_cast<std::int64_t>(index));
        children->addItem(applicationMenuItem(submenu->items[index], bundleID, childPath));
    }
    auto item = platform::MenuItem::withSubmenu(submenu->title, std::move(children));
    item.enabled = submenu->isEnabled;
    return item;
}

// Each condition is tested before the menu is touched, so an item without an application, a
// setting that is off or an empty list leaves the menu as it was.
void ItemMenus::appendRecentDocuments(platform::Menu& menu,
                                      const std::optional<std::string>& bundleID) {
    platform::assertMainThread("ItemMenus.appendRecentDocuments");
    if (!bundleID && platform::plantedFault(nonApplicationRecentsBlockFault)) {
        // The planted fault: an item without an application still gets a block, with no rows.
        menu.setAutoenablesItems(false);
        if (!menu.items().empty()) {
            menu.addItem(platform::MenuItem::separator());
        }
        menu.addItem(recentDocumentsItem({}, std::string()));
        return;
    }
    if (!bundleID || !context_.storedSettings()) {
        return;
    }
    if (!RecentDocumentsVisibility::resolved(
             context_.setting(RouterContext::hostSettingsOwner, "showRecentDocuments"))
             .isShown) {
        return;
    }
    if (!context_.services.recentDocumentURLs) {
        return;
    }
    std::vector<RecentDocumentsMenu::Candidate> candidates;
    for (const auto& url : context_.services.recentDocumentURLs(*bundleID)) {
        // Without a file check each document counts as not existing. The flag is handed to
        // RecentDocumentsMenu with the URL, and that decides the rows.
        candidates.push_back(RecentDocumentsMenu::Candidate{
            url, context_.services.fileExists && context_.services.fileExists(url)});
    }
    const auto rows = RecentDocumentsMenu::rows(candidates);
    if (rows.empty()) {
        return;
    }
    menu.setAutoenablesItems(false);
    if (!menu.items().empty()) {
        menu.addItem(platform::MenuItem::separator());
    }
    menu.addItem(recentDocumentsItem(rows, *bundleID));
}

platform::MenuItem ItemMenus::recentDocumentsItem(const std::vector<RecentDocumentsMenu::Row>& rows,
                                                  const std::string& bundleID) {
    auto submenu = std::make_shared<platform::Menu>(std::string(RecentDocumentsMenu::title));
    submenu->setAutoenablesItems(false);
    // The opener's service and the executor are copied into each row, so a row can still open its
    // document after this object is gone.
    const auto documents = context_.services.documents;
    platform::Executor* executor = context_.services.executor;
    for (const auto& row : rows) {
        const std::string url = row.url;
        auto item = platform::MenuItem::row(row.title, [documents, executor, url, bundleID] {
            if (!documents) {
                return;
            }
            // The opening is detached, so the menu does not wait for it. The bundle identifier
            // goes along with the URL, so the opener knows whose recent document it is.
            platform::spawn(*executor, &RecentDocumentOpener::open, documents, url, bundleID)
                .detach();
        });
        item.enabled = row.isEnabled;
        submenu->addItem(std::move(item));
    }
    return platform::MenuItem::withSubmenu(std::string(RecentDocumentsMenu::title),
                                           std::move(submenu));
}

// Serves both the bar's own menu and an item's menu; the reach setting decides which of them
// carries the rows. Without menu readings nothing is added, as the titles and the enabled states
// come from there.
void ItemMenus::appendBarStepItems(platform::Menu& menu, bool isItemMenu) {
    const auto readings = context_.menuReadings();
    if (!readings) {
        return;
    }
    const auto reach = platform::plantedFault(stepEntriesIgnoreReachFault)
                           ? BarStepReaches::shipped
                           : BarStepReaches::resolved(context_.setting(
                                 RouterContext::hostSettingsOwner, BarStepReaches::configKey));
    if (!BarStepReaches::carries(reach,
                                 isItemMenu ? BarStepMenuSurface::item : BarStepMenuSurface::bar)) {
        return;
    }
    const auto visibility = BarStepEntryVisibility::resolved(
        context_.setting(RouterContext::hostSettingsOwner,
                         BarStepEntryVisibility::showBackConfigKey),
        context_.setting(RouterContext::hostSettingsOwner,
                         BarStepEntryVisibility::showForwardConfigKey));
    // Tested before the separator is added, so hiding both entries leaves no stray line at the end
    // of the menu.
    if (!visibility.showsAny()) {
        return;
    }
    // Read once, so both rows describe the same moment.
    const auto presentation = readings->barStepPresentation();
    menu.setAutoenablesItems(false);
    if (!menu.items().empty()) {
        menu.addItem(platform::MenuItem::separator());
    }
    std::weak_ptr<ItemMenus> weak = context_.weakly(*this);
    const auto stepRow = [&](const std::string& title, bool enabled, std::string_view command) {
        // The command is copied into a string the row owns, as a view held by the closure would
        // depend on storage outside it.
        auto item = platform::MenuItem::row(title, [weak, id = std::string(command)] {
            if (const auto self = weak.lock()) {
                // Goes the same way as a chosen command row, so the weak pointer and the failure
                // handling there hold for the steps too.
                self->performMenuRow(id, true, ItemIdentity{});
            }
        });
        item.enabled = enabled;
        menu.addItem(std::move(item));
    };
    // Two separate questions: the setting decides whether the row is there, the presentation
    // whether it can be chosen. With back shown but no step to take, the row stays in place,
    // disabled.
    if (visibility.showBack) {
        stepRow(presentation.stepBackMenuTitle(), presentation.canStepBack, stepBackCommand);
    }
    if (visibility.showForward) {
        stepRow(presentation.stepForwardMenuTitle(), presentation.canStepForward,
                stepForwardCommand);
    }
}

} // namespace vorlane::input
