#include "Probes/Kit/CaptureProbeKit.h"

#include "Platform/Text/NumberText.h"

#include <utility>

namespace vorlane::probes {

namespace {

bool isUsableFrame(const platform::CapturedImage& frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        return false;
    }
    return frame.rgba.size() == std::size_t(frame.width) * std::size_t(frame.height) * 4;
}

} // namespace

std::shared_ptr<FrameCollector> FrameCollector::make() {
    return std::shared_ptr<FrameCollector>(new FrameCollector());
}

std::shared_ptr<platform::FrameSink> FrameCollector::sink() {
    std::weak_ptr<FrameCollector> weak = weak_from_this();
    return std::make_shared<platform::FrameSink>([weak](platform::CapturedImage frame) {
        if (auto collector = weak.lock()) {
            collector->offer(std::move(frame));
        }
    });
}

void FrameCollector::offer(platform::CapturedImage frame) {
    // Only saves work: the lock below decides.
    if (held_.load(std::memory_order_acquire)) {
        return;
    }
    if (!isUsableFrame(frame)) {
        return;
    }
    std::lock_guard guard(lock_);
    if (!image_) {
        image_ = std::move(frame);
        held_.store(true, std::memory_order_release);
    }
}

std::optional<platform::CapturedImage> FrameCollector::image() const {
    std::lock_guard guard(lock_);
    return image_;
}

std::string CaptureMeasure::text() const {
    return std::to_string(width) + "x" + std::to_string(height) +
           " alpha=" + platform::formatFixed(alpha, 3) +
           " variance=" + platform::formatFixed(variance, 1) +
           " distinct=" + std::to_string(distinct);
}

const std::set<std::string>& systemWindowOwners() {
    static const std::set<std::string> owners = {
        "dock", "desktop",       "notification", "splash",  "toolbar",
        "menu", "dropdown_menu", "popup_menu",   "Vorlane",
    };
    return owners;
}

} // namespace vorlane::probes
