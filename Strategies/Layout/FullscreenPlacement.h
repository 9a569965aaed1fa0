// Where the items that stand for full-screen windows go in the bar: where they are, gathered at
// the trailing end, or gathered at the leading end, as the chrome's "fullscreen-placement" token
// says. The render pass applies it section by section.
#pragma once

#include "Platform/Faults/PlantedFault.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// The planted fault of the trailing gathering: the full-screen items go to the end in reverse.
inline constexpr std::string_view gatherTrailingReversedFault =
    "fullscreen-gather-trailing-reversed";

// Tokens "inPlace", "gatherTrailing", "gatherLeading", in this case order.
enum class FullscreenPlacement { inPlace, gatherTrailing, gatherLeading };

inline constexpr FullscreenPlacement defaultFullscreenPlacement =
    FullscreenPlacement::gatherTrailing;

const std::string& rawValue(FullscreenPlacement placement);
// Exact match of a token (letter case counts), else nullopt.
std::optional<FullscreenPlacement> parseFullscreenPlacement(std::string_view text);
// The placement a stored setting asks for: nothing stored, or any text that is no token, gives
// gatherTrailing.
FullscreenPlacement fullscreenPlacementSetting(const std::optional<std::string>& text);
const std::vector<FullscreenPlacement>& allFullscreenPlacements();

// inPlace: the items as given. gatherTrailing: the others in their order, then the full-screen
// ones in theirs. gatherLeading: the full-screen ones first, then the others.
template <class Item, class IsFullscreen>
std::vector<Item> arrange(FullscreenPlacement placement, const std::vector<Item>& items,
                          IsFullscreen isFullscreen) {
    if (placement == FullscreenPlacement::inPlace) {
        return items;
    }
    std::vector<Item> fullscreen;
    std::vector<Item> others;
    for (const auto& item : items) {
        (isFullscreen(item) ? fullscreen : others).push_back(item);
    }
    if (placement == FullscreenPlacement::gatherTrailing &&
        platform::plantedFault(gatherTrailingReversedFault)) {
        std::reverse(fullscreen.begin(), fullscreen.end());
    }
    std::vector<Item>& first =
        placement == FullscreenPlacement::gatherTrailing ? others : fullscreen;
    std::vector<Item>& second =
        placement == FullscreenPlacement::gatherTrailing ? fullscreen : others;
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// arrange() applied to each run of consecutive items of one section on its own, the runs kept in
// order: a full-screen item never leaves its run, and two separated runs of the same section are
// arranged apart. A run ends before the first item whose section differs from the run's first.
template <class Item, class Section, class IsFullscreen>
std::vector<Item> arrangeBySection(FullscreenPlacement placement, const std::vector<Item>& items,
                                   Section section, IsFullscreen isFullscreen) {
    if (placement == FullscreenPlacement::inPlace) {
        return items;
    }
    std::vector<Item> result;
    result.reserve(items.size());
    std::size_t start = 0;
    while (start < items.size()) {
        const auto runSection = section(items[start]);
        std::size_t end = start + 1;
        while (end < items.size() && section(items[end]) == runSection) {
            ++end;
        }
        const std::vector<Item> run(items.begin() + static_cast<std::ptrdiff_t>(start),
                                    items.begin() + static_cast<std::ptrdiff_t>(end));
        const std::vector<Item> arranged = arrange(placement, run, isFullscreen);
        result.insert(result.end(), arranged.begin(), arranged.end());
        start = end;
    }
    return result;
}

} // namespace vorlane
