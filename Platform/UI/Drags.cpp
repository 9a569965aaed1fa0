// Pasteboard items, the drop router, the drag controller over QDrag and scripted drags.
#include "Platform/UI/Drags.h"

#include "Platform/Geometry/ScreenSpace.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Events.h"
#include "Platform/UI/View.h"

#include <QCursor>
#include <QDrag>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPixmap>
#include <QScreen>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace vorlane::platform {

// Carries a drag from its source to the view that takes it. DragController holds the session in
// flight and runs it through Qt's drag loop, or leaves it open for ScriptedDrag to step through.
// Positions over a window reach DropRouter as DraggingInfo; the router finds a view registered for
// one of the item's types and settles its answer against the source's mask. The sequence number
// tells one drag from the next, so the router can drop state left by an earlier one.
void PasteboardItem::setData(const std::string& type, std::vector<std::uint8_t> bytes) {
    data[type] = std::move(bytes);
}

// File URLs add up in a list, so setting two keeps both; for another type a second call replaces
// the first bytes.
void PasteboardItem::setString(const std::string& type, const std::string& text) {
    if (type == kFileURLType) {
        fileURLs.push_back(text);
        return;
    }
    data[type] = std::vector<std::uint8_t>(text.begin(), text.end());
}

// Gives a copy, or nothing when the type is absent. With several file URLs it answers with the
// first alone.
std::optional<std::vector<std::uint8_t>>
PasteboardItem::dataForType(const std::string& type) const {
    if (type == kFileURLType) {
        if (fileURLs.empty()) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(fileURLs.front().begin(), fileURLs.front().end());
    }
    const auto found = data.find(type);
    if (found == data.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::vector<std::string> PasteboardItem::types() const {
    std::vector<std::string> all;
    for (const auto& [type, bytes] : data) {
        all.push_back(type);
    }
    if (!fileURLs.empty()) {
        all.push_back(kFileURLType);
    }
    return all;
}

// Reduces two bit masks to a single operation. Inside the program, an answer of 17 (copy and move)
// with 16 allowed settles on 16, while 17 allowed gives 1 because copy comes first.
unsigned settleOperation(unsigned answer, unsigned allowed, bool fromThisApplication) {
    if (!fromThisApplication) {
        allowed &= ~dragop::move;
    }
    const unsigned both = answer & allowed;
    for (const unsigned op : {dragop::copy, dragop::move, dragop::link, dragop::generic,
                              dragop::privateOp, dragop::deleteOp}) {
        if (both & op) {
            return op;
        }
    }
    // From outside, an answer of 16 with 17 allowed leaves 1 allowed and no common bit, so the
    // wish to move becomes a copy; with 16 alone allowed the result is none.
    if (!fromThisApplication && (answer & dragop::move) && (allowed & dragop::copy)) {
        return dragop::copy;
    }
    return dragop::none;
}

// Routing over a window.

DropRouter::DropRouter(std::shared_ptr<View> root) : root_(std::move(root)) {}

namespace {

bool takesAny(const View& view, const std::vector<std::string>& offered) {
    for (const auto& type : view.registeredDraggedTypes()) {
        if (std::find(offered.begin(), offered.end(), type) != offered.end()) {
            return true;
        }
    }
    return false;
}

// The front-most visible view under the point that takes one of the offered types, whatever its
// own hit test answers: an overlay that lets clicks through still takes drags.
View* overlayDestination(View& view, Point locationInWindow,
                         const std::vector<std::string>& offered) {
    // A hidden view, or one whose bounds miss the point, rules out its whole subtree, even a child
    // that sticks out of it.
    if (view.isHidden() || !view.bounds().contains(view.convertFromWindow(locationInWindow))) {
        return nullptr;
    }
    const auto subviews = view.subviews();
    // Subviews are searched from last to first, and before the view itself. A branch without a
    // taker returns null and the next sibling gets its turn.
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        if (View* found = overlayDestination(**it, locationInWindow, offered)) {
            return found;
        }
    }
    return takesAny(view, offered) ? &view : nullptr;
}

} // namespace

// Reads the offered types from last_, so dragMoved stores the new info before it calls this. The
// ordinary hit test goes first, climbing through the superviews, and the overlay search runs only
// when that finds no taker.
View* DropRouter::destinationAt(Point locationInWindow) const {
    const auto offered = last_ ? last_->item.types() : std::vector<std::string>();
    for (View* view = root_->hitTest(locationInWindow); view; view = view->superview()) {
        if (takesAny(*view, offered)) {
            return view;
        }
    }
    return overlayDestination(*root_, locationInWindow, offered);
}

void DropRouter::end(const DraggingInfo& info) {
    auto target = target_.lock();
    target_.reset();
    if (target) {
        target->draggingExited(&info);
        target->draggingEnded(info);
    }
    // Cleared after the callbacks, because dragMoved passes *last_ itself as info and an earlier
    // reset would destroy what they are reading.
    last_.reset();
    sequence_.reset();
    lastOperation_ = dragop::none;
}

unsigned DropRouter::dragMoved(const DraggingInfo& info) {
    assertMainThread("DropRouter.dragMoved");
    if (sequence_ && *sequence_ != info.sequence && last_) {
        // A new drag while an old one never ended here: end the old one first.
        end(*last_);
    }
    sequence_ = info.sequence;
    last_ = info;
    View* found = destinationAt(info.locationInWindow);
    // A target destroyed since the last move locks to null and counts as no target, so a view
    // found now is entered afresh.
    auto target = target_.lock();
    unsigned answer = dragop::none;
    if (found != target.get()) {
        if (target) {
            target->draggingExited(&info);
        }
        target_.reset();
        if (found) {
            auto entered = found->shared_from_this();
            target_ = entered;
            answer = entered->draggingEntered(info);
        }
    } else if (target) {
        answer = target->draggingUpdated(info);
    }
    lastOperation_ = target_.expired() ? dragop::none
                                       : settleOperation(answer, info.sourceOperationMask,
                                                         info.fromThisApplication);
    return lastOperation_;
}

// A drag of ours keeps last_ and sequence_ when it leaves, as it may come back with the same
// number; dragMoved then takes it as the same drag and enters the view again.
void DropRouter::dragLeft() {
    assertMainThread("DropRouter.dragLeft");
    if (!last_) {
        return;
    }
    const DraggingInfo info = *last_;
    if (!info.fromThisApplication) {
        // Another program's drag: nothing else will tell us it ended.
        end(info);
        return;
    }
    if (auto target = target_.lock()) {
        target_.reset();
        target->draggingExited(&info);
    }
    lastOperation_ = dragop::none;
}

// Runs one more dragMoved first, so the view and the operation belong to the release point even if
// no move was reported there. A refusal by the view turns the result into none. Either way the
// view hears draggingEnded, and the router is left empty.
unsigned DropRouter::drop(const DraggingInfo& info) {
    assertMainThread("DropRouter.drop");
    unsigned operation = dragMoved(info);
    auto target = target_.lock();
    if (target && operation != dragop::none && !target->performDragOperation(info)) {
        operation = dragop::none;
    }
    target_.reset();
    if (target) {
        target->draggingEnded(info);
    }
    last_.reset();
    sequence_.reset();
    lastOperation_ = dragop::none;
    return operation;
}

// Starting drags.

DragController& DragController::shared() {
    static DragController* controller = new DragController();
    return *controller;
}

bool DragController::isDragging() const {
    return session_.has_value();
}

DragController::Session* DragController::current() {
    return session_ ? &*session_ : nullptr;
}

std::uint64_t DragController::nextSequence() {
    return ++sequences_;
}

void DragController::startSession(PasteboardItem item, std::shared_ptr<DragSource> source) {
    session_ = Session{std::move(item), std::move(source), nextSequence(), std::nullopt};
}

// Without a session it does nothing, so a second report of the same end is ignored. The session is
// cleared before the source is called, which lets the source start another drag from inside the
// callback.
void DragController::endSession(Point screenPoint, unsigned operation) {
    if (!session_) {
        return;
    }
    auto source = std::move(session_->source);
    session_.reset();
    if (source) {
        source->draggingSessionEnded(screenPoint, operation);
    }
}

// The session exists before the source hears that the drag begins, so current() already answers
// inside that callback. A scripted controller stops there and leaves the session open until a
// ScriptedDrag ends it.
void DragController::beginDraggingSession(std::shared_ptr<View> view, PasteboardItem item,
                                          std::shared_ptr<DragSource> source,
                                          std::optional<Image> image) {
    assertMainThread("DragController.beginDraggingSession");
    if (EventMonitors::shared().isHandlingEvent()) {
        // The check for a running drag is made when the posted call runs, not when it is queued.
        mainExecutor().post([view = std::move(view), item = std::move(item),
                             source = std::move(source), image = std::move(image)]() mutable {
            DragController::shared().beginDraggingSession(std::move(view), std::move(item),
                                                          std::move(source), std::move(image));
        });
        return;
    }
    if (session_) {
        // One drag at a time: a second never starts while the first runs.
        return;
    }
    const auto at = view ? view->convertToScreen(Point{}) : std::nullopt;
    startSession(std::move(item), source);
    if (source) {
        source->draggingSessionWillBegin(at.value_or(Point{}));
    }
    if (!scripted_) {
        runLive(std::move(view), std::move(image));
    }
}

namespace {

Point cursorInSystem() {
    const QScreen* primary = QGuiApplication::primaryScreen();
    const QRect g = primary ? primary->geometry() : QRect();
    const ScreenSpace space(
        Rect{{double(g.x()), double(g.y())}, {double(g.width()), double(g.height())}});
    const QPoint at = QCursor::pos();
    return space.toSystem(Point{double(at.x()), double(at.y())});
}

} // namespace

void DragController::runLive(std::shared_ptr<View>, std::optional<Image> image) {
    auto* mime = new QMimeData;
    for (const auto& [type, bytes] : session_->item.data) {
        mime->setData(
            QString::fromStdString(type),
            QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())));
    }
    QList<QUrl> urls;
    for (const auto& url : session_->item.fileURLs) {
        urls << QUrl(QString::fromStdString(url));
    }
    if (!urls.isEmpty()) {
        mime->setUrls(urls);
    }
    // On the heap: Qt deletes the drag once the other side has read its data, which may be
    // after exec returns.
    auto* drag = new QDrag(qGuiApp);
    drag->setMimeData(mime);
    if (image && !image->isNull()) {
        const Bitmap& b = image->bitmap();
        // This QImage only borrows the bitmap's pixels, in rows of width times 4 bytes without
        // padding; copy() gives the pixmap pixels of its own.
        QImage picture(reinterpret_cast<const uchar*>(b.pixels.data()), b.width, b.height,
                       b.width * 4, QImage::Format_ARGB32_Premultiplied);
        QPixmap pixmap = QPixmap::fromImage(picture.copy());
        pixmap.setDevicePixelRatio(b.scale);
        drag->setPixmap(pixmap);
    }
    // Only a copy is ever offered on the desktop; a move between our own views is settled by
    // the window that takes the drop.
    const Qt::DropAction result = drag->exec(Qt::CopyAction, Qt::CopyAction);
    unsigned operation = result == Qt::CopyAction ? dragop::copy : dragop::none;
    // Qt can report only a copy or nothing here. If localOperation holds 16, it replaces the copy
    // and the source hears of a move. The session is checked because it may have ended while exec
    // ran its loop.
    if (session_ && session_->localOperation) {
        operation = *session_->localOperation;
    }
    endSession(cursorInSystem(), operation);
}

