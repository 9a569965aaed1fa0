#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include "Platform/Scheduling/MainThread.h"

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace vorlane {

std::optional<std::vector<std::uint8_t>> viewImagePNG(QWidget& view) {
    platform::assertMainThread("SettingsViewImage.viewImagePNG");
    if (view.width() <= 0 || view.height() <= 0) {
        return std::nullopt;
    }
    const bool filled = view.autoFillBackground();
    const QPalette kept = view.palette();
    QPalette ground = kept;
    ground.setColor(QPalette::Window,
                    QApplication::palette().color(QPalette::Active, QPalette::Window));
    view.setPalette(ground);
    view.setAutoFillBackground(true);
    const QImage image = view.grab().toImage();
    view.setAutoFillBackground(filled);
    view.setPalette(kept);
    QByteArray encoded;
    QBuffer buffer(&encoded);
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return std::nullopt;
    }
    return std::vector<std::uint8_t>(encoded.begin(), encoded.end());
}

} // namespace vorlane
