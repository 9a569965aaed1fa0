// The live desktop's screen pictures, composed from the root's background and the mapped
// top-level windows.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/X11/X11DesktopCache.h"
#include "Platform/X11/X11WindowStream.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform::x11 {

class X11ScreenCapture : public ScreenCapture {
public:
    explicit X11ScreenCapture(X11DesktopCache& cache);

    // The screen as one display, numbered by its root window, in pixels.
    Task<std::optional<std::vector<CaptureDisplay>>> displays() override;
    // Composed from the root's background (_XROOTPMAP_ID, else black) and every mapped
    // top-level window in stacking order, each read from its composite picture. The excluded
    // application's managed windows are skipped unless kept; a window the window manager does
    // not manage (a menu, a tooltip) has no known application and is always drawn.
    Task<std::optional<CapturedImage>> captureStrip(StripRequest request) override;

    // The desktop's one stream thread, with a connection of its own, reads the window's
    // composite picture at the frame interval; a window that is not mapped gives no frames until
    // it is again.
    std::unique_ptr<WindowStream> startWindowStream(std::uint32_t windowNumber,
                                                    WindowStreamSettings settings,
                                                    std::shared_ptr<FrameSink> sink) override;

private:
    using Client = X11ClientTable::Client;
    X11DesktopCache& cache_;
    // Made with the first stream.
    std::unique_ptr<X11StreamHub> streams_;
};

} // namespace vorlane::platform::x11
