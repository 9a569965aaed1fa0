// The Badges page of the settings window: a visibility toggle for each badge kind with a row of
// its own, the corner wells, the badge content and the badge size.
#pragma once

#include "Engine/Configuration/SettingsPage.h"
#include "Engine/Contributions/BadgeKindDescriptor.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vorlane::BadgeSettingsPage {

inline constexpr std::string_view pageID = "host.badges.settings";
inline constexpr std::string_view cornerWellsViewKey = "badgeCornerWells";
// The bar-wide badge settings, kept in the chrome strategy's bag.
inline constexpr std::string_view contentConfigKey = "badge-content";
inline constexpr std::string_view contentValuesAndPictures = "values-and-pictures";
inline constexpr std::string_view contentDotsOnly = "dots-only";
inline constexpr std::string_view sizeConfigKey = "badge-size";
inline constexpr std::string_view defaultSize = "medium";

// nullopt without kinds. Otherwise "Badges" with "Visibility" (only when some kind has a row of
// its own), "Corners" (one binding per kind, to its corner key in its producer's bag),
// "Content" and "Size". Main thread only (asserted).
std::optional<SettingsPage> page(const std::vector<BadgeKindDescriptor>& kinds);

} // namespace vorlane::BadgeSettingsPage
