// The default of the application service's optional requirement.
#include "Sources/Windows/AppService.h"

namespace vorlane {

platform::Task<std::optional<std::string>> AppService::installedApplicationName(std::string) {
    co_return std::nullopt;
}

} // namespace vorlane
