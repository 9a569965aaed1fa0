// The window hit test on an X server, over a connection of its own: the root's children from
// the top of the stack down, each taken when it is viewable, its area holds the point and its
// input shape does too (a window that ignores the mouse has an empty one).
#pragma once

#include "Platform/Desktop/WindowHitTest.h"

#include <memory>

namespace vorlane::platform::x11 {

class X11WindowHitTest final : public WindowHitTest {
public:
    // On DISPLAY when null; null when the display cannot be opened.
    static std::unique_ptr<X11WindowHitTest> open(const char* displayName = nullptr);
    ~X11WindowHitTest() override;
    X11WindowHitTest(const X11WindowHitTest&) = delete;
    X11WindowHitTest& operator=(const X11WindowHitTest&) = delete;

    std::optional<std::uint64_t> windowAt(Point displayPoint,
                                          std::optional<std::uint64_t> passingOver) override;
    std::optional<std::uint64_t> topLevelOf(std::uint64_t window) override;

private:
    struct Connection;
    explicit X11WindowHitTest(std::unique_ptr<Connection> connection);
    std::unique_ptr<Connection> connection_;
};

} // namespace vorlane::platform::x11
