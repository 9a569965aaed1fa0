// Work on images and bitmaps: loading, drawing an image into a bitmap (a template image in its
// tint), cropping, the symbols the bar draws by name (our own artwork) and named images of the
// desktop's icon theme, each with a bundled fallback.
#pragma once

#include "Platform/Geometry/Color.h"
#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vorlane::platform {

// What an image file's bytes say of its size without drawing it: the pixel size its header (or,
// for a format that names none, its decoded picture) gives, and for a vector image its own size.
struct ImageBytesSize {
    std::int64_t pixelWidth = 0;
    std::int64_t pixelHeight = 0;

    bool operator==(const ImageBytesSize&) const = default;
};

class Images {
public:
    // Absent when no image reader of the toolkit takes the bytes or they name no size.
    static std::optional<ImageBytesSize> sizeOf(std::span<const std::uint8_t> bytes);
    // A PNG, JPEG, SVG or other file Qt reads, at a scale (pixels per point); absent when it
    // cannot be read.
    static std::optional<Image> fromFile(const std::string& path, double scale = 1.0);
    // An icon file read as fromFile reads it at scale 1, or its picture kept from an earlier
    // start while the file is unchanged (keepDrawnIconsIn).
    static std::optional<Image> iconFromFile(const std::string& path);
    // Where the icons drawn from files (iconFromFile, the icon theme's) and the kit's own
    // artwork are kept for the next start; none (the default) keeps nothing.
    static void keepDrawnIconsIn(std::optional<std::filesystem::path> folder);
    // Draws an image into a rectangle of a bitmap, given in the bitmap's points bottom-left
    // with y up, scaled to fill it; a template image is drawn in the tint (black without one).
    static void draw(const Image& image, Bitmap& target, const Rect& rectInPoints,
                     std::optional<SRGBColor> tint = std::nullopt);
    // A new image of the image drawn at another point size and scale.
    static Image resized(const Image& image, Size pointSize, double scale);
    // The pixels of a rectangle given in pixels from the top left, cut to the bitmap; the
    // scale and the template flag stay. Absent when nothing is left.
    static std::optional<Image> crop(const Image& image, int x, int y, int width, int height);
    // The image treated as an item's look asks, in this order: a grayscale copy (luminance by
    // the sRGB weights), then the tint laid over it where it has pixels (source-atop, so its
    // alpha is kept; a tinted image is no template any more), then drawn at opacity 0.4 when
    // dimmed. Without any treatment the same image comes back.
    static Image treated(const Image& image, std::optional<SRGBColor> tint, bool grayscale,
                         bool dim);
};

// Symbols by the names the bar's code uses ("macwindow", "app.dashed", "xmark", ...): template
// images drawn from the kit's own SVG artwork. Any other name is looked up in the desktop's icon
// theme ("org.example.Editor", "folder-music"), whose icons keep their own colours.
class Symbols {
public:
    // The names the kit's own artwork draws.
    static const std::vector<std::string>& names();
    // The kit's artwork of that name, else the icon theme's; absent for a name neither has.
    static std::optional<Image> image(const std::string& name, double pointSize, double scale);
    // The icon theme's icon of that name alone; absent when the theme has none (or there is no
    // GUI application to draw it).
    static std::optional<Image> themeIcon(const std::string& name, double pointSize, double scale);
};

enum class NamedImage { trashEmpty, trashFull };

class NamedImages {
public:
    // From the desktop's icon theme ("user-trash", "user-trash-full"), else the kit's own
    // drawing, so there is always an image.
    static Image image(NamedImage name, double pointSize, double scale);
    // Whether the last image() call found the theme's icon.
    static bool lastCameFromTheme();
};

// The icon the desktop shows for a file or folder: the icon theme's for its type (read from its
// name and contents), else the kit's own drawing of a document or a folder, so a path always has
// one.
class FileIcons {
public:
    static Image image(const std::string& path, double pointSize, double scale);
};

} // namespace vorlane::platform
