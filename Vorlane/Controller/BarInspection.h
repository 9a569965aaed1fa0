// What a check may read of a running bar, and nothing it could change the bar through: the item
// views as drawn (identities, frames, whether hidden, group containers with their members), the
// drag session's state, the panel's picture and frame. Every reading is a value taken when it is
// asked for; where a check must look at a drawn view itself (to picture it, to read its look) the
// view is lent as a const reference for the length of one call and never leaves it. Main thread
// only.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Resolution/SourceItem.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Pasteboard.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Vorlane/Drag/DragSession.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

class BarController;
class BoxItemView;

namespace inspection {

// One item view of the bar as the last pass drew it.
struct ItemViewReading {
    std::string identity;
    // The bar section it is drawn in.
    std::string section;
    // In the bar host view's coordinates for a top-level view, in its container's for a member.
    platform::Rect frame;
    bool hidden = false;
    // It has a granted container box, a fold-host footprint or a declared container footprint.
    bool groupContainer = false;
    // For a group container: the item views among its direct subviews, in subview order.
    std::vector<ItemViewReading> members;

    bool operator==(const ItemViewReading&) const = default;
};

// The reading of one item view: one the bar lent, or one a check made itself.
ItemViewReading readingOf(const BoxItemView& view);

// The bar's top-level item views in view order; empty on a bar the program's render pass does
// not draw.
std::vector<ItemViewReading> itemViews(const BarController& bar);
// The first top-level item view showing the identity.
std::optional<ItemViewReading> itemView(const BarController& bar, std::string_view identity);

// The item views standing in the bar's item container now, in subview order: the top-level
// views, and any other the container holds for the moment (a view on its way out, say).
std::vector<ItemViewReading> containerItemViews(const BarController& bar);

// Lends the first top-level item view showing the identity to `read`, for that call only; false,
// calling nothing, when no view shows it.
bool readItemView(const BarController& bar, std::string_view identity,
                  const std::function<void(const BoxItemView&)>& read);

// The gap between neighbouring items: the settled one, else what the chrome's item size makes.
std::optional<double> interItemGap(const BarController& bar);

// What the render pass laid the bar out with.
struct LayoutReading {
    ChromeConfig chrome;
    // The gap and the content's main-axis extent of the last settled pass; none before one.
    std::optional<double> settledGap;
    std::optional<double> settledContentExtent;
    // The icon sides compaction shrank items to, in item order.
    std::vector<double> degradedIconSides;
    // The main-axis room the bar's stages give its items.
    double mainAxisAvailability = 0.0;
};
std::optional<LayoutReading> layout(const BarController& bar);

// The drag session as it stands (draft, seed, engaged container, marks, settle origins); none on
// a bar without the program's input router.
std::optional<drag::DragSession> dragSession(const BarController& bar);
// A drag is in flight over the bar.
bool dragMachineActive(const BarController& bar);
// The picture size the current item drag carries; none when no item drag set one.
std::optional<platform::Size> dragImageSize(const BarController& bar);

// The panel's frame on the screen; none without the bar panel.
std::optional<platform::Rect> panelFrame(const BarController& bar);
// The panel's content as drawn, at the panel's backing scale, over the window background; none
// without the bar panel or while it has no area.
std::optional<platform::Bitmap> panelPicture(const BarController& bar);

// File items, media, canvas and application verbs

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
// as the item menu reads them to leave out the application's entries that repeat one.
platform::Task<std::set<std::string>> resolvedTitlesOfApplication(const BarController& bar,
                                                                  std::string bundleID);

// The rows of the menu a right click on an application group opens, for its member entries.
std::vector<MenuRowReading> groupWindowMenu(const BarController& bar,
                                            const std::vector<GroupMenuEntry>& entries,
                                            const std::string& group);

// An extension's settings page as the settings window lays it out over the running bar's
// values, drawn by itself where no window shows it, `width` points wide and `heightPerRow` points
// a row high (at least `minimumHeight`), encoded as PNG; none without the extension's page or a
// picture.
std::optional<std::vector<std::uint8_t>> extensionSettingsPagePNG(const BarController& bar,
                                                                  const std::string& extensionID,
                                                                  int width, int heightPerRow,
                                                                  int minimumHeight);

// Lends each of the bar's top-level item views, in view order, to `read`, for that call only.
void readItemViews(const BarController& bar, const std::function<void(const BoxItemView&)>& read);
// The frame the bar's own drop targeting places the item at (an item inside a section's
// container has its view frame in that container's space); none for an item it places nowhere.
std::optional<platform::Rect> placedFrame(const BarController& bar, std::string_view identity);
// The bar runs along a vertical edge.
bool isVertical(const BarController& bar);
// The top-level items with their settled frames along the main axis, in bar order, as a drag
// over the bar targets them.
std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames(const BarController& bar);
// The application item a drag of the files over the point would open them in, and the mark the
// bar gives it; none for no payload, no item or an item that declares no application.
std::optional<std::pair<std::string, ApplicationFileDrop::Mark>>
fileDropPreview(const BarController& bar, const std::vector<std::string>& files,
                platform::Point point);
// The container the render pass lays the items out in, laid out and drawn one pixel a point over
// the window background; none without it, or while either of its sides is 1 point or less.
std::optional<platform::Bitmap> itemContentPicture(const BarController& bar);

// The file URL a drag of the item carries out of the bar (a held document or folder while
// carrying out is on); none when the drag carries no file.
std::optional<std::string> fileURLForDrag(const BarController& bar, const ItemIdentity& identity);
// What a drag of the item from the source writes to its pasteboard: the item's reference, with
// its file when it carries one out; none when the reference cannot be encoded.
std::optional<platform::PasteboardItem> dragPasteboardItem(const BarController& bar,
                                                           const std::string& sourceID,
                                                           const ItemIdentity& identity);
// The operations a drag of a bar item offers a destination in this program or outside it.
unsigned itemDragOperations(platform::DraggingContext context);
// How many drags of bar items (or tower cells) have ended in this process.
std::int64_t itemDragEndings();
// Whether held documents and held folders carry their files out of the bar when dragged; none on
// a bar without the program's settings coordinator.
struct CarryOutReading {
    bool documents = false;
    bool folders = false;
};
std::optional<CarryOutReading> carryOut(const BarController& bar);

// The program's hover tower as it stands: the entries it lists, the rows its columns draw and its
// panel; none on a bar whose towers are of another kind.
struct TowerReading {
    // The entries the open tower lists (none while it is closed), by identity.
    std::unordered_map<ItemIdentity, SourceItem> entries;
    // The identities of the entries in the order the tower drew them.
    std::vector<ItemIdentity> drawnEntries;
    // The identities the rows of the primary column and of the beside column show, in row order.
    std::vector<ItemIdentity> primaryRows;
    std::vector<ItemIdentity> besideRows;
    // The entry the beside column opened from; none while no beside column is open.
    std::optional<ItemIdentity> besideAnchor;
    bool panelVisible = false;
    platform::Rect panelFrame;
    // The panel's window number, as platform::Panel::shownPanels() names a shown panel.
    std::uint64_t panelWindowNumber = 0;
    // The tower's surfaces count as open (one shown, or held open by a drag).
    bool surfacesOpen = false;
};
std::optional<TowerReading> tower(const BarController& bar);
// The tower panel's content laid out and drawn one pixel a point over the window background; none
// without the program's tower, or while either side of its content is 1 point or less.
std::optional<platform::Bitmap> towerPicture(const BarController& bar);
// The source a drag of the tower cell showing the identity goes under: the one that owns its
// item, else the document or folder source for a document or folder path; none otherwise.
std::optional<std::string> towerCellDragSource(const BarController& bar,
                                               const ItemIdentity& identity);

// The bar runs the program's own settings coordinator, the one that picks and wears media.
bool wearsProgramMedia(const BarController& bar);
// The bar panel wears a background surface now (a picture, a video or a page drawn under the
// items); false without the bar panel.
bool wearsBackgroundSurface(const BarController& bar);
// The samples folder shipped with the program, when it exists.
std::optional<std::filesystem::path> bundledSamplesFolder();
// The color a canvas page draws under its media.
CodableColor canvasFloorColor();

} // namespace inspection

} // namespace vorlane
