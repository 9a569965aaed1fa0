// The flight of a released bar item to its place. When the user lets go of a dragged item, a
// picture of its view (the flier) is shown where it was let go, in a clear panel above the bar
// that never takes clicks, and the real view is hidden. When the next pass glides the item to its
// new frame, the flier glides to the same place over the same time; on arrival the panel goes and
// the real view is shown where it now stands. A flight no glide picks up ends by itself after
// 2.0 s, and a new drag ends it at once. One flight at a time; the panel is made on the first
// flight and reused by every later one. Main thread only.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/UI/Images.h"
#include "Platform/UI/Panel.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace vorlane {

// The planted fault of a flight: the flier starts where the released item stood before the drag,
// not where it was let go.
inline constexpr std::string_view flierFromOldSlotFault = "settle-flier-from-old-slot";

// The picture that flies. It draws its image scaled into its bounds (nothing without one) and is
// never hit.
class SettleCourierView final : public platform::View {
public:
    SettleCourierView();
    const std::optional<platform::Image>& image() const { return image_; }
    void setImage(std::optional<platform::Image> image);
    platform::View* hitTest(platform::Point) override { return nullptr; }

private:
    std::optional<platform::Image> image_;
};

class SettleCourier final : public std::enable_shared_from_this<SettleCourier> {
public:
    // A flight that no glide picks up ends this long after it started.
    static constexpr double safetyArrival = 2.0;

    static std::shared_ptr<SettleCourier> create(platform::Executor& executor);
    SettleCourier(const SettleCourier&) = delete;
    SettleCourier& operator=(const SettleCourier&) = delete;

    // The item in flight, if any.
    const std::optional<ItemIdentity>& flyingIdentity() const { return flyingIdentity_; }

    // Shows `image` at `flierFrame` (the panel's coordinates) in a panel covering `screenFrame`,
    // ordered above the window `aboveWindow` (0: simply in front), and calls it the flight of
    // `identity`. The arrival is not scheduled here.
    void beginFlight(const ItemIdentity& identity, std::optional<platform::Image> image,
                     const platform::Rect& screenFrame, const platform::Rect& flierFrame,
                     std::uint64_t aboveWindow);
    // Ends any flight: the pending arrival is cancelled, the flier loses its picture and the
    // panel is ordered out. Safe without a flight.
    void cancelFlight();
    // Replaces the pending arrival: after `delay` seconds the flight is cancelled (when the
    // courier still exists) and then `completion` runs (also when it does not).
    void scheduleArrival(double delay, std::function<void()> completion);
    bool hasPendingArrival() const;
    // Sets the flier's frame; inside an animation the move glides.
    void moveFlier(const platform::Rect& frame);

    // The panel's origin on screen (the origin of the screen of the last flight).
    platform::Point panelOrigin() const;
    const std::shared_ptr<SettleCourierView>& flier() const { return flier_; }
    // The panel, once a flight made it.
    const platform::Panel* panel() const { return panel_.get(); }

private:
    explicit SettleCourier(platform::Executor& executor);
    platform::Panel& ensurePanel();

    platform::Executor& executor_;
    std::unique_ptr<platform::Panel> panel_;
    std::shared_ptr<SettleCourierView> flier_;
    std::optional<ItemIdentity> flyingIdentity_;
    std::optional<platform::ScheduledWork> arrival_;
};

} // namespace vorlane
