// Item menus: assembling an item's rows from its capabilities and the extensions' contributions,
// what a chosen row does (a force quit after its confirmation), the right click that picks the
// item, group, user-group or bar menu, and the blocks appended before a menu shows: the
// application's own commands, its recent documents and the bar step rows.
#include "Vorlane/Input/InputRouter.h"

#include "Engine/Commands/ContextMenuBuilder.h"
#include "Engine/Commands/MenuContributionApplication.h"
#include "Engine/Model/CapabilityKeys.h"
#include "Engine/Model/ItemIdentityForms.h"
#include "Engine/Surface/BindingResolver.h"
#include "Hosting/Settings/BarStepEntries.h"
#include "Hosting/Verbs/ApplicationKeepMenu.h"
#include "Hosting/Verbs/ApplicationVerb.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Cancellation.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Trash/TrashSource.h"
#include "Vorlane/Input/InputEvents.h"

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

std::string countText(const platform::Menu& menu) {
    return std::to_string(menu.items().size());
}

// The planted fault of the row visibility: a row that comes back after the previous menu left it
// out is put last instead of in its place.
std::vector<MenuEntry>
restoredRowsAppended(std::vector<MenuEntry> rows,
                     const std::optional<ItemMenuRowVisibility>& visibility) {
    // These are the keys shown by the last call, whichever item that menu was for, since the
    // static is shared by all of them. With a, c shown before and a, b, c now, b counts as
    // returning and the result is a, c, b.
    static std::vector<std::string> previous;
    std::vector<std::string> shown;
    std::vector<MenuEntry> kept;
    std::vector<MenuEntry> returning;
    for (auto& row : rows) {
        // The key is taken before the row is moved into one of the two lists below, after which
        // the row no longer holds its content.
        const auto key = ItemMenuRowVisibility::rowKey(row);
        if (visibility && !visibility->shows(row)) {
            continue;
        }
        shown.push_back(key);
        // An empty previous list, as on the first call, makes no row a returning one, so the first
        // menu keeps its order.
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

// ---- Item menu assembly ----

std::vector<MenuEntry>
InputRouter::itemMenuEntries(const ItemFacts& facts,
                             const std::vector<std::shared_ptr<MenuContribution>>& contributions,
                             const VerbInvoking& verbs) {
    // The expandable capability is left out of the list, so it never becomes a row here. The other
    // keys keep their order from the facts, and the builder gets each one's title and baseline
    // order through the two callbacks, next to the entries the extensions contribute.
    std::vector<std::string> vended;
    for (const auto& key : facts.capabilityKeys) {
        if (key != CapabilityKeys::expandable) {
            vended.push_back(key);
        }
    }
    const ItemIdentity& identity = facts.identity;
    return ContextMenuBuilder::build(
        vended, [&](const std::string& key) { return verbs.title(key, identity); },
        [&](const std::string& key) { return verbs.baselineOrder(key); },
        MenuContributionApplication::entries(facts, contributions));
}

// The whole item menu is built just to be counted, so the main thread rule of buildItemMenu holds
// here too. The count takes in the separator above the Customize row, but not those of the
// application, recent document and step blocks, which are appended only when a menu is about to
// show.
std::size_t InputRouter::itemMenuSeparatorCount(const ItemFacts& facts) {
    const auto menu = buildItemMenu(facts);
    const auto& items = menu->items();
    return static_cast<std::size_t>(
        std::count_if(items.begin(), items.end(), [](const platform::MenuItem& item) {
            return item.kind == platform::MenuItem::Kind::separator;
        }));
}

// Command rows are enabled without asking the verbs, since their key is a command identifier and
// no capability. For a capability row the verbs decide, and only the planted fault can keep the
// empty-trash row enabled against their answer.
bool InputRouter::itemRowEnabled(const std::string& key, bool isCommand,
                                 const VerbInvoking& verbs) {
    if (isCommand) {
        return true;
    }
    return verbs.rowEnabled(key) ||
           (key == TrashSource::emptyVerb && platform::plantedFault(emptyTrashAlwaysEnabledFault));
}

// The rows come from itemMenuEntries, pass the user's row visibility, and are followed by the
// Customize row where that applies. Each row's action holds copies of its key and identity and
// only a weak router, so a menu that outlives the router does nothing when a row is chosen.
std::shared_ptr<platform::Menu> InputRouter::buildItemMenu(const ItemFacts& facts) {
    platform::assertMainThread("InputRouter.buildItemMenu");
    const auto verbs = context_.services.verbs;
    const ItemIdentity identity = facts.identity;
    auto rows = itemMenuEntries(facts, context_.services.resolution->menuContributions(), *verbs);

    // Without menu readings the visibility stays empty, and an empty visibility hides nothing: all
    // rows are shown, and the Customize row further down passes its check as well.
    std::optional<ItemMenuRowVisibility> visibility;
    if (const auto readings = context_.menuReadings()) {
        visibility = readings->itemMenuRowVisibility();
    }
    auto menu = std::make_shared<platform::Menu>();
    // The rows carry their own enabled flag, set from itemRowEnabled, so the menu must not work
    // that state out for itself. The blocks appended later turn this off again for menus that were
    // not built here.
    menu->setAutoenablesItems(false);
    if (platform::plantedFault(restoredRowAppendedFault)) {
        rows = restoredRowsAppended(std::move(rows), visibility);
    }
    // This counts the rows really shown. It differs from the size of the rows list as soon as the
    // visibility hides one, and it decides whether the Customize row needs a separator above it.
    std::size_t kept = 0;
    std::weak_ptr<InputRouter> weak = weak_from_this();
    for (const auto& row : rows) {
        if (visibility && !visibility->shows(row)) {
            continue;
        }
        ++kept;
        // The separator is added only when something already stands above it. With rows A and B,
        // where B asks for a separator and A is hidden, B becomes the first row and the menu does
        // not open with a line.
        if (row.precededBySeparator && !menu->items().empty()) {
            menu->addItem(platform::MenuItem::separator());
        }
        const bool isCommand = row.action.is<MenuAction::Command>();
        const std::string key = ItemMenuRowVisibility::rowKey(row);
        // The action runs long after this loop has ended, so it captures values and not the row
        // reference. It goes through performMenuRow, which tells a command from a capability by
        // the flag stored here.
        auto item = platform::MenuItem::row(row.title, [weak, key, isCommand, identity] {
            platform::assertMainThread("InputRouter.menuRow");
            if (const auto router = weak.lock()) {
                router->performMenuRow(key, isCommand, identity);
            }
        });
        // The enabled state is read once, while the menu is built. A change in what the verbs
        // allow shows up only in the next menu.
        item.enabled = itemRowEnabled(key, isCommand, *verbs);
        menu->addItem(std::move(item));
    }
    // The Customize row has a visibility key of its own, so the user can hide it like the others.
    // It is not part of the rows list, which is why it is checked separately after the loop.
    if (visibility && !visibility->shows(ItemMenuHostRow::customizeItemRowKey)) {
        return menu;
    }
    // openCustomizeItem needs the source that owns the item and does nothing without one, so an
    // item no source owns gets no such row.
    if (!context_.services.resolution->sourceID(facts.identity)) {
        return menu;
    }
    // When all other rows are hidden, kept is 0 and the Customize row stands alone without a line
    // above it.
    if (kept > 0) {
        menu->addItem(platform::MenuItem::separator());
    }
    menu->addItem(
        platform::MenuItem::row(std::string(ItemMenuHostRow::customizeItemTitle), [weak, identity] {
            if (const auto router = weak.lock()) {
                router->openCustomizeItem(identity);
            }
        }));
    return menu;
}

// ---- Row actions ----

std::string InputRouter::displayName(const std::string& bundleID) const {
    // The bundle identifier is the fallback in three cases: no lookup is installed, the lookup
    // finds no name, or the name it finds is empty. The force quit dialogs therefore have
    // something to show in each of them.
    if (context_.services.runningApplicationName) {
        if (auto name = context_.services.runningApplicationName(bundleID);
            name && !name->empty()) {
            return *name;
        }
    }
    return bundleID;
}

// A command goes to the command registry, anything else is invoked as a capability on the item.
// Both run as detached tasks, so this returns before the work is done. The force quit question is
// the exception: it is asked here, synchronously, before any task starts.
void InputRouter::performMenuRow(const std::string& key, bool isCommand,
                                 const ItemIdentity& identity) {
    platform::assertMainThread("InputRouter.performMenuRow");
    if (isCommand) {
        platform::spawn(*context_.services.executor, &InputRouter::dispatchMenuCommand,
                        weak_from_this(), key)
            .detach();
        return;
    }
    // This stays false for every capability but the force quit, and invokeMenuCapability reports a
    // refusal only when it is true. Another verb can thus never bring up the force quit failure
    // dialog.
    bool confirmed = false;
    if (key == ApplicationVerbs::capabilityKey(ApplicationVerb::forceQuit)) {
        const auto bundle = ApplicationKeepMenu::bundleID(identity);
        if (!bundle) {
            return;
        }
        // A missing confirmation handler counts as a no. The force quit goes ahead only after a
        // handler was asked and answered yes.
        if (!confirmForceQuit || !confirmForceQuit(displayName(*bundle))) {
            return;
        }
        confirmed = true;
    }
    platform::spawn(*context_.services.executor, &InputRouter::invokeMenuCapability,
                    weak_from_this(), key, identity, confirmed)
        .detach();
}

platform::Task<void> InputRouter::invokeMenuCapability(std::weak_ptr<InputRouter> router,
                                                       std::string key, ItemIdentity identity,
                                                       bool confirmed) {
    // The verbs are copied out while the router is locked, and the lock ends with this if
    // statement. The invocation below can take its time without keeping the router alive, while
    // the verbs stay valid through their own pointer.
    std::shared_ptr<VerbInvoking> verbs;
    if (const auto self = router.lock()) {
        verbs = self->context_.services.verbs;
    } else {
        co_return;
    }
    co_await verbs->invoke(key, identity, std::nullopt);
    // The router may have gone during the await, so it is locked anew. From here on it is held to
    // the end of the task, including the refresh.
    const auto self = router.lock();
    if (!self) {
        co_return;
    }
    // Both conditions are needed: the user confirmed a force quit in this very call, and the verbs
    // give false as its result. The name is looked up again at this point for the dialog.
    if (confirmed && verbs->lastForceQuitSucceeded() == false) {
        if (const auto bundle = ApplicationKeepMenu::bundleID(identity);
            bundle && self->reportForceQuitRefused) {
            self->reportForceQuitRefused(self->displayName(*bundle));
        }
    }
    // The bar is refreshed so that it shows what the verb changed. While a drag is active this
    // refresh is left out, because the drag draws its own layout on the bar.
    if (const auto bar = self->context_.bar(); bar && !self->dragSession_.machine.isActive()) {
        (void)co_await bar->refresh();
    }
}

platform::Task<void> InputRouter::dispatchMenuCommand(std::weak_ptr<InputRouter> router,
                                                      std::string commandID) {
    // As in invokeMenuCapability, the registry is copied out and the router let go before the
    // await, so a long command does not prolong the router's life.
    std::shared_ptr<CommandRegistryHost> commands;
    if (const auto self = router.lock()) {
        commands = self->context_.services.commands;
    } else {
        co_return;
    }
    // Cancellation has its own handler ahead of the general one and is passed on, so a cancelled
    // task still ends as cancelled. Any other standard exception stops here and does not reach the
    // detached task.
    try {
        (void)co_await commands->dispatch(std::move(commandID));
    } catch (const platform::CancellationError&) {
        throw;
    } catch (const std::exception&) {
        // A failing command is the command's own concern; the menu reports nothing.
    }
}

// This takes the same path as a command row, but for callers that have no menu. It returns before
// the command runs, and the identifier is copied into the task, so the caller's string need not
// outlive the call.
void InputRouter::dispatchCommandLater(const std::string& commandID) {
    platform::spawn(*context_.services.executor, &InputRouter::dispatchMenuCommand,
                    weak_from_this(), commandID)
        .detach();
}

bool InputRouter::confirmForceQuitDialog(const std::string& name) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::warning;
    alert.messageText = "Force quit " + name + "?";
    alert.informativeText =
        "Any unsaved work in " + name + " is lost. This ends it at once, with no chance to save.";
    // The answer is compared with the button's position: Cancel is 0 and Force Quit is 1. Changing
    // the order here without the comparison below would make Cancel confirm the force quit. Any
    // result other than 1 counts as a no.
    alert.buttons = {platform::AlertButton{"Cancel", false},
                     platform::AlertButton{"Force Quit", true}};
    // Where the hook is set it runs before the modal alert, because runModal does not return until
    // the alert has been answered.
    if (context_.services.activateSelf) {
        context_.services.activateSelf();
    }
    return context_.services.alertPresenter->runModal(alert).button == 1;
}

void InputRouter::reportForceQuitRefusedDialog(const std::string& name) {
    platform::Alert alert;
    alert.style = platform::AlertStyle::critical;
    alert.messageText = "Could not force quit " + name + ".";
    alert.informativeText = "The system declined the request.";
    // There is a single button, so the result of the alert carries no information and is dropped.
    alert.buttons = {platform::AlertButton{"OK", false}};
    if (context_.services.activateSelf) {
        context_.services.activateSelf();
    }
    (void)context_.services.alertPresenter->runModal(alert);
}

void InputRouter::openCustomizeItem(const ItemIdentity& identity) {
    platform::assertMainThread("InputRouter.openCustomizeItem");
    // The source is looked up again although buildItemMenu already did so, because the menu may
    // have stood open for a while and the item may have lost its source since.
    const auto source = context_.services.resolution->sourceID(identity);
    if (!source) {
        platform::debugLog([&] { return "customize skipped: no source owns " + identity.token; });
        return;
    }
    if (const auto readings = context_.menuReadings()) {
        readings->openCustomizeItem(*source, identity);
    }
}

// The result is a plain pointer that the caller does not own, and it is null when there are no
// menu readings, so callers have to test it.
CustomizeItemInspectorController* InputRouter::customizeInspector() const {
    const auto readings = context_.menuReadings();
    return readings ? readings->customizeInspector() : nullptr;
}

// ---- Right clicks ----

const std::vector<BarSurfaceBinding>& InputRouter::defaultBarSurfaceBindings() {
    // The list is built once, on first use, and serves two purposes: barSurfaceCommand matches
    // clicks against it, and buildBarMenu makes its rows from it. An entry added here therefore
    // changes both.
    static const std::vector<BarSurfaceBinding> bindings{
        BarSurfaceBinding{PointerButton::secondary, ModifierSet{}, std::string(settingsCommand)}};
    return bindings;
}

std::optional<std::string> InputRouter::barSurfaceCommand(PointerButton button,
                                                          ModifierSet modifiers) const {
    // This is a copy, so appending the contributed bindings leaves the shared defaults untouched.
    // The defaults come first in the combined list.
    auto candidates = defaultBarSurfaceBindings();
    for (auto& binding : context_.services.barSurfaceBindings->unionList()) {
        candidates.push_back(std::move(binding));
    }
    const auto match = BindingResolver::match(button, modifiers, candidates);
    if (!match) {
        return std::nullopt;
    }
    // The match is an index into the combined list, not into the contributed one, so it may only
    // be used on candidates and only while that list is unchanged.
    return candidates[*match].invokes;
}

// The rows come from the default bindings alone. The settings command gets a readable title, and
// any other command would show its identifier.
std::shared_ptr<platform::Menu> InputRouter::buildBarMenu() {
    auto menu = std::make_shared<platform::Menu>();
    std::weak_ptr<InputRouter> weak = weak_from_this();
    for (const auto& binding : defaultBarSurfaceBindings()) {
        const std::string title = binding.invokes == settingsCommand ? "Settings" : binding.invokes;
        const std::string command = binding.invokes;
        menu->addItem(platform::MenuItem::row(title, [weak, command] {
            if (const auto router = weak.lock()) {
                // The empty identity is harmless because the true flag sends performMenuRow down
                // its command path, which returns before the identity is read.
                router->performMenuRow(command, true, ItemIdentity{});
            }
        }));
    }
    return menu;
}

// A click on an item gives that item's menu. A click beside the items gives the bar menu, but only
// if its button and modifiers match a binding. In the remaining cases the menu pointer is null,
// which handleRightClick takes as nothing to show.
InputRouter::ContextMenu InputRouter::resolveContextMenu(const platform::Event& event) {
    if (platform::plantedFault(choosesNoMenuFault)) {
        return ContextMenu{nullptr, false, std::nullopt};
    }
    const auto view = hits_.itemView(event);
    if (view) {
        const auto facts = context_.itemFacts(view);
        // An item view without facts ends here with no menu. It does not fall through to the bar
        // menu, since the click did land on an item.
        if (!facts) {
            return {};
        }
        ContextMenu resolved;
        resolved.menu = buildItemMenu(*facts);
        resolved.isItemMenu = true;
        // The bundle identifier is what the application rows and the recent documents depend on
        // later. Left empty, for want of stored settings or because the item is no application, it
        // keeps both blocks off the menu.
        if (context_.storedSettings()) {
            resolved.bundleID = AppTrait::bundleID(facts->traits);
        }
        return resolved;
    }
    // The matched command only decides whether a menu opens. A plain secondary click matches the
    // default binding and so gets the bar menu.
    const auto command =
        barSurfaceCommand(pointerButtonOf(event), modifiersOf(event.modifierFlags));
    if (!command) {
        return ContextMenu{nullptr, false, std::nullopt};
    }
    return ContextMenu{buildBarMenu(), false, std::nullopt};
}

// The order of the checks matters: a user group is recognised first, then a group that only
// expands, and what is left goes through resolveContextMenu. Each branch starts one detached task
// and returns, so a click opens at most one menu.
void InputRouter::handleRightClick(const platform::Event& event) {
    platform::assertMainThread("InputRouter.handleRightClick");
    const auto views = context_.barViews();
    const auto container = views ? views->contentContainer() : nullptr;
    if (!container || !context_.isOnBarWindow(event, container)) {
        platform::debugLog("right-click ignored: not on the bar window");
        return;
    }
    if (const auto view = hits_.itemView(event)) {
        const auto facts = context_.viewFacts(view.get());
        // This check precedes the one for expanding groups, so a user group gets its management
        // menu even when it also vends the expandable capability, and whether or not the bar is
        // grouped.
        if (facts && facts->identity.token.starts_with("group:usergroup:")) {
            platform::debugLog("right-click on a user group's chrome, showing its management menu");
            platform::spawn(*context_.services.executor, &InputRouter::presentUserGroupMenu,
                            weak_from_this(), facts->identity, event, container)
                .detach();
            return;
        }
    }
    if (const auto shape = context_.bar(); shape && shape->groupedActive()) {
        if (const auto view = hits_.itemView(event)) {
            const auto facts = context_.viewFacts(view.get());
            // Only an item that expands and cannot be activated gets the window menu. One that
            // vends both capabilities goes on to the ordinary item menu.
            if (facts && facts->vends(CapabilityKeys::expandable) &&
                !facts->vends(CapabilityKeys::activate)) {
                platform::debugLog("right-click on group, showing its window menu");
                platform::spawn(*context_.services.executor, &InputRouter::presentGroupWindowMenu,
                                weak_from_this(), view, event, container)
                    .detach();
                return;
            }
        }
    }
    auto resolved = resolveContextMenu(event);
    if (!resolved.menu) {
        platform::debugLog("right-click resolved to no menu");
        return;
    }
    // The count is read here because the next statement moves the resolved menu into the task. The
    // text is built inside the callback.
    platform::debugLog([&] {
        return "right-click received, opening menu with " + countText(*resolved.menu) + " entries";
    });
    platform::spawn(*context_.services.executor, &InputRouter::presentContextMenu, weak_from_this(),
                    std::move(resolved), event, container)
        .detach();
}

platform::Task<void> InputRouter::presentContextMenu(std::weak_ptr<InputRouter> router,
                                                     ContextMenu resolved, platform::Event event,
                                                     std::shared_ptr<platform::View> container) {
    // The lock is only a test and is released with the condition, so the await below does not keep
    // the router alive through it.
    if (!router.lock()) {
        co_return;
    }
    // The application's rows come first because reading them has to be awaited. The recent
    // documents and step rows follow synchronously, and the menu pops up last, so it never grows
    // while it is open.
    co_await appendApplicationMenus(router, resolved.menu, resolved.bundleID);
    // Reading the application's menu can outlast the router. In that case the menu is dropped
    // without being shown.
    const auto self = router.lock();
    if (!self) {
        co_return;
    }
    self->appendRecentDocuments(*resolved.menu, resolved.bundleID);
    self->appendBarStepItems(*resolved.menu, resolved.isItemMenu);
    platform::debugLog([&] { return "popping menu (" + countText(*resolved.menu) + " entries)"; });
    self->popUp(resolved.menu, event, container);
}

void InputRouter::popUp(const std::shared_ptr<platform::Menu>& menu, const platform::Event& event,
                        const std::shared_ptr<platform::View>& container) {
    // The window position is only the fallback. It stands when there is no container or when the
    // container cannot convert to the screen. Otherwise the point goes from window to container to
    // screen coordinates.
    platform::Point at = event.locationInWindow;
    if (container) {
        if (const auto screen =
                container->convertToScreen(container->convertFromWindow(event.locationInWindow))) {
            at = *screen;
        }
    }
    (void)context_.services.menuPresenter->popUp(*menu, at, menuOpening());
}

platform::MenuOpening InputRouter::menuOpening() const {
    // A menu opens at the click away from the bar's edge, so it never covers the bar it came
    // from (a short one opened downward from a bar at the bottom would).
    const auto shape = context_.bar();
    // Without a bar the edge counts as the bottom one, so the menu opens above the click.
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
    // This is reached only by an edge value that none of the cases names, and it gives the same
    // answer as a missing bar.
    return platform::MenuOpening::above;
}

// ---- Application rows and step entries ----

platform::Task<void> InputRouter::appendApplicationMenus(std::weak_ptr<InputRouter> router,
                                                         std::shared_ptr<platform::Menu> menu,
                                                         std::optional<std::string> bundleID) {
    // The two services are copied out inside the block so that the router is released before the
    // menu is read. The menu itself is held by the shared pointer passed by value.
    std::shared_ptr<ApplicationDockMenuSource> source;
    std::shared_ptr<platform::UserDefaults> defaults;
    {
        const auto self = router.lock();
        if (!bundleID || !self || !self->context_.storedSettings()) {
            co_return;
        }
        const auto shown = self->context_.setting(hostSettingsOwner, "showApplicationMenuEntries");
        if (!ApplicationMenuEntriesVisibility::resolved(shown).isShown) {
            co_return;
        }
        source = self->context_.services.dockMenus;
        defaults = self->context_.services.dockShapeDefaults;
    }
    std::optional<std::vector<ApplicationDockShapedRow>> rows;
    // The rows stay unset when there is no source or when the source could not give them. That is
    // different from an empty list, which means a menu that was read and has no rows.
    if (source) {
        rows = co_await source->rows(*bundleID, ApplicationDockShapeStore(defaults));
    }
    auto self = router.lock();
    if (const auto readings = self ? self->context_.menuReadings() : nullptr) {
        // The flag is written after each read, so a successful read clears what an earlier failure
        // set. An empty list counts as readable, although it adds nothing to the menu.
        readings->setApplicationMenuUnreadable(!rows.has_value());
    }
    if (!rows || rows->empty() || !self) {
        co_return;
    }
    const auto items = self->context_.items();
    if (items && !platform::plantedFault(duplicateRowsKeptFault) &&
        ApplicationMenuDuplicateTitleVisibility::resolved(
            self->context_.setting(hostSettingsOwner, "hideApplicationMenuDuplicateTitles"))
            .isHidden) {
        // Titles the bar already shows for this application are taken out of its rows. This
        // happens only while the setting asks for it and the items are at hand.
        const auto titles = co_await items->resolvedTitlesForBundleID(*bundleID);
        rows = ApplicationMenuEntryFilter::strippingDuplicateTitles<ApplicationDockShapedRow>(
            *rows, titles, [](const ApplicationDockShapedRow& row) { return row.entry.title(); });
        self = router.lock();
        if (!self) {
            co_return;
        }
    }
    // The stripping can remove the last row, so emptiness is tested again before the separator
    // goes in. Otherwise the menu could end in a line with nothing below it.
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

// The path says where the entry sits in the application's menu, and the action sends it back to
// have that entry invoked. Submenus recurse with one more index: below path 2 the first child gets
// 2, 0 and the second 2, 1.
platform::MenuItem InputRouter::applicationMenuItem(const ApplicationMenuEntry& entry,
                                                    const std::string& bundleID, MenuBarPath path) {
    if (entry.isSeparator()) {
        return platform::MenuItem::separator();
    }
    if (const auto* leaf = entry.as<ApplicationMenuEntry::Leaf>()) {
        const auto menuBar =
            context_.services.dockMenus ? context_.services.dockMenus->menuBar() : nullptr;
        platform::Executor* executor = context_.services.executor;
        // The action captures the menu bar switch and the executor, not the router, so it still
        // works after the router has gone. Without a switch the row is shown but choosing it does
        // nothing.
        auto item = platform::MenuItem::row(leaf->title, [menuBar, executor, bundleID, path] {
            if (!menuBar) {
                return;
            }
            // The coroutine lambda captures nothing and receives its values as parameters, which
            // are copied into the coroutine frame. Captures would live in the lambda object, which
            // is gone before the task has finished.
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
    // What is neither a separator nor a leaf is taken to be a submenu, and the pointer is used
    // untested. A new kind of entry needs its own branch above this line.
    const auto* submenu = entry.as<ApplicationMenuEntry::Submenu>();
    auto children = std::make_shared<platform::Menu>(submenu->title);
    children->setAutoenablesItems(false);
    // The index runs over all the entries, separators included, so the numbers in a path match
    // positions in the submenu's full list. Skipping separators here would make later rows invoke
    // the wrong entry.
    for (std::size_t index = 0; index < submenu->items.size(); ++index) {
        auto childPath = path;
        childPath.push_back(static_cast<std::int64_t>(index));
        children->addItem(applicationMenuItem(submenu->items[index], bundleID, childPath));
    }
    auto item = platform::MenuItem::withSubmenu(submenu->title, std::move(children));
    item.enabled = submenu->isEnabled;
    return item;
}

void InputRouter::appendRecentDocuments(platform::Menu& menu,
                                        const std::optional<std::string>& bundleID) {
    platform::assertMainThread("InputRouter.appendRecentDocuments");
    if (!bundleID && platform::plantedFault(nonApplicationRecentsBlockFault)) {
        // The planted fault: an item without an application still gets a block, with no rows.
        menu.setAutoenablesItems(false);
        if (!menu.items().empty()) {
            menu.addItem(platform::MenuItem::separator());
        }
        menu.addItem(recentDocumentsItem({}, std::string()));
        return;
    }
    // The block belongs to applications and depends on a setting, so it needs both the bundle
    // identifier and the stored settings. The checks that follow leave the menu unchanged as well
    // when they fail.
    if (!bundleID || !context_.storedSettings()) {
        return;
    }
    if (!RecentDocumentsVisibility::resolved(
             context_.setting(hostSettingsOwner, "showRecentDocuments"))
             .isShown) {
        return;
    }
    if (!context_.services.recentDocumentURLs) {
        return;
    }
    std::vector<RecentDocumentsMenu::Candidate> candidates;
    for (const auto& url : context_.services.recentDocumentURLs(*bundleID)) {
        // Whether the file exists is tested for each document while the menu is put together, on
        // the main thread. With no test installed, each document counts as not existing.
        candidates.push_back(RecentDocumentsMenu::Candidate{
            url, context_.services.fileExists && context_.services.fileExists(url)});
    }
    const auto rows = RecentDocumentsMenu::rows(candidates);
    // No rows means no block at all: the return comes before the separator is added.
    if (rows.empty()) {
        return;
    }
    menu.setAutoenablesItems(false);
    if (!menu.items().empty()) {
        menu.addItem(platform::MenuItem::separator());
    }
    menu.addItem(recentDocumentsItem(rows, *bundleID));
}

platform::MenuItem
InputRouter::recentDocumentsItem(const std::vector<RecentDocumentsMenu::Row>& rows,
                                 const std::string& bundleID) {
    auto submenu = std::make_shared<platform::Menu>(std::string(RecentDocumentsMenu::title));
    submenu->setAutoenablesItems(false);
    // The opener and the executor are captured instead of the router, so a document can still be
    // opened after the router has gone. The address is copied because the rows belong to the
    // caller.
    const auto documents = context_.services.documents;
    platform::Executor* executor = context_.services.executor;
    for (const auto& row : rows) {
        const std::string url = row.url;
        auto item = platform::MenuItem::row(row.title, [documents, executor, url, bundleID] {
            if (!documents) {
                return;
            }
            platform::spawn(*executor, &RecentDocumentOpener::open, documents, url, bundleID)
                .detach();
        });
        item.enabled = row.isEnabled;
        submenu->addItem(std::move(item));
    }
    return platform::MenuItem::withSubmenu(std::string(RecentDocumentsMenu::title),
                                           std::move(submenu));
}

// Two settings decide about this block: the reach says which kind of menu carries the step rows,
// and the visibility says which of the two rows appear. Either one can leave the menu unchanged.
void InputRouter::appendBarStepItems(platform::Menu& menu, bool isItemMenu) {
    const auto readings = context_.menuReadings();
    if (!readings) {
        return;
    }
    const auto reach = platform::plantedFault(stepEntriesIgnoreReachFault)
                           ? BarStepReaches::shipped
                           : BarStepReaches::resolved(
                                 context_.setting(hostSettingsOwner, BarStepReaches::configKey));
    if (!BarStepReaches::carries(reach,
                                 isItemMenu ? BarStepMenuSurface::item : BarStepMenuSurface::bar)) {
        return;
    }
    const auto visibility = BarStepEntryVisibility::resolved(
        context_.setting(hostSettingsOwner, BarStepEntryVisibility::showBackConfigKey),
        context_.setting(hostSettingsOwner, BarStepEntryVisibility::showForwardConfigKey));
    // With both rows hidden this returns before the separator, so the menu does not end in an
    // empty block.
    if (!visibility.showsAny()) {
        return;
    }
    // The presentation is read once, so the titles and enabled states of both rows describe the
    // same moment.
    const auto presentation = readings->barStepPresentation();
    menu.setAutoenablesItems(false);
    if (!menu.items().empty()) {
        menu.addItem(platform::MenuItem::separator());
    }
    std::weak_ptr<InputRouter> weak = weak_from_this();
    const auto stepRow = [&](const std::string& title, bool enabled, std::string_view command) {
        // The command name arrives as a view, and the action keeps its own string. The helper
        // itself captures by reference, which holds because it is called only inside this
        // function.
        auto item = platform::MenuItem::row(title, [weak, id = std::string(command)] {
            if (const auto router = weak.lock()) {
                router->performMenuRow(id, true, ItemIdentity{});
            }
        });
        item.enabled = enabled;
        menu.addItem(std::move(item));
    };
    if (visibility.showBack) {
        stepRow(presentation.stepBackMenuTitle(), presentation.canStepBack, stepBackCommand);
    }
    if (visibility.showForward) {
        stepRow(presentation.stepForwardMenuTitle(), presentation.canStepForward,
                stepForwardCommand);
    }
}

} // namespace vorlane::input
