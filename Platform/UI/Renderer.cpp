// The QPainter renderer of layer trees.
#include "Platform/UI/Renderer.h"

#include "Platform/Lifetime/SameObject.h"
#include "Platform/UI/QtText.h"
#include "Platform/UI/Text.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane::platform {

namespace {

// Paint devices count 72 dots per inch here, so that a font's point size is the kit's points.
constexpr int kDotsPerMeterAt72Dpi = 2835;

QColor toQColor(const SRGBColor& color, double alphaScale = 1.0) {
    auto unit = [](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(color.red)), float(unit(color.green)),
                            float(unit(color.blue)), float(unit(color.alpha * alphaScale)));
}

QImage wrap(Bitmap& bitmap) {
    QImage image(reinterpret_cast<uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                 bitmap.width * 4, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    return image;
}

QImage wrap(const Bitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                  bitmap.width * 4, QImage::Format_ARGB32_Premultiplied);
}

QFont fontFor(const TextContent& text) {
    return detail::qtFont(text.fontFamily, text.fontSize,
                          text.bold ? fontweight::bold : text.fontWeight);
}

const QImage& measuringDevice() {
    return detail::measuringDevice();
}

// The raster engine hands a fill of more than about 95 spans (a plain shape makes one to three a
// line) to its thread pool and waits for it; for the small pictures drawn here, waking the pool
// costs more than the fill itself. Drawn in bands of this many device lines, a fill stays on the
// drawing thread. A band only clips, so every pixel comes out as it would drawn whole.
constexpr int kInlineBandLines = 24;

// Draws `draw` (which paints inside `area`, in the painter's current coordinates) band by band,
// the bands at fixed lines of the device.
template <class Draw> void inBands(QPainter& p, const QRectF& area, Draw&& draw) {
    const QRect device = p.worldTransform().mapRect(area).toAlignedRect() &
                         QRect(0, 0, p.device()->width(), p.device()->height());
    if (device.height() <= kInlineBandLines) {
        draw();
        return;
    }
    const QTransform transform = p.worldTransform();
    const int end = device.bottom() + 1;
    for (int top = device.top() - device.top() % kInlineBandLines; top < end;
         top += kInlineBandLines) {
        p.save();
        p.resetTransform();
        p.setClipRect(QRect(device.left(), top, device.width(), kInlineBandLines),
                      Qt::IntersectClip);
        p.setWorldTransform(transform);
        draw();
        p.restore();
    }
}

// How a w by h box's corners are rounded: the radius, and how far along each edge a corner's
// curve begins (a continuous corner starts earlier and bends more gently); no rounding when
// either is 0.
struct CornerRounding {
    double radius = 0.0;
    double extent = 0.0;
};

CornerRounding cornerRounding(double w, double h, const LayerState& s) {
    const double limit = std::min(w, h) / 2.0;
    const double radius = std::clamp(std::isnan(s.cornerRadius) ? 0.0 : s.cornerRadius, 0.0, limit);
    if (radius <= 0.0 || s.maskedCorners == 0) {
        return {};
    }
    const bool continuous = s.cornerCurve == CornerCurve::continuous;
    return {radius, continuous ? std::min(radius * 1.528, limit) : radius};
}

// A clip a masking layer set on the painter: its shape's box and corners, and the map from the
// device back into the shape's space (none when the clip is rotated or skewed there).
struct ClipShape {
    double width = 0.0;
    double height = 0.0;
    CornerRounding rounding;
    std::uint8_t corners = 0;
    std::optional<QTransform> fromDevice;
};

// Whether a point of the shape's space lies inside the shape. A corner's curve (circular or
// continuous) never cuts into the quarter circle its extent spans, so a point inside that is
// inside the curve.
bool containsPoint(const ClipShape& clip, QPointF point) {
    const double x = point.x();
    const double y = point.y();
    if (!(x >= 0.0 && x <= clip.width && y >= 0.0 && y <= clip.height)) {
        return false;
    }
    const double e = clip.rounding.extent;
    if (e <= 0.0) {
        return true;
    }
    // The corners counter-clockwise from the bottom-left, y up, with the sides they open to.
    const struct {
        double x, y, inX, inY;
        std::uint8_t bit;
    } corners[4] = {
        {0, 0, 1, 1, kMinXMinYCorner},
        {clip.width, 0, -1, 1, kMaxXMinYCorner},
        {clip.width, clip.height, -1, -1, kMaxXMaxYCorner},
        {0, clip.height, 1, -1, kMinXMaxYCorner},
    };
    for (const auto& c : corners) {
        if (!(clip.corners & c.bit) || std::abs(x - c.x) >= e || std::abs(y - c.y) >= e) {
            continue;
        }
        const double dx = x - (c.x + c.inX * e);
        const double dy = y - (c.y + c.inY * e);
        if (dx * dx + dy * dy > e * e) {
            return false;
        }
    }
    return true;
}

