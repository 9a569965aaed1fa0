// Inside the kit and the settings window: the program's own ordinary windows (the settings
// window and the like), each registered by whoever makes it. The toolkit's own list of top-level
// windows holds the bar's panels, menus, tool tips and the web engine's windows as well, which a
// program bringing "all its windows" forward must leave where they are. Declares Qt's types
// without including Qt, so no Qt reaches the kit's users.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <memory>
#include <vector>

class QWidget;

namespace vorlane::platform {

// Registers a top-level window until the token is disposed or the window is destroyed,
// whichever comes first. Main thread only.
std::shared_ptr<Disposable> registerApplicationWindow(QWidget& window);

// The registered windows that still exist, in the order they were registered.
std::vector<QWidget*> applicationWindows();

} // namespace vorlane::platform
