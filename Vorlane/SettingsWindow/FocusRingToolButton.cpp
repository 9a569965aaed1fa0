/*
 * Gives an ordinary QToolButton pointer a private subclass that paints its own focus ring. The
 * class is local to this file, so the free functions take a plain QWidget, find the subclass by a
 * cast and fall back to a neutral answer for other widgets. The ring kind and the focus state
 * together decide whether a paint draws the ring, so a change of either asks for a repaint.
 */
#include "Vorlane/SettingsWindow/FocusRingToolButton.h"

#include <QPainter>
#include <QPalette>
#include <QPen>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>

namespace vorlane {

namespace {

// Thick enough to read at a glance against the header's background.
constexpr qreal ringWidth = 2.0;
constexpr qreal ringRadius = 4.0;

class FocusRingButton final : public QToolButton {
public:
    FocusRingType ringType = FocusRingType::standard;

    // Only none suppresses the ring; standard and exterior are painted alike.
    bool showsRing() const { return ringType != FocusRingType::none && hasFocus(); }

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        // The style's own focus frame gives way to the ring below (or to nothing at all).
        option.state &= ~QStyle::State_HasFocus;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        if (!showsRing()) {
            return;
        }
        painter.setRenderHint(QPainter::Antialiasing, true);
        QPen pen(palette().color(QPalette::Active, QPalette::Highlight));
        pen.setWidthF(ringWidth);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so without the inset its outer half would be clipped.
        // With a width of 2 the inset is 1: a 24 by 24 button gets a path from 1 to 23, and the
        // stroke covers 0 to 24.
        const qreal inset = ringWidth / 2;
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), ringRadius,
                                ringRadius);
    }
    void focusInEvent(QFocusEvent* event) override {
        QToolButton::focusInEvent(event);
        update();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QToolButton::focusOutEvent(event);
        update();
    }
};

} // namespace

QToolButton* makeFocusRingToolButton() {
    return new FocusRingButton;
}

FocusRingType focusRingType(const QWidget& view) {
    // The class carries no Q_OBJECT macro, so this is dynamic_cast rather than Qt's qobject_cast.
    const auto* button = dynamic_cast<const FocusRingButton*>(&view);
    return button ? button->ringType : FocusRingType::standard;
}

void setFocusRingType(QWidget& view, FocusRingType type) {
    if (auto* button = dynamic_cast<FocusRingButton*>(&view); button && button->ringType != type) {
        button->ringType = type;
        button->update();
    }
}

bool showsFocusRing(const QWidget& view) {
    const auto* button = dynamic_cast<const FocusRingButton*>(&view);
    return button && button->showsRing();
}

} // namespace vorlane
