// The installed panel window system.
#include "Platform/Desktop/PanelWindowSystem.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>
#include <vector>

namespace vorlane::platform {
namespace {

std::shared_ptr<PanelWindowSystem>& installed() {
    static std::shared_ptr<PanelWindowSystem> system;
    return system;
}

} // namespace

std::optional<PanelWindowStrip> stripAlongEdge(const Rect& window, const Rect& screen) {
    const Rect on = window.intersection(screen);
    if (on.isNull() || on.width() <= 0 || on.height() <= 0) {
        return std::nullopt;
    }
    const bool across = on.width() >= screen.width() / 2 && on.height() < screen.height() / 2;
    const bool upright = on.height() >= screen.height() / 2 && on.width() < screen.width() / 2;
    using Edge = PanelWindowStrip::Edge;
    std::vector<Edge> touched;
    if (across && on.minY() == screen.minY()) {
        touched.push_back(Edge::top);
    }
    if (across && on.maxY() == screen.maxY()) {
        touched.push_back(Edge::bottom);
    }
    if (upright && on.minX() == screen.minX()) {
        touched.push_back(Edge::left);
    }
    if (upright && on.maxX() == screen.maxX()) {
        touched.push_back(Edge::right);
    }
    // Along both of two opposite edges it is no panel of either.
    if (touched.size() != 1) {
        return std::nullopt;
    }
    return PanelWindowStrip{touched.front(), on};
}

std::shared_ptr<PanelWindowSystem> panelWindowSystem() {
    return installed();
}

void setPanelWindowSystem(std::shared_ptr<PanelWindowSystem> system) {
    assertMainThread("setPanelWindowSystem");
    installed() = std::move(system);
}

} // namespace vorlane::platform
