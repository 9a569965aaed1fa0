// What a check may read of the menus the bar builds and the keys that reach it: the rows of an
// item's, a group's and the bar's own menus, built as the click builds them and never shown.
// Values taken when asked for. Main thread only.
#pragma once

#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Trust/Classification.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/WindowService.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vorlane {

class BarController;

namespace inspection {

// One row of a menu the bar builds, as a person sees it: its title, its key, whether it can be
// chosen, whether it is checked, and the rows of its submenu.
struct MenuRowReading {
    platform::MenuItem::Kind kind = platform::MenuItem::Kind::row;
    std::string title;
    // A lower-case character or empty, with the system's modifier flags.
    std::string keyEquivalent;
    std::uint64_t keyEquivalentModifiers = 0;
    bool enabled = false;
    // Its mark: checked, or mixed (a dash), or neither.
    bool checked = false;
    bool mixed = false;
    bool hasSubmenu = false;
    std::vector<MenuRowReading> submenu;

    bool operator==(const MenuRowReading&) const = default;
};

// The rows of a menu, as the menu enables them.
std::vector<MenuRowReading> menuReading(const platform::Menu& menu);

// The rows of the menu a right click on the item opens, built as that click builds them and never
// shown: the item's own rows, before the blocks the click appends after them (below). Empty on a
// bar without the program's input router.
std::vector<MenuRowReading> itemMenu(const BarController& bar, const ItemFacts& facts);

// The blocks a right click appends after an item's own rows, for one application: its own menu
// entries (read from the application, hence a task) and its recent documents. The menu they are
// appended to holds the item's own rows, or, without an item, plain rows of `leadingRows`' titles.
struct ItemMenuBlocks {
    std::optional<ItemFacts> item;
    std::vector<std::string> leadingRows;
    std::optional<std::string> bundleID;
    bool applicationRows = false;
    bool recentDocuments = false;
};
platform::Task<std::vector<MenuRowReading>> itemMenuWithBlocks(const BarController& bar,
                                                               ItemMenuBlocks blocks);

// The titles of the resolved items the application owns (and of their members), freshly resolved,
// as the item menu reads them to leave out the application's entries that repeat one. It takes
// the bar itself, not a reading of it: the lookup brings the bar's resolution up to date first,
// as the item menu's own lookup does, which changes nothing the bar shows.
platform::Task<std::set<std::string>> resolvedTitlesOfApplication(BarController& bar,
                                                                  std::string bundleID);

// The rows of the menu a right click on an application group opens, for its member entries.
std::vector<MenuRowReading> groupWindowMenu(const BarController& bar,
                                            const std::vector<GroupMenuEntry>& entries,
                                            const std::string& group);

// The rows of an item menu's application entries as the bar builds them for a right click on an
// item of that application, in a menu of the seam's own, never shown; none on a bar without the
// program's input router.
platform::Task<std::optional<std::vector<MenuRowReading>>>
applicationMenuEntries(const BarController& bar, std::optional<std::string> bundleID);

// What a right press at a point of the bar's window meets, found as the press itself finds it:
// whether it lands on a view, that view's item identity (none for a view that is no item view),
// and the rows of the menu the press would open, built as it builds them and never shown (none
// when it opens no menu). None on a bar without the program's input router.
struct RightPressReading {
    bool hitsView = false;
    std::optional<std::string> hitIdentity;
    std::optional<std::vector<MenuRowReading>> menu;
};
std::optional<RightPressReading> rightPress(const BarController& bar, const platform::Event& press);

// The rows of the menu a right click on the bar's own surface opens, built as that click builds
// them and never shown; empty on a bar without the program's input router.
std::vector<MenuRowReading> barMenu(const BarController& bar);
// Whether the menu a right click on the item opens leaves enabling its rows to the menu itself,
// instead of each row's own rule; none on a bar without the program's input router.
std::optional<bool> itemMenuAutoenables(const BarController& bar, const ItemFacts& facts);
// Whether the row an item's menu shows for `key` (a verb, or a command when `isCommand`) is
// enabled over those windows and that trash, by the rule every item menu of the bar follows.
bool itemMenuRowEnabledOver(const std::string& key, bool isCommand,
                            std::shared_ptr<WindowService> windows,
                            std::shared_ptr<TrashService> trash);
// Whether the settings window opened over the bar shows as a person sees it: visible, with a
// frame, and its sidebar shown and on an entry; false while none is open.
bool settingsWindowShowsWithSidebar(const BarController& bar);
// Whether pressing the General page's Quit control, made as the settings window makes it over a
// window whose quit this reading observes (every other reach answering as where no program
// serves it), reaches that quit.
bool generalQuitControlReachesQuit();

} // namespace inspection

} // namespace vorlane
