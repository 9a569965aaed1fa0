// The settings window's actions and step actions as the program binds them. Every callback holds
// the application delegate weakly and reaches the bar through it on each call; once the delegate
// (or, for most, its bar) is gone a read gives its neutral answer and a change does nothing.
#pragma once

#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <memory>
#include <vector>

namespace vorlane::shell {

class AppDelegate;

// The shipped presets the General page offers, by the value its chooser writes.
inline constexpr std::string_view berthPresetValue = "dock";
inline constexpr std::string_view keelPresetValue = "keel";
inline constexpr std::string_view sparPresetValue = "spar";
// The shipped preset's index for the chooser's value; none for any other text.
std::optional<int> shippedPresetIndex(std::string_view value);

SettingsHostActions makeSettingsActions(std::weak_ptr<AppDelegate> delegate);
// The settings window's destinations as a window built now over the bar's panes would render
// them; none without the delegate or its bar.
std::vector<SettingsRenderedDestination>
renderedSettingsDestinations(const std::weak_ptr<AppDelegate>& delegate);
SettingsStepActions makeSettingsStepActions(std::weak_ptr<AppDelegate> delegate);

} // namespace vorlane::shell
