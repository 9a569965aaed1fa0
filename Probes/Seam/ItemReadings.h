// What a check may read of the bar's items and their views: the item views as the last pass drew
// them (identities, frames, whether hidden, group containers with their members), the layout the
// render pass laid them out with, the marks drawn on them, hover and overlap, and the bar's own
// measurers and pictures of items. Values taken when asked for; a drawn view is lent as a const
// reference for the length of one call and never leaves it. Main thread only.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Look/RenderOverride.h"
#include "Engine/Model/ContextKey.h"
#include "Engine/Model/ItemIdentity.h"
#include "Engine/Rendering/MarkInk.h"
#include "Engine/Trust/Classification.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Hosting/Verbs/ApplicationFileDrop.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Drags.h"
#include "Platform/UI/View.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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

// How many times an overlap hover was evaluated in this process, by any bar; never reset.
std::int64_t overlapHoverEvaluations();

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

// The ink a mark that is not text is drawn in, as the item views' legibility pass reads it for
// the floor: its alpha-weighted mean colour, its highest alpha and its contrast inside itself;
// none for a view with empty bounds or one that draws nothing.
std::optional<MarkInk> markInkOf(const platform::View& view, double floor);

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

// The bar's own lookup of host images over an index and a workspace a check made itself, as the
// render pass makes it: the trash for its two keys, a path's icon, the running application's icon,
// else the installed application's icon as far as the index has loaded it. Main thread; none
// where no rule gives a picture.
using HostImageLookup = std::function<std::optional<platform::Image>(const std::string& key)>;
HostImageLookup hostImageLookup(std::shared_ptr<InstalledApplicationIndex> index,
                                std::shared_ptr<platform::Workspace> workspace);

} // namespace inspection

} // namespace vorlane
