// The root's monitors as displays to read strips from.
#include "Platform/X11/X11Monitors.h"

#include "Platform/X11/XcbConnection.h"
#include "Platform/X11/XcbExtensions.h"

#include <algorithm>

namespace vorlane::platform::x11 {
namespace {

// The monitors that split the root, primary first; empty when the root is one display: no
// monitor listed, or one covering the whole root. A lone monitor on part of the root (the other
// one removed while the root kept its size) is a display of its own, as the toolkit's one screen
// is that monitor and not the root.
std::vector<MonitorArea> splitMonitors(XcbConnection& connection) {
    auto monitors = XcbExtensions(connection).monitors();
    if (!monitors || monitors->empty()) {
        return {};
    }
    if (monitors->size() == 1) {
        const auto root = connection.placements({connection.root()});
        if (!root[0] || monitors->front().rect == Rect{Point{0, 0}, root[0]->rect.size}) {
            return {};
        }
    }
    std::stable_partition(monitors->begin(), monitors->end(),
                          [](const MonitorArea& monitor) { return monitor.primary; });
    return std::move(*monitors);
}

} // namespace

std::optional<std::vector<CaptureDisplay>> monitorDisplays(XcbConnection& connection) {
    const auto monitors = splitMonitors(connection);
    if (monitors.empty()) {
        const auto root = connection.placements({connection.root()});
        if (!root[0]) {
            return std::nullopt;
        }
        return std::vector<CaptureDisplay>{
            CaptureDisplay{connection.root(), static_cast<int>(root[0]->rect.size.width),
                           static_cast<int>(root[0]->rect.size.height)}};
    }
    std::vector<CaptureDisplay> displays;
    for (const auto& monitor : monitors) {
        displays.push_back(CaptureDisplay{monitor.name, static_cast<int>(monitor.rect.size.width),
                                          static_cast<int>(monitor.rect.size.height)});
    }
    return displays;
}

std::optional<Point> monitorDisplayOrigin(XcbConnection& connection, std::uint32_t display) {
    const auto monitors = splitMonitors(connection);
    if (monitors.empty()) {
        return display == connection.root() ? std::optional<Point>(Point{0, 0}) : std::nullopt;
    }
    for (const auto& monitor : monitors) {
        if (monitor.name == display) {
            return monitor.rect.origin;
        }
    }
    return std::nullopt;
}

} // namespace vorlane::platform::x11