// What the renderer knows of a target while it draws a layer tree into it: whether anything was
// drawn since it was cleared, and the clips the masking layers above the one drawing now set.
// Kept pixels laid over nothing, or opaque and wholly inside every clip, are copied rather than
// blended: the same pixels, at a fraction of the cost.
struct Canvas {
    QPainter* painter = nullptr;
    bool clear = false;
    std::vector<ClipShape> clips;
    Canvas* outer = nullptr;
    // A target whose clearing waits for its first drawing, which may find its pixels in place:
    // what the target held (if known), and what it holds once drawn.
    Bitmap* clearing = nullptr;
    std::optional<Renderer::TargetContents::Base> held;
    std::optional<Renderer::TargetContents::Base> laid;
    int drawings = 0;
};

thread_local Canvas* activeCanvas = nullptr;

// Registers a painter's canvas for as long as it lives; painters without one are drawn into as
// they always were.
class CanvasScope {
public:
    CanvasScope(QPainter& painter, bool clear) : canvas_{&painter, clear, {}, activeCanvas} {
        activeCanvas = &canvas_;
    }
    ~CanvasScope() { activeCanvas = canvas_.outer; }
    Canvas& canvas() { return canvas_; }
    CanvasScope(const CanvasScope&) = delete;
    CanvasScope& operator=(const CanvasScope&) = delete;

private:
    Canvas canvas_;
};

Canvas* canvasOf(const QPainter& p) {
    for (Canvas* canvas = activeCanvas; canvas; canvas = canvas->outer) {
        if (canvas->painter == &p) {
            return canvas;
        }
    }
    return nullptr;
}

// Clears a target whose clearing waited for its first drawing.
void clearNow(Canvas& canvas) {
    if (canvas.clearing) {
        wrap(*canvas.clearing).fill(0u);
        canvas.clearing = nullptr;
    }
}

// Something is about to be drawn into the painter's target other than through drawWholePixels.
void beforeDrawing(const QPainter& p) {
    if (Canvas* canvas = canvasOf(p)) {
        clearNow(*canvas);
        canvas->clear = false;
        ++canvas->drawings;
    }
}

// Notes the clip a masking layer sets (its shape at the painter's transform) until the painter
// state that holds it is restored.
class ClipNote {
public:
    ClipNote(const QPainter& p, double w, double h, const LayerState& s, bool masks)
        : canvas_(masks ? canvasOf(p) : nullptr) {
        if (!canvas_) {
            return;
        }
        ClipShape clip{w, h, cornerRounding(w, h, s), s.maskedCorners, std::nullopt};
        const QTransform& t = p.worldTransform();
        bool invertible = false;
        const QTransform back = t.inverted(&invertible);
        if (invertible && t.type() <= QTransform::TxScale) {
            clip.fromDevice = back;
        }
        canvas_->clips.push_back(clip);
    }
    ~ClipNote() {
        if (canvas_) {
            canvas_->clips.pop_back();
        }
    }
    ClipNote(const ClipNote&) = delete;
    ClipNote& operator=(const ClipNote&) = delete;

private:
    Canvas* canvas_;
};

// Whether every clip on the canvas covers the device rectangle whole. A clip is convex, so the
// rectangle is inside it when its corners are; a device pixel's margin around them keeps the
// antialiased edge (and the curves' flattening) out.
bool insideEveryClip(const Canvas& canvas, const QRect& device) {
    const QPointF corners[4] = {
        QPointF(device.left() - 1.0, device.top() - 1.0),
        QPointF(device.right() + 2.0, device.top() - 1.0),
        QPointF(device.left() - 1.0, device.bottom() + 2.0),
        QPointF(device.right() + 2.0, device.bottom() + 2.0),
    };
    for (const ClipShape& clip : canvas.clips) {
        if (!clip.fromDevice) {
            return false;
        }
        for (const QPointF& corner : corners) {
            if (!containsPoint(clip, clip.fromDevice->map(corner))) {
                return false;
            }
        }
    }
    return true;
}

// What laying a kept drawing down may skip or copy: whether it draws nothing at all, and which
// of its rows hold only opaque pixels. Read once, when the pixels are drawn.
struct PixelCoverage {
    bool blank = true;
    std::vector<bool> opaqueRows;
};

std::shared_ptr<const PixelCoverage> coverageOf(const QImage& pixels) {
    auto coverage = std::make_shared<PixelCoverage>();
    const int width = pixels.width();
    coverage->opaqueRows.resize(std::size_t(std::max(pixels.height(), 0)));
    for (int y = 0; y < pixels.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels.constScanLine(y));
        std::uint32_t all = 0xFFFFFFFFu;
        std::uint32_t any = 0;
        for (int x = 0; x < width; ++x) {
            all &= row[x];
            any |= row[x];
        }
        coverage->opaqueRows[std::size_t(y)] = width > 0 && (all >> 24) == 0xFFu;
        coverage->blank = coverage->blank && any == 0;
    }
    return coverage;
}

bool rowsOpaque(const PixelCoverage& coverage, int top, int lines) {
    for (int row = top; row < top + lines; ++row) {
        if (!coverage.opaqueRows[std::size_t(row)]) {
            return false;
        }
    }
    return true;
}

