// Item menus: an item's rows assembled from its capabilities and the extensions' contributions,
// what a chosen row does (a force quit after its confirmation), and the blocks appended before a
// menu shows: the application's own commands, its recent documents and the bar step rows; and
// where a menu opens, away from the bar's edge.
#pragma once

#include "Engine/Commands/MenuEntry.h"
#include "Engine/Model/ItemFacts.h"
#include "Hosting/Interaction/RecentDocumentsMenu.h"
#include "Hosting/Verbs/ApplicationDockMenuSource.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Vorlane/Input/OverlapHover.h"
#include "Vorlane/Input/RouterContext.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::input {

// Main thread only.
class ItemMenus {
public:
    static constexpr std::string_view settingsCommand = "app.vorlane.bar.settings";
    static constexpr std::string_view stepBackCommand = "app.vorlane.settings.undo";
    static constexpr std::string_view stepForwardCommand = "app.vorlane.settings.redo";
    // The planted fault of the row visibility: a row shown again goes last on the item menu.
    static constexpr std::string_view restoredRowAppendedFault = "item-menu-restored-row-appended";
    // The planted fault of the row enabling: Empty Trash enabled over an empty trash too.
    static constexpr std::string_view emptyTrashAlwaysEnabledFault = "empty-trash-always-enabled";
    // The planted fault of the recent documents: an item without an application gets an empty
    // block.
    static constexpr std::string_view nonApplicationRecentsBlockFault =
        "recent-documents-block-without-application";

    ItemMenus(const RouterContext& context, OverlapHover& hover);

    // Asks before a force quit (true goes on), and tells that the system refused one. Their
    // defaults are the two alerts below; tests and probes replace them.
    std::function<bool(const std::string& applicationName)> confirmForceQuit;
    std::function<void(const std::string& applicationName)> reportForceQuitRefused;

    // The entries a right click on the item builds, before any row is hidden: its verbs (all
    // but "expandable") titled and ordered by the verb router, with the contributed entries.
    static std::vector<MenuEntry>
    itemMenuEntries(const ItemFacts& facts,
                    const std::vector<std::shared_ptr<MenuContribution>>& contributions,
                    const VerbInvoking& verbs);
    // The menu a right click on the item shows, built and not shown; the caller owns it.
    // `inUserGroup`: the item is a member shown inside a user group.
    std::shared_ptr<platform::Menu> buildItemMenu(const ItemFacts& facts, bool inUserGroup = false);
    // Whether an item menu row is enabled: every row but Empty Trash, which is enabled exactly
    // when the verbs' trash holds something.
    static bool itemRowEnabled(const std::string& key, bool isCommand, const VerbInvoking& verbs);
    // How many dividers the item's menu holds now (its own rows only, not those of submenus);
    // nothing on the bar or in the router changes.
    std::size_t itemMenuSeparatorCount(const ItemFacts& facts);
    // What a row does: a command is dispatched; a capability is invoked on the item (a force
    // quit after its confirmation).
    void performMenuRow(const std::string& key, bool isCommand, const ItemIdentity& identity);
    // Opens Customize Item on the item's look, kept under `sourceID`.
    void openCustomizeItem(const std::string& sourceID, const ItemIdentity& identity);
    // The Customize Item window the item menu opened, while it is open; none before.
    CustomizeItemInspectorController* customizeInspector() const;
    // The localized name of the running application, else the identifier itself.
    std::string displayName(const std::string& bundleID) const;
    // The default alerts.
    bool confirmForceQuitDialog(const std::string& applicationName);
    void reportForceQuitRefusedDialog(const std::string& applicationName);

    // The application's own commands, after a separator when the menu holds rows.
    static platform::Task<void> appendApplicationMenus(std::weak_ptr<ItemMenus> menus,
                                                       std::shared_ptr<platform::Menu> menu,
                                                       std::optional<std::string> bundleID);
    // The application's "Recent Documents" block, after a separator when the menu holds rows;
    // nothing for an item without an application, with the block switched off, or when the
    // application's recents hold no document.
    void appendRecentDocuments(platform::Menu& menu, const std::optional<std::string>& bundleID);
    void appendBarStepItems(platform::Menu& menu, bool isItemMenu);

    // Where the click stands on the screen, taken as it comes: the menu it opens may show only
    // after its rows are gathered, when the bar may have grown or shrunk beneath it.
    static platform::Point clickOnScreen(const platform::Event& event,
                                         const std::shared_ptr<platform::View>& container);
    // Shows the menu at the click (on the screen); once it closes, the bar follows the pointer
    // again.
    void popUp(const std::shared_ptr<platform::Menu>& menu, platform::Point click);
    // The side of the click a menu opens on: away from the bar's edge.
    platform::MenuOpening menuOpening() const;

private:
    platform::MenuItem applicationMenuItem(const ApplicationMenuEntry& entry,
                                           const std::string& bundleID, MenuBarPath path);
    platform::MenuItem recentDocumentsItem(const std::vector<RecentDocumentsMenu::Row>& rows,
                                           const std::string& bundleID);
    static platform::Task<void> invokeMenuCapability(std::weak_ptr<ItemMenus> menus,
                                                     std::string key, ItemIdentity identity,
                                                     bool confirmed);
    static platform::Task<void> dispatchMenuCommand(std::weak_ptr<ItemMenus> menus,
                                                    std::string commandID);

    const RouterContext& context_;
    OverlapHover& hover_;
};

} // namespace vorlane::input
