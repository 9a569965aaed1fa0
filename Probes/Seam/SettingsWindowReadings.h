// What a check may read of the bar's settings window as it stands: whether it is shown, its
// destinations, its step header, its outline, its History list, the shortcut captions and the
// search of a window a check made over a model of its own (as a handle that keeps it and gives no
// way into it but these readings and the driving port's acts). Main thread only.
#pragma once

#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Trust/Classification.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Probes/Seam/ItemReadings.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

class BarController;
class SettingsSidebarController;

namespace inspection {

// The Customize Item window's content laid out for the draft and drawn by itself, where no
// window shows it, encoded as PNG; none when it draws nothing. Nothing it shows commits.
std::optional<std::vector<std::uint8_t>> customizeItemWindowPNG(const RenderOverrideDraft& draft);
// The Customize Item window an item menu's row opened is open now; false without the program's
// input router.
bool customizeItemWindowOpen(const BarController& bar);

// One step button of the settings window's header as a person meets it: whether it takes clicks,
// what it reaches as its tip says ("the previous retained version" when only the retained
// versions can step that way; empty before the header was first brought up to date), and the
// name a screen reader speaks for it.
struct SettingsStepButtonReading {
    bool enabled = false;
    std::string target;
    std::string spokenName;
    bool operator==(const SettingsStepButtonReading&) const = default;
};
// The settings window the driving port opened over the bar, as it stands: whether it is shown,
// the destinations it lays out (its pages with their sections), its step header's buttons, and
// whether each of the header's Apply and Cancel is hidden (its own flag, whatever the window
// shows); none while no such window is open.
struct SettingsWindowReading {
    bool shown = false;
    std::vector<SettingsRenderedDestination> destinations;
    SettingsStepButtonReading stepBack;
    SettingsStepButtonReading stepForward;
    bool applyHidden = true;
    bool cancelHidden = true;
};
std::optional<SettingsWindowReading> settingsWindow(const BarController& bar);
// That window's step header laid out at its fitting size on the window's background colour,
// drawn into a PNG; none while no window is open, or when it draws as an empty image.
std::optional<std::vector<std::uint8_t>> settingsStepHeaderPNG(const BarController& bar);

// The History list the bar's open settings window shows, as it stands: the rows it shows (none
// while it shows only its empty label) and for each whether it is marked as the one previewed,
// its Apply's title, and whether Apply takes clicks (enabled and not hidden itself); none while
// no window is open or it shows no History list.
struct SettingsHistoryListReading {
    int rows = 0;
    std::vector<bool> marked;
    std::string applyTitle;
    bool applyTakesClicks = false;
    bool operator==(const SettingsHistoryListReading&) const = default;
};
std::optional<SettingsHistoryListReading> settingsHistoryList(const BarController& bar);
// That list drawn at its fitting size over the window background colour, as PNG; none without
// such a list or when nothing could be drawn. The list keeps the place and size it had.
std::optional<std::vector<std::uint8_t>> settingsHistoryListPNG(const BarController& bar);

// The bar's settings window (the one the driving port opened over it, else the one the program
// opened itself) as it stands: whether it is shown and holds the keyboard focus, its least size
// and the size its content is laid out at, in whole points, and the height of its screen's
// visible frame (0 without a screen); none while no window is open.
struct SettingsWindowFrontReading {
    bool shown = false;
    bool holdsKeyboard = false;
    long long minimumWidth = 0;
    long long minimumHeight = 0;
    long long contentWidth = 0;
    long long contentHeight = 0;
    long long screenVisibleHeight = 0;
};
std::optional<SettingsWindowFrontReading> settingsWindowFront(const BarController& bar);
// What that window's step header last read of the settings undo steps (whether each way can be
// stepped, the names and keys of the steps, which its captions are made of; the retained
// versions the same buttons step through do not count); none while no window is open or before
// the header was first brought up to date.
std::optional<SettingsStepPresentation> settingsStepPresentation(const BarController& bar);
// That window's content drawn over the window background colour, encoded as PNG, with the size
// its content is laid out at in whole points; none while no window is open or when nothing could
// be drawn.
struct SettingsWindowPicture {
    std::vector<std::uint8_t> png;
    long long width = 0;
    long long height = 0;
};
std::optional<SettingsWindowPicture> settingsWindowPicture(const BarController& bar);

// What the search field of that window's sidebar shows; none while no window is open.
std::optional<std::string> settingsSearchText(const BarController& bar);

// Where the header sits: each view of the window's header strip (its type name without
// namespaces, its slot as the window numbers them, whether it is the step header's own view), and
// the type name of the content view below the strip and whether it is a split dividing the window
// between panes; none while no window is open.
struct SettingsHeaderAccessoryReading {
    std::string typeName;
    int slot = 0;
    bool isStepHeader = false;
};
struct SettingsStepHeaderPlacementReading {
    std::vector<SettingsHeaderAccessoryReading> accessories;
    std::string contentTypeName;
    bool contentIsSplit = false;
};
std::optional<SettingsStepHeaderPlacementReading>
settingsStepHeaderPlacement(const BarController& bar);
// How the header meets the keyboard and a screen reader, the window's Tab traversal worked out
// again as the window works it out after its pages change: each step button's spoken help (none
// without) and focus ring kind (0 standard, 1 none, 2 exterior); the length of the Tab chain from
// the content view and whether either button stands in it; whether Tab from each button leads to
// the other; whether Tab reaches every control; and the view holding the keyboard focus (its type
// name, none without one) and whether it is the way back. None while no window is open.
using SettingsStepHeaderKeyboardReading = SettingsWindowFront::HeaderKeyboard;
std::optional<SettingsStepHeaderKeyboardReading>
settingsStepHeaderKeyboard(const BarController& bar);

// The accessible name of the capture control the settings window makes for the bar's declared
// command `commandID`, its combination read from the bar's shortcuts settings and its caption
// from the bar's declared commands; none when the bar declares no such command.
std::optional<std::string> shortcutCaptureAccessibleName(const BarController& bar,
                                                         const std::string& commandID);

// The sidebar of the bar's settings window (the one the driving port opened over it, else the
// one the program opened itself), every row in pre-order: its destination's identifier, its
// title, its depth and whether the window's model renders a page for it (a row that only holds
// others renders none); empty while no window is open.
struct SettingsOutlineRow {
    std::string id;
    std::string title;
    int depth = 0;
    bool rendersPage = false;
    bool operator==(const SettingsOutlineRow&) const = default;
};
std::vector<SettingsOutlineRow> settingsWindowOutline(const BarController& bar);
// That window's content view as it stands, lent for one call; nothing called while no window is
// open.
void readSettingsWindowContent(const BarController& bar,
                               const std::function<void(const QWidget&)>& read);

// A settings window a check makes over a model of its own, answering as a window no program
// serves (inert actions, a step header that steps nowhere, no key left over taken), never shown
// and laid out as showing it would lay it out. The handle keeps the window alive while held and
// gives no way into it but the readings below and the driving port's acts on it; empty for none.
class SearchedSettingsWindow final {
public:
    SearchedSettingsWindow() = default;
    explicit operator bool() const { return controller_ != nullptr; }
    // For the seam's own definitions alone.
    struct Access;

private:
    std::shared_ptr<SettingsSidebarController> controller_;
};
SearchedSettingsWindow searchedSettingsWindow(std::shared_ptr<const SettingsHostModel> model);

// The search as the window shows it now: the field's text, the results and the row selected in
// their list (-1 for none), which of the sidebar's two lists shows, the outline's selected entry,
// whether the keyboard focus is on the result list or in the field, and how far the page shown
// is scrolled down; none for an empty handle.
struct SettingsSearchReading {
    std::string fieldText;
    std::vector<SettingsSearchResult> results;
    int selectedResult = -1;
    bool resultsShown = false;
    bool outlineShown = false;
    std::optional<std::string> selectedEntryID;
    bool focusOnResults = false;
    bool focusInField = false;
    int pageScrollOffset = 0;
};
std::optional<SettingsSearchReading> settingsSearch(const SearchedSettingsWindow& window);

// The control the page shown rendered for a row (its owner and key): whether some of it lies in
// the part of the page the pane shows, whether the keyboard focus is on it or inside it, and
// whether it or a widget inside it takes the focus; none without such a control.
struct SettingsSearchControlReading {
    bool visible = false;
    bool focusInside = false;
    bool takesFocus = false;
};
std::optional<SettingsSearchControlReading>
settingsSearchControl(const SearchedSettingsWindow& window, const std::string& extensionID,
                      const std::string& key);

// The search results of a settings sidebar over `model`, framed at its fitting width and
// `height` points and never shown, searched for `query`: each result row lent to `read` in order,
// with the texts of its two lines, where its text runs in the sidebar's coordinates (the lines'
// left edge, and that edge plus the wider line's text), whether either line is too narrow for its
// text, and the sidebar's colors along the row's middle line, one a point from the left, drawn
// with no row selected and with that row selected alone (scrolled into view first). Then, when
// `picture` is given, the sidebar as PNG with row `selectedRow` selected (the last row lent
// when that is no row).
struct SearchResultRowReading {
    std::string controlLabel;
    std::string pathLabel;
    double contentMinX = 0;
    double contentMaxX = 0;
    bool truncated = false;
    std::vector<platform::SRGBColor> unselectedLine;
    std::vector<platform::SRGBColor> selectedLine;
};
void readSearchResultRows(std::shared_ptr<const SettingsHostModel> model, const std::string& query,
                          int height,
                          const std::function<void(const SearchResultRowReading&)>& read,
                          long long selectedRow,
                          const std::function<void(std::vector<std::uint8_t> png)>& picture);

// The settings sidebar over `model`, never shown, laid out `height` points high: the width it fits
// itself to, the width of its outline's vertical scroller, and each row of the outline (its
// entry's title, its depth in the tree, and the right edge of its label's text in the outline's
// coordinates) laid out `narrowWidth` points wide and then at the fitted width.
struct SidebarRowExtentReading {
    std::string title;
    int level = 0;
    double labelMaxX = 0;
};
struct SettingsSidebarWidthReading {
    double columnWidth = 0;
    double scrollerWidth = 0;
    std::vector<SidebarRowExtentReading> narrow;
    std::vector<SidebarRowExtentReading> fitted;
};
SettingsSidebarWidthReading settingsSidebarWidths(std::shared_ptr<const SettingsHostModel> model,
                                                  int narrowWidth, int height);

// The bar's open settings window drawn over its window background, encoded as PNG; none while no
// window is open or when it draws as an empty image.
std::optional<std::vector<std::uint8_t>> settingsWindowPNG(const BarController& bar);

// The collision captions of the capture controls on the page the bar's open settings window
// shows, one for each declared command whose control the page rendered, in declared order:
// whether the caption's label shows (is not hidden; an empty text still shows) and its text.
// Empty while no window is open or its page renders no capture control.
struct ShortcutCaptionReading {
    std::string commandID;
    bool shown = false;
    std::string text;
};
std::vector<ShortcutCaptionReading> shortcutCaptions(const BarController& bar);

// Where a searched settings window a check put on the screen stands: its native window's number
// (0 while it has none), its content's frame in the screen's coordinates (top left of the first
// screen, y down, in points), whether it is shown and whether it holds the keyboard; none for an
// empty handle.
struct SearchedSettingsWindowPlace {
    std::uint64_t windowNumber = 0;
    platform::Rect frame;
    bool shown = false;
    bool holdsKeyboard = false;
};
std::optional<SearchedSettingsWindowPlace>
searchedSettingsWindowPlace(const SearchedSettingsWindow& window);
// The title of the page the window's pane rendered last; none before it rendered one, or for an
// empty handle.
std::optional<std::string> searchedSettingsPageTitle(const SearchedSettingsWindow& window);
// A row of the window's result list where it stands now: its rectangle in the list's viewport,
// the list's frame in the window's content, the row's middle in the window's content (top left,
// y down) and on the screen (as the window's frame), the class name of the deepest widget of
// the window at that middle ("nil" for none) and the row the list has current (-1 for none).
// None for an empty handle, past the results, or when the row shows nowhere in the list.
struct SearchResultRowPlace {
    platform::Rect rowInList;
    platform::Rect listInWindow;
    platform::Point middleInWindow;
    platform::Point middleOnScreen;
    std::string widgetAtMiddle;
    int currentRow = -1;
};
std::optional<SearchResultRowPlace> searchResultRowPlace(const SearchedSettingsWindow& window,
                                                         std::size_t row);

} // namespace inspection

} // namespace vorlane