// Lays a picture down at whole device pixels with the painter untransformed, in slices of
// kInlineBandLines lines: a slice needs no clip of its own (intersecting the clip a rounded
// parent set, once per band, cost more than the copy), and a copy to whole pixels comes out the
// same slice by slice as whole. Blending over a target still clear, or a slice of opaque rows
// wholly inside every clip at full opacity, gives the very pixels the source holds (times the
// clip's cover over a clear target): those are copied, not blended. A drawing known to hold
// nothing is not laid down.
void drawWholePixels(QPainter& p, int x, int y, const QImage& image,
                     const PixelCoverage* coverage = nullptr) {
    if (coverage && coverage->blank) {
        return;
    }
    Canvas* canvas = canvasOf(p);
    const bool ontoClear = canvas && canvas->clear;
    if (canvas) {
        ++canvas->drawings;
        if (canvas->clearing) {
            // The first drawing into a target that may hold it already, laid as before.
            const Bitmap& target = *canvas->clearing;
            Renderer::TargetContents::Base base{
                target.width, target.height, target.scale, image.cacheKey(), x, y, p.opacity(), {}};
            for (const ClipShape& clip : canvas->clips) {
                const QTransform t = clip.fromDevice.value_or(QTransform(0, 0, 0, 0, 0, 0));
                base.clips.insert(base.clips.end(), {clip.width, clip.height, clip.rounding.radius,
                                                     clip.rounding.extent, double(clip.corners),
                                                     clip.fromDevice ? 1.0 : 0.0, t.m11(), t.m12(),
                                                     t.m21(), t.m22(), t.dx(), t.dy()});
            }
            canvas->laid = base;
            if (canvas->held == base) {
                canvas->clearing = nullptr;
                canvas->clear = false;
                return;
            }
            clearNow(*canvas);
        }
        canvas->clear = false;
    }
    const bool copiesOpaque = canvas && coverage && p.opacity() >= 1.0 &&
                              p.compositionMode() == QPainter::CompositionMode_SourceOver;
    const auto lay = [&](int top, int lines) {
        const bool copy =
            ontoClear || (copiesOpaque && rowsOpaque(*coverage, top, lines) &&
                          insideEveryClip(*canvas, QRect(x, y + top, image.width(), lines)));
        if (copy) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
        }
        p.drawImage(QPoint(x, y + top), image, QRect(0, top, image.width(), lines));
        if (copy) {
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
    };
    const int height = image.height();
    if (height <= kInlineBandLines) {
        lay(0, height);
        return;
    }
    const int deviceHeight = p.device()->height();
    for (int top = std::max(0, -y); top < height && y + top < deviceHeight;
         top += kInlineBandLines) {
        lay(top, std::min(kInlineBandLines, height - top));
    }
}

// The outline of a w by h box with the state's rounded corners, y up.
QPainterPath shapePath(double w, double h, const LayerState& s) {
    QPainterPath path;
    const auto [radius, extent] = cornerRounding(w, h, s);
    if (radius <= 0.0) {
        path.addRect(QRectF(0, 0, w, h));
        return path;
    }
    const bool continuous = s.cornerCurve == CornerCurve::continuous;
    // Where each corner's control points sit, as distances from the corner.
    const double control = continuous ? extent * 0.3 : radius * (1.0 - 0.5523);
    struct Corner {
        QPointF at;
        QPointF in;  // unit direction back along the incoming edge
        QPointF out; // unit direction along the outgoing edge
        std::uint8_t bit;
    };
    // Counter-clockwise in y-up space: bottom-left, bottom-right, top-right, top-left.
    const Corner corners[4] = {
        {{0, 0}, {0, 1}, {1, 0}, kMinXMinYCorner},
        {{w, 0}, {-1, 0}, {0, 1}, kMaxXMinYCorner},
        {{w, h}, {0, -1}, {-1, 0}, kMaxXMaxYCorner},
        {{0, h}, {1, 0}, {0, -1}, kMinXMaxYCorner},
    };
    bool first = true;
    for (const auto& c : corners) {
        if (!(s.maskedCorners & c.bit)) {
            first ? path.moveTo(c.at) : path.lineTo(c.at);
            first = false;
            continue;
        }
        const QPointF start = c.at + c.in * extent;
        const QPointF end = c.at + c.out * extent;
        first ? path.moveTo(start) : path.lineTo(start);
        first = false;
        path.cubicTo(c.at + c.in * control, c.at + c.out * control, end);
    }
    path.closeSubpath();
    return path;
}

QRectF contentsRect(const LayerState& s, const Image& image, double w, double h) {
    const Size natural = [&] {
        const Bitmap& bitmap = image.bitmap();
        const double scale = s.contentsScale.value_or(bitmap.scale);
        const double safe = scale > 0.0 ? scale : 1.0;
        return Size{bitmap.width / safe, bitmap.height / safe};
    }();
    switch (s.contentsGravity) {
    case ContentsGravity::resize:
        return {0, 0, w, h};
    case ContentsGravity::center:
        return {(w - natural.width) / 2, (h - natural.height) / 2, natural.width, natural.height};
    case ContentsGravity::resizeAspect:
    case ContentsGravity::resizeAspectFill: {
        if (natural.width <= 0 || natural.height <= 0) {
            return {0, 0, 0, 0};
        }
        const double sx = w / natural.width;
        const double sy = h / natural.height;
        const double k = s.contentsGravity == ContentsGravity::resizeAspect ? std::min(sx, sy)
                                                                            : std::max(sx, sy);
        const double cw = natural.width * k;
        const double ch = natural.height * k;
        return {(w - cw) / 2, (h - ch) / 2, cw, ch};
    }
    }
    return {0, 0, w, h};
}

