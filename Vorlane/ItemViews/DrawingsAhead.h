// Drawings of a view made ahead of the view that will be drawn: a tower's cells are made anew at
// each opening, and the contrast reading of a cell's preview would draw the preview's clip and
// picture again though they were drawn once the picture was known.
#pragma once

#include "Engine/Rendering/MarkInk.h"
#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <memory>
#include <optional>

namespace vorlane {

// Keeps `drawing`, made of `view` over its bounds at `scale`, while `lifetime` lives and the
// drawings kept after it leave room for it (a few megabytes in all). A view with other than one
// sublayer, or whose sublayer has sublayers of its own, keeps nothing. Returns the drawing as
// kept, if it was.
std::shared_ptr<const platform::Bitmap> keepDrawingAhead(const platform::View& view, double scale,
                                                         platform::Bitmap drawing,
                                                         std::weak_ptr<const void> lifetime);

// The drawing kept for a view whose layer (its place left out) and one sublayer show what a kept
// drawing was made of, at that scale (shared, not copied: a preview's drawing is large); none
// otherwise.
std::shared_ptr<const platform::Bitmap> drawingKeptFor(const platform::View& view, double scale);

// The mark read from `drawing` over `bounds` (markInkOfDrawing): a drawing kept ahead is read
// once for each bounds and floor and keeps its readings, since it never changes.
std::optional<MarkInk>
markInkOfSharedDrawing(const std::shared_ptr<const platform::Bitmap>& drawing,
                       const platform::Rect& bounds, double floor);

} // namespace vorlane
