// SVG documents drawn through Qt's SVG library, for the UI kit's images (Platform/UI/Images).
#include "Platform/UI/SvgDrawingModule.h"

#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

using vorlane::platform::VorlaneSvgDrawing;

extern "C" __attribute__((visibility("default"))) int
vorlaneDrawSvg(const VorlaneSvgDrawing* drawing) {
    if (drawing == nullptr || drawing->pixels == nullptr || drawing->side <= 0) {
        return 0;
    }
    const QByteArray source(drawing->source, qsizetype(drawing->sourceSize));
    QSvgRenderer renderer;
    const bool read =
        drawing->sourceIsFile ? renderer.load(QString::fromUtf8(source)) : renderer.load(source);
    if (!read && !drawing->symbol) {
        return 0;
    }
    const int side = drawing->side;
    QImage picture(reinterpret_cast<uchar*>(drawing->pixels), side, side, side * 4,
                   QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    if (drawing->symbol) {
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        return 1;
    }
    QSizeF natural = renderer.defaultSize();
    if (natural.isEmpty()) {
        natural = QSizeF(side, side);
    }
    const QSizeF drawn = natural.scaled(QSizeF(side, side), Qt::KeepAspectRatio);
    renderer.render(&painter, QRectF((side - drawn.width()) / 2, (side - drawn.height()) / 2,
                                     drawn.width(), drawn.height()));
    return 1;
}
