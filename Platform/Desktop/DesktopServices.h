// The building blocks of one desktop, live or simulated, handed together to the code that reads
// and acts on it.
#pragma once

#include "Platform/Desktop/Accessibility.h"
#include "Platform/Desktop/MenuBarAccess.h"
#include "Platform/Desktop/PointerEvents.h"
#include "Platform/Desktop/ScreenCapture.h"
#include "Platform/Desktop/SpaceServer.h"
#include "Platform/Desktop/WindowCapture.h"
#include "Platform/Desktop/WindowServer.h"
#include "Platform/Desktop/Workspace.h"

#include <memory>

namespace vorlane::platform {

struct DesktopServices {
    std::shared_ptr<WindowServer> windowServer;
    std::shared_ptr<SpaceServer> spaces;
    std::shared_ptr<Accessibility> accessibility;
    std::shared_ptr<Workspace> workspace;
    std::shared_ptr<WindowCapture> capture;
    // Other applications' menu bars, off the main thread; null where the desktop cannot read
    // them, and every application's menus then read as unreadable.
    std::shared_ptr<MenuBarAccess> menus;
    // Live streams of windows; null where the desktop cannot stream them.
    std::shared_ptr<ScreenCapture> screenCapture;
    // Mouse events posted as the user's; null where the desktop cannot post them.
    std::shared_ptr<PointerEventPoster> pointerEvents;
};

} // namespace vorlane::platform
