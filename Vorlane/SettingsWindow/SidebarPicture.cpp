// The sidebar's picture.
#include "Vorlane/SettingsWindow/SidebarPicture.h"

#include "Hosting/Settings/SettingsHostModel.h"
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QLayout>
#include <QWidget>

namespace vorlane {

std::optional<std::vector<std::uint8_t>>
sidebarPicturePNG(std::shared_ptr<const SettingsHostModel> model, int width, int height) {
    platform::assertMainThread("sidebarPicturePNG");
    if (!model || width <= 0 || height <= 0) {
        return std::nullopt;
    }
    SidebarViewController sidebar(std::move(model));
    QWidget& view = sidebar.view();
    view.ensurePolished();
    view.setGeometry(0, 0, width, height);
    deliverPendingResizes(view);
    if (auto* layout = view.layout()) {
        layout->activate();
    }
    return viewImagePNG(view);
}

} // namespace vorlane
