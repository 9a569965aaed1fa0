// The last good picture of each item, for hover towers that show windows which are not on
// screen: bounded by a capacity that follows the number of live windows, emptied oldest first.
#pragma once

#include "Engine/Model/ItemIdentity.h"
#include "Hosting/Capture/WindowCaptureSupport.h"
#include "Platform/Scheduling/Clock.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace vorlane {

// A source of fresh captures the cache consults before its held frames.
class WindowCapturing {
public:
    virtual ~WindowCapturing() = default;
    virtual std::optional<CapturedFrame> capture(const ItemIdentity& identity) = 0;
};

// Main thread only.
class WindowCaptureCache final {
public:
    using Pixels = std::shared_ptr<const platform::CapturedImage>;

    // The capacity starts at the floor. `clock` times the throttled stores and must outlive the
    // cache.
    WindowCaptureCache(const platform::Clock& clock, int capacityFloor, int capacityCeil,
                       std::shared_ptr<WindowCapturing> capturer = nullptr);

    // The capacity becomes the count raised to the floor, then lowered to the ceiling. Nothing
    // is evicted now; the surplus goes when the next new item is stored.
    void trackLiveWindowCount(int liveWindows);
    int capacity() const { return capacity_; }

    // A good fresh capture from the capturer (kept, the picture left as it is), else the held
    // frame.
    std::optional<CapturedFrame> frame(const ItemIdentity& identity);

    // Keeps a good frame with its picture (no picture drops the held one); ignores any other.
    // Storing again refreshes the item without moving it in the eviction order.
    void storeGood(const CapturedFrame& frame, Pixels pixels, const ItemIdentity& identity);
    // As above, at most once per interval per item; a store that is let through stamps the item
    // even when its frame is not good.
    void storeGood(const CapturedFrame& frame, Pixels pixels, const ItemIdentity& identity,
                   platform::Duration interval);

    std::optional<CapturedFrame> lastGood(const ItemIdentity& identity) const;
    Pixels lastGoodPixels(const ItemIdentity& identity) const;
    std::size_t heldCount() const { return held_.size(); }
    // How many items carry a throttle time (held or not).
    std::size_t throttleStampCount() const { return lastThrottledStore_.size(); }

private:
    void keep(const CapturedFrame& frame, const ItemIdentity& identity);
    void makeRoom(std::size_t incoming);
    void stamp(const ItemIdentity& identity, platform::MonotonicInstant now,
               platform::Duration interval);

    const platform::Clock& clock_;
    std::shared_ptr<WindowCapturing> capturer_;
    int capacityFloor_;
    int capacityCeil_;
    int capacity_;
    std::unordered_map<ItemIdentity, CapturedFrame> held_;
    std::deque<ItemIdentity> insertionOrder_;
    std::unordered_map<ItemIdentity, Pixels> heldPixels_;
    std::unordered_map<ItemIdentity, platform::MonotonicInstant> lastThrottledStore_;
};

} // namespace vorlane
