// The simulated desktop's window pictures: scripted pictures, delivered after a scripted delay.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Simulated/SimulatedDesktopState.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class SimulatedWindowCapture : public WindowCapture {
public:
    explicit SimulatedWindowCapture(SimulatedDesktopState& state);

    // The picture a capture of the window gives; absent makes its captures fail.
    void setPicture(std::uint32_t number, std::optional<CapturedImage> picture);
    // How long every capture takes, in the main executor's time.
    void setCaptureDelay(Duration delay);
    // What a capture of one of the program's own windows (a number no staged window has) gives:
    // the picture the program's windowing hands over for it, absent for none. Without this, or
    // while own captures are made unavailable, such a capture fails.
    void setOwnWindowPictures(SimulatedDesktopState::OwnWindowPictures pictures) {
        state_.ownPictures_ = std::move(pictures);
    }
    void setOwnCapturesAvailable(bool available) { state_.ownCapturesAvailable_ = available; }
    // A picture with varied, opaque content.
    static CapturedImage drawnPicture(int width, int height);
    // A picture of one colour (premultiplied bytes as given).
    static CapturedImage solidPicture(int width, int height, std::uint8_t red, std::uint8_t green,
                                      std::uint8_t blue, std::uint8_t alpha);
    Task<std::optional<CapturedImage>> captureImage(std::uint32_t windowNumber,
                                                    CaptureVariant variant) override;

private:
    static Task<std::optional<CapturedImage>>
    deliverPicture(std::weak_ptr<SimulatedDesktopState> desktop, std::uint32_t number,
                   Duration delay, CaptureVariant variant);

    SimulatedDesktopState& state_;
};

} // namespace vorlane::platform
