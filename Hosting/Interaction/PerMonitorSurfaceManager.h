// One bar surface per monitor, brought in line with the monitors currently described: surfaces
// of new monitors are made, those of vanished monitors released, existing ones kept as they are.
#pragma once

#include "Engine/Geometry/ScreenMetrics.h"
#include "Engine/Layout/DockEdge.h"
#include "Engine/Model/ContextKey.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorlane {

struct MonitorDescriptor {
    // The monitor's identifier: the key of its surface.
    std::string monitor;
    ScreenMetrics screen;
    DockEdge edge;
    double thickness = 0.0;

    // This monitor, no Space.
    ContextKey contextKey() const { return ContextKey{monitor, std::nullopt}; }

    bool operator==(const MonitorDescriptor&) const = default;
};

// Main thread only. `Surface` is the bar panel substrate the program makes for a monitor; the
// manager owns the surfaces it holds.
template <class Surface> class PerMonitorSurfaceManager final {
public:
    using Make = std::function<std::unique_ptr<Surface>(
        const DockEdge& edge, const ScreenMetrics& screen, double thickness)>;
    using Surfaces = std::unordered_map<ContextKey, std::unique_ptr<Surface>>;

    // Created empty. Throws std::invalid_argument for an empty factory.
    explicit PerMonitorSurfaceManager(Make make) : make_(std::move(make)) {
        if (!make_) {
            throw std::invalid_argument("the surface manager needs a way to make surfaces");
        }
    }

    // The first descriptor of each monitor counts (later ones with a seen identifier are
    // ignored). Surfaces of monitors not described are released; a monitor that has a surface
    // keeps it unchanged (a new edge, screen or thickness is not applied here); a new monitor
    // gets a surface made from its descriptor.
    const Surfaces& reconcile(const std::vector<MonitorDescriptor>& descriptors) {
        std::vector<const MonitorDescriptor*> kept;
        std::set<std::string> seen;
        for (const auto& descriptor : descriptors) {
            if (seen.insert(descriptor.monitor).second) {
                kept.push_back(&descriptor);
            }
        }
        std::erase_if(surfaces_, [&](const auto& entry) {
            return !entry.first.monitor || !seen.contains(*entry.first.monitor) ||
                   entry.first.space.has_value();
        });
        for (const auto* descriptor : kept) {
            const ContextKey key = descriptor->contextKey();
            if (!surfaces_.contains(key)) {
                surfaces_.emplace(
                    key, make_(descriptor->edge, descriptor->screen, descriptor->thickness));
            }
        }
        return surfaces_;
    }

    const Surfaces& surfaces() const { return surfaces_; }

private:
    Make make_;
    Surfaces surfaces_;
};

// The stacking order of a run of overlapping item views around one anchor, from the bottom up:
// each view lies above those farther from the anchor on its side, and the anchor on top.
namespace OverlapZOrder {

// 0 ... anchor - 1 ascending, then count - 1 ... anchor + 1 descending, then the anchor; with no
// items or an anchor out of range, 0 ... count - 1.
std::vector<std::int64_t> order(std::int64_t count, std::int64_t anchor);

} // namespace OverlapZOrder

// Which item is raised above the others while the overlap mode is active.
namespace OverlapRaise {

// Nothing while the mode is off; otherwise the topmost identity, else the current one.
template <class Identity>
std::optional<Identity> resolve(const std::optional<Identity>& topmost,
                                const std::optional<Identity>& current, bool overlapActive) {
    if (!overlapActive) {
        return std::nullopt;
    }
    return topmost ? topmost : current;
}

} // namespace OverlapRaise

} // namespace vorlane
