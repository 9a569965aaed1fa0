// A view of the settings window drawn into a PNG as the window shows it: over the window's
// background colour, so a view that fills none of its own is not drawn over whatever lay beneath
// it. The readers of the window's lists, step header and history steps take their pictures so.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

class QWidget;

namespace vorlane {

// At the view's present size; its own fill and palette are put back afterwards. None when its
// size is empty or nothing could be drawn or encoded. Main thread.
std::optional<std::vector<std::uint8_t>> viewImagePNG(QWidget& view);

} // namespace vorlane
