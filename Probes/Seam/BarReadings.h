// What a check may read of a running bar, and nothing it could change the bar through: the item
// views as drawn (identities, frames, whether hidden, group containers with their members), the
// drag session's state, the panel's picture and frame. Every reading is a value taken when it is
// asked for; where a check must look at a drawn view itself (to picture it, to read its look) the
// view is lent as a const reference for the length of one call and never leaves it. Main thread
// only.
#pragma once

#include "Engine/Commands/DeclaredCommand.h"
#include "Engine/Configuration/BarMaterial.h"
#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Configuration/DeclaredSettingsPane.h"
#include "Engine/Configuration/PresetEnvelope.h"
#include "Engine/Configuration/PresetImport.h"
#include "Engine/Configuration/PresetWarning.h"
#include "Engine/Configuration/RenderOverrideDraft.h"
#include "Engine/Configuration/SettingsControls.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"
#include "Engine/Extensions/ExtensionCandidate.h"
#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Loading/ActivationStatus.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemFacts.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/BarMaterialResolver.h"
#include "Engine/Rendering/MarkInk.h"
#include "Engine/Rendering/SurfaceComposite.h"
#include "Engine/Resolution/DropInfo.h"
#include "Engine/Resolution/ItemPlacement.h"
#include "Engine/Resolution/MembershipOverride.h"
#include "Engine/Resolution/SourceItem.h"
#include "Engine/Surface/PanelCornerShape.h"
#include "Engine/Trust/Classification.h"
#include "Hosting/Extensions/InstalledExtension.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Hosting/History/ConfigRecoveryPolicy.h"
#include "Hosting/History/HistoryEntry.h"
#include "Hosting/Interaction/CompactionStrategyRegistry.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Interaction/GroupSettingsProjection.h"
#include "Hosting/Media/AssetLibraryText.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Settings/BadgeCornerSettingsRows.h"
#include "Hosting/Settings/OwnedSettingsSection.h"
#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Hosting/Settings/SectionOverview.h"
#include "Hosting/Settings/SettingsHostModel.h"
#include "Hosting/Settings/SettingsListRow.h"
#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Hosting/Settings/SettingsStepPresentation.h"
#include "Hosting/SharedConfiguration/SharedConfigDeclaredBags.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReview.h"
#include "Hosting/SharedConfiguration/SharedConfigImportReviewDetail.h"
#include "Hosting/SharedConfiguration/SharedConfigPart.h"
#include "Hosting/Stores/AssetStore.h"
#include "Hosting/Stores/BarState.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Alerts.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Pasteboard.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/View.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Sources/Grouping/GroupContextMenu.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Windows/WindowService.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Presets/PresetActionResult.h"
#include "Vorlane/Render/RenderRecords.h"
#include "Vorlane/SettingsWindow/SettingsListMeasure.h"
#include "Vorlane/SettingsWindow/SettingsWindowFront.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

class QWidget;

