// The settings window's sidebar drawn where no window shows it, for a picture of what it lists.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace vorlane {

class SettingsHostModel;

// The sidebar over the model's own nodes, framed at the origin `width` x `height` points, laid
// out and drawn over the window background, encoded as PNG; none when nothing was drawn. Main
// thread.
std::optional<std::vector<std::uint8_t>>
sidebarPicturePNG(std::shared_ptr<const SettingsHostModel> model, int width, int height);

} // namespace vorlane
