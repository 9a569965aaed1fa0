// Images through QImage and QPainter; SVG documents through the module that draws them.
#include "Platform/UI/Images.h"

#include <QBuffer>
#include <QByteArray>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>
#include <QXmlStreamReader>

#include "Platform/Icons/IconTheme.h"
#include "Platform/Loading/DynamicImage.h"
#include "Platform/Text/NumberText.h"
#include "Platform/UI/IconPictureStore.h"
#include "Platform/UI/SvgDrawingModule.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

namespace vorlane::platform {

namespace {

// A length in user units: a number alone or followed by "px".
std::optional<double> userUnitLength(QStringView text) {
    text = text.trimmed();
    if (text.endsWith(u"px")) {
        text.chop(2);
    }
    const auto value = parseDouble(text.toString().toStdString());
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return value;
}

// The width and height a vector image's root declares in user units, rounded to whole pixels
// with halves away from zero: the toolkit's reader cuts them towards zero. Nothing when the root
// declares no such pair.
std::optional<ImageBytesSize> declaredVectorSize(const QByteArray& data) {
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() != u"svg") {
            return std::nullopt;
        }
        const auto width = userUnitLength(xml.attributes().value(QStringLiteral("width")));
        const auto height = userUnitLength(xml.attributes().value(QStringLiteral("height")));
        if (!width || !height || *width <= 0 || *height <= 0 ||
            *width >= double(std::numeric_limits<int>::max()) ||
            *height >= double(std::numeric_limits<int>::max())) {
            return std::nullopt;
        }
        const auto rounded = ImageBytesSize{std::llround(*width), std::llround(*height)};
        if (rounded.pixelWidth <= 0 || rounded.pixelHeight <= 0) {
            return std::nullopt;
        }
        return rounded;
    }
    return std::nullopt;
}

QImage view(const Bitmap& bitmap) {
    return QImage(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width, bitmap.height,
                  bitmap.width * 4, QImage::Format_ARGB32_Premultiplied);
}

Bitmap bitmapOf(const QImage& image, double scale) {
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    Bitmap bitmap = Bitmap::blank(argb.width(), argb.height(), scale);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(argb.constScanLine(y));
        std::copy(row, row + argb.width(),
                  bitmap.pixels.begin() + std::ptrdiff_t(y) * argb.width());
    }
    return bitmap;
}

int pixels(double points, double scale) {
    return std::max(1, int(std::lround(points * scale)));
}

QColor qcolor(const SRGBColor& c) {
    auto unit = [](double v) { return std::clamp(std::isnan(v) ? 0.0 : v, 0.0, 1.0); };
    return QColor::fromRgbF(float(unit(c.red)), float(unit(c.green)), float(unit(c.blue)),
                            float(unit(c.alpha)));
}