// Scripts.

ScriptedDrag ScriptedDrag::ofOurs() {
    auto* session = DragController::shared().current();
    if (!session) {
        throw std::logic_error("no drag of ours has begun");
    }
    ScriptedDrag drag;
    drag.ours_ = true;
    drag.item_ = session->item;
    drag.sequence_ = session->sequence;
    return drag;
}

ScriptedDrag ScriptedDrag::fromOutside(PasteboardItem item, unsigned operations) {
    ScriptedDrag drag;
    drag.item_ = std::move(item);
    drag.outsideMask_ = operations;
    // Shares the counter with our own drags, so a router sees a new number and ends any drag still
    // open there.
    drag.sequence_ = DragController::shared().nextSequence();
    return drag;
}

// The source is asked for its mask at each step. Once the session has ended the mask is none, so
// no operation can be settled.
DraggingInfo ScriptedDrag::info(Point at) const {
    DraggingInfo info;
    info.item = item_;
    info.locationInWindow = at;
    info.fromThisApplication = ours_;
    info.sequence = sequence_;
    if (ours_) {
        auto* session = DragController::shared().current();
        info.sourceOperationMask =
            session && session->source
                ? session->source->sourceOperationMask(DraggingContext::withinApplication)
                : dragop::none;
    } else {
        info.sourceOperationMask = outsideMask_ & ~dragop::move;
    }
    return info;
}

unsigned ScriptedDrag::moveTo(DropRouter& window, Point locationInWindow) {
    return window.dragMoved(info(locationInWindow));
}

void ScriptedDrag::leave(DropRouter& window) {
    window.dragLeft();
}

unsigned ScriptedDrag::dropOn(DropRouter& window, Point locationInWindow, Point screenPoint) {
    const unsigned operation = window.drop(info(locationInWindow));
    if (ours_) {
        DragController::shared().endSession(screenPoint, operation);
    }
    return operation;
}

// Settles what the other program took as an outside drag: 16 reported with 17 allowed by the
// source ends as 1. Routers are not told; a window the drag was over hears through leave.
void ScriptedDrag::dropOutside(Point screenPoint, unsigned outsideOperation) {
    if (!ours_) {
        return;
    }
    auto* session = DragController::shared().current();
    const unsigned allowed =
        session && session->source
            ? session->source->sourceOperationMask(DraggingContext::outsideApplication)
            : dragop::none;
    DragController::shared().endSession(screenPoint,
                                        settleOperation(outsideOperation, allowed, false));
}

} // namespace vorlane::platform
