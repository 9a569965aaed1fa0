// The settings window's actions and step actions as the program binds them. The actions carry the
// ports the bar offers the window, taken when they are made (none without a bar); every callback
// holds the application delegate weakly and reaches the bar through it on each call; once the
// delegate (or, for most, its bar) is gone a read gives its neutral answer and a change does
// nothing.
#pragma once

#include "Hosting/Settings/SettingsRenderedDestination.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"

#include <memory>
#include <vector>

namespace vorlane::shell {

class AppDelegate;

SettingsHostActions makeSettingsActions(std::weak_ptr<AppDelegate> delegate);
// The settings window's destinations as a window built now over the bar's panes would render
// them; none without the delegate or its bar.
std::vector<SettingsRenderedDestination>
renderedSettingsDestinations(const std::weak_ptr<AppDelegate>& delegate);
SettingsStepActions makeSettingsStepActions(std::weak_ptr<AppDelegate> delegate);

} // namespace vorlane::shell
