// The desktop's background on X11: the pixmap the program that set the wallpaper names on the
// root (_XROOTPMAP_ID, else ESETROOT_PMAP_ID), read on a connection of its own whose root
// property events the main loop reads, so a new wallpaper is known as soon as it is named.
#pragma once

#include "Platform/Desktop/DesktopBackground.h"
#include "Platform/Lifetime/HandlerList.h"

#include <cstdint>
#include <memory>

namespace vorlane::platform {
class DescriptorWatch;
}

namespace vorlane::platform::x11 {

class XcbConnection;

class X11DesktopBackground final : public DesktopBackground,
                                   public std::enable_shared_from_this<X11DesktopBackground> {
public:
    // On the display named (the environment's when null); null when it cannot be reached.
    // Follows the root's properties once the main loop runs.
    static std::shared_ptr<X11DesktopBackground> open(const char* displayName = nullptr);
    ~X11DesktopBackground() override;
    X11DesktopBackground(const X11DesktopBackground&) = delete;
    X11DesktopBackground& operator=(const X11DesktopBackground&) = delete;

    // Read once per generation and kept.
    std::shared_ptr<const CapturedImage> picture() override;
    std::uint64_t generation() const override { return generation_; }
    std::shared_ptr<Disposable> observeChanges(std::function<void()> observer) override;

private:
    explicit X11DesktopBackground(std::unique_ptr<XcbConnection> connection);
    // The pixmap named now; 0 for none.
    std::uint32_t namedPixmap();
    void drain(bool readSocket);

    std::unique_ptr<XcbConnection> connection_;
    std::unique_ptr<DescriptorWatch> watch_;
    std::uint32_t pixmap_ = 0;
    std::uint64_t generation_ = 1;
    std::uint64_t readGeneration_ = 0;
    std::shared_ptr<const CapturedImage> picture_;
    HandlerList<> observers_;
};

} // namespace vorlane::platform::x11
