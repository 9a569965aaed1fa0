// A transparent view laid over the bar's content while the bar auto-hides: it tells when the
// pointer leaves the bar and lets every click, scroll and drag through to the items below.
#pragma once

#include "Platform/UI/View.h"
#include "Vorlane/Surface/BarPanelSubstrate.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace vorlane {

// The planted fault of the tracker: its layout keeps the area it had, so a grown bar is never
// tracked over its growth.
inline constexpr std::string_view leaveTrackerIgnoresReserveFault = "leave-tracker-ignores-reserve";

// It draws nothing, so it hides none of the backdrop read under the bar.
class BarLeaveTrackingView final : public platform::View, public DrawsNoPixels {
public:
    explicit BarLeaveTrackingView(const platform::Rect& frame = platform::Rect::zero());

    // Called when the pointer leaves the view; nothing happens while it is empty.
    std::function<void()> onExit;

    // Replaces the tracked area with the view's bounds; runs again whenever the view is laid
    // out after a change of size.
    void updateTrackingAreas();
    std::optional<std::uint64_t> trackingArea() const { return trackingArea_; }

    void layout() override;
    void mouseExited(const platform::MouseEvent&) override;
    // Never the view under the pointer.
    platform::View* hitTest(platform::Point) override { return nullptr; }

private:
    std::optional<std::uint64_t> trackingArea_;
};

} // namespace vorlane
