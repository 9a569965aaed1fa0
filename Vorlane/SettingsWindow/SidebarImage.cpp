#include "Vorlane/SettingsWindow/SidebarImage.h"

#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/SettingsWindow/PendingResizes.h"
#include "Vorlane/SettingsWindow/SettingsViewImage.h"
#include "Vorlane/SettingsWindow/SidebarViewController.h"

#include <QWidget>

#include <utility>

namespace vorlane {

std::optional<std::vector<std::uint8_t>>
sidebarImagePNG(std::shared_ptr<const SettingsHostModel> model, int width, int height) {
    platform::assertMainThread("sidebarImagePNG");
    SidebarViewController sidebar(std::move(model));
    auto& view = sidebar.view();
    view.setGeometry(0, 0, width, height);
    deliverPendingResizes(view);
    return viewImagePNG(view);
}

} // namespace vorlane
