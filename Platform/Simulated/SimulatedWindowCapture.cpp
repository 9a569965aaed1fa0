// The simulated desktop's window pictures: scripted pictures, delivered after a scripted delay.
#include "Platform/Simulated/SimulatedWindowCapture.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/Text/NumberText.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

namespace vorlane::platform {

using simulated_detail::windowLabel;

SimulatedWindowCapture::SimulatedWindowCapture(SimulatedDesktopState& state) : state_(state) {}

void SimulatedWindowCapture::setPicture(std::uint32_t number,
                                        std::optional<CapturedImage> picture) {
    state_.window(number).picture = std::move(picture);
}

void SimulatedWindowCapture::setCaptureDelay(Duration delay) {
    state_.captureDelay_ = delay < Duration::zero() ? Duration::zero() : delay;
}

Task<std::optional<CapturedImage>> SimulatedWindowCapture::captureImage(std::uint32_t windowNumber,
                                                                        CaptureVariant variant) {
    std::string detail;
    detail += variant.ignoresFraming ? "ignoresFraming" : "";
    if (variant.nominalResolution) {
        detail += detail.empty() ? "nominalResolution" : " nominalResolution";
    }
    state_.record("capture", windowLabel(windowNumber), detail,
                  state_.windows_.count(windowNumber) != 0);
    return deliverPicture(state_.weak_from_this(), windowNumber, state_.captureDelay_, variant);
}

Task<std::optional<CapturedImage>>
SimulatedWindowCapture::deliverPicture(std::weak_ptr<SimulatedDesktopState> desktop,
                                       std::uint32_t number, Duration delay,
                                       CaptureVariant variant) {
    if (delay > Duration::zero()) {
        co_await sleepFor(mainExecutor(), delay);
    }
    const auto held = desktop.lock();
    if (!held) {
        co_return std::nullopt;
    }
    const auto found = held->windows_.find(number);
    if (found == held->windows_.end()) {
        // None of the staged windows: one of the program's own, as its windowing drew it.
        if (held->ownPictures_ && held->ownCapturesAvailable_) {
            co_return held->ownPictures_(number, variant);
        }
        co_return std::nullopt;
    }
    co_return found->second.picture;
}

CapturedImage SimulatedWindowCapture::drawnPicture(int width, int height) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    image.rgba.reserve(static_cast<std::size_t>(width * height * 4));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Stripes of light and dark across a gradient: opaque, and far from flat.
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            const auto shade = static_cast<std::uint8_t>(light ? 220 - (x % 32) : 30 + (y % 32));
            image.rgba.push_back(shade);
            image.rgba.push_back(static_cast<std::uint8_t>(shade / 2 + 40));
            image.rgba.push_back(static_cast<std::uint8_t>(255 - shade));
            image.rgba.push_back(255);
        }
    }
    return image;
}

CapturedImage SimulatedWindowCapture::solidPicture(int width, int height, std::uint8_t red,
                                                   std::uint8_t green, std::uint8_t blue,
                                                   std::uint8_t alpha) {
    CapturedImage image;
    image.width = width;
    image.height = height;
    for (int index = 0; index < width * height; ++index) {
        image.rgba.insert(image.rgba.end(), {red, green, blue, alpha});
    }
    return image;
}

} // namespace vorlane::platform
