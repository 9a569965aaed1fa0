// A view that shows what lies behind its window, blurred: where a compositing manager blurs
// behind a region a window names, it names its own shape to the window system and draws
// nothing; elsewhere it draws the desktop's background picture behind its place on the screen,
// blurred and with its colors strengthened, following the picture, its window's moves and a
// compositing manager as it comes and goes (one that blurs takes the blur over, and hands it back
// as it goes).
#pragma once

#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace vorlane::platform {

struct BackdropStyle {
    // The blur's radius in points; 0 shows nothing.
    double blurRadius = 0.0;
    // 1 keeps the colors; more strengthens them (about each pixel's luma).
    double saturation = 1.0;
    // The rounding of the shape named to a compositing manager, in points.
    double cornerRadius = 0.0;

    bool operator==(const BackdropStyle&) const = default;
};

// The pixels of `width` x `height` at (`x`, `y`) of `picture` (top left, y down; the area may
// reach past the picture, whose edge pixels then stand in), blurred by three box blurs of
// `radius` pixels (close to a Gaussian of that deviation) and their saturation scaled by
// `saturation`. A blank bitmap when the picture's bytes do not match its size or the area is
// empty.
Bitmap blurredArea(const CapturedImage& picture, int x, int y, int width, int height, int radius,
                   double saturation);

// Rows of `size` (top left, y down) with quarter circles of `radius` cut from each corner, as
// the rectangles of a window-system region: the middle whole, each corner row by row.
std::vector<Rect> roundedRegion(Size size, double radius);

// Main thread only.
class BackdropView final : public View {
public:
    explicit BackdropView(BackdropStyle style, const Rect& frame = Rect::zero());
    ~BackdropView() override;
    BackdropView(const BackdropView&) = delete;
    BackdropView& operator=(const BackdropView&) = delete;

    const BackdropStyle& style() const { return style_; }
    void setStyle(const BackdropStyle& style);
    // Whether the compositing manager blurs behind it now (it then draws nothing itself).
    bool leavesBlurToCompositor() const { return namedToCompositor_; }
    // Draws again from what lies behind it now.
    void refresh();
    // Told each time what it draws changes: a picture drawn anew or taken away, the blur handed
    // to the compositing manager or taken back.
    void setChanged(std::function<void()> changed) { changed_ = std::move(changed); }

    void layout() override;
    void viewWillMoveToWindow(ViewHost* window) override;

private:
    void follow(ViewHost* window);
    void withdrawRegion();
    // refresh() but for telling of it.
    void redraw();

    BackdropStyle style_;
    std::function<void()> changed_;
    std::shared_ptr<Disposable> pictureChanges_;
    std::shared_ptr<Disposable> frameChanges_;
    std::shared_ptr<Disposable> compositingChanges_;
    // The window it named its region to, while it does.
    std::uint64_t namedWindow_ = 0;
    bool namedToCompositor_ = false;
    // What the drawn picture was made from, so an unchanged place draws nothing anew.
    struct Drawn {
        std::uint64_t generation = 0;
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        BackdropStyle style;
        bool operator==(const Drawn&) const = default;
    };
    std::optional<Drawn> drawn_;
};

} // namespace vorlane::platform
