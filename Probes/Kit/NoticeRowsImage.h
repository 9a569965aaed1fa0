// The status menu's notice rows drawn as an image, so their wording can be looked at without
// staging what raises them: each row as labels on a window-coloured view 560 wide, wrapped at
// 520, insets 16, 8 between rows, the rows that lead somewhere in the link colour.
#pragma once

#include "Hosting/Stores/StatusMenuNotice.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::probes {

// The lines a row's title breaks into at `width`, breaking at spaces; a word wider than the
// width has a line of its own. `measure` gives a text's one-line width.
std::vector<std::string> wrapNoticeTitle(std::string_view title, double width,
                                         const std::function<double(std::string_view)>& measure);

// The image's height for rows needing `stackHeight` with their insets: never under 120.
double noticeCanvasHeight(double stackHeight);

// The rows' PNG, each drawn in the link colour when `linked` says so; none when it cannot be
// encoded. Main thread.
std::optional<std::vector<std::uint8_t>>
noticeRowsImage(const std::vector<StatusMenuNotice>& rows,
                const std::function<bool(const StatusMenuNotice&)>& linked);

} // namespace vorlane::probes