// The largest contents, in pixels, whose drawings (a tinted template, a look) are kept for reuse:
// icons and symbols, not window pictures.
constexpr std::size_t kLargestKeptContents = 128 * 128;

// Draws a top-down image into a y-up rectangle.
void drawUpright(QPainter& p, const QRectF& r, const QImage& image) {
    p.save();
    p.translate(r.x(), r.y() + r.height());
    p.scale(1.0, -1.0);
    const QRectF area(0, 0, r.width(), r.height());
    inBands(p, area, [&] { p.drawImage(area, image); });
    p.restore();
}

QImage tinted(const QImage& source, const SRGBColor& color) {
    QImage tinted = source.copy();
    QPainter tint(&tinted);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), toQColor(color));
    tint.end();
    return tinted;
}

// A small template image in a tint, made once: contents that may spill out of their frame (a
// tower cell's close chip, a centred symbol) are drawn afresh at every paint, and tinting a copy
// cost more than drawing it. The most recently used are kept.
const QImage* keptTinted(const Image& image, const SRGBColor& color) {
    constexpr std::size_t kKeptTints = 64;
    struct Tinted {
        Image image;
        SRGBColor color;
        QImage pixels;
    };
    static std::list<Tinted> kept; // least recently used first
    if (image.bitmap().pixels.size() > kLargestKeptContents) {
        return nullptr;
    }
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->image == image && it->color == color) {
            kept.splice(kept.end(), kept, it);
            return &kept.back().pixels;
        }
    }
    if (kept.size() >= kKeptTints) {
        kept.pop_front();
    }
    kept.push_back(Tinted{image, color, tinted(wrap(image.bitmap()), color)});
    return &kept.back().pixels;
}

void drawContents(QPainter& p, const LayerState& s, double w, double h) {
    const Image& image = *s.contents;
    if (image.isNull()) {
        return;
    }
    const QRectF r = contentsRect(s, image, w, h);
    const QImage source = wrap(image.bitmap());
    if (image.isTemplate() && s.contentsTint) {
        if (const QImage* kept = keptTinted(image, *s.contentsTint)) {
            drawUpright(p, r, *kept);
        } else {
            drawUpright(p, r, tinted(source, *s.contentsTint));
        }
    } else {
        drawUpright(p, r, source);
    }
}

void drawText(QPainter& p, const TextContent& text, double w, double h) {
    const QFont font = fontFor(text);
    const QFontMetricsF metrics(font, &measuringDevice());
    QString line = QString::fromStdString(text.text);
    if (text.truncatesTail) {
        line = metrics.elidedText(line, Qt::ElideRight, w);
    }
    p.save();
    p.translate(0, h);
    p.scale(1.0, -1.0);
    p.setFont(font);
    p.setPen(toQColor(text.color));
    const Qt::Alignment horizontal = text.alignment == TextAlignment::center  ? Qt::AlignHCenter
                                     : text.alignment == TextAlignment::right ? Qt::AlignRight
                                                                              : Qt::AlignLeft;
    p.setClipRect(QRectF(0, 0, w, h), Qt::IntersectClip);
    p.drawText(QRectF(0, 0, w, h), int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine, line);
    p.restore();
}

// A shadow of the layer's shape: the shape filled, blurred by three box passes, offset.
void drawShadow(QPainter& p, const LayerState& s, const QPainterPath& shape, double opacity) {
    const double radius = std::max(0.0, s.shadowRadius);
    const QTransform device = p.worldTransform();
    const double scale = std::max(std::hypot(device.m11(), device.m12()), 1e-6);
    const int pad = int(std::ceil(radius * scale)) + 1;
    const QRectF box = shape.boundingRect();
    const int iw = int(std::ceil(box.width() * scale)) + 2 * pad;
    const int ih = int(std::ceil(box.height() * scale)) + 2 * pad;
    if (iw <= 0 || ih <= 0 || iw > 8192 || ih > 8192) {
        return;
    }
    QImage mask(iw, ih, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter m(&mask);
        m.setRenderHint(QPainter::Antialiasing);
        m.translate(pad, pad);
        m.scale(scale, scale);
        m.translate(-box.x(), -box.y());
        m.fillPath(shape, toQColor(*s.shadowColor));
    }
    // Three box blurs of a third of the radius each come close to a Gaussian.
    const int r = int(std::round(radius * scale / 3.0));
    if (r > 0) {
        std::vector<std::uint32_t> line;
        auto blur = [&](bool horizontal) {
            const int n = horizontal ? iw : ih;
            const int lines = horizontal ? ih : iw;
            line.resize(std::size_t(n));
            for (int l = 0; l < lines; ++l) {
                auto at = [&](int i) -> std::uint32_t& {
                    return reinterpret_cast<std::uint32_t*>(
                        mask.scanLine(horizontal ? l : i))[horizontal ? i : l];
                };
                for (int i = 0; i < n; ++i) {
                    line[std::size_t(i)] = at(i);
                }
                for (int i = 0; i < n; ++i) {
                    unsigned sum[4] = {0, 0, 0, 0};
                    int count = 0;
                    for (int k = std::max(0, i - r); k <= std::min(n - 1, i + r); ++k) {
                        const auto v = line[std::size_t(k)];
                        sum[0] += v >> 24;
                        sum[1] += (v >> 16) & 0xFF;
                        sum[2] += (v >> 8) & 0xFF;
                        sum[3] += v & 0xFF;
                        ++count;
                    }
                    const unsigned span = unsigned(2 * r + 1);
                    (void)count;
                    at(i) = ((sum[0] / span) << 24) | ((sum[1] / span) << 16) |
                            ((sum[2] / span) << 8) | (sum[3] / span);
                }
            }
        };
        for (int pass = 0; pass < 3; ++pass) {
            blur(true);
            blur(false);
        }
    }
    p.save();
    p.setOpacity(opacity * std::clamp(s.shadowOpacity, 0.0, 1.0));
    p.translate(s.shadowOffset.x, s.shadowOffset.y);
    p.translate(box.x(), box.y());
    p.scale(1.0 / scale, 1.0 / scale);
    p.translate(-pad, -pad);
    // The mask was drawn in y-up space like everything here: no flip.
    p.drawImage(QPointF(0, 0), mask);
    p.restore();
}

