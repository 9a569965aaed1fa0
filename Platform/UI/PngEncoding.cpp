#include "Platform/UI/PngEncoding.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace vorlane::platform {

std::optional<std::vector<std::uint8_t>> pngBytes(const Bitmap& bitmap) {
    if (bitmap.isEmpty() ||
        bitmap.pixels.size() != std::size_t(bitmap.width) * std::size_t(bitmap.height)) {
        return std::nullopt;
    }
    // The words are Qt's premultiplied ARGB32 as they stand; the image borrows them.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels.data()), bitmap.width,
                       bitmap.height, bitmap.width * 4, QImage::Format_ARGB32_Premultiplied);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

} // namespace vorlane::platform
