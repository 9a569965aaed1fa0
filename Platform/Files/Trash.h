// Moving a file to the desktop's trash.
#pragma once

#include <string>

namespace vorlane::platform {

// Moves the file or folder at the absolute path into the trash folder of its own volume; true
// when it moved. Blocks on the file system: call it off the main thread.
bool moveToTrash(const std::string& path);

} // namespace vorlane::platform
