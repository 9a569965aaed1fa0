// Drawings of a view made ahead of the view that will be drawn: a tower's cells are made anew at
// each opening, and the contrast reading of a cell's preview would draw the preview's clip and
// picture again though they were drawn once the picture was known.
#pragma once

#include "Platform/UI/Bitmap.h"
#include "Platform/UI/View.h"

#include <memory>
#include <optional>

namespace vorlane {

// Keeps `drawing`, made of `view` over its bounds at `scale`, while `lifetime` lives and the
// drawings kept after it leave room for it (a few megabytes in all). A view with other than one
// sublayer, or whose sublayer has sublayers of its own, keeps nothing.
void keepDrawingAhead(const platform::View& view, double scale, platform::Bitmap drawing,
                      std::weak_ptr<const void> lifetime);

// The drawing kept for a view whose layer (its place left out) and one sublayer show what a kept
// drawing was made of, at that scale; none otherwise.
std::optional<platform::Bitmap> drawingKeptFor(const platform::View& view, double scale);

} // namespace vorlane
