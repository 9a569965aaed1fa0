#include "Platform/Faults/PlantedFault.h"

#ifdef VORLANE_PLANT_FAULTS

#include <cstdlib>
#include <optional>
#include <string>

namespace vorlane::platform {

bool plantedFault(std::string_view name) {
    // Read once: a fault is armed for the whole launch or not at all.
    static const std::optional<std::string> armed = []() -> std::optional<std::string> {
        const char* value = std::getenv(std::string(plantedFaultVariable).c_str());
        if (value == nullptr || *value == '\0') {
            return std::nullopt;
        }
        return std::string(value);
    }();
    return armed && !name.empty() && *armed == name;
}

} // namespace vorlane::platform

#endif
