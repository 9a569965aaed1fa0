// Window pictures read from the windows' composite pictures.
#include "Platform/X11/X11WindowCapture.h"

#include "Platform/Crypto/Sha256.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/DescriptorWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/Task.h"
#include "Platform/X11/AccessibilityBus.h"
#include "Platform/X11/WindowPropertyDecoding.h"
#include "Platform/X11/X11MenuBarAccess.h"
#include "Platform/X11/X11Monitors.h"
#include "Platform/X11/X11WindowStream.h"
#include "Platform/X11/XSettings.h"
#include "Platform/X11/XcbConnection.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <sstream>
#include <utility>

namespace vorlane::platform::x11 {

namespace {

Task<std::optional<CapturedImage>> readyImage(std::optional<CapturedImage> image) {
    co_return image;
}

} // namespace

X11WindowCapture::X11WindowCapture(X11DesktopCache& cache) : cache_(cache) {}

Task<std::optional<CapturedImage>> X11WindowCapture::captureImage(std::uint32_t windowNumber,
                                                                  CaptureVariant variant) {
    const Client* found = cache_.client(windowNumber);
    // Minimized windows and windows on other desktops are unmapped: they have no pixels (the
    // state is checked too, as the window manager sets it before it unmaps the frame).
    if (!found || !cache_.isOnScreen(*found)) {
        return readyImage(std::nullopt);
    }
    // The planted fault the off-desktop capture probe's control must catch: a window on the
    // screen gives no picture either.
    if (plantedFault("window-capture-gives-no-image")) {
        return readyImage(std::nullopt);
    }
    const auto placed = cache_.connection_->placements({found->frame, found->id});
    if (!placed[0] || !placed[1] || !placed[0]->viewable) {
        return readyImage(std::nullopt);
    }
    const Rect frame = placed[0]->rect;
    Rect area{Point{0.0, 0.0}, frame.size};
    if (variant.ignoresFraming) {
        const Rect inner = placed[1]->rect;
        area = Rect{Point{inner.origin.x - frame.origin.x, inner.origin.y - frame.origin.y},
                    inner.size};
    }
    return readyImage(cache_.pictures_.captureTopLevel(found->frame, area, placed[0]->depth != 32));
}

} // namespace vorlane::platform::x11
