// The desktop's background on X11: the pixmap the program that set the wallpaper names on the
// root (_XROOTPMAP_ID, else ESETROOT_PMAP_ID), read on a connection of its own whose root
// property events the main loop reads, so a new wallpaper is known as soon as it is named. The
// connection is opened when the picture is first asked for or followed: a bar that draws no
// backdrop never opens it, and none holds its start-up.
#pragma once

#include "Platform/Desktop/DesktopBackground.h"
#include "Platform/Lifetime/HandlerList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform {
class DescriptorWatch;
}

namespace vorlane::platform::x11 {

class XcbConnection;

class X11DesktopBackground final : public DesktopBackground,
                                   public std::enable_shared_from_this<X11DesktopBackground> {
public:
    // On the display named (the environment's when null). Once opened, follows the root's
    // properties while the main loop runs; where the display cannot be reached then, there is
    // no picture and no change is told.
    static std::shared_ptr<X11DesktopBackground> open(const char* displayName = nullptr);
    ~X11DesktopBackground() override;
    X11DesktopBackground(const X11DesktopBackground&) = delete;
    X11DesktopBackground& operator=(const X11DesktopBackground&) = delete;

    // Read once per generation and kept.
    std::shared_ptr<const CapturedImage> picture() override;
    std::uint64_t generation() const override { return generation_; }
    std::shared_ptr<Disposable> observeChanges(std::function<void()> observer) override;

private:
    explicit X11DesktopBackground(std::optional<std::string> displayName);
    // Opens the connection and starts following the root's properties, the first time it is
    // called; whether the connection is open.
    bool opened();
    // The pixmap named now; 0 for none.
    std::uint32_t namedPixmap();
    void drain(bool readSocket);

    const std::optional<std::string> displayName_;
    bool openTried_ = false;
    std::unique_ptr<XcbConnection> connection_;
    std::unique_ptr<DescriptorWatch> watch_;
    std::uint32_t pixmap_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t readGeneration_ = 0;
    std::shared_ptr<const CapturedImage> picture_;
    HandlerList<> observers_;
};

} // namespace vorlane::platform::x11
