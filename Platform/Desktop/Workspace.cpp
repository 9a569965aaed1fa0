// What a workspace without a way to activate applications answers.
#include "Platform/Desktop/Workspace.h"

namespace vorlane::platform {

bool Workspace::activate(std::int32_t) {
    return false;
}

bool Workspace::hide(std::int32_t) {
    return false;
}

bool Workspace::unhide(std::int32_t) {
    return false;
}

bool Workspace::isHidden(std::int32_t) const {
    return false;
}

bool Workspace::canProbeResponsiveness(std::int32_t) const {
    return true;
}

bool Workspace::terminate(std::int32_t) {
    return false;
}

bool Workspace::forceTerminate(std::int32_t) {
    return false;
}

bool Workspace::suspend(std::int32_t) {
    return false;
}

bool Workspace::resume(std::int32_t) {
    return false;
}

std::optional<std::uint64_t> Workspace::processStartTime(std::int32_t) const {
    return std::nullopt;
}

std::optional<std::vector<std::string>> Workspace::commandLine(std::int32_t) const {
    return std::nullopt;
}

std::map<std::string, std::int64_t> Workspace::notificationCounts() const {
    return {};
}

std::optional<std::string> Workspace::applicationVersion(std::int32_t) const {
    return std::nullopt;
}

std::optional<CapturedImage> Workspace::windowIcon(std::int32_t, int) const {
    return std::nullopt;
}

} // namespace vorlane::platform
