// The blurred backdrop: the compositing manager's blur where it offers one, else the desktop's
// picture blurred here.
#include "Platform/UI/BackdropView.h"

#include "Platform/Desktop/DesktopBackground.h"
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/Numbers/Clamp.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/UI/Panel.h"

#include <algorithm>
#include <cmath>

#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

// One box blur of `radius` along rows (`step` 1) or columns (`step` the row length) of a plane
// of `count` lines of `length` values, the edge values standing in beyond the ends.
void boxBlur(std::vector<float>& plane, int length, int count, int stride, int step, int radius,
             std::vector<float>& line) {
    line.resize(std::size_t(length));
    const float width = float(2 * radius + 1);
    for (int index = 0; index < count; ++index) {
        float* values = plane.data() + std::size_t(index) * std::size_t(stride);
        for (int at = 0; at < length; ++at) {
            line[std::size_t(at)] = values[std::size_t(at) * std::size_t(step)];
        }
        const auto sample = [&](int at) {
            return line[std::size_t(std::clamp(at, 0, length - 1))];
        };
        float sum = 0.0f;
        for (int at = -radius; at <= radius; ++at) {
            sum += sample(at);
        }
        for (int at = 0; at < length; ++at) {
            values[std::size_t(at) * std::size_t(step)] = sum / width;
            sum += sample(at + radius + 1) - sample(at - radius);
        }
    }
}

} // namespace

Bitmap blurredArea(const CapturedImage& picture, int x, int y, int width, int height, int radius,
                   double saturation) {
    if (width <= 0 || height <= 0 || picture.width <= 0 || picture.height <= 0 ||
        picture.rgba.size() != std::size_t(picture.width) * std::size_t(picture.height) * 4) {
        return Bitmap::blank(std::max(width, 0), std::max(height, 0), 1.0);
    }
    radius = std::max(radius, 0);
    // Three passes reach three radii out: the margin read around the area.
    const int margin = 3 * radius;
    const int w = width + 2 * margin;
    const int h = height + 2 * margin;
    std::vector<float> planes[4];
    for (auto& plane : planes) {
        plane.resize(std::size_t(w) * std::size_t(h));
    }
    for (int row = 0; row < h; ++row) {
        const int sy = std::clamp(y - margin + row, 0, picture.height - 1);
        for (int column = 0; column < w; ++column) {
            const int sx = std::clamp(x - margin + column, 0, picture.width - 1);
            const std::size_t from =
                (std::size_t(sy) * std::size_t(picture.width) + std::size_t(sx)) * 4;
            const std::size_t to = std::size_t(row) * std::size_t(w) + std::size_t(column);
            for (int channel = 0; channel < 4; ++channel) {
                planes[channel][to] = float(picture.rgba[from + std::size_t(channel)]);
            }
        }
    }
    std::vector<float> line;
    if (radius > 0) {
        for (auto& plane : planes) {
            for (int pass = 0; pass < 3; ++pass) {
                boxBlur(plane, w, h, w, 1, radius, line);
                boxBlur(plane, h, w, 1, w, radius, line);
            }
        }
    }
    Bitmap out = Bitmap::blank(width, height, 1.0);
    const auto byte = [](float value, float limit) {
        return std::uint32_t(std::lround(std::clamp(value, 0.0f, limit)));
    };
    const float strength = float(clampToBand(saturation, 0.0, 4.0));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const std::size_t at =
                std::size_t(row + margin) * std::size_t(w) + std::size_t(column + margin);
            const float r = planes[0][at];
            const float g = planes[1][at];
            const float b = planes[2][at];
            const float a = std::clamp(planes[3][at], 0.0f, 255.0f);
            const float luma = 0.2126f * r + 0.7152f * g + 0.0722f * b;
            const auto saturated = [&](float value) { return luma + (value - luma) * strength; };
            out.setPixel(column, row,
                         (byte(a, 255.0f) << 24) | (byte(saturated(r), a) << 16) |
                             (byte(saturated(g), a) << 8) | byte(saturated(b), a));
        }
    }
    return out;
}

std::vector<Rect> roundedRegion(Size size, double radius) {
    if (size.width <= 0 || size.height <= 0) {
        return {};
    }
    const double r = std::min({clampToBand(radius, 0.0, 1e6), size.width / 2, size.height / 2});
    const int rows = int(std::ceil(r));
    std::vector<Rect> region;
    if (size.height - 2 * rows > 0) {
        region.push_back(Rect{{0, double(rows)}, {size.width, size.height - 2 * rows}});
    }
    for (int row = 0; row < rows; ++row) {
        // How far the curve stands in from the side at the middle of this row.
        const double fromEdge = r - (double(row) + 0.5);
        const double inset = r - std::sqrt(std::max(0.0, r * r - fromEdge * fromEdge));
        const double left = std::floor(inset);
        const double rowWidth = size.width - 2 * left;
        if (rowWidth <= 0) {
            continue;
        }
        region.push_back(Rect{{left, double(row)}, {rowWidth, 1}});
        region.push_back(Rect{{left, size.height - double(row) - 1}, {rowWidth, 1}});
    }
    return region;
}

