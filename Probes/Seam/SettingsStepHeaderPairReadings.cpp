/*
 * Reads and works the step header's controls through the widgets themselves, and draws the header
 * into pixels or PNG. Step back and step forward come from the header's accessors, while apply and
 * cancel are looked up by object name. The captions are worked out from the presentation and
 * history status last applied to the header. Both drawing functions resize the header's own view
 * and leave it so, which later readings of the same header will see.
 */
#include "Probes/Seam/SettingsStepHeaderPairReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QAbstractButton>
#include <QImage>
#include <QLayout>
#include <QPalette>
#include <QPixmap>
#include <QWidget>

namespace vorlane::SettingsStepHeaderPairReadings {

namespace {

// The header names the pair's buttons; they are its only push buttons with these names.
QAbstractButton* pairButton(const SettingsStepHeaderControls& header, const char* name) {
    // The search goes through all descendants, and gives null when no button has the name.
    return header.view().findChild<QAbstractButton*>(QString::fromLatin1(name));
}

bool hidden(const SettingsStepHeaderControls& header, const char* name) {
    const auto* button = pairButton(header, name);
    // A button that does not exist counts as hidden. isHidden reads the button's own state,
    // whereas isVisible would also be false whenever a parent is not shown.
    return button == nullptr || button->isHidden();
}

bool click(QAbstractButton* button) {
    if (button == nullptr) {
        return false;
    }
    // QAbstractButton::click does nothing on a disabled button, so the true below means that a
    // button was there, not that it acted.
    button->click();
    return true;
}

bool click(const SettingsStepHeaderControls& header, const char* name) {
    return click(pairButton(header, name));
}

PixelFrame frameIn(const QWidget& view, const QWidget& child) {
    // mapTo needs view to be an ancestor of child, and adds up the offsets between them: a child
    // at (4, 2) in a container at (10, 6) of the view gives x 14, y 8.
    const QRect rect(child.mapTo(&view, QPoint(0, 0)), child.size());
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

// These must equal the object names the header gives its buttons; otherwise the lookup finds
// nothing, the hidden readings answer true and the clicks false.
constexpr const char* applyName = "settings.step.apply";
constexpr const char* cancelName = "settings.step.cancel";

} // namespace

bool applyHidden(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::applyHidden");
    return hidden(header, applyName);
}

bool cancelHidden(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::cancelHidden");
    return hidden(header, cancelName);
}

std::string stepBackTarget(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepBackTarget");
    const auto& presentation = header.applied();
    if (!presentation) {
        return {};
    }
    const auto& history = header.appliedHistoryStatus();
    // A settings step takes precedence over a history version. With canStepBack false in the
    // presentation and true in the history, the version tooltip is returned; with both true, or
    // both false, the presentation's caption is.
    if (!presentation->canStepBack && history && history->canStepBack) {
        return SettingsStepHeaderControls::previousVersionTooltip;
    }
    return presentation->stepBackCaption();
}

std::string stepForwardTarget(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepForwardTarget");
    const auto& presentation = header.applied();
    if (!presentation) {
        return {};
    }
    const auto& history = header.appliedHistoryStatus();
    // Same precedence as in stepBackTarget, for the forward direction.
    if (!presentation->canStepForward && history && history->canStepForward) {
        return SettingsStepHeaderControls::nextVersionTooltip;
    }
    return presentation->stepForwardCaption();
}

std::string stepBackSpokenName(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepBackSpokenName");
    return header.stepBackButton().accessibleName().toStdString();
}

std::string stepForwardSpokenName(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepForwardSpokenName");
    return header.stepForwardButton().accessibleName().toStdString();
}

std::optional<std::vector<std::uint8_t>> headerImagePNG(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::headerImagePNG");
    QWidget& view = header.view();
    view.ensurePolished();
    // The layout is activated before the size hint is read, so that pending changes to the
    // controls count in the size the picture gets.
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    view.resize(view.sizeHint());
    return viewImagePNG(view);
}

bool stepBackEnabled(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepBackEnabled");
    return header.stepBackButton().isEnabled();
}

bool stepForwardEnabled(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::stepForwardEnabled");
    return header.stepForwardButton().isEnabled();
}

bool clickStepBack(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::clickStepBack");
    // The cast gives null if the control is not a QAbstractButton, and click then answers false.
    return click(qobject_cast<QAbstractButton*>(&header.stepBackButton()));
}

bool clickStepForward(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::clickStepForward");
    return click(qobject_cast<QAbstractButton*>(&header.stepForwardButton()));
}

bool clickApply(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::clickApply");
    return click(header, applyName);
}

bool clickCancel(const SettingsStepHeaderControls& header) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::clickCancel");
    return click(header, cancelName);
}

std::optional<HeaderDrawing> drawHeader(const SettingsStepHeaderControls& header, int width,
                                        int height) {
    platform::assertMainThread("SettingsStepHeaderPairReadings::drawHeader");
    if (width <= 0 || height <= 0) {
        return std::nullopt;
    }
    QWidget& view = header.view();
    // Taken from the active group and set below without a group, which covers all of them, so the
    // background is the same whether or not the view's window is active.
    const QColor background = view.palette().color(QPalette::Active, QPalette::Window);
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, background);
    view.setPalette(palette);
    view.ensurePolished();
    view.setGeometry(0, 0, width, height);
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    // Sized from the view, not from width and height, since a minimum size can make the view
    // larger than asked. At ratio 1.0 each point is one pixel, so the button frames below index
    // the bitmap directly.
    QPixmap pixmap(view.size());
    pixmap.setDevicePixelRatio(1.0);
    pixmap.fill(background);
    view.render(&pixmap, QPoint(), QRegion(),
                QWidget::DrawWindowBackground | QWidget::DrawChildren);
    // This format stores each pixel as one 32-bit ARGB value, which the cast of the scan line in
    // the loop relies on. The image is null when the pixmap could not be made.
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    HeaderDrawing drawing;
    drawing.bitmap = platform::Bitmap::blank(image.width(), image.height(), 1.0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            drawing.bitmap.setPixel(x, y, line[x]);
        }
    }
    // rgba() is not premultiplied while the copied pixels are. For an opaque background the two
    // are equal, as alpha 255 leaves the channels unchanged.
    drawing.background = background.rgba();
    // The frames are read after the layout has run at the drawn size, so they match where the
    // buttons appear in the bitmap.
    drawing.stepBack = frameIn(view, header.stepBackButton());
    drawing.stepForward = frameIn(view, header.stepForwardButton());
    return drawing;
}

} // namespace vorlane::SettingsStepHeaderPairReadings
