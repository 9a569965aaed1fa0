// A General page control built by the page's own factory where no settings window shows it, laid
// out inside a container of its own, so what it reads and draws can be looked at on its own.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace vorlane {

struct SettingsHostActions;

struct DetachedControlFrame {
    int containerWidth = 0;
    int containerHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// The control of `viewKey`, made with `actions` and no host, given its frame in the container
// (which takes the window's background color), the container laid out, and both lent to `read`
// for that call only with the container's picture (none when it drew nothing). False, calling
// nothing, when the key resolves to no control. Main thread.
bool readDetachedGeneralControl(
    const std::string& viewKey, const SettingsHostActions& actions,
    const DetachedControlFrame& frame,
    const std::function<void(const QWidget& control,
                             const std::optional<std::vector<std::uint8_t>>& png)>& read);

} // namespace vorlane
