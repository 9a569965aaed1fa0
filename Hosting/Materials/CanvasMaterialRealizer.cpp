// The canvas realizer: a canvas per surface and the owner's callback once it has loaded.
#include "Hosting/Materials/CanvasMaterialRealizer.h"

#include "Hosting/Media/AssetSchemeHandler.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/TaskHandle.h"

#include <utility>

namespace vorlane {
namespace {

// Accepts ASCII letters, digits, '-' and '.' only, so "media" passes while "my canvas" and "a/b"
// do not. The explicit ranges keep the answer independent of the locale.
bool formsHost(const std::string& id) {
    if (id.empty()) {
        return false;
    }
    for (const char c : id) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

} // namespace

CanvasMaterialRealizer::CanvasMaterialRealizer(std::string canvasID, std::string htmlDocument,
                                               std::set<std::string> permittedHashes,
                                               std::shared_ptr<CanvasPort> port, Update onUpdate,
                                               platform::Executor& executor)
    : port_(std::move(port)), onUpdate_(std::move(onUpdate)), executor_(&executor) {
    // The address must be built before the next line moves the identifier away.
    request_.baseURL = baseURLFor(canvasID);
    request_.canvasID = std::move(canvasID);
    request_.htmlDocument = std::move(htmlDocument);
    request_.permittedHashes = std::move(permittedHashes);
}

std::optional<std::string> CanvasMaterialRealizer::baseURLFor(const std::string& canvasID) {
    if (!formsHost(canvasID)) {
        return std::nullopt;
    }
    return std::string(AssetSchemeHandler::scheme) + "://" + canvasID + "/";
}

std::shared_ptr<BarSurface> CanvasMaterialRealizer::makeSurface(const std::string&) {
    platform::assertMainThread("CanvasMaterialRealizer.makeSurface");
    auto surface = std::make_shared<BarSurface>();
    if (port_) {
        surface->setHosted(port_->makeCanvas(request_));
    }
    // With no canvas there is nothing to wait for, so the callback first runs for such a surface
    // from updateSurface.
    if (onUpdate_ && surface->hosted()) {
        // Nothing keeps the handle: the wait ends by itself within the limit.
        platform::spawn(*executor_, [weak = std::weak_ptr<BarSurface>(surface), update = onUpdate_,
                                     executor = executor_] {
            // The lambda only starts the coroutine and hands it copies. The wait therefore depends
            // neither on the closure nor on the realizer, but the executor and whatever the
            // callback refers to must outlast it.
            return awaitLoaded(weak, update, executor);
        }).detach();
    }
    return surface;
}

void CanvasMaterialRealizer::updateSurface(BarSurface& surface, const std::string&,
                                           const BarSurfaceContext&) {
    platform::assertMainThread("CanvasMaterialRealizer.updateSurface");
    if (onUpdate_) {
        // The cast gives null when nothing is hosted or the content is not a canvas, so the
        // callback must accept null. Loading is not checked here, so an update can reach the
        // callback before the page has loaded.
        onUpdate_(surface, dynamic_cast<HostedCanvas*>(surface.hosted().get()));
    }
}

platform::Task<void> CanvasMaterialRealizer::awaitLoaded(std::weak_ptr<BarSurface> weak,
                                                         Update update,
                                                         platform::Executor* executor) {
    // The deadline is fixed once, before the first look. With steps of 25 ms and a limit of 5 s, a
    // page that stays loading is looked at about 200 times.
    const auto deadline = executor->now() + loadWaitLimit;
    while (true) {
        {
            // Held only while looked at: a wait must never keep a surface (and its canvas)
            // alive past its owner, nor past the loop that runs it.
            const auto surface = weak.lock();
            if (!surface) {
                co_return;
            }
            auto* canvas = dynamic_cast<HostedCanvas*>(surface->hosted().get());
            if (canvas == nullptr || !canvas->isLoading() || executor->now() >= deadline) {
                // A loaded page, a passed deadline and a missing canvas all end here, so being
                // called does not prove that the page has loaded.
                update(*surface, canvas);
                co_return;
            }
        }
        co_await platform::sleepFor(*executor, loadWaitStep);
    }
}

} // namespace vorlane
