// The flex boxes of a hover tower's cells: an image alone, an icon beside a title, an icon and
// title as a padded caption, and a caption above a larger image. The cell code lays them out and
// draws them.
#pragma once

#include "Engine/Layout/FlexBox.h"
#include "Engine/Look/ImageRef.h"

#include <string>

namespace vorlane::CaptionedBoxComposer {

// Between icon and title in a caption.
inline constexpr double headerGap = 4;
// Between icon and title in a row.
inline constexpr double rowGap = 6;
// Between the parts of a captioned box.
inline constexpr double stackGap = 2;

// The image centred, at no size of its own.
FlexBox imageOnly(const ImageRef& image);
// The icon at `iconSide` beside the title, centred.
FlexBox row(const ImageRef& icon, double iconSide, const std::string& title);
// The icon at `iconSide` beside the title from the start, `pad` points inside every edge.
FlexBox caption(const ImageRef& icon, double iconSide, const std::string& title, double pad);
// The caption above the body image, both at the start of a column that is centred in the cell;
// only the caption is padded.
FlexBox captioned(const ImageRef& headerIcon, double headerIconSide, const std::string& title,
                  const ImageRef& body, double captionPad);

} // namespace vorlane::CaptionedBoxComposer
