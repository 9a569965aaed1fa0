#include "Probes/StepHistory/LiveMaterialEdit.h"

#include "Engine/Extensions/BuiltInIdentifiers.h"
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Probes/Seam/BarHandle.h"
#include "Probes/Seam/StoreReadings.h"

namespace vorlane::probes {

std::string nilText(const std::optional<std::string>& value) {
    return value ? *value : std::string("nil");
}

std::string materialEditTarget(const std::optional<std::string>& before) {
    if (before == BundledMaterialKey::solidSystem) {
        return std::string(BundledMaterialKey::liquidGlass);
    }
    return std::string(BundledMaterialKey::solidSystem);
}

std::optional<std::string> materialValue(const BarController& bar) {
    return inspection::storedSetting(bar, builtin::materials,
                                     std::string(BundledMaterialExtension::materialConfigKey));
}

} // namespace vorlane::probes