namespace vorlane {

class AssetMeasurements;
class BarController;
class BarMaterialRealizerRegistry;
class BarPanelSubstrate;
class CanvasPort;
class DetailViewController;
class HostedSurfaceContent;
struct SettingsHostActions;

namespace platform {
class WebCanvasView;
} // namespace platform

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
// One value a call into a canvas page hands over: text, a number, a flag, or null.
using CanvasCallArgument = std::variant<std::string, double, bool, std::nullptr_t>;
// The script the bar evaluates in its canvas page to call one of the page's functions with the
// values, as every settings value reaches a canvas page; a page without the function ignores it.
std::string canvasCallScript(std::string_view function,
                             const std::vector<CanvasCallArgument>& arguments);
// A stored color token and a stored playback speed as the bar reads them for its canvas page: the
// token's color, else `fallback`; the speed, 100 unless a number, which is clamped to 0...100.
CodableColor canvasColorSetting(const std::optional<std::string>& stored, CodableColor fallback);
double canvasSpeedSetting(const std::optional<std::string>& stored);

// Rendering, layout, drag and focus

// The user groups the bar's group store holds, in roster order.
std::vector<UserGroupRecord> userGroupRecords(const BarController& bar);

// The measurer the bar sizes its item views' leaves with on a screen of that scale (the system
// font at the small system size), made anew for the item views a check makes itself.
std::shared_ptr<const LeafExtentResolving> leafMeasurer(double backingScale);
// The union of a view's leaf views' frames; the view's bounds without leaf views.
platform::Rect leafUnionFrame(const BoxItemView& view);
// The frame of the view's icon, the first of its leaf views that shows a picture; none without.
std::optional<platform::Rect> iconLeafFrame(const BoxItemView& view);
// The icon's edge on the side of `sign` across the bar (its max for a positive sign); without an
// icon, `fallback` for a positive sign, else 0.
double iconEdgeCoordinate(const BoxItemView& view, double fallback, double sign,
                          Orientation orientation);
// The look the bar's render pass gives its active indicator and multiplicity marks; none on a
// bar the program's render pass does not draw.
std::optional<BoxItemView::ActiveIndicatorBand> activeIndicatorBand(const BarController& bar);

// The chrome the bar's active chrome strategy gives; none without one, or on a bar the program's
// render pass does not draw.
std::optional<ChromeConfig> activeChrome(const BarController& bar);
// The frames of the item views among a view's direct subviews, in subview order, whether or not
// the view is drawn as a group container.
std::vector<platform::Rect> childItemFrames(const BoxItemView& view);
// How the last render pass shrank each item, by item index.
std::map<std::int64_t, ItemDegradation> itemDegradations(const BarController& bar);
// The plan the render pass laid a group's members out with; none for an identity without one.
std::optional<GroupMemberPlan> memberPlan(const BarController& bar, const ItemIdentity& identity);
// The phase of the drag in flight as the render pass draws it, and the plan made of it; none
// without a drag.
std::optional<DragPhase> dragPhase(const BarController& bar);
std::optional<DragRenderPlan> dragRenderPlan(const BarController& bar);

// Where the render pass placed each item before any drag or motion moved it, in the bar host
// view's coordinates.
using PlacedFrames = std::unordered_map<ItemIdentity, platform::Rect>;
PlacedFrames placedFrames(const BarController& bar);
// The bounds of the view the bar's items are drawn in; none on a bar the program's render pass
// does not draw.
std::optional<platform::Rect> contentContainerBounds(const BarController& bar);

// The application entries of an item's menu as the bar builds them for a right click on an item
// of that application, in a menu made for the check; none on a bar without the program's input
// router.
platform::Task<std::shared_ptr<platform::Menu>>
applicationMenuEntries(const BarController& bar, std::optional<std::string> bundleID);

// An item view's object as a handle a check compares to tell a kept view from a rebuilt one:
// it keeps the view alive while held (so no later view can take its place) and reads nothing of
// it.
using ViewInstance = std::shared_ptr<const void>;
// The bar's top-level item views by identity (the first view of an identity).
std::map<std::string, ViewInstance> topLevelViewInstances(const BarController& bar);
// The member views of the bar's top-level group containers by identity (a later container's
// view of an identity wins).
std::map<std::string, ViewInstance> memberViewInstances(const BarController& bar);
// The background surface the bar panel has installed, as such a handle; none without one.
ViewInstance backgroundSurfaceInstance(const BarController& bar);
// The frames of the item views among a view's direct subviews, by identity.
std::map<std::string, platform::Rect> memberFramesByIdentity(const BoxItemView& view);

// Where the bar shows a member now, in the bar host view's coordinates: its view in the first
// top-level group container holding it; none when no container holds it, or when it or that
// container is hidden or out of the view tree.
std::optional<platform::Rect> shownMemberFrame(const BarController& bar,
                                               const std::string& identity);

// The settle flight: whether an item is in flight, the flier's frame as presented now (mid-flight
// the model frame already stands at the landing place) in the flight panel's coordinates, the
// picture it carries, and whether the flight panel is up. None on a bar the program's render
// pass does not draw.
struct SettleFlightReading {
    bool flying = false;
    std::optional<std::string> identity;
    platform::Rect flierFrame;
    std::optional<platform::Image> flierImage;
    bool panelShown = false;
};
std::optional<SettleFlightReading> settleFlight(const BarController& bar);
// The flier's presented frame in the item container's coordinates while the flight carries the
// identity, through the screen (of `screens`) the bar window stands on; none otherwise.
std::optional<platform::Rect> settleFlierInContent(const BarController& bar,
                                                   const std::string& identity,
                                                   const platform::Screens& screens);

// The bar window's frame on the screen as the window stands now (the panel frame above is
// where the bar places it), its window number, and the bounds of its content; none without the
// bar panel.
std::optional<platform::Rect> panelWindowFrame(const BarController& bar);
std::optional<std::uint64_t> panelWindowNumber(const BarController& bar);
std::optional<platform::Rect> panelContentBounds(const BarController& bar);
// Where the panel's content stands on the screen, its bounds in screen coordinates; none without
// the bar panel, its content or a window it can be placed by.
std::optional<platform::Rect> panelContentScreenFrame(const BarController& bar);
// The bar window is shown (mapped), covered or not; false without the bar panel.
bool panelWindowVisible(const BarController& bar);
// The panel draws its background surface: one is installed and neither it nor a view above it is
// hidden; false without the bar panel.
bool drawsBackgroundSurface(const BarController& bar);
// The frames, in the content's coordinates and subview order, of the panel's visible content
// views other than the surface's container that draw pixels; empty without the bar panel.
std::vector<platform::Rect> framesAboveBackgroundSurface(const BarController& bar);
// Where the panel's background surface and its items stand among its content's direct subviews:
// the place of the container that clips the installed surface, and of the item container, each
// none when the content does not hold it. None without the bar panel, its content or either
// container, or while no surface is installed inside the surface container.
struct PanelLayeringReading {
    std::optional<std::size_t> surfaceContainerIndex;
    std::optional<std::size_t> itemContainerIndex;
};
std::optional<PanelLayeringReading> panelLayering(const BarController& bar);
// A rectangle of the item container's coordinates in its window's; none without the container.
std::optional<platform::Rect> contentRectInWindow(const BarController& bar,
                                                  const platform::Rect& rect);

// Lends the view holding the first top-level item view showing the identity (the bar's item
// container) to `read`, for that call only; false, calling nothing, without one.
bool readItemContainerView(const BarController& bar, std::string_view identity,
                           const std::function<void(const platform::View&)>& read);
// How many item drags from the bar have ended in this process, dropped or not.
std::int64_t itemDragsEnded();

// The indices of the items the last render pass folded into a fold host, in grid order.
std::vector<std::int64_t> foldedItemIndices(const BarController& bar);
// Each top-level item view's extent as the render pass measures it at the chrome's item size,
// in view order.
std::vector<platform::Size> itemViewExtents(const BarController& bar);
// The shown item views among a view's direct subviews, in subview order: each one's identity and
// the centre of its bounds in its window's coordinates.
struct ShownSubview {
    std::string identity;
    platform::Point centreInWindow;
};
std::vector<ShownSubview> shownItemSubviews(const BoxItemView& view);

// A view drawn over its bounds at its window's backing scale (1 outside a window), as the bar's
// legibility pass reads it.
platform::Bitmap drawingOf(const platform::View& view);
// The pixel at a point of a bitmap that shows `rect` (its first row at the top of the rect), as
// the legibility pass samples one; none for an empty rect or bitmap.
std::optional<CodableColor> pixelAt(const platform::Bitmap& bitmap, platform::Point point,
                                    const platform::Rect& rect);
// The legibility pass's n x n grid over the rectangle, edges included, rows outermost.
std::vector<platform::Point> samplePoints(int n, const platform::Rect& rect);
// The picture the bar draws for a system symbol as an item's artwork; none for an unknown name.
std::optional<platform::Image> symbolArtwork(const std::string& name);

// How many leaf measurements the bar's render pass has asked for since the bar was built; none
// on a bar whose render pass does not count them.
std::optional<std::int64_t> leafMeasurements(const BarController& bar);

// What the render pass drew each top-level item view from, in view order: its identity, the
// frame of its picture in the view's coordinates (none without one), and the section its source
// item was placed in (none past the source items the pass kept).
struct DrawnItemReading {
    std::string identity;
    std::optional<platform::Rect> imageFrame;
    std::optional<std::string> sourceSection;
};
std::vector<DrawnItemReading> drawnItems(const BarController& bar);
// The sections the user keeps out of compaction, as the bar's settings store them; none on a
// bar the program's render pass does not draw.
std::set<std::string> compactionKeptSections(const BarController& bar);

// Lends each of the bar's top-level item views to `read`, in view order, and each item view
// among a view's direct subviews, in subview order; each for that call only.
void readEachItemView(const BarController& bar,
                      const std::function<void(const BoxItemView&)>& read);
void readChildItemViews(const BoxItemView& view,
                        const std::function<void(const BoxItemView&)>& read);
// Lends each cell of the open hover tower to `read`, in the tower's order, for that call only;
// false, calling nothing, on a bar without the program's hover tower.
bool readTowerCells(const BarController& bar, const std::function<void(const BoxItemView&)>& read);

// The room past its edge the bar panel holds for growing items now, the panel's frame with it
// as last set (a glide's destination while it runs), and the bar's thickness across its edge
// as the render pass works it out; none without the bar panel (or the program's render pass).
std::optional<double> growthReserve(const BarController& bar);
std::optional<platform::Rect> panelTargetFrame(const BarController& bar);
std::optional<double> barThickness(const BarController& bar);
// Lends the view that tells the auto-hiding bar the pointer left it, with the panel's item
// container, to `read`, for that call only; false, calling nothing, without either.
bool readLeaveTracker(const BarController& bar,
                      const std::function<void(const platform::View& tracker,
                                               const platform::View& container)>& read);

// An item frame as placement hands it to the section marks: its origin rounded to whole points,
// halves away from zero, its size kept.
platform::Rect sectionMarkAlignedFrame(const platform::Rect& frame);
// The marks placement draws between neighbouring frames of different sections, drawn as the bar
// draws them into a view the check made itself: each mark's frame and whether it is hidden, in
// the order drawn, and a handle that keeps the marks in the view while held.
struct SectionMarkReading {
    platform::Rect frame;
    bool hidden = false;
};
struct DrawnSectionMarks {
    std::vector<SectionMarkReading> marks;
    std::shared_ptr<const void> drawn;
};
DrawnSectionMarks drawSectionMarks(platform::View& view, const std::vector<platform::Rect>& frames,
                                   const std::vector<std::string>& sections,
                                   Orientation orientation, double cross,
                                   SectionBoundaryStyle style, double thickness,
                                   const CodableColor& color);

// Versions, history, stores and menus

// The live configuration as an envelope, as a save would write it now; none on a bar the
// program's preset coordinator does not run.
std::optional<PresetEnvelope> liveConfiguration(const BarController& bar);
// The bar state (groups, pins, overrides) as a save would write it now; none as above.
std::optional<BarState> liveBarState(const BarController& bar);
// The chrome the bar's chrome coordinator holds now; none without the program's.
std::optional<ChromeConfig> liveChrome(const BarController& bar);
// A setting's stored text, as the settings store reads it; none when it is unset.
std::optional<std::string> storedSetting(const BarController& bar, const std::string& extensionID,
                                         const std::string& key);

// How the configuration applies have ended so far: brought to the bar, or stopped because a
// newer one had started.
struct PresetApplyCounts {
    std::int64_t applied = 0;
    std::int64_t skippedAsStale = 0;
    bool operator==(const PresetApplyCounts&) const = default;
};
std::optional<PresetApplyCounts> presetApplies(const BarController& bar);

// What the launch load recovered, and the settings the stored file did not carry.
struct LaunchLoadReading {
    ConfigRecoveryPolicy::Outcome recovery = ConfigRecoveryPolicy::Outcome::nothingLost();
    std::vector<PresetWarning> dropWarnings;
};
std::optional<LaunchLoadReading> launchLoad(const BarController& bar);

// The preview of a retained version as it stands: the configuration from before it, the
// versions it steps through, the place shown among them and what the shown one could not carry.
struct HistoryPreviewReading {
    std::optional<PresetEnvelope> baseline;
    std::optional<std::vector<HistoryEntry>> entries;
    std::optional<std::int64_t> position;
    std::vector<PresetWarning> dropWarnings;
};
std::optional<HistoryPreviewReading> historyPreview(const BarController& bar);

// The name a shipped preset is known by ("berth", "keel", "spar" for 0, 1, 2); empty for any
// other index.
std::string shippedPresetIdentifier(int index);

// The settings undo steps as they stand: the names of the settled steps, the next to step back
// first; of the steps taken back, the next to step forward first; and whether a run of writes
// is still open, not yet settled into a step. None without the program's settings coordinator.
struct SettingsStepsReading {
    std::vector<std::string> back;
    std::vector<std::string> forward;
    bool open = false;
    bool operator==(const SettingsStepsReading&) const = default;
};
std::optional<SettingsStepsReading> settingsSteps(const BarController& bar);

// The owner the bar's own host settings (its menus' rows, its step entries) are stored under.
std::string_view hostSettingsOwner();

// The bar's panel is on the screen, not slid off its edge; false without the bar panel.
bool panelShown(const BarController& bar);

// The Library list of stored media read again from the asset store, as the list reads it when
// it is shown; empty without an asset store.
platform::Task<std::vector<SettingsListRow>> mediaLibraryReadAgain(const BarController& bar);
// The kind the Library list names a stored file by, from its bytes: "Video", "Vector Image",
// "HTML Document", "Shader", and "Image" for any other bytes and for bytes that could not be read.
std::string libraryKindLabel(const std::optional<std::vector<std::uint8_t>>& bytes);

// Kit and settings window

// The same picture of a bar panel a check holds: none while the panel has no content or no area.
std::optional<platform::Bitmap> panelPicture(const BarPanelSubstrate& panel);
// The panel's own background pixels under its content bounds, as its material draws them; none
// without content, with empty bounds, or when the panel cannot vouch for those pixels.
std::optional<platform::Bitmap> panelBackgroundPixels(const BarPanelSubstrate& panel);
// What the panel draws for a self-drawn surface over its whole content filled with `fill`, at the
// panel's backing scale: the surface stands in the content for the drawing alone and leaves it
// after. None without content, with empty bounds, or when nothing was drawn.
std::optional<platform::Bitmap> selfDrawnFillPicture(const BarPanelSubstrate& panel,
                                                     platform::SRGBColor fill);

// How many times an overlap hover was evaluated in this process, by any bar; never reset.
std::int64_t overlapHoverEvaluations();

// The Customize Item window's content laid out for the draft and drawn by itself, where no
// window shows it, encoded as PNG; none when it draws nothing. Nothing it shows commits.
std::optional<std::vector<std::uint8_t>> customizeItemWindowPNG(const RenderOverrideDraft& draft);
// The Customize Item window an item menu's row opened is open now; false without the program's
// input router.
bool customizeItemWindowOpen(const BarController& bar);

// Menus and the keys that reach the bar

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

// Whether the background surface the bar panel installed stands in the panel's view tree; none
// while the panel has installed none (or without the bar panel).
std::optional<bool> backgroundSurfaceInViewTree(const BarController& bar);
// The view the bar panel lays its items out in stands in a window; false without either.
bool itemContainerInWindow(const BarController& bar);
// The keyboard access entry as it stands: whether its shortcut is installed and whether a
// session is open; none without the bar panel.
struct KeyboardAccessReading {
    bool shortcutInstalled = false;
    bool sessionOpen = false;
};
std::optional<KeyboardAccessReading> keyboardAccess(const BarController& bar);
// Focus mode's peek as it stands: whether Focus is on, whether a monitor watches for the peek
// trigger, whether a held-modifier peek runs, and the process a hover peek reveals; none on a bar
// without Focus mode.
struct FocusPeekReading {
    bool enabled = false;
    bool watchesTrigger = false;
    bool peeking = false;
    std::optional<std::int32_t> hoverPeekPID;
};
std::optional<FocusPeekReading> focusPeek(const BarController& bar);

// The bar's background and its canvas page

// Lends the realizers the bar's background resolves its materials against to `read`, for that
// call only; false, calling nothing, on a bar without the program's background.
bool readBackgroundRealizers(const BarController& bar,
                             const std::function<void(const BarMaterialRealizerRegistry&)>& read);
// The material the background wears now (a pinned one over the stored choice), and what it
// resolves to with the realizers registered now; none without the program's background.
std::optional<BarMaterial> liveBackgroundMaterial(const BarController& bar);
std::optional<ResolvedBarMaterial> resolvedBackgroundMaterial(const BarController& bar);
// What the background draws for the material, on a view built anew as an apply builds one and
// installed nowhere, laid out `size` points and drawn one pixel a point; none without the
// program's background, when nothing draws the material or the drawing is empty.
std::optional<platform::Bitmap> backgroundSurfacePicture(const BarController& bar,
                                                         const ResolvedBarMaterial& material,
                                                         platform::Size size);

// The hash of the stored media the background's media realizer serves now (the one its canvas
// door answers); none while it serves none, or without the program's media canvas.
std::optional<std::string> servedMediaHash(const BarController& bar);

// A canvas port as the program makes its canvases (each a sealed web view serving only the
// stored files it was made for, running the canvas script), over a store folder and its
// measurements (or none), made anew for a check's own realizers and owned by the check; and the
// web view showing a canvas such a port made, null for any other content.
std::shared_ptr<CanvasPort> makeProgramCanvasPort(const std::filesystem::path& storeDirectory,
                                                  std::shared_ptr<AssetMeasurements> measurements,
                                                  platform::Executor& executor);
std::shared_ptr<platform::WebCanvasView>
programCanvasWebView(const std::shared_ptr<HostedSurfaceContent>& content);

// The page of a canvas the bar panel wore, as a handle a check holds to question that page
// again: it keeps the page alive while held and gives no way into it but the questions below.
// Empty for no page; two handles are equal when they hold the same page.
class WornCanvasPage {
public:
    WornCanvasPage() = default;
    explicit operator bool() const { return page_ != nullptr; }
    bool operator==(const WornCanvasPage&) const = default;
    // For the inspection's own definitions alone.
    struct Access;

private:
    std::shared_ptr<platform::WebCanvasView> page_;
};
// The page of the canvas behind the background surface the bar panel has installed; empty
// while the panel wears no canvas (a solid fill, no surface at all) or without the bar panel.
WornCanvasPage wornCanvasPage(const BarController& bar);
// Whether the page loads its top document now, and how many pictures the engine painted of it
// so far; none for an empty handle.
struct CanvasPageState {
    bool loading = false;
    std::uint64_t framesPainted = 0;
};
std::optional<CanvasPageState> canvasPageState(const WornCanvasPage& page);
// A script expression evaluated in the page, as the bar's own scripts reach it: `answered` is
// handed the JSON text of its value ("null" for null or undefined), or none when it threw or
// could not run; never, when the page goes away first. Nothing for an empty handle.
void evaluateInCanvasPage(const WornCanvasPage& page, std::string expression,
                          std::function<void(std::optional<std::string> valueJson)> answered);
// The page's window function `name` called with the members of `argumentsJson` (a JSON array,
// handed over as values), its promise awaited (or its value taken), the page asked for the
// outcome every `period` on the executor's clock until `timeout` has passed: the JSON text of
// what it settled to; none when it threw or rejected, could not be called, or did not settle.
platform::Task<std::optional<std::string>>
callInCanvasPage(const WornCanvasPage& page, std::string name, std::string argumentsJson,
                 platform::Executor& executor, platform::Duration timeout,
                 platform::Duration period);

// The settings window and the views of its pages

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

// The kit's views, the Extensions list and the stores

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

// The rows the Library list shows for the files held in a store of the check's own, nothing worn.
platform::Task<std::vector<SettingsListRow>> libraryRowsOf(std::shared_ptr<AssetStore> store);
// The hash of the stored file a material wears, as the Library list marks the worn row: the
// material's, when it is an image of a stored file; none otherwise.
std::optional<std::string> wornAssetHash(const std::optional<BarMaterial>& material);
// The entries of the menu a row of the Library list opens for the stored file, as the settings
// window builds it over the bar: each one's title and whether it can be chosen. None when the
// settings window knows no Library list.
std::optional<std::vector<MenuRowReading>> libraryRowMenu(const BarController& bar,
                                                          const std::string& hash);

// A view like the one that tells the auto-hiding bar the pointer left it, made anew for a check
// to lay out itself: its tracked area covers its bounds, and follows them each time it is laid
// out after a change of size. It belongs to the check, never to a bar.
std::shared_ptr<platform::View> makeLeaveTracker(const platform::Rect& frame);

// The stores and registries the bar was built with, as what they hold now.
// The screen the bar lays itself out on.
ScreenMetrics barScreen(const BarController& bar);
// The source that resolves the item; none for an identity no source answers for.
std::optional<std::string> itemSourceID(const BarController& bar, const ItemIdentity& identity);
// The placement override stored for the item in that source and context.
std::optional<ItemPlacement> placementOverride(const BarController& bar, std::string_view sourceID,
                                               const ItemIdentity& identity,
                                               const ContextKey& context);
// The items pinned into and removed from a source in a context.
MembershipOverride membershipOverride(const BarController& bar, std::string_view sourceID,
                                      const ContextKey& context);
// The look edit stored for the item in that source and context.
std::optional<RenderOverride> renderOverride(const BarController& bar, std::string_view sourceID,
                                             const ItemIdentity& identity,
                                             const ContextKey& context);
// The items of the last resolution, by their resolved ids.
std::unordered_map<std::string, SourceItem> resolvedItemsByID(const BarController& bar);
// The items of a resolution run now, as a refresh runs it, by their resolved ids.
platform::Task<std::unordered_map<std::string, SourceItem>>
resolveItemsNow(std::shared_ptr<BarController> bar);
// The sources a dropped item can be pinned into, in the order the bar asks them.
std::vector<std::string> membershipSourceIDs(const BarController& bar);
// Which of those sources takes the drop, and as what item: the first that answers, as the bar
// asks them when something is dropped on it.
struct PinTargetReading {
    std::string sourceID;
    ItemIdentity identity;
};
platform::Task<std::optional<PinTargetReading>> pinTarget(std::shared_ptr<BarController> bar,
                                                          DropInfo drop);
// The commands declared to the bar, its own and its extensions'.
std::vector<DeclaredCommand> declaredCommands(const BarController& bar);
// The settings panes declared to the bar, which the settings window is built from.
std::vector<DeclaredSettingsPane> settingsPanes(const BarController& bar);
// The badge kinds the bar draws, in their order.
std::vector<BadgeKindDescriptor> badgeKinds(const BarController& bar);
// The settings window's destinations as the configuration reads them; empty without a reader.
std::vector<SettingsRenderedDestination> settingsDestinations(const BarController& bar);
// A gesture is still waiting out the settle that makes its burst one step.
bool gestureSettlePending(const BarController& bar);
// The key monitor outside the program's own windows is installed.
bool keymapMonitorInstalled(const BarController& bar);
// How many automatic versions the bar's history keeps, as the defaults it was given hold it.
std::int64_t historyRetentionCap(const BarController& bar);
// A settings host model of the check's own over the bar's declared panes (it follows the panes
// the bar's extensions declare and withdraw), answering through `actions`.
std::shared_ptr<const SettingsHostModel>
settingsHostModelOver(const BarController& bar, std::shared_ptr<const SettingsHostActions> actions);
// The bar was given Focus mode's window service.
bool hasFocusMode(const BarController& bar);

// The canvas's pointer feed

// The bar would push the pointer to its canvas page now: a canvas worn and drawn, the feed's
// setting on; false on a bar without the program's canvas.
bool canvasTakesPointerFeed(const BarController& bar);
// When the bar last pushed the pointer to its canvas page, on its executor's clock; none before
// the first push, or on a bar without the program's input router.
std::optional<platform::MonotonicInstant> lastPointerFeedPush(const BarController& bar);
// The script the bar evaluates in its canvas page to tell it the bar is concealed or shown.
std::string canvasConcealmentScript(bool concealed);

// The canvas materials and the frame watchdog

// The material pinned over the settings' choice (the last apply's, or the adopted pick's); none
// while the settings decide.
std::optional<BarMaterial> pinnedMaterial(const BarController& bar);
// The canvas frame watchdog as its last reading left it: the key of the canvas it watches (none
// before a reading saw one), and the run of short intervals it counts, tripped or not; none on a
// bar without the program's watchdog.
struct CanvasWatchdogReading {
    std::optional<std::string> watchedKey;
    std::int64_t consecutiveMisses = 0;
    bool tripped = false;
};
std::optional<CanvasWatchdogReading> canvasWatchdog(const BarController& bar);
// The canvas the watchdog would watch for a pinned material whose stored bytes are of the media
// kind ("video", "svg", ...): its key, the label the status menu names it by, and whether its
// page is read at all; none for a material that wears no stored media.
struct CanvasWatchTargetReading {
    std::string key;
    std::string label;
    bool graded = true;
    bool operator==(const CanvasWatchTargetReading&) const = default;
};
std::optional<CanvasWatchTargetReading> canvasWatchTarget(const std::optional<BarMaterial>& pinned,
                                                          std::string_view mediaKind);
// The web view showing the canvas page of a background surface view a check holds (one it made
// as the program makes one); null for a surface that shows no canvas page.
std::shared_ptr<platform::WebCanvasView>
surfaceCanvasWebView(const std::shared_ptr<platform::View>& surface);

// The History page's list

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

// The probe kit and the menus.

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

// The bar's settings window as a whole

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

// The settings window's pages over panes and sections a check declares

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

// The step header of the bar's settings window as it sits and meets the keyboard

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

// The settings pages a check draws over the sections it declares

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

// Spaces, groups and tower items.

// The items a hover tower shows for a group's members, made as the tower makes them over a
// desktop where no application runs: the tower item of one window of a member, the tile of a
// member without windows, and a copy of a group whose "expandable" vends its members as tower
// items.
SourceItem towerWindowItem(const SourceItem& window, const SourceItem& member);
SourceItem towerApplicationTile(const SourceItem& member);
SourceItem towerPassingWindowMembers(const SourceItem& group);
// The identities of the members the bar keeps for the group item `groupID` from the expansion
// it applied last; none while it keeps no expansion for that item.
std::optional<std::vector<std::string>> expandedGroupMembers(const BarController& bar,
                                                             std::string_view groupID);
// Whether the bar groups windows by application: the grouped half of the window source pair is
// the one the configuration picked.
bool groupsWindowsByApplication(const BarController& bar);
// Whether the extension runs with its contributions in place, and the status the bar's loader
// keeps for it (none before it was ever asked to load).
bool extensionLive(const BarController& bar, const std::string& id);
std::optional<ActivationStatus> extensionStatus(const BarController& bar, const std::string& id);
// The user's choice for the extension as the bar's user defaults record it; none while nothing is
// recorded.
std::optional<bool> extensionEnabledRecord(const BarController& bar, const std::string& id);

// Member views of groups.

// The member views of a group as a check holds them: the handle of the first top-level item view
// showing the group, and each item view among its direct subviews, in subview order, with its
// identity; none when no top-level view shows the group.
struct MemberViewInstances {
    ViewInstance group;
    std::vector<std::pair<std::string, ViewInstance>> members;
};
std::optional<MemberViewInstances> memberViewInstancesOf(const BarController& bar,
                                                         std::string_view group);
// What a hit test of the view a top-level group view stands in meets at the centre of one of the
// group's member views (the member's frame centre, in the group view's coordinates, carried into
// that view's): whether a view was hit, the identity of the hit view when it is an item view, and
// whether the hit view is the member's view or stands inside it. None when no top-level view
// shows the group, the group view stands in no view, or no member view of it shows the member.
struct MemberCentreHitReading {
    bool hit = false;
    std::optional<std::string> hitItemIdentity;
    bool withinMember = false;
};
std::optional<MemberCentreHitReading>
memberCentreHit(const BarController& bar, std::string_view group, std::string_view member);
// The extent the render pass gives the first top-level item view showing the identity at the item
// size: as the view stands, or with its declared container footprint set to `declared` (none:
// cleared) for the measurement alone, the footprint it had put back after. None when no top-level
// view shows the identity.
std::optional<platform::Size> itemExtent(const BarController& bar, std::string_view identity,
                                         double itemSize);
std::optional<platform::Size>
itemExtentWithDeclaredFootprint(const BarController& bar, std::string_view identity,
                                double itemSize, std::optional<platform::Size> declared);
// Two item views made anew, as the render pass makes them, for the first item it drew, never
// added to the bar: whether the one made as a top-level bar item carries the active indicator
// band, and whether the one made as a member (at the seam inside a group) does; a view that
// could not be made reads none. None when the render pass drew no item.
struct FreshItemViewBands {
    std::optional<bool> topLevel;
    std::optional<bool> member;
};
std::optional<FreshItemViewBands> freshItemViewBands(const BarController& bar);
// The source items the render pass drew its top-level item views from, in bar order.
std::vector<SourceItem> drawnSourceItems(const BarController& bar);
// The bar's member step run over a host item view of the check's own (never one of the bar's):
// each member's view kept by identity or made by the bar's render pass as a member's view is
// made (each view it has to make counted in `constructions`, also one that comes out as none),
// added to the host in member order and placed at its arrangement moved by (dx, dy), and the
// host's other item views removed; the handles of the member views, in member order. Nothing on
// the bar changes; without the program's render pass the host is left as it was.
std::vector<ViewInstance> reconcileMembersOnHost(const BarController& bar, BoxItemView& host,
                                                 const std::vector<SourceItem>& members,
                                                 const std::vector<MemberArrangement>& arrangements,
                                                 int& constructions, double dx, double dy);
// The size of the view a drag of a group's member shows, made anew as the bar makes one for such
// a drag; none when no member list of the group holds the member or it draws nothing.
std::optional<platform::Size> memberDragViewSize(const BarController& bar, std::string_view group,
                                                 std::string_view member);

// Hover lifts and the overlap hover.

// One top-level item view as the pointer finds it: where it stands on the screen as the bar's
// pointer handling places it (through the item container into the panel's window, standing at
// the panel's frame; none without the container or the panel), its frame, the translation its
// content wears as the model holds it (none without a content layer), whether it is marked hovered,
// and whether it is the topmost view of the bar's item container.
struct HoverItemReading {
    std::string identity;
    std::optional<platform::Rect> screenFrame;
    platform::Rect frame;
    std::optional<platform::Point> contentTranslation;
    // The same translation as the screen shows it now, running glides included.
    std::optional<platform::Point> presentedContentTranslation;
    bool hovered = false;
    bool topmost = false;
};
// The bar's top-level item views in view order; empty on a bar the program's render pass does
// not draw.
std::vector<HoverItemReading> hoverItems(const BarController& bar);
// The identity of the top-level item view under a screen point, as the bar's own hit test finds
// it once the point is brought into the item container the way a pointer move is; none where no
// item stands, without the container or the panel, or without the program's input router.
std::optional<std::string> topLevelItemAtScreenPoint(const BarController& bar,
                                                     platform::Point screen);

// The legibility stage's marks.

// The ink a mark that is not text is drawn in, as the item views' legibility pass reads it for
// the floor: its alpha-weighted mean colour, its highest alpha and its contrast inside itself;
// none for a view with empty bounds or one that draws nothing.
std::optional<MarkInk> markInkOf(const platform::View& view, double floor);

// The bar window and its shadow.

// The bar window as the window server holds it: its number, whether it is mapped, its whole
// opacity, whether it asks the window server for a shadow now, its frame (the reserve included)
// and the pixels it showed last; none without the bar panel.
struct PanelWindowState {
    std::uint64_t windowNumber = 0;
    bool mapped = false;
    double alpha = 1.0;
    bool hasShadow = false;
    platform::Rect frame;
    platform::Bitmap drawn;
};
std::optional<PanelWindowState> panelWindowState(const BarController& bar);
// The shadow as the bar panel keeps it: whether the owner's choice asks for one, and whether the
// window has one now; none without the bar panel.
struct PanelShadowReading {
    bool requested = false;
    bool draws = false;
};
std::optional<PanelShadowReading> panelShadow(const BarController& bar);
// The corner radius the panel's outline was last given; none without the bar panel.
std::optional<double> panelCornerRadius(const BarController& bar);

// Minimized windows folded into their groups.

// The identities of the members the render pass draws for the top-level item it drew with that
// identity (its expanded members, less its minimized windows while those fold into the
// application), in order; none when it drew no such item.
std::optional<std::vector<std::string>> drawnMemberIdentities(const BarController& bar,
                                                              std::string_view identity);
// Whether one of the render pass's expanded member lists of the group with that identity holds an
// item of the member's identity, as a click or a tower finds a member; false without the
// program's render pass.
bool memberReachableInGroup(const BarController& bar, std::string_view group,
                            std::string_view member);

// The marks' own units, for the checks of how icons, labels and indicator marks are drawn.

// The icon an item view shows for `image`, as its leaf asks the process's icon normaliser for
// it under `ref` (cropped to its opaque bounds and remembered, or handed back as given): the
// normaliser's memory changes as it would while the bar draws that icon.
platform::Image normalizedIcon(const ImageRef& ref, const platform::Image& image);
// How many crops the process's icon normaliser remembers.
std::size_t normalizedIconCacheEntries();
// Whether the normaliser would crop the image: its crop differs from the image itself (none,
// the image itself and an image without opaque pixels are no crop). Nothing is remembered.
bool iconNeedsCrop(const platform::Image& image);
// A measurer of label leaves made anew with an empty memo, in the font of that family and
// point size (the system font of that size when no font has that name), on a screen of that
// backing scale, as the bar's own measurer is made.
std::shared_ptr<const LeafExtentResolving> labelMeasurer(std::string fontFamily, double pointSize,
                                                         double backingScale);

// Overlap reach, raise and the dwell hit test.

// Whether the last render pass let neighbouring items overlap; false on a bar the program's
// render pass does not draw.
bool barOverlapActive(const BarController& bar);
// A screen point brought into the item container the way a pointer move brings it (through the
// panel's frame into its window, then into the container); none without the container or the
// panel.
std::optional<platform::Point> itemContainerPointOfScreenPoint(const BarController& bar,
                                                               platform::Point screen);
// The identity of the top-level item view the bar's own hit test finds at a point of the item
// container; none where no item stands, or without the program's input router.
std::optional<std::string> topLevelItemAtContainerPoint(const BarController& bar,
                                                        platform::Point point);
// The identity of the top-level item view a drag dwelling over the bar finds under a screen
// point (the drag destination's own path, through the bar's frame); none where no item stands,
// while the bar is concealed, or without the program's input router.
std::optional<std::string> dwellItemAtScreenPoint(const BarController& bar, platform::Point screen);

// Application icons as the bar's items show them.

// The bar's own lookup of host images over an index and a workspace a check made itself, as the
// render pass makes it: the trash for its two keys, a path's icon, the running application's icon,
// else the installed application's icon as far as the index has loaded it. Main thread; none
// where no rule gives a picture.
using HostImageLookup = std::function<std::optional<platform::Image>(const std::string& key)>;
HostImageLookup hostImageLookup(std::shared_ptr<InstalledApplicationIndex> index,
                                std::shared_ptr<platform::Workspace> workspace);

// Pictures of the settings sidebar over the bar's declared panes.

} // namespace inspection
namespace shell {
class SettingsBarPort;
} // namespace shell
namespace inspection {

// The settings window's sidebar over a settings host model of the bar's declared panes whose
// actions reach the bar through `port` only for the installed extensions and their enabling, the
// badge kinds and the focus exclusions (every other answers nothing), framed at the origin
// `width` x `height` points and drawn where no window shows it, encoded as PNG; none when nothing
// was drawn.
std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(const BarController& bar, std::shared_ptr<shell::SettingsBarPort> port,
                   int width, int height);

// The panel's material, corners, growth reserve and clipping.

// The fill the background surface the bar panel has installed draws now: none without a surface;
// an empty fill where the surface draws none (what is behind the bar shows through).
std::optional<std::optional<platform::SRGBColor>> installedSurfaceFill(const BarController& bar);
// The corner shape the bar panel keeps, the screen edge the bar stands on, and what the
// container clipping the panel's surface wears of the shape: its radius, its rounded corners as
// the layer's corner bits, its curve and whether it clips what it holds. The clip is none
// without that container; the whole reading none without the bar panel.
struct PanelClipCorners {
    double radius = 0;
    std::uint8_t maskedCorners = 0;
    bool continuous = false;
    bool masksToBounds = false;
};
struct PanelCornerReading {
    PanelCornerShape stored;
    PhysicalEdge edge = PhysicalEdge::bottom;
    std::optional<PanelClipCorners> clip;
};
std::optional<PanelCornerReading> panelCorners(const BarController& bar);
// Whether a bar panel's content view and its item container clip what they hold, once the panel
// wears `shape`: a panel made along the screen's edge for this reading alone, never shown, and
// released before the answer returns. Each none without its container or its layer.
struct PanelContainerClips {
    std::optional<bool> content;
    std::optional<bool> items;
};
PanelContainerClips panelContainerClips(const DockEdge& edge, const ScreenMetrics& screen,
                                        double thickness, const PanelCornerShape& shape);
// A bar panel's frames and reserve as they stand: its window's frame, the reserve included; the
// bar's own rectangle; the growth reserve; and its window's number.
struct PanelFrameReading {
    platform::Rect panelFrame;
    platform::Rect currentFrame;
    double growthReserve = 0;
    std::uint64_t windowNumber = 0;
};
PanelFrameReading panelFrames(const BarPanelSubstrate& panel);
// The same of the bar's own panel; none without the bar panel.
std::optional<PanelFrameReading> panelFrames(const BarController& bar);
// How far the content of the first top-level item view showing the identity reaches past the
// item's own band across the bar, on the side away from the screen edge (a badge overhanging its
// item, say), as the render pass counts it when it claims the growth reserve: 0 when nothing
// does; none when no view shows the identity.
std::optional<double> itemContentCrossOverhang(const BarController& bar,
                                               const std::string& identity);

// Extension statuses of the settings sweep.

// Every extension the bar's loader was asked to load, with the status it keeps for it, by
// identifier; empty without a loader.
std::map<std::string, ActivationStatus> extensionStatuses(const BarController& bar);

// The settings sidebar drawn over a model a check builds.

// The settings window's sidebar over `model` (its own sidebar tree), in a pane `width` x `height`
// points laid out where no window shows it, drawn as the window shows it and encoded as PNG; none
// when it drew nothing.
std::optional<std::vector<std::uint8_t>>
settingsSidebarPNG(std::shared_ptr<const SettingsHostModel> model, int width, int height);

// The settings sidebar's outline across a reload.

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

// The shortcut capture control of a declared command.

// The accessible name of the capture control the settings window makes for the bar's declared
// command `commandID`, its combination read from the bar's shortcuts settings and its caption
// from the bar's declared commands; none when the bar declares no such command.
std::optional<std::string> shortcutCaptureAccessibleName(const BarController& bar,
                                                         const std::string& commandID);

// The bar panel's blend decision and its surface, as the surface opacity check reads them.

// Whether the bar panel lets what lies behind it show through (false while it claims to be
// opaque); none without the bar panel.
std::optional<bool> panelBlendsWithWhatIsBehind(const BarController& bar);
// The bar panel's own background pixels over `rectInContent`, as its material draws them; none
// without the bar panel or when the panel cannot vouch for those pixels.
std::optional<platform::Bitmap> panelBackgroundPixelsIn(const BarController& bar,
                                                        const platform::Rect& rectInContent);
// The same over the panel's content bounds (empty bounds without its content).
std::optional<platform::Bitmap> panelBackgroundPixelsUnderContent(const BarController& bar);
// What the bar panel draws for a self-drawn surface over its content filled with `fill`, as
// selfDrawnFillPicture draws it for a held panel; none without the bar panel or its content.
std::optional<platform::Bitmap> barSelfDrawnFillPicture(const BarController& bar,
                                                        platform::SRGBColor fill);
// What the installed background surface is: one that draws its own pixels, and of those the
// panel's own self-drawn view, with the fill its layer wears; none without a surface.
struct InstalledSurfaceKind {
    bool selfDrawn = false;
    bool selfDrawnView = false;
    std::optional<platform::SRGBColor> fill;
};
std::optional<InstalledSurfaceKind> installedSurfaceKind(const BarController& bar);

// Settings lists fed from a check's own list data, and the open settings window's destinations.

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

// The settings window searched by a check.

} // namespace inspection
class SettingsSidebarController;
namespace inspection {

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

// The panel's presence.

// What the presence apply left on the panel: whether its window takes part in full screen, and
// how it is concealed (slid off its edge, made transparent, ordered out); none without a panel.
struct PanelPresenceReading {
    bool showsInFullscreen = false;
    bool slidOffEdge = false;
    bool alphaHidden = false;
    bool withdrawn = false;
};
std::optional<PanelPresenceReading> panelPresence(const BarController& bar);

// Shared configuration files as the load and save doors make them out.

// The review the load door shows for a file whose bytes decoded as `imported`, over the live
// configuration and the settings' destinations as they stand; none without the program's preset
// coordinator.
std::optional<SharedConfigImportReview> sharedFileReview(const BarController& bar,
                                                         const PresetImport& imported);
// The save panel the Save command makes around its part offer, made and never shown, and the open
// panel the Load command asks for: the file name the save panel proposes and the file name
// extensions each panel accepts, in the order each lists them.
struct SharedFilePanelsReading {
    std::string proposedFileName;
    std::vector<std::string> saveTypes;
    std::vector<std::string> loadTypes;
    bool operator==(const SharedFilePanelsReading&) const = default;
};
std::optional<SharedFilePanelsReading> sharedFilePanels(const BarController& bar);

// Where a bar panel's items are drawn.

// The frames, in screen coordinates, of the views the panel's item container holds and shows, in
// its order; empty without an item container or one in a window.
std::vector<platform::Rect> itemFramesOnScreen(const BarPanelSubstrate& panel);

// What a preset action's result tells the user.

// The alert the bar would show for `result`, built and not shown; none without the program's
// presets.
std::optional<platform::Alert> presetResultAlert(const BarController& bar,
                                                 const PresetActionResult& result);

// What a shared configuration file would change, as its review and its alerts show it.

// The destinations the settings window opened over the bar renders now, its rows reading the
// bar's own settings, declared commands and badge kinds: what a shared file of the bar is made of.
std::vector<SettingsRenderedDestination> settingsWindowDestinations(const BarController& bar);
// The parts a shared file is made of on this bar, in catalogue order: one per settings destination
// the preset coordinator reads that binds a setting.
std::vector<SharedConfigPart> configurationParts(const BarController& bar);
// The ids of those of `parts` under which the live configuration holds no value; none on a bar
// the program's preset coordinator does not run.
std::set<std::string> emptyConfigurationPartIDs(const BarController& bar,
                                                const std::vector<SharedConfigPart>& parts);
// The text of every setting an envelope carries a value for, as a review compares them.
SharedConfigImportReview::ValueTexts configurationValueTexts(const PresetEnvelope& envelope);
// The review's view as a load shows it at `detail`, never shown: the line of each row of the
// review, the line of each value it lists, and how many lines its list holds. None on a bar the
// program's preset coordinator does not run.
struct ImportReviewViewReading {
    std::vector<std::string> rowLines;
    std::vector<std::string> valueLines;
    std::size_t listLines = 0;
};
std::optional<ImportReviewViewReading> importReviewView(const BarController& bar,
                                                        const SharedConfigImportReview& review,
                                                        SharedConfigImportReviewDetail detail);
// The two texts of an alert a preset action would show.
struct PresetAlertTexts {
    std::string message;
    std::string informative;
};
// The review's alert, built and never shown.
PresetAlertTexts importReviewAlert(const SharedConfigImportReview& review);

// The words of a shared file as its review shows them.

// The header lines (name, author, description) of the review's view at `detail`, as the load
// door's review alert shows it; none without the program's preset coordinator.
std::optional<std::vector<std::string>>
sharedFileReviewWordLines(const BarController& bar, const SharedConfigImportReview& review,
                          SharedConfigImportReviewDetail detail);

// What a shared configuration file would change, value by value.

// The review of a decoded file against the live configuration, as the load door makes it before
// it asks which parts to keep; none on a bar the program's preset coordinator does not run.
std::optional<SharedConfigImportReview>
configurationFileReview(const BarController& bar,
                        const SharedConfigDeclaredBags::ImportReading& reading);

// The settings sidebar's rows and the open settings window, as drawn.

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

// The Storage row of the General page.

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

// A picture of a shared file's part offer with words typed into it.

// The Save command's part offer as the command makes it, `typed` entered into its three fields as
// typing would (none: the fields as they open), drawn at its own size as PNG and never shown;
// none without the program's preset coordinator or when nothing could be drawn.
std::optional<std::vector<std::uint8_t>>
partOfferPNG(const BarController& bar, const std::optional<SharedConfigAuthorWords>& typed);

// Live clicks on the settings search results.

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

// The shared-file explanation on the General page.

} // namespace inspection
namespace platform {
class UserDefaults;
} // namespace platform
namespace inspection {

// Whether the General page's explanation toggle shows checked, made by the page's own control
// factory where no window shows it: every action inert but the explanation's read and write,
// which go to `defaults` as the bar's own go to the defaults it was given. None when the page
// makes no checkbox for it.
std::optional<bool>
explainSharedFileControlChecked(std::shared_ptr<platform::UserDefaults> defaults);

// The theme reading of what lies under the bar.

// The bar's reading of the colors behind its strip as its surface composite reader keeps it: the
// last composite (its darkest and lightest colors), when that was stored on the executor's
// monotonic clock, and whether the reader polls; none before the reader was first made, or on a
// bar without the program's render pass.
struct SurfaceCompositeReading {
    std::optional<SurfaceComposite> composite;
    std::optional<platform::MonotonicInstant> readAt;
    bool polling = false;
};
std::optional<SurfaceCompositeReading> surfaceCompositeReading(const BarController& bar);

// The pre-release channel row of the General page.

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

// The load step as the bar's step controls name it.

// The settings undo steps as the bar's step controls present them now (whether each way can be
// stepped, and the names of the next steps), the presentation the settings window's header and the
// bar's menu entries are made from; none without the program's settings coordinator.
std::optional<SettingsStepPresentation> barStepPresentation(const BarController& bar);
// What a step header made over the bar's own step actions, as the settings window makes its own,
// says its way back reaches once brought up to date: its button's tip. None on a bar without a
// settings port.
std::optional<std::string> barStepHeaderBackTarget(const std::shared_ptr<BarController>& bar);

// What a received file may not take over: key bindings, settings bags and trust classes.

// The combination the bar's installed keymap binds each command to, as its stored text
// ("control+option+left"), by command identifier: what the bar answers key presses with now.
std::map<std::string, std::string> installedKeyBindings(const BarController& bar);
// Every bag the bar's settings store holds, by extension identifier, an extension without a bag
// left out; empty on a bar without a settings store.
std::map<std::string, SettingsBag> settingsBags(const BarController& bar);
// The class the bar's own loader gives the candidate, as it classifies one before a load (the
// candidate is not loaded); none on a bar without a loader.
std::optional<Classification> loaderClassification(const BarController& bar,
                                                   const ExtensionCandidate& candidate);
// The review's view as a load opens it at `detail` (its list at the top, as it opens), drawn over
// the window background and encoded as PNG, never shown; none without the program's preset
// coordinator or a picture.
std::optional<std::vector<std::uint8_t>> importReviewViewPNG(const BarController& bar,
                                                             const SharedConfigImportReview& review,
                                                             SharedConfigImportReviewDetail detail);

// The part offer the Save command opens, made as the command makes it (its parts from the
// settings' destinations now, its opening selection from the bar's user defaults, the parts that
// carry nothing named) and never shown: the ids of the parts it offers in its order, those
// checked, its checkboxes' titles in that order, the ids it names as carrying nothing and, when
// `withPicture`, the view drawn over the window background as PNG (none when it drew nothing).
// None without the program's preset coordinator.
struct PartOfferReading {
    std::vector<std::string> offeredIDs;
    std::set<std::string> checkedIDs;
    std::vector<std::string> boxTitles;
    std::set<std::string> emptyIDs;
    std::optional<std::vector<std::uint8_t>> png;
};
std::optional<PartOfferReading> partOffer(const BarController& bar, bool withPicture);

// The configuration a load would lay over the live one.

// The whole configuration a load of the decoded file keeping the parts `keeping` would apply,
// the file's kept values laid over the live configuration as the load door lays them, as JSON
// text, never applied or written; none without the program's preset coordinator. Throws what the
// narrowing or the overlay throws.
std::optional<std::string> importOverlayText(const BarController& bar,
                                             const SharedConfigDeclaredBags::ImportReading& reading,
                                             const std::set<std::string>& keeping);

} // namespace inspection

} // namespace vorlane
