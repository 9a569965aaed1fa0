// Switching Space the way a user does in the desktop overview: with the overview open, find the
// Space's tile in the Spaces bar that the dock process draws and press it through its element
// tree. The Space service opens and dismisses the overview and decides about retries; this is
// the tile finding and pressing, and the check whether the overview shows.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/Workspace.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

struct TileMatch {
    enum class Kind { unique, ambiguous, none };
    Kind kind = Kind::none;
    // The tile's position for `unique`, how many tiles carry the title for `ambiguous`.
    std::size_t value = 0;

    bool operator==(const TileMatch&) const = default;
};

struct TilePressOutcome {
    enum class Kind { pressed, notFound, pressFailed, ambiguous };
    Kind kind = Kind::notFound;
    // How many tiles carry the title, for `ambiguous`.
    std::size_t count = 0;

    bool operator==(const TilePressOutcome&) const = default;
};

// Main thread only; nothing throws or caches: every call reads the dock's tree afresh.
class MissionControlSwitch final {
public:
    static constexpr std::string_view dockBundleID = "com.apple.dock";
    static constexpr std::array<std::string_view, 4> spacesListPath = {
        "mc", "mc.display", "mc.spaces", "mc.spaces.list"};

    MissionControlSwitch(std::shared_ptr<platform::Accessibility> accessibility,
                         std::shared_ptr<platform::Workspace> workspace);

    // The first running application, in the workspace's order, with the dock's identifier.
    std::optional<std::int32_t> dockProcessIdentifier() const;
    std::optional<std::vector<platform::AccessibilityElement>>
    children(const platform::AccessibilityElement& element) const;
    // Follows, at each level, the first child whose "AXIdentifier" is the path's next one.
    std::optional<platform::AccessibilityElement>
    element(const std::vector<std::string_view>& path,
            const platform::AccessibilityElement& from) const;
    // The overview's Space tiles; absent when the dock or its Spaces list cannot be reached
    // (the overview is closed, or the tree does not answer).
    std::optional<std::vector<platform::AccessibilityElement>> tiles() const;
    // Whether the overview shows: the dock runs and its Spaces list lists children.
    bool isShowing() const { return tiles().has_value(); }

    static TileMatch tileMatch(std::string_view title,
                               const std::vector<std::optional<std::string>>& titles);
    TilePressOutcome pressTile(std::string_view title);
    bool pressTile(std::size_t position);

private:
    std::shared_ptr<platform::Accessibility> accessibility_;
    std::shared_ptr<platform::Workspace> workspace_;
};

} // namespace vorlane
