// Fonts through Qt's font database, measured on the kit's 72-dpi device.
#include "Platform/UI/Text.h"

#include "Platform/UI/Controls.h"
#include "Platform/UI/QtText.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImage>

#include <algorithm>

namespace vorlane::platform {

namespace {

// Builds Qt fonts from a family, size and weight, and measures text against a one-pixel image
// fixed at 72 dpi (72 / 0.0254 m is about 2835 dots per metre). One point is one pixel there, so
// results do not follow a screen's resolution. An empty family name resolves to the system family
// at the time of use, where a non-empty override held in one static string wins over the desktop's
// font.
constexpr int kDotsPerMeterAt72Dpi = 2835;
constexpr const char* kBundledFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBundledBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

std::string& systemFamilyOverride() {
    static std::string family;
    return family;
}

std::string systemFamily() {
    if (!systemFamilyOverride().empty()) {
        return systemFamilyOverride();
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family().toStdString();
}

} // namespace

namespace detail {

// Qt rejects point sizes of zero or less, so those become 1, and weights are held to Qt's range of
// 1 to 1000.
QFont qtFont(const std::string& family, double size, int weight) {
    QFont font(QString::fromStdString(family.empty() ? systemFamily() : family));
    font.setPointSizeF(size > 0.0 ? size : 1.0);
    font.setWeight(QFont::Weight(std::clamp(weight, 1, 1000)));
    return font;
}

const QImage& measuringDevice() {
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
        image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
        return image;
    }();
    return device;
}

} // namespace detail

Font Fonts::systemFont(double size, int weight) {
    return {systemFamily(), size, weight};
}

std::optional<Font> Fonts::named(const std::string& family, double size) {
    // Qt quietly substitutes another font for an unknown family, so the name is checked before a
    // font is handed out.
    if (!QFontDatabase::families().contains(QString::fromStdString(family))) {
        return std::nullopt;
    }
    return Font{family, size, fontweight::regular};
}

LineMetrics Fonts::lineMetrics(const Font& font) {
    const QFontMetricsF metrics(detail::qtFont(font.family, font.size, font.weight),
                                &detail::measuringDevice());
    return {metrics.ascent(), metrics.descent(), metrics.leading()};
}

Size Fonts::textSize(const std::string& text, const Font& font) {
    // Empty text has no height either, not the height of an empty line.
    if (text.empty()) {
        return {};
    }
    const QFontMetricsF metrics(detail::qtFont(font.family, font.size, font.weight),
                                &detail::measuringDevice());
    return {metrics.horizontalAdvance(QString::fromStdString(text)),
            metrics.ascent() + metrics.descent()};
}

Size Fonts::labelFittingSize(const std::string& text, const Font& font) {
    Label label;
    label.setFont(font);
    label.setText(text);
    return label.fittingSize();
}

void Fonts::setSystemFamily(std::string family) {
    // Fonts already returned by systemFont keep the family name they were given; only later
    // lookups see the change.
    systemFamilyOverride() = std::move(family);
}

bool Fonts::useBundledFont() {
    // Being static, each file is registered once per process; later calls reuse the ids, and a
    // failed load is not tried again.
    static const int regular =
        QFontDatabase::addApplicationFont(QString::fromUtf8(kBundledFontPath));
    // Registered so that heavier weights can use a real bold face. Its failure does not affect the
    // result.
    static const int bold =
        QFontDatabase::addApplicationFont(QString::fromUtf8(kBundledBoldFontPath));
    (void)bold;
    if (regular < 0) {
        return false;
    }
    const auto families = QFontDatabase::applicationFontFamilies(regular);
    if (families.isEmpty()) {
        return false;
    }
    setSystemFamily(families.front().toStdString());
    return true;
}

} // namespace vorlane::platform
