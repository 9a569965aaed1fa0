// Paints layer trees into premultiplied ARGB32 pixels at a backing scale, from their presented
// values. Model coordinates are bottom-left with y up; the flip to the pixels' top-down rows
// happens once, here, for the whole window.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/Layer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane::platform {

class Renderer {
public:
    // What a target holds between drawings into it, so that the next drawing can start from
    // there: a window first shown with its backdrop alone (a tower as it opens, before its
    // cells) then drawn with the same backdrop under more finds the backdrop in place. Kept by
    // the owner of one target, who changes the target's pixels only through renderWindowInto
    // with it.
    class TargetContents {
    public:
        // Forgets what the target holds (after its pixels changed otherwise).
        void forget() { base_.reset(); }

        // The one kept drawing the target holds over its clear pixels, and where and how it
        // was laid down: the drawing's pixels' key, its place, the opacity and the clips.
        struct Base {
            int width = 0;
            int height = 0;
            double scale = 0;
            std::int64_t pixelsKey = 0;
            int x = 0;
            int y = 0;
            double opacity = 1;
            std::vector<double> clips;
            bool operator==(const Base&) const = default;
        };

    private:
        friend class Renderer;
        std::optional<Base> base_;
    };

    // A window of `size` points showing `root` at its frame, over `clearColor` (transparent when
    // absent). The pixel size is the point size times the scale, rounded up.
    static Bitmap renderWindow(const Layer& root, Size size, double scale,
                               std::optional<SRGBColor> clearColor = std::nullopt);
    // The same into a bitmap whose size and scale are kept (its pixels are overwritten).
    static void renderWindowInto(Bitmap& target, const Layer& root,
                                 std::optional<SRGBColor> clearColor = std::nullopt);
    // The same over a clear target, starting from what `contents` says it holds when the first
    // drawing is that (the pixels are already there), and noting what it holds afterwards.
    static void renderWindowInto(Bitmap& target, const Layer& root, TargetContents& contents);
    // What `layer` draws of a rectangle of its own bounds (itself and its sublayers, with its
    // opacity), as its window would show it there.
    static Bitmap renderLayerContents(const Layer& layer, const Rect& rectInBounds, double scale);
    // Lets layers made afresh that show `picture` (however large) take what an earlier layer drew
    // of it at the same size, scale and look, for as long as `lifetime` lives: a window's picture
    // shown again at each opening of a tower is then scaled once. Main thread only.
    static void keepDrawingsOf(const Image& picture, std::weak_ptr<const void> lifetime);
    // Lets go of what the looks kept for layers made afresh hold beyond the `keptBytes` drawn
    // most recently: a burst of items and towers leaves the whole of the keeping's budget taken,
    // for looks that may never be drawn again. Returns the bytes let go. Main thread only.
    static std::int64_t shedKeptLooks(std::int64_t keptBytes);
    // The bytes the kept looks hold. Main thread only.
    static std::int64_t keptLookBytes();
};

// The size one line of text takes, in points, as the renderer draws it.
Size measureText(const TextContent& text);

} // namespace vorlane::platform
