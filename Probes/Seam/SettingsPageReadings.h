// The settings window's pages, lists and sidebars drawn by themselves where no window shows
// them, over the bar's declared panes or a model a check builds: their pictures, their rows and
// what they measure. Nothing they show writes anywhere. Main thread only.
#pragma once

#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Trust/Classification.h"
#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Settings/BadgeCornerSettingsRows.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/SettingsWindow/SettingsListMeasure.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QWidget;

namespace vorlane {

class BarController;
class DetailViewController;

namespace platform {
class UserDefaults;
} // namespace platform

namespace shell {
class SettingsBarPort;
} // namespace shell

namespace inspection {

// An extension's settings page as the settings window lays it out over the running bar's
// values, drawn by itself where no window shows it, `width` points wide and `heightPerRow` points
// a row high (at least `minimumHeight`), encoded as PNG; none without the extension's page or a
// picture.
std::optional<std::vector<std::uint8_t>> extensionSettingsPagePNG(const BarController& bar,
                                                                  const std::string& extensionID,
                                                                  int width, int heightPerRow,
                                                                  int minimumHeight);

// The Badges page's corner editor for the kinds, each placed as `placements` says, made by itself
// where no window shows it and never writing: laid out at the size it asks for, its sample
// tile's frame in its coordinates (origin at the bottom left), its pixels one a point over white
// (none when nothing could be drawn), and the wells' geometry around the tile.
struct BadgeCornerEditorDrawing {
    platform::Size size;
    platform::Rect tile;
    std::optional<platform::Bitmap> bitmap;
    double wellSide = 0;
    double overhangFraction = 0;
    double cornerRadiusFraction = 0;
};
BadgeCornerEditorDrawing badgeCornerEditor(std::vector<BadgeKindDescriptor> kinds,
                                           const BadgeCornerSettingsRows::Placements& placements);

// A page of the settings window made of `sections`, each under its owner, as the window lays out
// an extension's page over the stored values `values` reads (its custom and list views made as
// the window makes them, over the answers of a window no program serves), drawn by itself in a
// pane `width` x `height` points where no window shows it, encoded as PNG; none when it drew
// nothing. Nothing it shows writes anywhere.
using SettingsValueRead =
    std::function<std::optional<std::string>(const std::string& owner, const std::string& key)>;
std::optional<std::vector<std::uint8_t>>
settingsPagePNG(const std::string& pageID, const std::string& title,
                const std::vector<OwnedSettingsSection>& sections, SettingsValueRead values,
                int width, int height);

// What a settings list drawn by a check reads: the installed extensions, as the Extensions page
// reads them, and the rows of the Library list of stored media; every other list reads as empty.
struct SettingsListContent {
    std::vector<InstalledExtension> installedExtensions;
    std::vector<SettingsListRow> libraryRows;
};
// A settings list as the settings window draws it, made where no window shows it over the
// content given: the rows of the first table under the list view (-1 without one), its fitting
// size and, when asked for, its picture over the window background encoded as PNG. None when the
// settings window knows no list by the declaration's key.
struct DrawnSettingsListReading {
    int drawnRows = -1;
    double width = 0;
    double height = 0;
    std::optional<std::vector<std::uint8_t>> png;
};
std::optional<DrawnSettingsListReading>
drawnSettingsList(const SettingsList& declaration, SettingsListContent content, bool withPicture);

// The destinations the settings window lays out over no extension's pages, its own pages made over
// the answers of a window no program serves, every row shown, as its search reads them.
std::vector<SettingsRenderedDestination> settingsHostDestinations();
// The view the settings window makes for a row's view key, over the answers of a window no program
// serves, made by itself where no window shows it and laid out at its fitting size: its picture
// over the window background colour as PNG (none when nothing could be drawn). None when the
// window makes no view for the key. Nothing it shows writes anywhere.
struct SettingsCustomViewDrawing {
    std::optional<std::vector<std::uint8_t>> png;
};
std::optional<SettingsCustomViewDrawing> settingsCustomView(const std::string& viewKey);

// The settings window's own pages (General, Badges, Extensions and History) as it builds them,
// over the answers of a window no program serves, the Badges page over the badge kinds given:
// for a model of the check's own laid out over panes it declares.
SettingsHostPages settingsHostPages(std::vector<BadgeKindDescriptor> badgeKinds);
// A page of `sections` laid out as settingsPagePNG lays one out, in a pane `width` x `height`
// points: the size of the frame the pane gives its page view, in whole points, and the pane
// drawn where no window shows it, encoded as PNG (none when it drew nothing).
struct SettingsPageDrawing {
    int pageWidth = 0;
    int pageHeight = 0;
    std::optional<std::vector<std::uint8_t>> png;
};
SettingsPageDrawing settingsPageDrawing(const std::string& pageID, const std::string& title,
                                        const std::vector<OwnedSettingsSection>& sections,
                                        SettingsValueRead values, int width, int height);

// A settings host model of the check's own over the bar's declared panes, as settingsHostModelOver
// makes one, answering as a window no program serves, its Badges page over the badge kinds the
// bar draws when the model is made.
std::shared_ptr<const SettingsHostModel> inertSettingsHostModelOver(const BarController& bar);

// A page drawn by itself as readSettingsPage draws one, lent for one call: the view the pane lays
// the page's rows out in and the content view that holds them (const: a check reads them and
// changes nothing), the title the page rendered, whether it rendered a control for the row of
// that key under that owner, and the pane drawn where no window shows it, encoded as PNG (none
// when it drew nothing). Drawing lays out whatever of the pane still waited for it, as showing it
// would.
class LentSettingsPage final {
public:
    LentSettingsPage(const LentSettingsPage&) = delete;
    LentSettingsPage& operator=(const LentSettingsPage&) = delete;

