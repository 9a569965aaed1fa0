#include "Hosting/Settings/SectionBoundaryRenderer.h"

#include "Platform/Numbers/Clamp.h"

#include <algorithm>
#include <limits>

namespace vorlane::SectionBoundaryRenderer {

namespace {

constexpr double markInset = 4;
constexpr double crossShare = 0.6;

} // namespace

std::vector<std::optional<Mark>> marks(const std::vector<platform::Rect>& frames,
                                       const std::vector<std::string>& sections,
                                       Orientation orientation, double cross,
                                       SectionBoundaryStyle style, double requestedThickness) {
    std::vector<std::optional<Mark>> result(frames.empty() ? 0 : frames.size() - 1);
    if (style == SectionBoundaryStyle::hidden || frames.size() < 2) {
        return result;
    }
    const bool horizontal = orientation == Orientation::horizontal;
    const double requested =
        platform::clampToBand(requestedThickness, 0, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i + 1 < frames.size(); ++i) {
        const auto* leading = i < sections.size() ? &sections[i] : nullptr;
        const auto* trailing = i + 1 < sections.size() ? &sections[i + 1] : nullptr;
        if (leading && trailing && *leading == *trailing) {
            continue;
        }
        const auto& first = frames[i];
        const auto& second = frames[i + 1];
        // The mark stands in the gap between the two, whichever way the bar counts its items
        // (a vertical bar runs from the top, against y).
        const auto minOf = [horizontal](const platform::Rect& r) {
            return horizontal ? r.minX() : r.minY();
        };
        const auto maxOf = [horizontal](const platform::Rect& r) {
            return horizontal ? r.maxX() : r.maxY();
        };
        const bool ascending = minOf(first) <= minOf(second);
        const double end = maxOf(ascending ? first : second);
        double gap = minOf(ascending ? second : first) - end;
        double largest = 1;
        if (gap >= 0) {
            largest = gap - markInset >= 1 ? gap - markInset : 1;
        } else {
            gap = 0;
        }
        const double thickness = std::max(std::min(largest, requested), 1.0);
        const double mainStart = end + (gap - thickness) * 0.5;
        const double length = crossShare * (horizontal ? first.height() : first.width());
        const double crossStart = (cross - length) * 0.5;
        const platform::Rect frame =
            horizontal ? platform::Rect{{mainStart, crossStart}, {thickness, length}}
                       : platform::Rect{{crossStart, mainStart}, {length, thickness}};
        result[i] = Mark{frame, std::min(frame.width(), frame.height()) * 0.5};
    }
    return result;
}

void reconcile(std::vector<std::unique_ptr<SectionBoundaryLayer>>& layers,
               SectionBoundaryContainer& container, const std::vector<platform::Rect>& frames,
               const std::vector<std::string>& sections, Orientation orientation, double cross,
               SectionBoundaryStyle style, double requestedThickness, const CodableColor& color) {
    if (!container.hasLayer()) {
        return;
    }
    const std::size_t wanted = frames.empty() ? 0 : frames.size() - 1;
    while (layers.size() < wanted) {
        layers.push_back(container.addHiddenSublayer());
    }
    while (layers.size() > wanted) {
        layers.back()->removeFromSuperlayer();
        layers.pop_back();
    }
    if (style == SectionBoundaryStyle::hidden || frames.size() < 2) {
        for (auto& layer : layers) {
            layer->setHidden(true);
        }
        return;
    }
    const auto planned = marks(frames, sections, orientation, cross, style, requestedThickness);
    container.withoutAnimation([&] {
        for (std::size_t i = 0; i < layers.size(); ++i) {
            auto& layer = *layers[i];
            if (!planned[i]) {
                layer.setHidden(true);
                continue;
            }
            layer.setFrame(planned[i]->frame);
            layer.setCornerRadius(planned[i]->cornerRadius);
            layer.setBackgroundColor(color);
            layer.setHidden(false);
        }
    });
}

} // namespace vorlane::SectionBoundaryRenderer
