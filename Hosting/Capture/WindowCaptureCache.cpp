// The bounded store of each item's last good picture.
#include "Hosting/Capture/WindowCaptureCache.h"

#include <algorithm>
#include <utility>

namespace vorlane {

WindowCaptureCache::WindowCaptureCache(const platform::Clock& clock, int capacityFloor,
                                       int capacityCeil, std::shared_ptr<WindowCapturing> capturer)
    : clock_(clock), capturer_(std::move(capturer)), capacityFloor_(capacityFloor),
      capacityCeil_(capacityCeil), capacity_(capacityFloor) {}

void WindowCaptureCache::trackLiveWindowCount(int liveWindows) {
    capacity_ = std::min(std::max(liveWindows, capacityFloor_), capacityCeil_);
}

std::optional<CapturedFrame> WindowCaptureCache::frame(const ItemIdentity& identity) {
    if (capturer_) {
        if (const auto fresh = capturer_->capture(identity); fresh && fresh->isGood()) {
            keep(*fresh, identity);
            return fresh;
        }
    }
    return lastGood(identity);
}

void WindowCaptureCache::storeGood(const CapturedFrame& frame, Pixels pixels,
                                   const ItemIdentity& identity) {
    if (!frame.isGood()) {
        return;
    }
    keep(frame, identity);
    if (pixels) {
        heldPixels_[identity] = std::move(pixels);
    } else {
        heldPixels_.erase(identity);
    }
}

void WindowCaptureCache::storeGood(const CapturedFrame& frame, Pixels pixels,
                                   const ItemIdentity& identity, platform::Duration interval) {
    const auto now = clock_.now();
    if (const auto last = lastThrottledStore_.find(identity);
        last != lastThrottledStore_.end() && now - last->second < interval) {
        return;
    }
    stamp(identity, now, interval);
    storeGood(frame, std::move(pixels), identity);
}

void WindowCaptureCache::stamp(const ItemIdentity& identity, platform::MonotonicInstant now,
                               platform::Duration interval) {
    if (!held_.contains(identity)) {
        // Items that were stamped but never held are otherwise never forgotten (eviction only
        // clears held ones); a stamp older than the interval can no longer hold a store back.
        std::erase_if(lastThrottledStore_, [&](const auto& entry) {
            return !held_.contains(entry.first) && now - entry.second >= interval;
        });
    }
    lastThrottledStore_[identity] = now;
}

std::optional<CapturedFrame> WindowCaptureCache::lastGood(const ItemIdentity& identity) const {
    const auto found = held_.find(identity);
    if (found == held_.end()) {
        return std::nullopt;
    }
    return found->second;
}

WindowCaptureCache::Pixels WindowCaptureCache::lastGoodPixels(const ItemIdentity& identity) const {
    const auto found = heldPixels_.find(identity);
    return found == heldPixels_.end() ? nullptr : found->second;
}

void WindowCaptureCache::keep(const CapturedFrame& frame, const ItemIdentity& identity) {
    if (const auto found = held_.find(identity); found != held_.end()) {
        found->second = frame;
        return;
    }
    makeRoom(1);
    insertionOrder_.push_back(identity);
    held_.emplace(identity, frame);
}

void WindowCaptureCache::makeRoom(std::size_t incoming) {
    while (static_cast<std::size_t>(std::max(capacity_, 0)) < held_.size() + incoming &&
           !insertionOrder_.empty()) {
        const ItemIdentity oldest = insertionOrder_.front();
        insertionOrder_.pop_front();
        held_.erase(oldest);
        heldPixels_.erase(oldest);
        lastThrottledStore_.erase(oldest);
    }
}

} // namespace vorlane
