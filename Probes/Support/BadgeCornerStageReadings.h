// The badge corner editor as a self-check draws and measures it: the editor laid out at its own
// size, the sample tile its wells overhang, and the editor drawn into pixels.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/UI/Bitmap.h"
#include "Vorlane/SettingsWindow/BadgeCornerWellsView.h"

#include <optional>

class QWidget;

namespace vorlane::BadgeCornerStageReadings {

// Lays the editor's view out at the size it asks for, even when it was never shown, and gives
// that size in points.
platform::Size layOutAtFittingSize(QWidget& editor);

// The sample tile, in the editor's coordinates with the origin at the bottom left. Reached as
// the editor builds it: its layout's first item is the row layout, whose first widget is the
// square holding the tile and the four wells (the first widget down that path with at least five
// children), whose first child is the tile. None when any step is missing.
std::optional<platform::Rect> stageFrame(QWidget& editor);

// The editor drawn over its bounds, one pixel per point; none when nothing could be drawn.
std::optional<platform::Bitmap> drawnBitmap(QWidget& editor);

// An editor made from the controls, laid out at its own size, measured and drawn, then released.
struct StageDrawing {
    platform::Size editorSize;
    std::optional<platform::Rect> stage;
    std::optional<platform::Bitmap> bitmap;
};
StageDrawing drawEditor(BadgeCornerWellsView::Controls controls);

} // namespace vorlane::BadgeCornerStageReadings
