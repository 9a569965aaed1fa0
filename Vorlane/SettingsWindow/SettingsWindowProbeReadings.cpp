// The settings window as a self-check opens and reads it.
#include "Vorlane/SettingsWindow/SettingsWindowProbeReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsStepHeaderControls.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QAbstractButton>
#include <QWidget>

#include <cmath>

namespace vorlane::SettingsWindowProbeReadings {

// The step header is refreshed and the window moved before it is shown, so it first appears with
// current contents and in its place.
void showAt(SettingsSidebarController& controller, platform::Point origin) {
    platform::assertMainThread("SettingsWindowProbeReadings.showAt");
    controller.stepHeader().applyPresentation();
    auto& window = controller.window();
    // Rounded to the nearest whole, halves away from zero: 20.5 becomes 21 and -20.5 becomes -21.
    window.move(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
    window.show();
}

bool showsWithSidebar(const SettingsSidebarController& controller) {
    platform::assertMainThread("SettingsWindowProbeReadings.showsWithSidebar");
    const QWidget& window = controller.window();
    // The tests stop at the first that fails, so the sidebar is not asked while the window is
    // hidden or its frame has no area.
    return window.isVisible() && !window.frameGeometry().isEmpty() &&
           controller.sidebar().view().isVisible() &&
           controller.sidebar().selectedEntryID().has_value();
}

bool pressCustomViewButton(const std::string& viewKey, const SettingsHostActions& actions,
                           std::weak_ptr<SettingsGeneralHost> host) {
    platform::assertMainThread("SettingsWindowProbeReadings.pressCustomViewButton");
    // The view belongs to this call and is deleted when it returns, after any click has run its
    // slots.
    const std::unique_ptr<QWidget> view(
        SettingsCustomViewFactory::makeView(viewKey, actions, std::move(host)));
    // The cast gives null for a null view as well as for a widget of another kind, and both end in
    // false.
    auto* button = qobject_cast<QAbstractButton*>(view.get());
    if (button == nullptr) {
        return false;
    }
    button->click();
    return true;
}

} // namespace vorlane::SettingsWindowProbeReadings
