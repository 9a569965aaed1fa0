// An ordinary window of the program: a title bar with a close button, in the taskbar and the
// window cycling, on the current desktop only. Taking the keyboard focus in it activates the
// program, as clicking into any application's window does; the bar's panels never do that.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <cstdint>
#include <memory>
#include <string>

namespace vorlane::platform {

// Main thread only. Needs a QGuiApplication; starts ordered out. Events the program dispatches
// to its window number are taken (and ignored: it has no content of its own).
class TitledWindow final {
public:
    // `contentFrame`: the area inside the window manager's frame, in global coordinates
    // (bottom-left of the primary screen, y up).
    TitledWindow(const std::string& title, const Rect& contentFrame);
    ~TitledWindow();
    TitledWindow(const TitledWindow&) = delete;
    TitledWindow& operator=(const TitledWindow&) = delete;

    std::uint64_t windowNumber() const;
    Rect frame() const { return frame_; }
    bool isVisible() const;
    void orderOut();
    // Shows and raises it and asks for the keyboard focus. The window manager answers later, and
    // may refuse (isKey() tells).
    void makeKeyAndOrderFront();
    // Whether it holds the keyboard focus now.
    bool isKey() const;

    struct Native;

private:
    Rect frame_;
    std::unique_ptr<Native> native_;
};

// Whether the window system ignores the requests of the program's titled windows for the
// keyboard focus. A window manager may refuse a program that is not in front; the offscreen
// platform grants every request (and gives a window the focus as it shows), so a simulated
// desktop staged to refuse sets this, and no titled window then counts as holding the focus.
// False by default.
void setKeyFocusRefused(bool refused);
bool keyFocusRefused();

} // namespace vorlane::platform
