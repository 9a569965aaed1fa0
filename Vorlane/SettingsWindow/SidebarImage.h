// The settings window's sidebar drawn by itself, as the window shows it, where no window shows
// it: the picture a check takes of the outline a model gives.
#pragma once

#include "Hosting/Settings/SettingsHostModel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

// A sidebar over `model` (its own sidebar tree), `width` x `height` points, laid out and encoded
// as PNG; none when it drew nothing. Main thread.
std::optional<std::vector<std::uint8_t>>
sidebarImagePNG(std::shared_ptr<const SettingsHostModel> model, int width, int height);

} // namespace vorlane
