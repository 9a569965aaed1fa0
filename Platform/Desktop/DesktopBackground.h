// The picture the desktop draws behind every window (on X11 the root window's background
// pixmap, as the program that set the wallpaper leaves it), for a surface that shows what lies
// behind the bar blurred where no compositing manager blurs it. The program installs the live
// one at start; with none installed (offscreen) there is no picture.
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Lifetime/Disposable.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace vorlane::platform {

// Main thread only; nothing throws.
class DesktopBackground {
public:
    virtual ~DesktopBackground() = default;

    // The whole picture in the window system's pixels (top left, y down, the root's size), kept
    // while the generation stays; null when the desktop names none or it cannot be read.
    virtual std::shared_ptr<const CapturedImage> picture() = 0;
    // Changes each time the desktop names another picture (or none).
    virtual std::uint64_t generation() const = 0;
    // Called after each change of generation(), until the token is disposed.
    virtual std::shared_ptr<Disposable> observeChanges(std::function<void()> observer) = 0;
};

// The installed desktop background, or null.
std::shared_ptr<DesktopBackground> desktopBackground();
// Null uninstalls.
void setDesktopBackground(std::shared_ptr<DesktopBackground> background);

} // namespace vorlane::platform