// Our own artwork on a 24 by 24 grid, drawn in black: only the shape counts.
const std::map<std::string, const char*>& artwork() {
    static const std::map<std::string, const char*>
        table =
            {
                {"macwindow",
                 R"(<rect x="3" y="5" width="18" height="14" rx="2" fill="none" stroke="#000" stroke-width="1.6"/><path d="M3 9h18" stroke="#000" stroke-width="1.6"/>)"},
                {"app",
                 R"(<rect x="4" y="4" width="16" height="16" rx="4" fill="none" stroke="#000" stroke-width="1.6"/>)"},
                {"app.fill", R"(<rect x="4" y="4" width="16" height="16" rx="4" fill="#000"/>)"},
                {"app.dashed",
                 R"(<rect x="4" y="4" width="16" height="16" rx="4" fill="none" stroke="#000" stroke-width="1.6" stroke-dasharray="3 2"/>)"},
                {"app.badge",
                 R"(<rect x="4" y="4" width="16" height="16" rx="4" fill="none" stroke="#000" stroke-width="1.6"/><circle cx="19" cy="5" r="3.5" fill="#000"/>)"},
                {"arrow.up.forward.app",
                 R"(<rect x="4" y="4" width="16" height="16" rx="4" fill="none" stroke="#000" stroke-width="1.6"/><path d="M9 15l6-6M10 9h5v5" fill="none" stroke="#000" stroke-width="1.6"/>)"},
                {"star.fill",
                 R"(<path d="M12 3l2.7 5.6 6.1.8-4.5 4.2 1.1 6.1L12 16.8 6.6 19.7l1.1-6.1L3.2 9.4l6.1-.8z" fill="#000"/>)"},
                {"xmark",
                 R"(<path d="M6 6l12 12M18 6L6 18" stroke="#000" stroke-width="2" stroke-linecap="round"/>)"},
                {"xmark.circle.fill",
                 R"(<circle cx="12" cy="12" r="9" fill="#000"/><path d="M9 9l6 6M15 9l-6 6" stroke="#fff" stroke-width="1.8" stroke-linecap="round"/>)"},
                {"questionmark",
                 R"(<path d="M8.5 8.5a3.5 3.5 0 1 1 5 3.2c-1 .5-1.5 1.2-1.5 2.3v1" fill="none" stroke="#000" stroke-width="2" stroke-linecap="round"/><circle cx="12" cy="19" r="1.3" fill="#000"/>)"},
                {"questionmark.folder",
                 R"(<path d="M3 7h6l2 2h10v10H3z" fill="none" stroke="#000" stroke-width="1.6"/><path d="M10.5 12a1.6 1.6 0 1 1 2 1.5v1" fill="none" stroke="#000" stroke-width="1.4"/><circle cx="12.3" cy="16.6" r=".8" fill="#000"/>)"},
                {"questionmark.document",
                 R"(<path d="M6 3h8l4 4v14H6z" fill="none" stroke="#000" stroke-width="1.6"/><path d="M10.5 11a1.6 1.6 0 1 1 2 1.5v1" fill="none" stroke="#000" stroke-width="1.4"/><circle cx="12.3" cy="16" r=".8" fill="#000"/>)"},
                {"photo",
                 R"(<rect x="3" y="5" width="18" height="14" rx="2" fill="none" stroke="#000" stroke-width="1.6"/><path d="M5 17l5-5 4 4 2-2 3 3" fill="none" stroke="#000" stroke-width="1.6"/><circle cx="16" cy="9" r="1.6" fill="#000"/>)"},
                {"person.fill",
                 R"(<circle cx="12" cy="8" r="4" fill="#000"/><path d="M4 21c0-4.4 3.6-7 8-7s8 2.6 8 7z" fill="#000"/>)"},
                {"minus",
                 R"(<path d="M5 12h14" stroke="#000" stroke-width="2" stroke-linecap="round"/>)"},
                {"link",
                 R"(<path d="M10 14l4-4M9 11l-2 2a3 3 0 0 0 4 4l2-2M15 13l2-2a3 3 0 0 0-4-4l-2 2" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round"/>)"},
                {"square.grid.2x2",
                 R"(<rect x="4" y="4" width="7" height="7" rx="1.5" fill="none" stroke="#000" stroke-width="1.5"/><rect x="13" y="4" width="7" height="7" rx="1.5" fill="none" stroke="#000" stroke-width="1.5"/><rect x="4" y="13" width="7" height="7" rx="1.5" fill="none" stroke="#000" stroke-width="1.5"/><rect x="13" y="13" width="7" height="7" rx="1.5" fill="none" stroke="#000" stroke-width="1.5"/>)"},
                {"square.fill", R"(<rect x="4" y="4" width="16" height="16" rx="2" fill="#000"/>)"},
                {"doc",
                 R"(<path d="M6 3h8l4 4v14H6z" fill="none" stroke="#000" stroke-width="1.6" stroke-linejoin="round"/><path d="M14 3v4h4" fill="none" stroke="#000" stroke-width="1.6" stroke-linejoin="round"/>)"},
                {"folder",
                 R"(<path d="M3 6h6l2 2h10v11H3z" fill="none" stroke="#000" stroke-width="1.6" stroke-linejoin="round"/>)"},
                {"ellipsis.circle",
                 R"(<circle cx="12" cy="12" r="9" fill="none" stroke="#000" stroke-width="1.6"/><circle cx="8" cy="12" r="1.3" fill="#000"/><circle cx="12" cy="12" r="1.3" fill="#000"/><circle cx="16" cy="12" r="1.3" fill="#000"/>)"},
                {"checkmark.circle.fill",
                 R"(<circle cx="12" cy="12" r="9" fill="#000"/><path d="M8 12.5l3 3 5-6" fill="none" stroke="#fff" stroke-width="1.8" stroke-linecap="round"/>)"},
                {"arrow.uturn.backward",
                 R"(<path d="M9 6L4 11l5 5M4 11h10a5 5 0 0 1 0 10h-3" fill="none" stroke="#000" stroke-width="1.8" stroke-linecap="round" stroke-linejoin="round"/>)"},
                // Fallbacks of the named images.
                {"trash",
                 R"(<path d="M5 7h14M9 7V4h6v3M7 7l1 13h8l1-13" fill="none" stroke="#000" stroke-width="1.6" stroke-linejoin="round"/>)"},
                {"trash.full",
                 R"(<path d="M5 7h14M9 7V4h6v3M7 7l1 13h8l1-13" fill="none" stroke="#000" stroke-width="1.6" stroke-linejoin="round"/><path d="M9 10h6l-.6 8H9.6z" fill="#000"/>)"},
            };
    return table;
}

#ifndef VORLANE_SVG_DRAWING_MODULE
#define VORLANE_SVG_DRAWING_MODULE nullptr
#endif

// Opened once, with the first document drawn, and kept for the life of the process.
const DynamicImage::ModuleWithEntry<VorlaneDrawSvg>& svgDrawingModule() {
    static const auto opened = DynamicImage::openModuleWith<VorlaneDrawSvg>(
        "libVorlaneSvgDrawing.so", VORLANE_SVG_DRAWING_MODULE, vorlaneDrawSvgName);
    return opened;
}

// The document (its bytes, or the file they name) drawn into a square of `side` pixels; absent
// when it could not be drawn (or the module is not there).
std::optional<QImage> drawnSvg(const QByteArray& source, bool isFile, bool symbol, int side) {
    const auto entry = svgDrawingModule().entry;
    if (entry == nullptr || side <= 0) {
        return std::nullopt;
    }
    QImage picture(side, side, QImage::Format_ARGB32_Premultiplied);
    VorlaneSvgDrawing drawing;
    drawing.source = source.constData();
    drawing.sourceSize = std::size_t(source.size());
    drawing.sourceIsFile = isFile ? 1 : 0;
    drawing.symbol = symbol ? 1 : 0;
    drawing.side = side;
    drawing.pixels = reinterpret_cast<std::uint32_t*>(picture.bits());
    if (entry(&drawing) == 0) {
        return std::nullopt;
    }
    return picture;
}

// An image file as the toolkit reads it. A ".png" goes to its own PNG reader first: a reader that
// may detect the format (the default, with or without a format named) loads every image-format
// plugin, and the libraries they link, to ask each whether it reads that format, which at the
// bar's start (the trash's icon) cost more than the rest of the first frame's drawing. A file that
// is not what its name says is read again the general way.
QImage readImageFile(const QString& file) {
    if (file.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
        QImageReader reader(file, "png");
        reader.setAutoDetectImageFormat(false);
        QImage read = reader.read();
        if (!read.isNull()) {
            return read;
        }
    }
    QImageReader reader(file);
    return reader.read();
}

// Without a desktop's platform theme (offscreen, a bare X server) Qt looks for icon themes only
// in its resources: add the freedesktop folders once.
// The icon file at `path` drawn into a square of `side` pixels, its proportions kept and
// centred; a vector icon drawn at that size rather than scaled from its own.
std::optional<QImage> iconPicture(const std::string& path, int side) {
    const QString file = QString::fromStdString(path);
    QImage picture;
    if (file.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        auto drawn = drawnSvg(file.toUtf8(), true, false, side);
        if (!drawn) {
            return std::nullopt;
        }
        picture = std::move(*drawn);
    } else {
        const QImage read = readImageFile(file);
        if (read.isNull()) {
            return std::nullopt;
        }
        const QImage scaled =
            read.size() == QSize(side, side)
                ? read
                : read.scaled(side, side, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        picture = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.drawImage((side - scaled.width()) / 2, (side - scaled.height()) / 2, scaled);
    }
    return picture;
}

// Where drawn icons are kept between starts; none until the program says where.
struct IconStoreSlot {
    std::mutex mutex;
    std::shared_ptr<const IconPictureStore> store;
};

IconStoreSlot& iconStoreSlot() {
    static IconStoreSlot slot;
    return slot;
}

// What a kept picture was drawn from: an icon file, or a document the program holds.
enum class KeptFrom { file, document };

// The icon file's (or document's) picture at `side` pixels (0: its own size) as kept from an
// earlier drawing, else drawn by `draw` and kept.
std::optional<QImage> keptOrDrawn(const std::string& source, int side,
                                  const std::function<std::optional<QImage>()>& draw,
                                  KeptFrom from = KeptFrom::file) {
    std::shared_ptr<const IconPictureStore> store;
    {
        auto& slot = iconStoreSlot();
        const std::lock_guard lock(slot.mutex);
        store = slot.store;
    }
    if (!store) {
        return draw();
    }
    // A picture drawn now is handed on as drawn; only a kept one is made an image again.
    std::optional<QImage> drawn;
    const auto drawAsBitmap = [&]() -> std::optional<Bitmap> {
        drawn = draw();
        if (!drawn || drawn->isNull()) {
            return std::nullopt;
        }
        return bitmapOf(*drawn, 1.0);
    };
    const auto picture = from == KeptFrom::file
                             ? store->keptOrDrawn(source, side, drawAsBitmap)
                             : store->keptOrDrawnDocument(source, side, drawAsBitmap);
    if (drawn) {
        return drawn;
    }
    if (!picture) {
        return std::nullopt;
    }
    return view(*picture).copy();
}

std::optional<Image> renderArtwork(const std::string& name, double pointSize, double scale) {
    const auto found = artwork().find(name);
    if (found == artwork().end()) {
        return std::nullopt;
    }
    const QByteArray svg =
        QByteArray(R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)") +
        found->second + "</svg>";
    const int side = pixels(pointSize, scale);
    // Kept between starts like an icon file's picture: drawing it opens the drawing module and
    // parses the document, which the bar's first pass would otherwise do for each symbol.
    auto image = keptOrDrawn(
        svg.toStdString(), side, [&] { return drawnSvg(svg, false, true, side); },
        KeptFrom::document);
    if (!image) {
        // Without the module a known symbol is still a picture of its size, clear.
        image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
        image->fill(Qt::transparent);
    }
    return Image(bitmapOf(*image, scale), true);
}

// The icon files drawn lately, by file and size, with the file's change time and length when it
// was read: the bar draws the same few themed icons in every pass (the trash's among them), and
// reading and decoding each file again cost a pass more than the rest of its drawing. A file
// changed since is read again.
class ThemePictureMemo {
public:
    std::optional<QImage> picture(const std::string& path, int side) {
        const QFileInfo file(QString::fromStdString(path));
        const Stamp stamp{file.lastModified().toMSecsSinceEpoch(), file.size()};
        const Key key{path, side};
        {
            const std::lock_guard lock(mutex_);
            if (const auto found = drawn_.find(key);
                found != drawn_.end() && found->second.stamp == stamp) {
                return found->second.picture;
            }
        }
        auto picture = keptOrDrawn(path, side, [&] { return iconPicture(path, side); });
        if (picture) {
            const std::lock_guard lock(mutex_);
            if (drawn_.size() >= capacity) {
                drawn_.clear();
            }
            drawn_[key] = Drawn{stamp, *picture};
        }
        return picture;
    }

private:
    // Enough for every icon a crowded bar shows at two sizes; the memo starts afresh past it.
    static constexpr std::size_t capacity = 512;
    using Key = std::pair<std::string, int>;
    struct Stamp {
        qint64 modified = 0;
        qint64 length = 0;
        bool operator==(const Stamp&) const = default;
    };
    struct Drawn {
        Stamp stamp;
        QImage picture;
    };
    std::mutex mutex_;
    std::map<Key, Drawn> drawn_;
};

// The desktop icon theme's icon of that name at `side` pixels; absent when no theme has it.
std::optional<QImage> themePicture(const std::string& name, int side) {
    const auto path = desktopIconTheme()->find(name, side);
    if (!path) {
        return std::nullopt;
    }
    static ThemePictureMemo memo;
    return memo.picture(*path, side);
}

bool& cameFromTheme() {
    static bool value = false;
    return value;
}

} // namespace

std::optional<ImageBytesSize> Images::sizeOf(std::span<const std::uint8_t> bytes) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
    }
    // Borrowed, not copied: the buffer lives only for this call.
    const QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<qsizetype>(bytes.size()));
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QImageReader reader(&buffer);
    if (!reader.canRead()) {
        return std::nullopt;
    }
    if (reader.format() == "svg") {
        if (const auto declared = declaredVectorSize(data)) {
            return declared;
        }
    }
    QSize size = reader.size();
    if (!size.isValid()) {
        const QImage image = reader.read();
        if (image.isNull()) {
            return std::nullopt;
        }
        size = image.size();
    }
    if (size.width() <= 0 || size.height() <= 0) {
        return std::nullopt;
    }
    return ImageBytesSize{size.width(), size.height()};
}

std::optional<Image> Images::iconFromFile(const std::string& path) {
    const auto picture = keptOrDrawn(path, 0, [&]() -> std::optional<QImage> {
        QImage read = readImageFile(QString::fromStdString(path));
        if (read.isNull()) {
            return std::nullopt;
        }
        return read;
    });
    if (!picture) {
        return std::nullopt;
    }
    return Image(bitmapOf(*picture, 1.0));
}

void Images::keepDrawnIconsIn(std::optional<std::filesystem::path> folder) {
    auto store = folder ? std::make_shared<const IconPictureStore>(std::move(*folder)) : nullptr;
    auto& slot = iconStoreSlot();
    const std::lock_guard lock(slot.mutex);
    slot.store = std::move(store);
}

std::optional<Image> Images::fromFile(const std::string& path, double scale) {
    const QImage image = readImageFile(QString::fromStdString(path));
    if (image.isNull()) {
        return std::nullopt;
    }
    return Image(bitmapOf(image, scale > 0.0 ? scale : 1.0));
}

void Images::draw(const Image& image, Bitmap& target, const Rect& rectInPoints,
                  std::optional<SRGBColor> tint) {
    if (image.isNull() || target.isEmpty()) {
        return;
    }
    QImage canvas(reinterpret_cast<uchar*>(target.pixels.data()), target.width, target.height,
                  target.width * 4, QImage::Format_ARGB32_Premultiplied);
    QImage source = view(image.bitmap()).copy();
    if (image.isTemplate()) {
        QPainter shade(&source);
        shade.setCompositionMode(QPainter::CompositionMode_SourceIn);
        shade.fillRect(source.rect(), qcolor(tint.value_or(SRGBColor{0, 0, 0, 1})));
    }
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double s = target.scale;
    // Bottom-left with y up, to the bitmap's rows from the top.
    const QRectF at(rectInPoints.origin.x * s,
                    target.height - (rectInPoints.origin.y + rectInPoints.size.height) * s,
                    rectInPoints.size.width * s, rectInPoints.size.height * s);
    painter.drawImage(at, source);
}

Image Images::resized(const Image& image, Size pointSize, double scale) {
    Bitmap bitmap =
        Bitmap::blank(pixels(pointSize.width, scale), pixels(pointSize.height, scale), scale);
    if (!image.isNull()) {
        const QImage scaled = view(image.bitmap())
                                  .scaled(bitmap.width, bitmap.height, Qt::IgnoreAspectRatio,
                                          Qt::SmoothTransformation);
        bitmap = bitmapOf(scaled, scale);
    }
    return Image(std::move(bitmap), image.isTemplate());
}

std::optional<Image> Images::crop(const Image& image, int x, int y, int width, int height) {
    if (image.isNull()) {
        return std::nullopt;
    }
    const Bitmap& from = image.bitmap();
    const int x0 = std::clamp(x, 0, from.width);
    const int y0 = std::clamp(y, 0, from.height);
    const int x1 = std::clamp(x + std::max(width, 0), 0, from.width);
    const int y1 = std::clamp(y + std::max(height, 0), 0, from.height);
    if (x1 <= x0 || y1 <= y0) {
        return std::nullopt;
    }
    Bitmap cut = Bitmap::blank(x1 - x0, y1 - y0, from.scale);
    for (int row = y0; row < y1; ++row) {
        for (int column = x0; column < x1; ++column) {
            cut.setPixel(column - x0, row - y0, from.pixel(column, row));
        }
    }
    return Image(std::move(cut), image.isTemplate());
}

Image Images::treated(const Image& image, std::optional<SRGBColor> tint, bool grayscale, bool dim) {
    if (image.isNull() || (!tint && !grayscale && !dim)) {
        return image;
    }
    Bitmap bitmap = image.bitmap();
    const auto channel = [](double value) {
        return static_cast<std::uint32_t>(std::clamp(std::lround(value), 0L, 255L));
    };
    const double tintAlpha = tint ? std::clamp(tint->alpha, 0.0, 1.0) : 0.0;
    for (std::uint32_t& pixel : bitmap.pixels) {
        double a = alphaOf(pixel);
        double r = redOf(pixel);
        double g = greenOf(pixel);
        double b = blueOf(pixel);
        if (grayscale) {
            const double gray = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            r = g = b = gray;
        }
        if (tint) {
            // Premultiplied source-atop: the tint where the image is, the image's alpha kept.
            r = std::clamp(tint->red, 0.0, 1.0) * 255.0 * tintAlpha * (a / 255.0) +
                r * (1 - tintAlpha);
            g = std::clamp(tint->green, 0.0, 1.0) * 255.0 * tintAlpha * (a / 255.0) +
                g * (1 - tintAlpha);
            b = std::clamp(tint->blue, 0.0, 1.0) * 255.0 * tintAlpha * (a / 255.0) +
                b * (1 - tintAlpha);
        }
        if (dim) {
            a *= 0.4;
            r *= 0.4;
            g *= 0.4;
            b *= 0.4;
        }
        pixel = channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
    }
    return Image(std::move(bitmap), image.isTemplate() && !tint);
}

const std::vector<std::string>& Symbols::names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto& [name, svg] : artwork()) {
            if (name != "trash" && name != "trash.full") {
                all.push_back(name);
            }
        }
        return all;
    }();
    return names;
}

std::optional<Image> Symbols::image(const std::string& name, double pointSize, double scale) {
    if (name == "trash" || name == "trash.full") {
        return std::nullopt;
    }
    if (auto drawn = renderArtwork(name, pointSize, scale)) {
        return drawn;
    }
    return themeIcon(name, pointSize, scale);
}

std::optional<Image> Symbols::themeIcon(const std::string& name, double pointSize, double scale) {
    // A name with a path in it would be read as a file, not looked up in the theme.
    if (name.empty() || name.find('/') != std::string::npos ||
        !qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return std::nullopt;
    }
    const auto picture = themePicture(name, pixels(pointSize, scale));
    if (!picture) {
        return std::nullopt;
    }
    return Image(bitmapOf(*picture, scale));
}

Image NamedImages::image(NamedImage name, double pointSize, double scale) {
    const std::string themeName = name == NamedImage::trashFull ? "user-trash-full" : "user-trash";
    if (const auto picture = themePicture(themeName, pixels(pointSize, scale))) {
        cameFromTheme() = true;
        return Image(bitmapOf(*picture, scale));
    }
    cameFromTheme() = false;
    return *renderArtwork(name == NamedImage::trashFull ? "trash.full" : "trash", pointSize, scale);
}

Image FileIcons::image(const std::string& path, double pointSize, double scale) {
    const QString file = QString::fromStdString(path);
    const bool folder = QFileInfo(file).isDir();
    // The shared MIME database's type of the file, by its name and its first bytes.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    std::vector<std::string> names;
    if (folder) {
        names.emplace_back("folder");
    } else {
        names.push_back(type.iconName().toStdString());
        names.push_back(type.genericIconName().toStdString());
        names.emplace_back("text-x-generic");
    }
    const int side = pixels(pointSize, scale);
    for (const auto& name : names) {
        if (const auto picture = themePicture(name, side)) {
            return Image(bitmapOf(*picture, scale));
        }
    }
    return *renderArtwork(folder ? "folder" : "doc", pointSize, scale);
}

bool NamedImages::lastCameFromTheme() {
    return cameFromTheme();
}

} // namespace vorlane::platform
