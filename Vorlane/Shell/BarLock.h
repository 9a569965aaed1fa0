// One bar per desktop and user: the running bar holds a lock named after its display in the
// user's runtime folder, and a second start on the same display finds it held and leaves.
#pragma once

#include "Platform/Storage/InstanceLock.h"
#include "Vorlane/Shell/ProcessEnvironment.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace vorlane::shell {

// The X server a display name reaches, without the screen: ":0.1" and ":0" are one desktop.
// "unknown" for an empty name.
std::string displayOfServer(std::string_view display);

// The lock file's name for a display, safe as one file name.
std::string barLockFileName(std::string_view display);

// Takes the bar's lock for the display DISPLAY names, in `runtimeFolder`. Absent when another
// process holds it: then one line saying a bar already runs there has been written to `out`.
// Otherwise the lock, held until it goes, or null when it could not be made (the bar starts all
// the same; the debug log says why).
std::optional<std::unique_ptr<platform::InstanceLock>>
takeBarLock(const Environment& environment, const std::filesystem::path& runtimeFolder,
            std::ostream& out);

} // namespace vorlane::shell
