// The screen strip's checks in their order, the strip in the display's own coordinates, and the
// redraw of the picture into a bitmap of the caller's.
#include "Hosting/Capture/ScreenStripCapture.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <utility>

namespace vorlane {
namespace {

constexpr std::array<std::pair<ScreenStripAbsence, std::string_view>, 6> rawValues{{
    {ScreenStripAbsence::suppressed, "suppressed"},
    {ScreenStripAbsence::noDisplays, "no-displays"},
    {ScreenStripAbsence::noMatchingDisplay, "no-matching-display"},
    {ScreenStripAbsence::offScreen, "off-screen"},
    {ScreenStripAbsence::captureFailed, "capture-failed"},
    {ScreenStripAbsence::redrawFailed, "redraw-failed"},
}};

// A side in pixels: points times the scale, rounded half away from zero, at least 1.
int pixelSide(double points, double scale) {
    const double pixels = std::round(points * scale);
    if (!(pixels >= 1.0)) {
        return 1;
    }
    return pixels >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(pixels);
}

// A bitmap of the caller's own with the picture's pixels; absent when the picture has no pixels
// or its bytes do not match its size.
std::optional<platform::CapturedImage> redrawn(platform::CapturedImage picture) {
    if (picture.width < 1 || picture.height < 1 ||
        picture.rgba.size() != static_cast<std::size_t>(picture.width) *
                                   static_cast<std::size_t>(picture.height) * 4) {
        return std::nullopt;
    }
    return picture;
}

} // namespace

std::string_view rawValue(ScreenStripAbsence absence) {
    for (const auto& [value, raw] : rawValues) {
        if (value == absence) {
            return raw;
        }
    }
    return {};
}

std::optional<ScreenStripAbsence> screenStripAbsence(std::string_view raw) {
    for (const auto& [value, text] : rawValues) {
        if (text == raw) {
            return value;
        }
    }
    return std::nullopt;
}

namespace screen_strip {

bool isSuppressed() {
    return std::getenv(suppressionVariable) != nullptr;
}

platform::Task<bool> canCapture(std::shared_ptr<platform::ScreenCapture> capture) {
    const auto source = std::move(capture);
    if (isSuppressed() || !source) {
        co_return false;
    }
    const auto displays = co_await source->displays();
    co_return displays && !displays->empty();
}

platform::Task<ScreenStripOutcome> capture(std::shared_ptr<platform::ScreenCapture> capture,
                                           platform::Rect strip, StripScreen screen,
                                           std::optional<std::string> excludingBundleID,
                                           std::vector<std::int64_t> exceptingWindowNumbers) {
    const auto source = std::move(capture);
    if (isSuppressed()) {
        co_return ScreenStripAbsence::suppressed;
    }
    if (!screen.displayNumber) {
        co_return ScreenStripAbsence::noMatchingDisplay;
    }
    if (!source) {
        co_return ScreenStripAbsence::noDisplays;
    }
    const auto displays = co_await source->displays();
    if (!displays || displays->empty()) {
        co_return ScreenStripAbsence::noDisplays;
    }
    const platform::CaptureDisplay* display = nullptr;
    for (const auto& listed : *displays) {
        if (listed.number == *screen.displayNumber) {
            display = &listed;
            break;
        }
    }
    if (!display) {
        co_return ScreenStripAbsence::noMatchingDisplay;
    }
    // The display's own coordinates: origin at its top left, y down.
    const double x = strip.origin.x - screen.frame.origin.x;
    const double y =
        (screen.frame.origin.y + screen.frame.size.height) - (strip.origin.y + strip.size.height);
    const double width = strip.size.width;
    const double height = strip.size.height;
    // Written so that a value that is not a number fails each test.
    if (!(x >= 0.0) || !(y >= 0.0) || !(width > 0.0) || !(height > 0.0) ||
        !(x + width <= display->width) || !(y + height <= display->height)) {
        co_return ScreenStripAbsence::offScreen;
    }
    platform::StripRequest request;
    request.display = display->number;
    request.area = platform::Rect{platform::Point{x, y}, platform::Size{width, height}};
    request.pixelWidth = pixelSide(width, screen.backingScale);
    request.pixelHeight = pixelSide(height, screen.backingScale);
    if (excludingBundleID) {
        request.excludedApplication = std::move(*excludingBundleID);
        for (const auto number : exceptingWindowNumbers) {
            // A number outside the window numbers' range names no window.
            if (number >= 0 && number <= std::numeric_limits<std::uint32_t>::max()) {
                request.keptWindows.push_back(static_cast<std::uint32_t>(number));
            }
        }
    }
    auto picture = co_await source->captureStrip(request);
    if (!picture) {
        co_return ScreenStripAbsence::captureFailed;
    }
    auto bitmap = redrawn(std::move(*picture));
    if (!bitmap) {
        co_return ScreenStripAbsence::redrawFailed;
    }
    co_return std::move(*bitmap);
}

} // namespace screen_strip
} // namespace vorlane
