// The process-wide gate that keeps bar panels off screen until the program has finished the
// start of its launch: the panel orders itself in only once it is allowed.
#pragma once

namespace vorlane::PanelDisplayAccess {

// False until allow() is called.
bool isAllowed();
// Allows display for the rest of the process; there is no way back. Main thread only.
void allow();

} // namespace vorlane::PanelDisplayAccess