void drawLayer(QPainter& p, const Layer& layer, double inheritedOpacity);

// What a layer draws of its own below its sublayers: background, contents and text.
void drawOwn(QPainter& p, const LayerState& s, const QPainterPath& shape) {
    const double w = s.frame.size.width;
    const double h = s.frame.size.height;
    if (s.backgroundColor && s.backgroundColor->alpha > 0.0) {
        const QColor color = toQColor(*s.backgroundColor);
        inBands(p, shape.boundingRect(), [&] { p.fillPath(shape, color); });
    }
    if (s.contents) {
        drawContents(p, s, w, h);
    }
    if (s.text) {
        drawText(p, *s.text, w, h);
    }
}

// Each layer's own drawing is kept as pixels and laid down again while nothing it depends on
// changes: filling even a small antialiased shape costs far more than copying its pixels, and a
// bar redraws every item on every animation frame.
struct OwnPixels {
    std::weak_ptr<const Layer> layer;
    LayerState look; // the values the pixels depend on; placement and opacity left out
    QTransform scale;
    QImage pixels;
    std::shared_ptr<const PixelCoverage> coverage; // of these pixels
};

std::unordered_map<const Layer*, OwnPixels>& ownPixelCache() {
    static std::unordered_map<const Layer*, OwnPixels> cache;
    return cache;
}

void forgetEndedPictures();

// Forgets the pixels of layers that are gone; called once per drawn window.
void pruneOwnPixels() {
    static unsigned frames = 0;
    if (++frames % 64 != 0) {
        return;
    }
    std::erase_if(ownPixelCache(), [](const auto& entry) { return entry.second.layer.expired(); });
    forgetEndedPictures();
}

// Layers made afresh with a look drawn before (a tower's cells at each opening, an item view
// rebuilt) find the pixels of that look here instead of drawing them again; the pixels are
// shared, not copied. The most recently used looks are kept, up to a budget of bytes that counts
// the pixels and the contents images the kept looks hold on to. Looks with large contents (a
// window's picture, captured anew for each opening) are kept only for a picture whose owner
// asked for it, and only while the owner's lifetime for it lives: any other would come back
// seldom and be held alive here.
struct LookPixels {
    std::size_t key = 0;
    LayerState look;
    QTransform scale;
    QPainter::RenderHints hints;
    QImage pixels;
    std::shared_ptr<const PixelCoverage> coverage;
    qint64 bytes = 0;
    // For large contents: kept while this lives (the contents are their owner's to count).
    std::optional<std::weak_ptr<const void>> lifetime;
};

// The large pictures whose drawings may be kept, each with its owner's lifetime for it.
struct BoundPicture {
    Image picture;
    std::weak_ptr<const void> lifetime;
};

std::vector<BoundPicture>& boundPictures() {
    static std::vector<BoundPicture> pictures;
    return pictures;
}

constexpr qint64 kLookPixelBudget = 8 * 1024 * 1024;
constexpr std::size_t kLookPixelEntries = 512;

struct LookPixelStore {
    std::list<LookPixels> entries; // least recently used first
    qint64 bytes = 0;
};

LookPixelStore& lookPixelStore() {
    static LookPixelStore store;
    return store;
}

// Lets go of the large pictures whose lifetimes ended, and of the looks drawn of them.
void forgetEndedPictures() {
    std::erase_if(boundPictures(),
                  [](const BoundPicture& bound) { return bound.lifetime.expired(); });
    auto& store = lookPixelStore();
    for (auto it = store.entries.begin(); it != store.entries.end();) {
        if (it->lifetime && it->lifetime->expired()) {
            store.bytes -= it->bytes;
            it = store.entries.erase(it);
        } else {
            ++it;
        }
    }
}

// The lifetime a large picture's looks are kept for; none for a picture nobody asked to keep.
std::optional<std::weak_ptr<const void>> pictureLifetime(const Image& picture) {
    for (const auto& bound : boundPictures()) {
        if (bound.picture == picture && !bound.lifetime.expired()) {
            return bound.lifetime;
        }
    }
    return std::nullopt;
}

