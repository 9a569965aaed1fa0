// Screen pictures composed from the background and the mapped windows.
#include "Platform/X11/X11ScreenCapture.h"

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

// The picture is finished before this coroutine is entered, so captureStrip does its X work during
// the call itself, on the main thread, and the task only hands over the result. The parameter is
// taken by value so that it lives in the coroutine's own frame.
Task<std::optional<CapturedImage>> readyImage(std::optional<CapturedImage> image) {
    co_return image;
}

Task<std::optional<std::vector<CaptureDisplay>>>
readyDisplays(std::optional<std::vector<CaptureDisplay>> displays) {
    co_return displays;
}

} // namespace

X11ScreenCapture::X11ScreenCapture(X11DesktopCache& cache) : cache_(cache) {}

Task<std::optional<std::vector<CaptureDisplay>>> X11ScreenCapture::displays() {
    assertMainThread("X11Desktop.displays");
    return readyDisplays(monitorDisplays(*cache_.connection_));
}

Task<std::optional<CapturedImage>> X11ScreenCapture::captureStrip(StripRequest request) {
    assertMainThread("X11Desktop.captureStrip");
    // The request is in the display's own points: a monitor's are offset on the root.
    const auto origin = monitorDisplayOrigin(*cache_.connection_, request.display);
    // A display without a known origin gives no picture, since its points cannot be placed on the
    // root.
    if (!origin) {
        return readyImage(std::nullopt);
    }
    // The near edges round down and the far edges round up, so partly covered pixels are included.
    // With a monitor at x 1920, an area at 10.5 that is 20 wide spans 1930.5 to 1950.5, giving
    // left 1930 and width 1951 - 1930 = 21. The minimum of 1 keeps an empty area from making an
    // empty picture.
    const double areaLeft = request.area.origin.x + origin->x;
    const double areaTop = request.area.origin.y + origin->y;
    const int left = static_cast<int>(std::floor(areaLeft));
    const int top = static_cast<int>(std::floor(areaTop));
    const int width =
        std::max(1, static_cast<int>(std::ceil(areaLeft + request.area.size.width)) - left);
    const int height =
        std::max(1, static_cast<int>(std::ceil(areaTop + request.area.size.height)) - top);
    CapturedImage strip;
    strip.width = width;
    strip.height = height;
    // The factors are widened before multiplying, so a large strip does not overflow int. Zeros
    // with every fourth byte set to 255 give opaque black, which stays wherever nothing is drawn.
    strip.rgba.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
    for (std::size_t at = 3; at < strip.rgba.size(); at += 4) {
        strip.rgba[at] = 255;
    }
    // The desktop's background, as the program that set it leaves it on the root.
    const auto background = cache_.connection_->properties(
        {PropertyRequest{cache_.connection_->root(), cache_.connection_->atom(Atom::xrootpmapId)}});
    if (const auto pixmap = background[0] ? background[0]->firstCardinal() : std::nullopt;
        pixmap && *pixmap != 0) {
        // The pixmap's corner belongs at the root's origin, so shifting it by -left and -top
        // brings root pixel (left, top) to the strip's (0, 0).
        if (const auto image = cache_.pictures_.pixmapImage(*pixmap, 0, maximumPixmapSide)) {
            drawOver(strip, *image, -left, -top);
        }
    }
    // Which managed client each top-level frame holds, to tell the excluded application's.
    std::map<std::uint32_t, const Client*> framed;
    // The pointers refer into the cache's client table, so the map must not outlive this call or a
    // change to that table.
    for (const auto& [id, held] : cache_.clients_) {
        framed[held.frame] = &held;
    }
    // Leaves a window out only when its application is positively identified: an unmanaged frame,
    // a client without a pid or a pid with no running application is drawn. The kept windows are
    // matched by client id, not by frame.
    const auto leftOut = [&](std::uint32_t frame) {
        if (!request.excludedApplication) {
            return false;
        }
        const auto found = framed.find(frame);
        if (found == framed.end() || !found->second->pid) {
            return false;
        }
        const auto application = cache_.running(*found->second->pid);
        if (!application || application->bundleID != request.excludedApplication) {
            return false;
        }
        return std::find(request.keptWindows.begin(), request.keptWindows.end(),
                         found->second->id) == request.keptWindows.end();
    };
    const Rect area{Point{static_cast<double>(left), static_cast<double>(top)},
                    Size{static_cast<double>(width), static_cast<double>(height)}};
    // The children come bottom to top, so each window paints over those beneath it; `placed` runs
    // parallel to `stacked` and is read by the same index.
    const auto stacked = cache_.connection_->children(cache_.connection_->root());
    const auto placed = cache_.connection_->placements(stacked);
    for (std::size_t index = 0; index < stacked.size(); ++index) {
        if (!placed[index] || !placed[index]->viewable || leftOut(stacked[index])) {
            continue;
        }
        const Rect frame = placed[index]->rect;
        const double overLeft = std::max(frame.origin.x, area.origin.x);
        const double overTop = std::max(frame.origin.y, area.origin.y);
        const double overRight =
            std::min(frame.origin.x + frame.size.width, area.origin.x + area.size.width);
        const double overBottom =
            std::min(frame.origin.y + frame.size.height, area.origin.y + area.size.height);
        // Windows that merely touch the strip's edge have an overlap of zero width or height and
        // are skipped before a picture is requested.
        if (overRight <= overLeft || overBottom <= overTop) {
            continue;
        }
        // The part is relative to the window's frame, while drawing is relative to the strip. With
        // the strip at x 100 and a window at 80 that is 50 wide, the overlap is 100 to 130: the
        // part starts at 20, is 30 wide and is drawn at strip x 0.
        const Rect part{Point{overLeft - frame.origin.x, overTop - frame.origin.y},
                        Size{overRight - overLeft, overBottom - overTop}};
        // The last argument is true for every depth but 32, the depth whose pixels can carry
        // alpha. A window that yields no picture is passed over, leaving what was drawn beneath
        // it.
        if (const auto image = cache_.pictures_.captureTopLevel(stacked[index], part,
                                                                placed[index]->depth != 32)) {
            drawOver(strip, *image, static_cast<int>(overLeft) - left,
                     static_cast<int>(overTop) - top);
        }
    }
    // Scaling comes last, so all the layers are composed at root pixel size and shrunk or enlarged
    // together.
    return readyImage(resizedImage(std::move(strip), std::max(request.pixelWidth, 1),
                                   std::max(request.pixelHeight, 1)));
}

std::unique_ptr<WindowStream> X11ScreenCapture::startWindowStream(std::uint32_t windowNumber,
                                                                  WindowStreamSettings settings,
                                                                  std::shared_ptr<FrameSink> sink) {
    assertMainThread("X11Desktop.startWindowStream");
    const Client* found = cache_.client(windowNumber);
    // Checked before anything is redirected or created, so a refused request leaves no hub behind.
    if (!found || !sink) {
        return nullptr;
    }
    // The stream's own connection reads the pictures this one's redirection keeps.
    cache_.pictures_.redirectWindows();
    // The display name and the doubted windows are handed over only when the hub is made; later
    // streams reuse the same hub.
    if (!streams_) {
        streams_ =
            std::make_unique<X11StreamHub>(cache_.displayName_, cache_.pictures_.doubtedWindows());
    }
    return streams_->start(found->frame, found->id, settings, std::move(sink));
}

} // namespace vorlane::platform::x11
