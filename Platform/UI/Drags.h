// Drag and drop and the pasteboard item a drag carries. Operations keep the system's numbers
// (copy 1, move 16). Live drags go over XDND through QDrag: the outside world is only ever
// offered a copy (a file manager given a move would delete the original), and a move between
// our own views is settled inside the program. Tests drive drags step by step through the same
// router the windows use.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::platform {

class View;

namespace dragop {
constexpr unsigned none = 0;
constexpr unsigned copy = 1;
constexpr unsigned link = 2;
constexpr unsigned generic = 4;
constexpr unsigned privateOp = 8;
constexpr unsigned move = 16;
constexpr unsigned deleteOp = 32;
constexpr unsigned every = 0xFFFFFFFFu;
} // namespace dragop

// Our own format for a dragged bar item: its bytes travel as they are.
constexpr const char* kBarItemRefType = "app.vorlane.bar-item-ref";
// File URLs; on the desktop they travel as "text/uri-list".
constexpr const char* kFileURLType = "public.file-url";

// Bytes by type, and file URLs ("file:///...").
struct PasteboardItem {
    std::map<std::string, std::vector<std::uint8_t>> data;
    std::vector<std::string> fileURLs;

    void setData(const std::string& type, std::vector<std::uint8_t> bytes);
    void setString(const std::string& type, const std::string& text);
    std::optional<std::vector<std::uint8_t>> dataForType(const std::string& type) const;
    // The types it offers, fileURLs as kFileURLType.
    std::vector<std::string> types() const;

    bool operator==(const PasteboardItem&) const = default;
};

enum class DraggingContext { withinApplication, outsideApplication };

class DragSource {
public:
    virtual ~DragSource() = default;
    virtual unsigned sourceOperationMask(DraggingContext context) = 0;
    virtual void draggingSessionWillBegin(Point) {}
    // Once per drag, with the end point on the screen and the operation the destination took
    // (none when nobody took it).
    virtual void draggingSessionEnded(Point screenPoint, unsigned operation) = 0;
};

// What a destination view reads of a drag over it.
struct DraggingInfo {
    PasteboardItem item;
    // What the source allows here; never move for a drag from another program.
    unsigned sourceOperationMask = dragop::none;
    Point locationInWindow;
    bool fromThisApplication = false;
    // Counts drags; each new drag gets a new number.
    std::uint64_t sequence = 0;
};

// Picks the operation: the destination's answer within what is allowed, preferring copy, then
// move, link and the rest. A destination that wants a move from another program gets a copy
// when the source allows one.
unsigned settleOperation(unsigned answer, unsigned allowed, bool fromThisApplication);

// A window's drop side: finds the registered destination view under the drag, tells it of
// entering, moving, exiting and the drop, and ends every session it saw, so nothing stale is
// left for the next drag.
class DropRouter {
public:
    explicit DropRouter(std::shared_ptr<View> root);

    // The drag is at a point of the window (entering it or moving in it); the operation the
    // destination takes, none without one.
    unsigned dragMoved(const DraggingInfo& info);
    // The drag left the window. A drag from another program that leaves is ended here too.
    void dragLeft();
    // The drag was released here: the destination performs it; the operation it took.
    unsigned drop(const DraggingInfo& info);
    // Whether a destination currently has the drag.
    bool hasTarget() const { return !target_.expired(); }
    std::optional<std::uint64_t> activeSequence() const { return sequence_; }

private:
    View* destinationAt(Point locationInWindow) const;
    void end(const DraggingInfo& info);

    std::shared_ptr<View> root_;
    std::weak_ptr<View> target_;
    std::optional<DraggingInfo> last_;
    std::optional<std::uint64_t> sequence_;
    unsigned lastOperation_ = dragop::none;
};

// Starts drags. Live it runs QDrag; the test script below drives the same sessions by hand.
class DragController {
public:
    static DragController& shared();

    // Starts a drag of one item from a view. Asked inside an event monitor's handler, it starts
    // on the next executor turn instead (a drag's own loop must never run inside one). The
    // source is kept until the drag ends.
    void beginDraggingSession(std::shared_ptr<View> view, PasteboardItem item,
                              std::shared_ptr<DragSource> source, std::optional<Image> image);
    bool isDragging() const;

    // The drag in flight of this program, for windows that see it come in.
    struct Session {
        PasteboardItem item;
        std::shared_ptr<DragSource> source;
        std::uint64_t sequence = 0;
        // Set by our own window when it takes the drop.
        std::optional<unsigned> localOperation;
    };
    Session* current();
    std::uint64_t nextSequence();

    // In tests, drags go to a script instead of QDrag.
    void setScripted(bool scripted) { scripted_ = scripted; }
    bool isScripted() const { return scripted_; }
    void startSession(PasteboardItem item, std::shared_ptr<DragSource> source);
    void endSession(Point screenPoint, unsigned operation);

private:
    DragController() = default;
    void runLive(std::shared_ptr<View> view, std::optional<Image> image);

    std::optional<Session> session_;
    std::uint64_t sequences_ = 0;
    bool scripted_ = false;
};

// Drives one drag step by step, as the live windows would: over our own windows' routers or
// from outside the program.
class ScriptedDrag {
public:
    // A drag of ours, begun through DragController (which must be scripted).
    static ScriptedDrag ofOurs();
    // A drag from another program offering these operations.
    static ScriptedDrag fromOutside(PasteboardItem item, unsigned operations);

    unsigned moveTo(DropRouter& window, Point locationInWindow);
    void leave(DropRouter& window);
    // Releases over a window (the operation it took) or over nothing of ours (outsideOperation
    // is what another program took).
    unsigned dropOn(DropRouter& window, Point locationInWindow, Point screenPoint = {});
    void dropOutside(Point screenPoint, unsigned outsideOperation);

private:
    DraggingInfo info(Point at) const;
    bool ours_ = false;
    PasteboardItem item_;
    unsigned outsideMask_ = dragop::none;
    std::uint64_t sequence_ = 0;
};

} // namespace vorlane::platform
