// What a check may read of a running bar, and nothing it could change the bar through: the item
// views as drawn (identities, frames, whether hidden, group containers with their members), the
// drag session's state, the panel's picture and frame. Every reading is a value taken when it is
// asked for; where a check must look at a drawn view itself (to picture it, to read its look) the
// view is lent as a const reference for the length of one call and never leaves it. Main thread
// only.
#pragma once

#include "Engine/Configuration/ChromeConfig.h"
#include "Engine/Layout/LeafExtents.h"
#include "Engine/Layout/Orientation.h"
#include "Engine/Look/CodableColor.h"
#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Focus/FrameMotionPolicy.h"
#include "Hosting/Interaction/DragComposer.h"
#include "Hosting/Interaction/DropRepositionMapping.h"
#include "Hosting/Settings/SectionBoundaryRenderer.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Menus.h"
#include "Platform/UI/Screens.h"
#include "Platform/UI/View.h"
#include "Sources/Composition/UserGroupRecord.h"
#include "Vorlane/Drag/DragSession.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "Vorlane/Render/RenderRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlane {

class BarController;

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

// The motion decisions the bar's render pass makes for the members it glides, kept for the
// identities a check watches (at most 16 each): watching starts a record (keeping what it
// holds), forgetting ends every record. None for an identity not watched.
void watchMemberMotion(const ItemIdentity& identity);
std::optional<std::vector<FrameMotionPolicy::Motion>> memberMotions(const ItemIdentity& identity);
void forgetMemberMotions();

// An item view's object as a handle a check compares to tell a kept view from a rebuilt one:
// it keeps the view alive while held (so no later view can take its place) and reads nothing of
// it.
using ViewInstance = std::shared_ptr<const void>;
// The bar's top-level item views by identity (the first view of an identity).
std::map<std::string, ViewInstance> topLevelViewInstances(const BarController& bar);
// The member views of the bar's top-level group containers by identity (a later container's
// view of an identity wins).
std::map<std::string, ViewInstance> memberViewInstances(const BarController& bar);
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
// The item slots a drag over the bar walks, in bar order, on the main axis of the drag host.
std::vector<DropRepositionMapping::RenderedItem> dragSlotFrames(const BarController& bar);

// Lends each of the bar's top-level item views to `read`, in view order, and each item view
// among a view's direct subviews, in subview order; each for that call only.
void readEachItemView(const BarController& bar,
                      const std::function<void(const BoxItemView&)>& read);
void readChildItemViews(const BoxItemView& view,
                        const std::function<void(const BoxItemView&)>& read);
// Lends each cell of the open hover tower to `read`, in the tower's order, for that call only;
// false, calling nothing, on a bar without the program's hover tower.
bool readTowerCells(const BarController& bar, const std::function<void(const BoxItemView&)>& read);
// The open hover tower's content as drawn at scale 1, laid out first as its window lays it out
// before it draws; none without the program's hover tower or its content.
std::optional<platform::Bitmap> towerPicture(const BarController& bar);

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

} // namespace inspection

} // namespace vorlane
