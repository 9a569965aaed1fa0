/*
 * Builds a shortcut capture control off screen, reads its accessible name and discards it,
 * answering none when no control was made.
 */
#include "Probes/Seam/ShortcutCaptureReadings.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/ShortcutCaptureControlView.h"

#include <QWidget>

#include <memory>

namespace vorlane {

std::optional<std::string> shortcutCaptureAccessibleName(const DeclaredCommand& command,
                                                         const SettingsHostActions& actions) {
    platform::assertMainThread("shortcutCaptureAccessibleName");
    // Made without a parent, so this pointer owns the widget; the name is copied out before it is
    // destroyed.
    const std::unique_ptr<QWidget> control(makeShortcutCaptureControl(command, actions));
    if (!control) {
        return std::nullopt;
    }
    return control->accessibleName().toStdString();
}

} // namespace vorlane
