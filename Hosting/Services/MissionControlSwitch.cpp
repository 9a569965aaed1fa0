// Walking the dock's tree to the overview's Space tiles and pressing one.
#include "Hosting/Services/MissionControlSwitch.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane {

namespace ax = platform::accessibility_names;

// Finds the Space tiles in the dock's accessibility tree and presses one by title or by position.
// Both presses start from tiles(), which looks up the dock's process, follows spacesListPath down
// from its application element and returns the children of the last element reached. Absence at
// any step is passed on as nullopt, so an unreachable list ends as notFound or false. No element
// is kept between calls, so a position counts only against the tiles read in that same call.
MissionControlSwitch::MissionControlSwitch(std::shared_ptr<platform::Accessibility> accessibility,
                                           std::shared_ptr<platform::Workspace> workspace)
    : accessibility_(std::move(accessibility)), workspace_(std::move(workspace)) {}

std::optional<std::int32_t> MissionControlSwitch::dockProcessIdentifier() const {
    for (const auto& application : workspace_->runningApplications()) {
        if (application.bundleID == dockBundleID) {
            return application.pid;
        }
    }
    return std::nullopt;
}

std::optional<std::vector<platform::AccessibilityElement>>
MissionControlSwitch::children(const platform::AccessibilityElement& element) const {
    const auto value = accessibility_->attribute(element, ax::children);
    // An empty child list comes back as an empty vector, not nullopt, so isShowing() is true for a
    // Spaces list without tiles. The type is tested first because std::get throws on a mismatch.
    if (!value || !std::holds_alternative<std::vector<platform::AccessibilityElement>>(*value)) {
        return std::nullopt;
    }
    return std::get<std::vector<platform::AccessibilityElement>>(*value);
}

std::optional<platform::AccessibilityElement>
MissionControlSwitch::element(const std::vector<std::string_view>& path,
                              const platform::AccessibilityElement& from) const {
    // With an empty path the loop does not run and `from` itself is the answer.
    platform::AccessibilityElement current = from;
    for (const auto identifier : path) {
        const auto listed = children(current);
        if (!listed) {
            return std::nullopt;
        }
        bool found = false;
        for (const auto& child : *listed) {
            const auto value = accessibility_->attribute(child, ax::identifier);
            if (value && std::holds_alternative<std::string>(*value) &&
                std::get<std::string>(*value) == identifier) {
                // The first match is final: if two siblings are "mc.display" and the first has no
                // "mc.spaces" child, the walk ends in nullopt without trying the second.
                current = child;
                found = true;
                break;
            }
        }
        if (!found) {
            return std::nullopt;
        }
    }
    return current;
}

std::optional<std::vector<platform::AccessibilityElement>> MissionControlSwitch::tiles() const {
    platform::assertMainThread("MissionControlSwitch.tiles");
    const auto dock = dockProcessIdentifier();
    if (!dock) {
        return std::nullopt;
    }
    const auto list =
        element(std::vector<std::string_view>(spacesListPath.begin(), spacesListPath.end()),
                accessibility_->applicationElement(*dock));
    if (!list) {
        return std::nullopt;
    }
    return children(*list);
}

// For the titles "A", nullopt, "B", "B", asking for "A" gives unique with position 0, "B" gives
// ambiguous with count 2, and "C" gives none. An untitled entry matches nothing, not even an empty
// title.
TileMatch MissionControlSwitch::tileMatch(std::string_view title,
                                          const std::vector<std::optional<std::string>>& titles) {
    std::vector<std::size_t> positions;
    for (std::size_t index = 0; index < titles.size(); ++index) {
        if (titles[index] && *titles[index] == title) {
            positions.push_back(index);
        }
    }
    if (positions.empty()) {
        return TileMatch{TileMatch::Kind::none, 0};
    }
    if (positions.size() == 1) {
        return TileMatch{TileMatch::Kind::unique, positions.front()};
    }
    return TileMatch{TileMatch::Kind::ambiguous, positions.size()};
}

TilePressOutcome MissionControlSwitch::pressTile(std::string_view title) {
    const auto found = tiles();
    if (!found) {
        return TilePressOutcome{TilePressOutcome::Kind::notFound, 0};
    }
    std::vector<std::optional<std::string>> titles;
    for (const auto& tile : *found) {
        const auto value = accessibility_->attribute(tile, ax::title);
        // An untitled tile keeps its place as nullopt, so that an index into `titles` is also the
        // index into `found`; leaving it out would shift the press to another tile.
        titles.push_back(value && std::holds_alternative<std::string>(*value)
                             ? std::optional<std::string>(std::get<std::string>(*value))
                             : std::nullopt);
    }
    const auto match = tileMatch(title, titles);
    switch (match.kind) {
    case TileMatch::Kind::none:
        return TilePressOutcome{TilePressOutcome::Kind::notFound, 0};
    case TileMatch::Kind::ambiguous:
        return TilePressOutcome{TilePressOutcome::Kind::ambiguous, match.value};
    case TileMatch::Kind::unique:
        break;
    }
    // `pressed` says that the action was accepted, not that the Space has changed.
    return accessibility_->performAction((*found)[match.value], ax::press)
               ? TilePressOutcome{TilePressOutcome::Kind::pressed, 0}
               : TilePressOutcome{TilePressOutcome::Kind::pressFailed, 0};
}

bool MissionControlSwitch::pressTile(std::size_t position) {
    const auto found = tiles();
    // The position is checked against the tiles as they are now, which may be fewer than when the
    // caller chose it.
    if (!found || position >= found->size()) {
        return false;
    }
    return accessibility_->performAction((*found)[position], ax::press);
}

} // namespace vorlane
