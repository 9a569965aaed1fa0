// The process's environment.
#include "Vorlane/Shell/ProcessEnvironment.h"

#include <cstdlib>

namespace vorlane::shell {

Environment processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        const char* value = std::getenv(name.c_str());
        if (value == nullptr) {
            return std::nullopt;
        }
        return std::string(value);
    };
}

} // namespace vorlane::shell
