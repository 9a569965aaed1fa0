// The built-in "Manual Groups" extension: marks the chrome of every user group, and declares the
// page with the hold times of group forming, the interaction bindings matrix, the scroll
// settings, the hold before a whole group is dragged, and the list of saved groups. Its static
// readers turn each stored text into the clamped value the input router uses.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Extensions/Extension.h"
#include "Hosting/Interaction/GroupAppearanceRegistry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vorlane {

class GroupMembershipExtension final : public Extension {
public:
    // The identifier the host gives it, which also names the settings owner of the keys below.
    static constexpr std::string_view hostIdentifier = "app.vorlane.group-membership";

    static constexpr std::string_view createDwellConfigKey = "dwell-seconds";
    static constexpr std::string_view createDwellConfigLabel = "Hold before creating a group";
    static constexpr std::string_view joinDwellConfigKey = "join-dwell-seconds";
    static constexpr std::string_view joinDwellConfigLabel = "Hold before joining a group";
    static constexpr std::string_view scrollSensitivityKey = "scroll-sensitivity";
    static constexpr std::string_view naturalScrollDirectionKey = "natural-scroll-direction";
    static constexpr bool naturalScrollDirectionDefault = true;
    static constexpr std::string_view groupDragHoldConfigKey = "group-drag-hold-seconds";
    static constexpr std::string_view groupDragHoldConfigLabel =
        "Hold before dragging a whole group";
    static constexpr double defaultGroupDragHold = 0.4;
    static constexpr double permittedGroupDragHoldMinimum = 0.0;
    static constexpr double permittedGroupDragHoldMaximum = 2.0;
    static constexpr std::int64_t scrollSensitivityMinimum = 1;
    static constexpr std::int64_t scrollSensitivityMaximum = 5;
    static constexpr std::int64_t defaultScrollSensitivity = 1;
    static constexpr std::string_view groupSettingsListViewKey = "userGroupSettingsList";

    // Throws std::invalid_argument for a null registry.
    GroupMembershipExtension(std::string id, std::shared_ptr<GroupAppearanceRegistry> appearance);

    const ExtensionManifest& manifest() const override { return manifest_; }
    const std::shared_ptr<GroupAppearanceRegistry>& appearance() const { return appearance_; }

    // Contributes the marking (id + ".marking"; a failure is thrown on and nothing else is
    // registered), then declares the page. The tokens are not kept.
    void activate(std::shared_ptr<ExtensionContext> context) override;

    // The page as activate() declares it.
    SettingsPage settingsPage() const;

    // The stored text read whole as a finite number (C locale, no blank, nothing after), clamped
    // to 0 ... 3 seconds; otherwise the shipped 1.0.
    static double createDwellSeconds(const std::optional<std::string>& stored);
    // The same with the shipped 0.0.
    static double joinDwellSeconds(const std::optional<std::string>& stored);
    // The same with the shipped 0.4, clamped to 0 ... 2 seconds.
    static double groupDragHoldSeconds(const std::optional<std::string>& stored);
    // A decimal integer with an optional "+" or "-" and nothing else, clamped to 1 ... 5;
    // otherwise (an empty text, a fraction, an overflow) 1.
    static std::int64_t scrollSensitivity(const std::optional<std::string>& stored);
    // The stored Boolean, on when none is stored.
    static bool naturalScrollDirection(std::optional<bool> stored) {
        return stored.value_or(naturalScrollDirectionDefault);
    }

private:
    ExtensionManifest manifest_;
    std::shared_ptr<GroupAppearanceRegistry> appearance_;
};

} // namespace vorlane
