// The toolkit's own connection to the display server, for a backend that must speak about the
// toolkit's windows in order with it.
#pragma once

namespace vorlane::platform {

// The toolkit's connection to the X server (an xcb_connection_t), over which the window system's
// requests about panels go (see PanelWindowSystem); null off X11.
void* toolkitX11Connection();

// Hands the toolkit's native events to the installed window system from now on (its heard()),
// telling it so (hearing()): what it follows from them is then kept, not asked again. Every panel
// made does this too; a program calls it as it installs the system, before any panel is made.
void handToolkitEventsToWindowSystem();

} // namespace vorlane::platform
