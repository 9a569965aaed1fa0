// The window hit test on an X server, over a connection another library opened and keeps (the
// toolkit's, which the program has anyway, so the hit test opens none of its own): the root's
// children from the top of the stack down, each taken when it is viewable, its area holds the
// point and its input shape does too (a window that ignores the mouse has an empty one).
#pragma once

#include "Platform/Desktop/WindowHitTest.h"

#include <memory>

namespace vorlane::platform::x11 {

class XcbConnection;

class X11WindowHitTest final : public WindowHitTest {
public:
    // Over `connection` (an xcb_connection_t), requests and replies only: its events stay its
    // keeper's to read. Null when there is none or it has failed.
    static std::unique_ptr<X11WindowHitTest> over(void* connection);
    ~X11WindowHitTest() override;
    X11WindowHitTest(const X11WindowHitTest&) = delete;
    X11WindowHitTest& operator=(const X11WindowHitTest&) = delete;

    std::optional<std::uint64_t> windowAt(Point displayPoint,
                                          std::optional<std::uint64_t> passingOver) override;
    std::optional<std::uint64_t> topLevelOf(std::uint64_t window) override;

private:
    X11WindowHitTest(std::unique_ptr<XcbConnection> connection, bool shapes);
    std::unique_ptr<XcbConnection> connection_;
    // Whether the server has the shape extension, whose input shapes the test honours.
    bool shapes_ = false;
};

} // namespace vorlane::platform::x11