std::size_t lookKey(const LayerState& look, const QTransform& scale, QPainter::RenderHints hints) {
    std::size_t key = 0;
    const auto mix = [&key](std::size_t value) {
        key ^= value + 0x9e3779b97f4a7c15ull + (key << 6) + (key >> 2);
    };
    const auto number = [&mix](double value) { mix(std::hash<double>{}(value)); };
    const auto color = [&](const std::optional<SRGBColor>& c) {
        mix(c.has_value());
        if (c) {
            number(c->red);
            number(c->green);
            number(c->blue);
            number(c->alpha);
        }
    };
    number(look.frame.size.width);
    number(look.frame.size.height);
    number(scale.m11());
    number(scale.m22());
    number(scale.dx());
    number(scale.dy());
    mix(std::size_t(hints.toInt()));
    color(look.backgroundColor);
    number(look.cornerRadius);
    mix(look.maskedCorners);
    mix(std::size_t(look.cornerCurve));
    mix(look.masksToBounds);
    mix(look.contents.has_value());
    if (look.contents) {
        mix(std::hash<const void*>{}(&look.contents->bitmap()));
    }
    mix(std::size_t(look.contentsGravity));
    color(look.contentsTint);
    mix(look.text.has_value());
    if (look.text) {
        mix(std::hash<std::string>{}(look.text->text));
        number(look.text->fontSize);
        color(look.text->color);
    }
    return key;
}

const LookPixels* keptLookPixels(std::size_t key, const LayerState& look, const QTransform& scale,
                                 QPainter::RenderHints hints) {
    auto& store = lookPixelStore();
    for (auto it = store.entries.begin(); it != store.entries.end(); ++it) {
        if (it->key == key && it->hints == hints && it->scale == scale && it->look == look) {
            if (it->lifetime && it->lifetime->expired()) {
                store.bytes -= it->bytes;
                store.entries.erase(it);
                return nullptr;
            }
            store.entries.splice(store.entries.end(), store.entries, it);
            return &*it;
        }
    }
    return nullptr;
}

void keepLookPixels(std::size_t key, const LayerState& look, const QTransform& scale,
                    QPainter::RenderHints hints, const QImage& pixels,
                    const std::shared_ptr<const PixelCoverage>& coverage) {
    qint64 bytes = pixels.sizeInBytes();
    std::optional<std::weak_ptr<const void>> lifetime;
    if (look.contents && !look.contents->isNull()) {
        const std::size_t contents = look.contents->bitmap().pixels.size();
        if (contents > kLargestKeptContents) {
            forgetEndedPictures();
            lifetime = pictureLifetime(*look.contents);
            if (!lifetime) {
                return;
            }
        } else {
            bytes += qint64(contents * sizeof(std::uint32_t));
        }
    }
    auto& store = lookPixelStore();
    if (bytes > kLookPixelBudget / 8) {
        return;
    }
    while (!store.entries.empty() &&
           (store.bytes + bytes > kLookPixelBudget || store.entries.size() >= kLookPixelEntries)) {
        store.bytes -= store.entries.front().bytes;
        store.entries.pop_front();
    }
    store.entries.push_back(
        LookPixels{key, look, scale, hints, pixels, coverage, bytes, std::move(lifetime)});
    store.bytes += bytes;
}

// Whether `next` is `kept` with only a new large picture in it: the next frame of a moving one.
bool showsNextFrame(const LayerState& kept, const LayerState& next) {
    if (!kept.contents || !next.contents || *kept.contents == *next.contents ||
        next.contents->bitmap().pixels.size() <= kLargestKeptContents) {
        return false;
    }
    LayerState withKeptPicture = next;
    withKeptPicture.contents = kept.contents;
    return withKeptPicture == kept;
}

