// The item source of the Space switcher: one "Desktop n" item per Space that holds no windows,
// placed before or after the current Space, and, when asked for, one strip item per full-screen
// window living on another Space. The by-Space groups show the Spaces that hold windows.
#pragma once

#include "Engine/Configuration/SettingsReader.h"
#include "Engine/Resolution/ItemSource.h"
#include "Engine/Resolution/SourceRegistration.h"
#include "Engine/Surface/GestureBinding.h"
#include "Sources/Common/SourceRegistrationSlot.h"
#include "Sources/Windows/SpaceService.h"
#include "Sources/Windows/WindowService.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// How the Space items stand around the current Space. Raw values "fixed" and "relational".
enum class SpacePreviewLayout { fixed, relational };

const std::string& rawValue(SpacePreviewLayout value);

// Where the Space items and the by-Space groups stand: the Space's 1-based position in the
// ordered list, and its section ("spaces.before" for a Space before the current one while the
// layout brackets the current Space, else "spaces.after").
struct SpacePlacementPlan {
    // Read from the settings: the layout and whether full-screen windows show everywhere.
    SpacePreviewLayout layout = SpacePreviewLayout::relational;
    bool fullscreenEverywhere = false;
    std::optional<std::string> current;
    std::vector<std::string> ordered;
    // The index of the current Space in `ordered` when the bracket is on.
    std::optional<std::size_t> bracketIndex;

    static SpacePlacementPlan read(const SpaceService& spaces, const SettingsReader* settings);
    std::string section(std::size_t index) const;
};

// Main thread only. Made through create() because its Space-change handler observes it weakly.
class SpacesSource final : public ItemSource, public std::enable_shared_from_this<SpacesSource> {
public:
    using SwitchRequest = std::function<platform::Task<void>(std::string spaceID)>;

    static constexpr std::string_view spacePreviewLayoutKey = "spaceBracketAroundCurrent";
    static constexpr std::string_view showFullscreenEverywhereKey = "spaceShowFullscreenEverywhere";
    static constexpr std::string_view switchSpacesOnScrollKey = "switchSpacesOnScroll";
    static constexpr std::string_view stripItemIDPrefix = "item.space-strip.";
    static constexpr std::string_view currentTrait = "current";

    // `settings` may be null: the defaults apply.
    static std::shared_ptr<SpacesSource> create(std::string id,
                                                std::shared_ptr<SpaceService> spaces,
                                                std::shared_ptr<WindowService> windows,
                                                std::shared_ptr<SettingsReader> settings);
    // Disposes the Space-change subscription and the registration it holds.
    ~SpacesSource() override = default;
    SpacesSource(const SpacesSource&) = delete;
    SpacesSource& operator=(const SpacesSource&) = delete;

    std::string id() const override { return id_; }
    // The Desktop items in the order of the Spaces, then the strip items; the order is ignored.
    platform::Task<std::vector<SourceItem>> items(std::vector<OrderedItem> order) override;

    // Registers with the registry (its error propagates, nothing else changes), then replaces the
    // Space-change subscription by one that signals the registry with this source's identifier,
    // and the registration token by the new one, disposing the old ones.
    void registerIn(std::shared_ptr<SourceRegistration> registry);

    bool hasSpaceChangeSubscription() const { return registration_.hasSubscription(); }

    // "space:" and the Space identifier.
    static std::string identityToken(std::string_view spaceID);
    // Nothing stored: relational; "fixed" or the older "false": fixed; anything else (the older
    // "true" included): relational. Exact text.
    static SpacePreviewLayout resolvedSpacePreviewLayout(const std::optional<std::string>& stored);
    // The picker value of a text stored by the older on/off setting: "true" is "relational",
    // "false" is "fixed", anything else none.
    static std::optional<std::string> spacePreviewLayoutValue(std::string_view legacyStored);
    // A scroll step either way along the bar activates.
    static std::vector<GestureBinding> gestureBindings();
    // Switches to the given Space unless it is current already.
    static SwitchRequest switchRequest(std::shared_ptr<SpaceService> spaces);

private:
    SpacesSource(std::string id, std::shared_ptr<SpaceService> spaces,
                 std::shared_ptr<WindowService> windows, std::shared_ptr<SettingsReader> settings);

    std::string id_;
    std::shared_ptr<SpaceService> spaces_;
    std::shared_ptr<WindowService> windows_;
    std::shared_ptr<SettingsReader> settings_;
    SourceRegistrationSlot registration_;
};

} // namespace vorlane
