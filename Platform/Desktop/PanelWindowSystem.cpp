// The installed panel window system.
#include "Platform/Desktop/PanelWindowSystem.h"

#include "Platform/Scheduling/MainThread.h"

#include <utility>

namespace vorlane::platform {
namespace {

std::shared_ptr<PanelWindowSystem>& installed() {
    static std::shared_ptr<PanelWindowSystem> system;
    return system;
}

} // namespace

std::shared_ptr<PanelWindowSystem> panelWindowSystem() {
    return installed();
}

void setPanelWindowSystem(std::shared_ptr<PanelWindowSystem> system) {
    assertMainThread("setPanelWindowSystem");
    installed() = std::move(system);
}

} // namespace vorlane::platform
