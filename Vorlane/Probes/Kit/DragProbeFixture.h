// What the drag probes share beyond the fixture bar itself: the one-Space bar over a list of
// made-up windows, the words of the bar's geometry (its main axis, a view's centre, a point given
// along and across the bar), the item views and order the render pass left, and a drag driven
// through the bar's drop target one callback at a time, as the window system would drive it.
// Main thread only.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Task.h"
#include "Sources/Windows/WindowInfo.h"
#include "Vorlane/Controller/BarController.h"
#include "Vorlane/Probes/Kit/DragProbeServices.h"
#include "Vorlane/Probes/Kit/ProbeBarController.h"
#include "Vorlane/Probes/ProbeReport.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
class BoxItemView;
} // namespace vorlane

namespace vorlane::input {
class BarDragDestinationView;
class InputRouter;
} // namespace vorlane::input

namespace vorlane::probes {

// The Space every drag fixture bar shows.
inline constexpr std::string_view dragProbeSpaceID = "probe.space";

struct DragFixtureBar {
    // Null when the bar could not be staged.
    std::shared_ptr<BarController> controller;
    std::shared_ptr<DragProbeWindowService> windows;
    std::shared_ptr<DragProbeSpaceService> spaces;
};

// The fixture bar over `windows`: the window service lists them in order, and the one Space,
// current, holds them all; the bar state starts without groups.
platform::Task<DragFixtureBar> makeFixtureBar(std::vector<WindowInfo> windows,
                                              ProbeBarStage stage = ProbeBarStage::program());

// The whole teardown of a fixture bar for a probe that ends before its verdict: the bar stopped,
// then the stores given back as the output restores them.
std::function<void()> fixtureBarTeardown(std::shared_ptr<BarController> controller,
                                         ProbeOutput output);

// A frame seen along the bar: its start and length on the main axis (x on a horizontal bar, y on
// a vertical one) and its middle across it.
struct BarAxisSpan {
    double mainMin = 0.0;
    double mainLength = 0.0;
    double crossCentre = 0.0;

    double mainCentre() const { return mainMin + mainLength * 0.5; }
    double mainMax() const { return mainMin + mainLength; }
};

bool barIsVertical(const BarController& controller);
BarAxisSpan barAxisSpan(bool vertical, const platform::Rect& frame);
BarAxisSpan barAxisSpan(const BarController& controller, const platform::Rect& frame);
// The point `main` along the bar and `cross` across it.
platform::Point barPoint(bool vertical, double main, double cross);
platform::Point barPoint(const BarController& controller, double main, double cross);
// The frame's centre.
platform::Point barCentre(const BarController& controller, const platform::Rect& frame);

// The render pass's top-level item views in their stored order; empty without a render pass.
std::vector<std::shared_ptr<BoxItemView>> renderedItemViews(const BarController& controller);
// The first of them showing the identity; null when none does.
std::shared_ptr<BoxItemView> renderedItemView(const BarController& controller,
                                              const std::string& identity);
// The views sorted by the start of their frames along the bar; equal starts keep their order.
void sortByMainAxisOrigin(std::vector<std::shared_ptr<BoxItemView>>& views,
                          const BarController& controller);
// The identities of the top-level item views in the order the bar shows them.
std::vector<std::string> renderedBarOrder(const BarController& controller);

// The item source that contributed the identity; none when no source has it.
std::optional<std::string> probeSourceID(const BarController& controller,
                                         const std::string& identity);

// One drag of a bar item through the drop target, driven a callback at a time. Construction
// anchors the drag session on `anchorIdentity` (the dragged item, or the group a member is
// dragged out of); `end` releases the anchor, and so does the destructor of a drag never ended.
// A callback the drop target lacks is skipped.
class ProbeItemDrag {
public:
    ProbeItemDrag(std::shared_ptr<BarController> controller, DroppedItemRef item,
                  std::string anchorIdentity);
    ~ProbeItemDrag();
    ProbeItemDrag(const ProbeItemDrag&) = delete;
    ProbeItemDrag& operator=(const ProbeItemDrag&) = delete;

    void enter(platform::Point point);
    void move(platform::Point point);
    void exit();
    // The drag ends where it is (no drop) and the anchor is released.
    void end(platform::Point point);
    bool ended() const { return ended_; }

private:
    std::shared_ptr<BarController> controller_;
    std::shared_ptr<input::InputRouter> router_;
    std::shared_ptr<input::BarDragDestinationView> destination_;
    DroppedItemRef item_;
    bool ended_ = false;
};

} // namespace vorlane::probes
