// The defaults of the application service's optional requirements.
#include "Sources/Windows/AppService.h"

#include <utility>

namespace vorlane {

platform::Task<std::optional<std::string>> AppService::installedApplicationName(std::string) {
    co_return std::nullopt;
}

platform::Task<void> AppService::activateKept(std::string bundleID,
                                              std::optional<std::vector<std::string>>) {
    return activate(std::move(bundleID));
}

std::optional<std::vector<std::string>> AppService::commandLine(const std::string&) const {
    return std::nullopt;
}

} // namespace vorlane