BackdropView::BackdropView(BackdropStyle style, const Rect& frame) : View(frame), style_(style) {}

BackdropView::~BackdropView() {
    for (const auto& changes : {pictureChanges_, frameChanges_, compositingChanges_}) {
        if (changes) {
            changes->dispose();
        }
    }
    withdrawRegion();
}

void BackdropView::setStyle(const BackdropStyle& style) {
    assertMainThread("BackdropView.setStyle");
    if (style == style_) {
        return;
    }
    style_ = style;
    refresh();
}

void BackdropView::layout() {
    refresh();
}

void BackdropView::viewWillMoveToWindow(ViewHost* window) {
    follow(window);
    if (!window) {
        withdrawRegion();
        return;
    }
    // Placed in the new window only once the move is done.
    setNeedsLayout(true);
    setNeedsDisplay();
}

void BackdropView::follow(ViewHost* window) {
    if (frameChanges_) {
        frameChanges_->dispose();
        frameChanges_.reset();
    }
    const auto refreshWhileAlive = [weak = std::weak_ptr<View>(weak_from_this())] {
        if (const auto view = weak.lock()) {
            static_cast<BackdropView&>(*view).refresh();
        }
    };
    if (auto* panel = dynamic_cast<Panel*>(window)) {
        frameChanges_ = panel->observePlacement(refreshWhileAlive);
    }
    if (!compositingChanges_) {
        if (const auto system = panelWindowSystem()) {
            compositingChanges_ = system->observeCompositing(refreshWhileAlive);
        }
    }
    if (!pictureChanges_) {
        if (const auto background = desktopBackground()) {
            pictureChanges_ = background->observeChanges(refreshWhileAlive);
        }
    }
}

void BackdropView::withdrawRegion() {
    if (namedWindow_ != 0) {
        if (const auto system = panelWindowSystem()) {
            system->declareBlurBehind(namedWindow_, std::nullopt);
        }
    }
    namedWindow_ = 0;
    namedToCompositor_ = false;
}

void BackdropView::refresh() {
    assertMainThread("BackdropView.refresh");
    const bool named = namedToCompositor_;
    const auto drawn = drawn_;
    const bool pictured = layer()->model().contents.has_value();
    redraw();
    if (changed_ && (named != namedToCompositor_ || drawn != drawn_ ||
                     pictured != layer()->model().contents.has_value())) {
        changed_();
    }
}

void BackdropView::redraw() {
    auto* panel = dynamic_cast<Panel*>(host());
    const auto system = panelWindowSystem();

    if (!panel || style_.blurRadius <= 0) {
        withdrawRegion();
        drawn_.reset();
        layer()->setContents(std::nullopt);
        return;
    }
    const double scale = panel->backingScale();
    // Where it stands in its window, in the window's pixels from the top left.
    const Rect inWindow = convertToWindow(bounds());
    const double windowHeight = panel->frame().size.height;
    if (system && system->blursBehind()) {
        // The content may stand inside a larger window the window manager gave it.
        const Point content = panel->contentInWindow().origin;
        std::vector<Rect> region;
        for (const Rect& row : roundedRegion(inWindow.size, style_.cornerRadius)) {
            region.push_back(Rect{{(content.x + inWindow.origin.x + row.origin.x) * scale,
                                   (content.y + windowHeight - inWindow.origin.y -
                                    inWindow.size.height + row.origin.y) *
                                       scale},
                                  {row.size.width * scale, row.size.height * scale}});
        }
        if (namedWindow_ != 0 && namedWindow_ != panel->windowNumber()) {
            withdrawRegion();
        }
        system->declareBlurBehind(panel->windowNumber(), region);
        namedWindow_ = panel->windowNumber();
        namedToCompositor_ = true;
        drawn_.reset();
        layer()->setContents(std::nullopt);
        setNeedsDisplay();
        return;
    }
    withdrawRegion();
    const auto background = desktopBackground();
    const auto onScreen = convertToScreen(bounds());
    if (!background || !onScreen) {
        drawn_.reset();
        layer()->setContents(std::nullopt);
        return;
    }
    const Rect toolkit = toolkitRect(*onScreen);
    const Drawn wanted{background->generation(),
                       int(std::lround(toolkit.origin.x * scale)),
                       int(std::lround(toolkit.origin.y * scale)),
                       int(std::lround(toolkit.size.width * scale)),
                       int(std::lround(toolkit.size.height * scale)),
                       style_};
    if (drawn_ == wanted) {
        return;
    }
    drawn_ = wanted;
    const auto picture = background->picture();
    if (!picture || wanted.width <= 0 || wanted.height <= 0) {
        layer()->setContents(std::nullopt);
        setNeedsDisplay();
        return;
    }
    Bitmap pixels = blurredArea(*picture, wanted.x, wanted.y, wanted.width, wanted.height,
                                int(std::lround(style_.blurRadius * scale)), style_.saturation);
    pixels.scale = scale;
    layer()->setContents(Image(std::move(pixels)));
    setNeedsDisplay();
}

} // namespace vorlane::platform
