// The settings window and its custom views as a self-check opens and reads them: placing the
// window without bringing it to the front, whether it shows with its sidebar, and pressing the
// button a custom view key makes.
#pragma once

#include "Platform/Geometry/Geometry.h"

#include <memory>
#include <string>

namespace vorlane {

class SettingsGeneralHost;
class SettingsSidebarController;
struct SettingsHostActions;

namespace SettingsWindowProbeReadings {

// Brings the step header up to date and shows the window with its top-left corner at `origin`
// (toolkit coordinates), neither raised nor activated.
void showAt(SettingsSidebarController& controller, platform::Point origin);

// The window is visible with a frame that is not empty, and its sidebar is visible with an
// entry selected.
bool showsWithSidebar(const SettingsSidebarController& controller);

// Makes the custom view of the key over the actions and the host and, when it is a button,
// clicks it; whether it was one. The view is released afterwards.
bool pressCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host);

} // namespace SettingsWindowProbeReadings

} // namespace vorlane
