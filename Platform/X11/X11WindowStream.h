// A live stream of one X11 window: a thread with a connection of its own reads the window's
// composite picture at the stream's frame interval, shrinks it to the stream's size and offers
// it to the sink. The main connection is never touched from that thread.
#pragma once

#include "Platform/Desktop/ScreenCapture.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vorlane::platform::x11 {

class DoubtedWindows;

// `frame` is the top-level window the window manager put `window` in (the window itself when
// it was not reparented); frames show the window's own area. The connection opens on the
// stream's thread: a display that cannot be reached gives a stream without frames. The desktop's
// connection redirects the windows; while `doubted` holds the frame, its picture may hold
// other windows' pixels, and the stream gives no frame of it.
std::unique_ptr<WindowStream> startX11WindowStream(std::optional<std::string> displayName,
                                                   std::uint32_t frame, std::uint32_t window,
                                                   WindowStreamSettings settings,
                                                   std::shared_ptr<FrameSink> sink,
                                                   std::shared_ptr<const DoubtedWindows> doubted);

} // namespace vorlane::platform::x11
