#include "Probes/Support/BadgeCornerStageReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Probes/Support/SettingsViewTreeReadings.h"

#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QWidget>

#include <memory>
#include <utility>

namespace vorlane::BadgeCornerStageReadings {

namespace {

std::vector<QWidget*> childWidgets(QWidget* widget) {
    return SettingsViewTreeReadings::subviews(widget);
}

// The widget itself when it holds at least five children, else the answer for its first child.
QWidget* findStageHolder(QWidget* widget) {
    const auto children = childWidgets(widget);
    if (children.size() >= 5) {
        return widget;
    }
    return children.empty() ? nullptr : findStageHolder(children.front());
}

} // namespace

platform::Size layOutAtFittingSize(QWidget& editor) {
    platform::assertMainThread("BadgeCornerStageReadings.layOutAtFittingSize");
    editor.ensurePolished();
    SettingsViewTreeReadings::layOutSubtree(&editor);
    const QSize fitting = editor.sizeHint().expandedTo(editor.minimumSizeHint());
    editor.resize(fitting);
    SettingsViewTreeReadings::layOutSubtree(&editor);
    return {static_cast<double>(editor.width()), static_cast<double>(editor.height())};
}

std::optional<platform::Rect> stageFrame(QWidget& editor) {
    platform::assertMainThread("BadgeCornerStageReadings.stageFrame");
    QLayout* outer = editor.layout();
    QLayoutItem* first = outer && outer->count() > 0 ? outer->itemAt(0) : nullptr;
    QLayout* row = first ? first->layout() : nullptr;
    QLayoutItem* firstInRow = row && row->count() > 0 ? row->itemAt(0) : nullptr;
    QWidget* holder =
        firstInRow && firstInRow->widget() ? findStageHolder(firstInRow->widget()) : nullptr;
    if (holder == nullptr) {
        return std::nullopt;
    }
    QWidget* tile = childWidgets(holder).front();
    const QPoint topLeft = tile->mapTo(&editor, QPoint(0, 0));
    const double height = tile->height();
    return platform::Rect{
        {static_cast<double>(topLeft.x()), editor.height() - (topLeft.y() + height)},
        {static_cast<double>(tile->width()), height}};
}

std::optional<platform::Bitmap> drawnBitmap(QWidget& editor) {
    platform::assertMainThread("BadgeCornerStageReadings.drawnBitmap");
    if (editor.width() <= 0 || editor.height() <= 0) {
        return std::nullopt;
    }
    QPixmap pixmap(editor.size());
    pixmap.setDevicePixelRatio(1.0);
    pixmap.fill(Qt::white);
    editor.render(&pixmap, QPoint(), QRegion(), QWidget::DrawChildren);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return std::nullopt;
    }
    platform::Bitmap bitmap = platform::Bitmap::blank(image.width(), image.height(), 1.0);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            bitmap.setPixel(x, y, line[x]);
        }
    }
    return bitmap;
}

StageDrawing drawEditor(BadgeCornerWellsView::Controls controls) {
    platform::assertMainThread("BadgeCornerStageReadings.drawEditor");
    auto& editor = BadgeCornerWellsView::make(std::move(controls));
    // The view owns the editor: releasing it releases both.
    const std::unique_ptr<QWidget> view(&editor.view());
    StageDrawing drawing;
    drawing.editorSize = layOutAtFittingSize(*view);
    drawing.stage = stageFrame(*view);
    if (drawing.stage) {
        drawing.bitmap = drawnBitmap(*view);
    }
    return drawing;
}

} // namespace vorlane::BadgeCornerStageReadings
