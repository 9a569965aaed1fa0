/*
 * Makes one General page control with no host, places it in a temporary off-screen container,
 * draws that container to a picture and lends both to the caller's callback before they are
 * destroyed.
 */
#include "Vorlane/SettingsWindow/DetachedGeneralControl.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/SettingsCustomViewFactory.h"
#include "Vorlane/SettingsWindow/SettingsGeneralHost.h"
#include "Vorlane/SettingsWindow/SettingsHostActions.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"

#include <QLayout>
#include <QWidget>

#include <memory>

namespace vorlane {

bool readDetachedGeneralControl(
    const std::string& viewKey, const SettingsHostActions& actions,
    const DetachedControlFrame& frame,
    const std::function<void(const QWidget& control,
                             const std::optional<std::vector<std::uint8_t>>& png)>& read) {
    platform::assertMainThread("DetachedGeneralControl.read");
    QWidget* control = SettingsCustomViewFactory::makeGeneralControl(
        viewKey, actions, std::weak_ptr<SettingsGeneralHost>());
    if (!control) {
        return false;
    }
    QWidget container;
    container.setAttribute(Qt::WA_DontShowOnScreen);
    container.resize(frame.containerWidth, frame.containerHeight);
    // The container now owns the control and deletes it on return, so `read` must not keep the
    // reference.
    control->setParent(&container);
    control->setGeometry(frame.x, frame.y, frame.width, frame.height);
    // Nothing is shown, so the layout is run by hand before the picture is taken.
    if (auto* layout = control->layout()) {
        layout->activate();
    }
    const auto png = viewImagePNG(container);
    if (read) {
        read(*control, png);
    }
    return true;
}

} // namespace vorlane