bool drawOwnCached(QPainter& p, const Layer& layer, const LayerState& s, const QPainterPath& shape,
                   double opacity) {
    const bool drawsSomething =
        (s.backgroundColor && s.backgroundColor->alpha > 0.0) || s.contents || s.text;
    if (!drawsSomething) {
        return true;
    }
    // Only an upright, unrotated placement maps to whole device pixels plus a fraction, and
    // contents that may spill out of the frame are drawn directly.
    const QTransform t = p.worldTransform();
    const bool spills = s.contents && !s.masksToBounds &&
                        (s.contentsGravity == ContentsGravity::center ||
                         s.contentsGravity == ContentsGravity::resizeAspectFill);
    if (t.type() > QTransform::TxScale || t.m11() <= 0.0 || t.m22() >= 0.0 || spills) {
        return false;
    }
    const double w = s.frame.size.width;
    const double h = s.frame.size.height;
    // The frame's top-left corner on the device, split into whole pixels and a fraction.
    const double left = t.dx();
    const double top = t.dy() + t.m22() * h;
    const double ix = std::floor(left);
    const double iy = std::floor(top);
    const QTransform local(t.m11(), 0, 0, t.m22(), left - ix, top - iy - t.m22() * h);
    const int width = int(std::ceil(left - ix + w * t.m11()));
    const int height = int(std::ceil(top - iy - h * t.m22()));
    if (width <= 0 || height <= 0 || qint64(width) * height > 16 * 1024 * 1024) {
        return false;
    }
    LayerState look = s;
    look.frame.origin = {};
    look.bounds = Rect::zero();
    look.translation = {};
    look.opacity = 1.0;
    look.hidden = false;
    look.borderColor.reset();
    look.borderWidth = 0.0;
    look.shadowColor.reset();
    look.shadowOpacity = 0.0;
    auto& entry = ownPixelCache()[&layer];
    const auto owner = layer.weak_from_this();
    const bool same = sameObject(entry.layer, owner) && !entry.layer.expired();
    if (same && entry.scale == local && showsNextFrame(entry.look, look)) {
        // A picture that changes with every drawing (a canvas's frames): its pixels kept here
        // would be laid down once and thrown away, a second copy of each frame. It is drawn
        // straight where it shows; a drawing with the same frame again keeps pixels of it.
        entry.look = std::move(look);
        entry.pixels = QImage();
        entry.coverage.reset();
        return false;
    }
    if (!same || !(entry.look == look) || entry.scale != local || entry.pixels.isNull()) {
        const QPainter::RenderHints hints = p.renderHints();
        const std::size_t key = lookKey(look, local, hints);
        if (const LookPixels* kept = keptLookPixels(key, look, local, hints)) {
            entry = OwnPixels{owner, std::move(look), local, kept->pixels, kept->coverage};
        } else {
            QImage pixels(width, height, QImage::Format_ARGB32_Premultiplied);
            pixels.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
            pixels.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
            pixels.fill(Qt::transparent);
            {
                QPainter c(&pixels);
                c.setRenderHints(hints);
                c.setWorldTransform(local);
                if (s.masksToBounds) {
                    c.setClipPath(shape);
                }
                drawOwn(c, s, shape);
            }
            auto coverage = coverageOf(pixels);
            keepLookPixels(key, look, local, hints, pixels, coverage);
            entry =
                OwnPixels{owner, std::move(look), local, std::move(pixels), std::move(coverage)};
        }
    }
    p.save();
    p.resetTransform();
    // A copy to whole pixels needs no filtering; with smooth filtering on, the raster engine
    // takes its slow general path even for an untransformed image.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setOpacity(opacity);
    drawWholePixels(p, int(ix), int(iy), entry.pixels, entry.coverage.get());
    p.restore();
    return true;
}

// Everything a layer draws, in its frame's space (origin at its frame's corner).
void drawBody(QPainter& p, const Layer& layer, const LayerState& s, double opacity) {
    const double w = s.frame.size.width;
    const double h = s.frame.size.height;
    const QPainterPath shape = shapePath(w, h, s);
    if (s.shadowColor && s.shadowOpacity > 0.0 && s.backgroundColor) {
        beforeDrawing(p);
        drawShadow(p, s, shape, opacity);
    }
    p.setOpacity(opacity);
    {
        p.save();
        const ClipNote clip(p, w, h, s, s.masksToBounds);
        if (s.masksToBounds) {
            p.setClipPath(shape, Qt::IntersectClip);
        }
        if (!drawOwnCached(p, layer, s, shape, opacity)) {
            beforeDrawing(p);
            drawOwn(p, s, shape);
        }
        if (!layer.sublayers().empty()) {
            const Rect b = s.bounds;
            p.save();
            if (b.size.width > 0 && b.size.height > 0) {
                p.scale(w / b.size.width, h / b.size.height);
            }
            p.translate(-b.origin.x, -b.origin.y);
            for (const auto& sublayer : layer.sublayers()) {
                drawLayer(p, *sublayer, opacity);
            }
            p.restore();
            p.setOpacity(opacity);
        }
        p.restore();
    }
    if (s.borderColor && s.borderWidth > 0.0) {
        // The border lies inside the shape, above the sublayers.
        QPainterPath inner = shapePath(
            std::max(0.0, w - 2 * s.borderWidth), std::max(0.0, h - 2 * s.borderWidth), [&] {
                LayerState narrower = s;
                narrower.cornerRadius = std::max(0.0, s.cornerRadius - s.borderWidth);
                return narrower;
            }());
        inner.translate(s.borderWidth, s.borderWidth);
        QPainterPath ring = shape.subtracted(inner);
        beforeDrawing(p);
        p.fillPath(ring, toQColor(*s.borderColor));
    }
}

// Draws a layer whose frame's corner the painter is at, with the opacity it shows at. A
// translucent layer fades as one picture: drawn opaque apart from the rest, then laid down at its
// opacity, so that its own overlapping parts do not show through each other.
void drawPlaced(QPainter& p, const Layer& layer, const LayerState& s, double opacity) {
    const bool drawsSeveralParts =
        !layer.sublayers().empty() ||
        (int(s.backgroundColor.has_value()) + int(s.contents.has_value()) +
             int(s.text.has_value()) + int(s.borderColor.has_value() && s.borderWidth > 0.0) >
         1);
    if (opacity >= 1.0 || !drawsSeveralParts) {
        drawBody(p, layer, s, opacity);
        return;
    }
    QImage group(p.device()->width(), p.device()->height(), QImage::Format_ARGB32_Premultiplied);
    group.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    group.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    group.fill(Qt::transparent);
    {
        QPainter g(&group);
        const CanvasScope canvas(g, true);
        g.setRenderHints(p.renderHints());
        g.setWorldTransform(p.worldTransform());
        drawBody(g, layer, s, 1.0);
    }
    p.save();
    p.resetTransform();
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.setOpacity(opacity);
    drawWholePixels(p, 0, 0, group);
    p.restore();
}

