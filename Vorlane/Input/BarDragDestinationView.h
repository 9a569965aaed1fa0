// The bar's drop target: a view over the bar's item views that takes drags of files, links and
// the bar's own items, reads what they carry into plain lists, puts the pointer into its own
// coordinates and hands everything to five handlers; what a drop does is decided by whoever
// installs them (the input router). Clicks pass through it to the views beneath. Main thread
// only.
#pragma once

#include "Engine/Resolution/DroppedItemRef.h"
#include "Platform/UI/View.h"

#include <functional>
#include <string>
#include <vector>

namespace vorlane::input {

class BarDragDestinationView final : public platform::View {
public:
    // What a drag carries, read off its pasteboard item.
    struct Contents {
        // File URLs and the other URLs, each in the pasteboard's order.
        std::vector<std::string> files;
        // Empty, or the one bar item the drag carries; empty too when its data cannot be read.
        std::vector<DroppedItemRef> items;
        std::vector<std::string> urls;
    };

    using DragHandler =
        std::function<unsigned(std::vector<std::string> files, std::vector<DroppedItemRef> items,
                               std::vector<std::string> urls, platform::Point point)>;
    using DropHandler =
        std::function<bool(std::vector<std::string> files, std::vector<DroppedItemRef> items,
                           std::vector<std::string> urls, platform::Point point)>;

    BarDragDestinationView();

    DropHandler onDrop;
    DragHandler onDragEnter;
    DragHandler onDragMove;
    std::function<void()> onDragExit;
    std::function<void(platform::Point point)> onDragEnd;

    // Copy for a drag carrying a bar item (whatever its data) or at least one URL; none
    // otherwise.
    static unsigned acceptance(const platform::PasteboardItem& item);
    static Contents read(const platform::PasteboardItem& item);

    View* hitTest(platform::Point) override { return nullptr; }
    unsigned draggingEntered(const platform::DraggingInfo& info) override;
    unsigned draggingUpdated(const platform::DraggingInfo& info) override;
    void draggingExited(const platform::DraggingInfo* info) override;
    bool performDragOperation(const platform::DraggingInfo& info) override;
    void draggingEnded(const platform::DraggingInfo& info) override;

private:
    unsigned forward(const platform::DraggingInfo& info, const DragHandler& handler);
};

} // namespace vorlane::input
