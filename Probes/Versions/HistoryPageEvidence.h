// Evidence pictures of the History page checks: a view of the bar, or a picture the inspection
// drew, written as "<name>.png" into the check's evidence folder, replacing a file of that name.
#pragma once

#include "Platform/UI/Bitmap.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace vorlane {

namespace platform {
class View;
}

namespace probes {

// True only when the picture was written. False, and nothing written, when there is no folder
// (refused or not made), the view's bounds are empty, nothing could be drawn or encoded, or the
// write failed. The view's own background is put back on every path. Prints nothing. Main
// thread.
bool captureEvidence(platform::View& view, const std::optional<std::filesystem::path>& folder,
                     std::string_view name);

// A picture already drawn (the bar's panel as the inspection draws it), written the same way;
// false for none.
bool captureEvidence(const std::optional<platform::Bitmap>& picture,
                     const std::optional<std::filesystem::path>& folder, std::string_view name);

// The same for what may be missing: false for a null view.
bool captureEvidence(platform::View* view, const std::optional<std::filesystem::path>& folder,
                     std::string_view name);

} // namespace probes

} // namespace vorlane
