// The bar's lock per display.
#include "Vorlane/Shell/BarLock.h"

#include "Platform/Logging/DebugLog.h"

#include <exception>

namespace vorlane::shell {

std::string displayOfServer(std::string_view display) {
    if (display.empty()) {
        return "unknown";
    }
    const auto colon = display.rfind(':');
    if (colon != std::string_view::npos) {
        const auto dot = display.find('.', colon);
        if (dot != std::string_view::npos) {
            display = display.substr(0, dot);
        }
    }
    return std::string(display);
}

std::string barLockFileName(std::string_view display) {
    std::string name = "bar-";
    for (const char c : display) {
        name += c == '/' ? '_' : c;
    }
    return name + ".lock";
}

std::optional<std::unique_ptr<platform::InstanceLock>>
takeBarLock(const Environment& environment, const std::filesystem::path& runtimeFolder,
            std::ostream& out) {
    const std::string display = displayOfServer(environment("DISPLAY").value_or(""));
    std::unique_ptr<platform::InstanceLock> held;
    try {
        if (platform::InstanceLock::tryTake(runtimeFolder / barLockFileName(display), held) ==
            platform::InstanceLock::Outcome::heldElsewhere) {
            out << "Vorlane is already running on display " << display
                << " for this user; this start ends here." << std::endl;
            return std::nullopt;
        }
    } catch (const std::exception& error) {
        platform::debugLog(
            [&] { return std::string("bar lock not taken, starting anyway: ") + error.what(); });
    }
    return held;
}

} // namespace vorlane::shell