void drawLayer(QPainter& p, const Layer& layer, double inheritedOpacity) {
    const LayerState s = layer.presentation();
    if (s.hidden || !(s.opacity > 0.0)) {
        return;
    }
    p.save();
    p.translate(s.frame.origin.x + s.translation.x, s.frame.origin.y + s.translation.y);
    drawPlaced(p, layer, s, inheritedOpacity * std::min(s.opacity, 1.0));
    p.restore();
}

void preparePainter(QPainter& p, const Bitmap& target) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The one flip: y-up points to top-down pixels.
    p.translate(0, target.height);
    p.scale(target.scale, -target.scale);
}

} // namespace

Bitmap Renderer::renderWindow(const Layer& root, Size size, double scale,
                              std::optional<SRGBColor> clearColor) {
    Bitmap target = Bitmap::blank(int(std::ceil(size.width * scale - 1e-9)),
                                  int(std::ceil(size.height * scale - 1e-9)), scale);
    renderWindowInto(target, root, clearColor);
    return target;
}

void Renderer::renderWindowInto(Bitmap& target, const Layer& root,
                                std::optional<SRGBColor> clearColor) {
    if (target.isEmpty()) {
        return;
    }
    pruneOwnPixels();
    QImage image = wrap(target);
    image.fill(clearColor ? toQColor(*clearColor) : QColor(Qt::transparent));
    QPainter p(&image);
    const CanvasScope canvas(p, !clearColor);
    preparePainter(p, target);
    drawLayer(p, root, 1.0);
}

void Renderer::renderWindowInto(Bitmap& target, const Layer& root, TargetContents& contents) {
    const std::optional<TargetContents::Base> held = std::exchange(contents.base_, std::nullopt);
    if (target.isEmpty()) {
        return;
    }
    pruneOwnPixels();
    QImage image = wrap(target);
    QPainter p(&image);
    CanvasScope scope(p, true);
    Canvas& canvas = scope.canvas();
    canvas.clearing = &target;
    canvas.held = held;
    preparePainter(p, target);
    drawLayer(p, root, 1.0);
    clearNow(canvas);
    if (canvas.drawings == 1) {
        contents.base_ = canvas.laid;
    }
}

Bitmap Renderer::renderLayerContents(const Layer& layer, const Rect& rectInBounds, double scale) {
    const Rect r = rectInBounds.standardized();
    Bitmap target = Bitmap::blank(int(std::ceil(r.width() * scale - 1e-9)),
                                  int(std::ceil(r.height() * scale - 1e-9)), scale);
    if (target.isEmpty()) {
        return target;
    }
    const LayerState s = layer.presentation();
    if (s.hidden || !(s.opacity > 0.0)) {
        return target;
    }
    QImage image = wrap(target);
    QPainter p(&image);
    const CanvasScope canvas(p, true);
    preparePainter(p, target);
    // Bounds space to frame space, as drawLayer would place the layer, minus its position.
    const Rect b = s.bounds;
    const double sx = b.size.width > 0 ? s.frame.size.width / b.size.width : 1.0;
    const double sy = b.size.height > 0 ? s.frame.size.height / b.size.height : 1.0;
    p.translate(b.origin.x - r.origin.x, b.origin.y - r.origin.y);
    p.scale(1.0 / sx, 1.0 / sy);
    drawPlaced(p, layer, s, std::min(s.opacity, 1.0));
    return target;
}

std::int64_t Renderer::shedKeptLooks(std::int64_t keptBytes) {
    auto& store = lookPixelStore();
    const qint64 before = store.bytes;
    while (!store.entries.empty() && store.bytes > keptBytes) {
        store.bytes -= store.entries.front().bytes;
        store.entries.pop_front();
    }
    return before - store.bytes;
}

std::int64_t Renderer::keptLookBytes() {
    return lookPixelStore().bytes;
}

void Renderer::keepDrawingsOf(const Image& picture, std::weak_ptr<const void> lifetime) {
    forgetEndedPictures();
    if (picture.isNull() || lifetime.expired()) {
        return;
    }
    for (auto& bound : boundPictures()) {
        if (bound.picture == picture) {
            bound.lifetime = std::move(lifetime);
            return;
        }
    }
    boundPictures().push_back(BoundPicture{picture, std::move(lifetime)});
}

Size measureText(const TextContent& text) {
    // The same few lines are measured over and over (a tower's cell plans and its labels' fitting
    // at every opening, the bar's labels on every pass), and shaping a line costs far more than
    // finding it. Kept by the font as it resolves, so a new system family measures anew.
    constexpr std::size_t kKeptMeasurements = 4096;
    thread_local std::unordered_map<std::string, Size> measured;
    const QFont font = fontFor(text);
    std::string key = font.key().toStdString();
    key += '\n';
    key += text.text;
    if (const auto found = measured.find(key); found != measured.end()) {
        return found->second;
    }
    if (measured.size() >= kKeptMeasurements) {
        measured.clear();
    }
    const QFontMetricsF metrics(font, &measuringDevice());
    const Size size{metrics.horizontalAdvance(QString::fromStdString(text.text)), metrics.height()};
    measured.emplace(std::move(key), size);
    return size;
}

} // namespace vorlane::platform