    const QWidget& paneView() const;
    const QWidget& contentView() const;
    std::string renderedTitle() const;
    bool rendersRow(const std::string& owner, const std::string& key) const;
    std::optional<std::vector<std::uint8_t>> picturePNG() const;
    // For the inspection's own definitions alone.
    struct Access;

private:
    explicit LentSettingsPage(const DetailViewController& pane) : pane_(pane) {}
    const DetailViewController& pane_;
};
// A page of `sections` laid out as settingsPageDrawing lays one out, in a pane `width` x `height`
// points where no window shows it, its whole tree then laid out again when `layOutWholeTree`
// (each view after its parent gave it its geometry, as showing the pane would lay it out), lent
// to `read` for that call only; the page ends with the call. Nothing it shows writes anywhere.
void readSettingsPage(const std::string& pageID, const std::string& title,
                      const std::vector<OwnedSettingsSection>& sections, SettingsValueRead values,
                      int width, int height, bool layOutWholeTree,
                      const std::function<void(const LentSettingsPage&)>& read);
// The title of the button of the Background page's media chooser row.
std::string mediaChooserButtonTitle();

// The settings window's sidebar over a settings host model of the bar's declared panes whose
// actions reach the bar through `port` only for the installed extensions and their enabling, the
// badge kinds and the focus exclusions (every other answers nothing), framed at the origin
// `width` x `height` points and drawn where no window shows it, encoded as PNG; none when nothing
// was drawn.
std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(const BarController& bar, std::shared_ptr<shell::SettingsBarPort> port,
                   int width, int height);

// The settings window's sidebar over `model` (its own sidebar tree), in a pane `width` x `height`
// points laid out where no window shows it, drawn as the window shows it and encoded as PNG; none
// when it drew nothing.
std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(std::shared_ptr<const SettingsHostModel> model, int width, int height);

// What the outline of a settings sidebar over `model` and `nodes` (the window's own sidebar,
// never shown) shows of the row of `entryID` when the row, open as the sidebar starts, is closed,
// then opened as its disclosure arrow opens it (`expandedBefore`), then the outline reloaded
// (`expandedAfter`). None when no row shows that entry.
struct SidebarExpansionAcrossReload {
    bool expandedBefore = false;
    bool expandedAfter = false;
};
std::optional<SidebarExpansionAcrossReload>
sidebarExpansionAcrossReload(std::shared_ptr<const SettingsHostModel> model,
                             SettingsHostModel::SidebarNodes nodes, const std::string& entryID);

// What the settings lists read and where their writes go, as a check gives them: each member
// left empty answers as the settings window answers where no program serves it (an empty list,
// nothing, a write that does nothing).
struct SettingsListFeed {
    std::function<std::vector<SectionOverviewRow>()> sections;
    std::function<std::vector<SectionOverviewRow>(const std::vector<std::string>& ids)>
        arrangeSections;
    std::function<std::vector<CompactionStrategyRow>()> strategies;
    std::function<std::vector<CompactionStrategyRow>(const std::vector<std::string>& ids)>
        reorderStrategies;
    std::function<std::vector<SettingsListRow>()> focusRows;
    std::function<std::vector<GroupSettingsProjection::Row>()> groupRows;
    std::function<std::vector<InstalledExtension>()> installed;
    std::function<void(bool enabled, const std::string& extensionID)> setExtensionEnabled;
    std::function<std::vector<PickerOption>()> surfaceOptions;
    std::function<std::optional<std::string>(const std::string& groupToken)> groupSurfaceChoice;
    std::function<void(const std::string& groupToken, const std::optional<std::string>& choice)>
        setGroupSurfaceChoice;
    std::function<void(const std::string& groupToken)> deleteGroup;
};
// What the installed extensions' row menus ask of the window that shows the list.
struct SettingsListWindowCalls {
    std::function<std::optional<std::vector<SettingsListRow>>(const std::string& id)> consent;
    std::function<void(const std::string& id)> reveal;
    std::function<std::optional<std::vector<SettingsListRow>>(const std::string& id)> remove;
};
// One entry of a row's menu as the list offers it; its verb answers the list's rows after it, or
// nothing.
struct SettingsListMenuEntry {
    std::string title;
    std::function<std::optional<std::vector<SettingsListRow>>()> verb;
    bool separatorBefore = false;
    bool checked = false;
    bool isEnabled = true;
};
// The settings window's own controls of the list by `key` over `feed`, as its list view would be
// given them: its rows, a row's switch (the rows after it, or nothing) and a row's menu. The
// extensions' row menus reach `window`, and have no entries without one. None when the window
// knows no list by that key.
struct SettingsListControlsReading {
    std::function<std::vector<SettingsListRow>()> rows;
    std::function<std::optional<std::vector<SettingsListRow>>(const std::string& rowID, bool isOn)>
        setToggle;
    std::function<std::vector<SettingsListMenuEntry>(const std::string& rowID)> menuItems;
};
std::optional<SettingsListControlsReading>
settingsListControls(std::string_view key, SettingsListFeed feed,
                     std::optional<SettingsListWindowCalls> window);

// The list view of `declaration` over those controls, made where no window shows it and
// measured as it first lays itself out: every table under it, the first table's rows (-1
// without one), accessible name, the formats its drags carry (0 when it takes none, -1 without a
// table), the buttons titled exactly "Reset", whether the declared empty state's message shows,
// the first table's row height against the height of the first scroll area; then at its fitting
// size that scroll area's height, its visible part's, its header's (0 without one), the rows' whole
// run, the row height and count, the view's size and, when asked, its picture. None when the
// window knows no list by the declaration's key.
using SettingsListCeilingReading = SettingsListMeasure::Ceiling;
using SettingsListGeometryReading = SettingsListMeasure::Geometry;
using MeasuredSettingsListReading = SettingsListMeasure::Measurement;
std::optional<MeasuredSettingsListReading>
measuredSettingsList(const SettingsList& declaration, SettingsListFeed feed,
                     std::optional<SettingsListWindowCalls> window, bool withPicture);

// Row menus' titles drawn for a person to read: each heading in the bold system font of 12
// points, then each title after two spaces, in one column over the window background, encoded
// as PNG. Without a picture, why: "could not render" or "could not encode png".
struct RowMenuSectionsPicture {
    std::optional<std::vector<std::uint8_t>> png;
    std::string failure;
};
RowMenuSectionsPicture rowMenuSectionsPicture(
    const std::vector<std::pair<std::string, std::vector<std::string>>>& sections);

// The settings sidebar over `model` at the width it fits itself to and `height` points high,
// never shown: each outline row lent to `read` in order, with its entry's title, its depth in the
// tree, whether it has children, where its label's text runs in the sidebar's coordinates, and
// the sidebar's colors along the row's middle line, one a point from the left, drawn with nothing
// selected and with that row selected alone. Then, when `picture` is given, the sidebar as PNG
// with the row titled `pictureTitle` selected (the last row lent when no row has that title).
struct SidebarOutlineRowReading {
    std::string title;
    int level = 0;
    bool hasChildren = false;
    double labelMinX = 0;
    double labelMaxX = 0;
    std::vector<platform::SRGBColor> unselectedLine;
    std::vector<platform::SRGBColor> selectedLine;
};
void readSidebarOutlineRows(std::shared_ptr<const SettingsHostModel> model, int height,
                            const std::function<void(const SidebarOutlineRowReading&)>& read,
                            const std::string& pictureTitle,
                            const std::function<void(std::vector<std::uint8_t> png)>& picture);

// The status line the Storage row shows for a sweep status.
std::string storageRowStatusLine(const AssetSweepStatus& status);
// The Storage row's control as the General page's control factory makes it for the row's own
// view key, every host action inert (doing nothing, answering fixed values) but the sweep status
// read, which is `sweepStatus`, and no settings window behind it; given `controlFrame` inside a
// container of `container` points (over the window's background color) where no window shows
// it, laid out, and lent to `read` for that call only with the container's picture as PNG (none
// when it drew nothing). False, calling nothing, when the key resolves to no control.
bool readStorageRowControl(
    std::function<AssetSweepStatus()> sweepStatus, platform::Size container,
    platform::Rect controlFrame,
    const std::function<void(const QWidget& control,
                             const std::optional<std::vector<std::uint8_t>>& png)>& read);

// Whether the General page's explanation toggle shows checked, made by the page's own control
// factory where no window shows it: every action inert but the explanation's read and write,
// which go to `defaults` as the bar's own go to the defaults it was given. None when the page
// makes no checkbox for it.
std::optional<bool>
explainSharedFileControlChecked(std::shared_ptr<platform::UserDefaults> defaults);

// `section` laid out as one page of the bar's host settings by the settings window's detail pane,
// `width` by `height` points where no window shows it, its custom rows made by the window's own
// view factory from host actions that read the pre-release choice through `read` and write it
// through `write` (every other action inert, no host behind them); the pane's content view lent
// to `lend` for that call only, with the pane's picture as PNG (none when it drew nothing).
void readPreReleaseSectionPage(
    const SettingsSection& section, std::function<bool()> read, std::function<void(bool)> write,
    int width, int height,
    const std::function<void(const QWidget& content,
                             const std::optional<std::vector<std::uint8_t>>& png)>& lend);

} // namespace inspection

} // namespace vorlane
