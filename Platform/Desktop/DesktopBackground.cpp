// The installed desktop background.
#include "Platform/Desktop/DesktopBackground.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane::platform {
namespace {

std::shared_ptr<DesktopBackground>& installed() {
    static std::shared_ptr<DesktopBackground> background;
    return background;
}

} // namespace

std::shared_ptr<DesktopBackground> desktopBackground() {
    return installed();
}

void setDesktopBackground(std::shared_ptr<DesktopBackground> background) {
    assertMainThread("setDesktopBackground");
    installed() = std::move(background);
}

} // namespace vorlane::platform
