// The user's own folders as the desktop names them (the XDG user directories).
#pragma once

#include <filesystem>

namespace vorlane::platform {

// Where a file dialog opens: the user's documents folder when it is a folder, else the home
// folder, else the root.
std::filesystem::path fileDialogFolder();

} // namespace vorlane::platform
