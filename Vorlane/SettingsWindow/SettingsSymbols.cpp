#include "Vorlane/SettingsWindow/SettingsSymbols.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPen>
#include <QPixmap>

namespace vorlane::SettingsSymbols {

namespace {

// Drawn on a grid of 24 units, as the symbols are designed, at this many pixels a side.
constexpr int drawnSide = 48;

QPixmap drawn(Symbol symbol) {
    QPixmap picture(drawnSide, drawnSide);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(drawnSide / 24.0, drawnSide / 24.0);
    const QPalette palette = QApplication::palette();
    const QColor ink = palette.color(QPalette::Active, QPalette::ButtonText);
    switch (symbol) {
    case Symbol::stepBack:
    case Symbol::stepForward: {
        if (symbol == Symbol::stepForward) {
            // The forward arrow is the backward one seen in a mirror.
            painter.translate(24, 0);
            painter.scale(-1, 1);
        }
        // A head pointing back, and a shaft that turns down and round under itself.
        QPainterPath path;
        path.moveTo(9, 6);
        path.lineTo(4, 11);
        path.lineTo(9, 16);
        path.moveTo(4, 11);
        path.lineTo(14, 11);
        path.arcTo(QRectF(9, 11, 10, 10), 90, -180);
        path.lineTo(11, 21);
        QPen pen(ink, 2.2);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        break;
    }
    case Symbol::clear: {
        // A cross cut out of a filled circle.
        painter.setPen(Qt::NoPen);
        QColor disc = ink;
        disc.setAlphaF(0.55F);
        painter.setBrush(disc);
        painter.drawEllipse(QPointF(12, 12), 9, 9);
        QPen pen(palette.color(QPalette::Active, QPalette::Button), 1.8);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(9, 9), QPointF(15, 15));
        painter.drawLine(QPointF(15, 9), QPointF(9, 15));
        break;
    }
    }
    return picture;
}

} // namespace

std::vector<std::string> themeNames(Symbol symbol) {
    switch (symbol) {
    case Symbol::stepBack:
        return {"arrow.uturn.backward", "edit-undo"};
    case Symbol::stepForward:
        return {"arrow.uturn.forward", "edit-redo"};
    case Symbol::clear:
        return {"xmark.circle.fill", "edit-clear"};
    }
    return {};
}

QIcon icon(Symbol symbol) {
    for (const auto& name : themeNames(symbol)) {
        const QString themeName = QString::fromStdString(name);
        if (QIcon::hasThemeIcon(themeName)) {
            return QIcon::fromTheme(themeName);
        }
    }
    return drawnIcon(symbol);
}

QIcon drawnIcon(Symbol symbol) {
    return QIcon(drawn(symbol));
}

} // namespace vorlane::SettingsSymbols
