// The toolkit's own connection to the display server, for a backend that must speak about the
// toolkit's windows in order with it.
#pragma once

namespace vorlane::platform {

// The toolkit's connection to the X server (an xcb_connection_t), over which the window system's
// requests about panels go (see PanelWindowSystem); null off X11.
void* toolkitX11Connection();

} // namespace vorlane::platform
