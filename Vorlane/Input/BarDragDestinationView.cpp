// The bar's drop target: acceptance, the reading of a drag's pasteboard item and the forwarding
// to the router's handlers.
#include "Vorlane/Input/BarDragDestinationView.h"

#include "Hosting/Interaction/BarItemRefPayload.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Scheduling/Clock.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Render/SettleTrace.h"

#include <chrono>
#include <utility>

namespace vorlane::input {

namespace {

// Searching backwards from position 0 tests the start alone: "file:/a" passes, "profile:a" does
// not.
bool isFileURL(const std::string& url) {
    return url.rfind("file:", 0) == 0;
}

} // namespace

BarDragDestinationView::BarDragDestinationView() : platform::View(platform::Rect::zero()) {
    registerForDraggedTypes({platform::kFileURLType, platform::kBarItemRefType});
}

unsigned BarDragDestinationView::acceptance(const platform::PasteboardItem& item) {
    // Tested before the URLs and without decoding, so an item reference is accepted even when
    // read() later finds it unreadable and leaves the list empty.
    if (item.dataForType(platform::kBarItemRefType)) {
        return platform::dragop::copy;
    }
    return item.fileURLs.empty() ? platform::dragop::none : platform::dragop::copy;
}

BarDragDestinationView::Contents
BarDragDestinationView::read(const platform::PasteboardItem& item) {
    Contents contents;
    // Each URL lands in exactly one list: a file, a link and another file give two files and one
    // URL, in that order.
    for (const auto& url : item.fileURLs) {
        (isFileURL(url) ? contents.files : contents.urls).push_back(url);
    }
    if (const auto bytes = item.dataForType(platform::kBarItemRefType)) {
        // An unreadable reference is no reference; the drag itself stays acceptable.
        if (auto reference = BarItemRefPayload::decode(*bytes)) {
            contents.items.push_back(std::move(*reference));
        }
    }
    return contents;
}

// Shared by enter and move. Without a handler the plain acceptance is the answer; with one, the
// handler's own answer replaces it, so a drag carrying one URL yields copy with no handler, but
// none if the handler says none. A drag that carries nothing usable never reaches the handler.
unsigned BarDragDestinationView::forward(const platform::DraggingInfo& info,
                                         const DragHandler& handler) {
    platform::assertMainThread("BarDragDestinationView.forward");
    const unsigned accepted = acceptance(info.item);
    if (accepted == platform::dragop::none || !handler) {
        return accepted;
    }
    // Read afresh for each event, so the handler owns the lists it gets and need not remember
    // those of an earlier call.
    auto contents = read(info.item);
    return handler(std::move(contents.files), std::move(contents.items), std::move(contents.urls),
                   convertFromWindow(info.locationInWindow));
}

unsigned BarDragDestinationView::draggingEntered(const platform::DraggingInfo& info) {
    return forward(info, onDragEnter);
}

unsigned BarDragDestinationView::draggingUpdated(const platform::DraggingInfo& info) {
    return forward(info, onDragMove);
}

// The info is not looked at, so a null pointer is fine here.
void BarDragDestinationView::draggingExited(const platform::DraggingInfo*) {
    if (onDragExit) {
        onDragExit();
    }
}

bool BarDragDestinationView::performDragOperation(const platform::DraggingInfo& info) {
    platform::assertMainThread("BarDragDestinationView.performDragOperation");
    // With no handler the drop is refused. Otherwise the handler decides by itself, as
    // acceptance() is not asked again, and it must cope with three empty lists.
    if (!onDrop) {
        return false;
    }
    auto contents = read(info.item);
    const bool taken = onDrop(std::move(contents.files), std::move(contents.items),
                              std::move(contents.urls), convertFromWindow(info.locationInWindow));
    // Traced after the handler returns, so the line holds its answer, and the time, in whole
    // milliseconds since the clock's epoch, includes its work.
    if (platform::settleTraceEnabled()) {
        const auto now = platform::SystemClock().wallNow().time_since_epoch();
        const auto milliseconds = std::chrono::round<std::chrono::milliseconds>(now).count();
        platform::settleTraceLog(SettleTrace::dropLine(milliseconds, taken));
    }
    return taken;
}

// Passes on just the point, converted to the view's own coordinates as for the other handlers; the
// contents are not read again.
void BarDragDestinationView::draggingEnded(const platform::DraggingInfo& info) {
    if (onDragEnd) {
        onDragEnd(convertFromWindow(info.locationInWindow));
    }
}

} // namespace vorlane::input
