// Hearing that the entries of a folder changed, from the kernel rather than by looking again:
// the folder need not exist yet, nor stay, since the folders above it are watched for it.
#pragma once

#include "Platform/Lifetime/Disposable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vorlane::platform {

// Whether file and mount notices reach the main thread: the main thread's event loop also
// dispatches GLib's main context, or no event loop is made yet and the caller turns that
// context itself (a test). False under an event loop that never dispatches it; callers then
// look again on a timer instead.
bool fileNoticesReachMainThread();

// While the token is not disposed, `onChange` runs on the main thread (never inside this call)
// after an entry of one of `folders` was added, removed, renamed or written, and after a folder
// on the way to one of them appeared, vanished or was replaced: the way is watched from the
// folder's grandparent down, or from the nearest folder above that exists when that is missing
// (but never the root folder itself, where only an administrator makes entries).
// A notice may come without a change a caller would count; callers compare what they see.
// Null when the notices cannot reach the main thread (see above). Main thread only.
std::shared_ptr<Disposable> watchFolders(const std::vector<std::string>& folders,
                                         std::function<void()> onChange);

} // namespace vorlane::platform
