// The per-extension proxy of the bar's material realizers: the reading members only materials
// have.
#include "Hosting/Materials/GatedBarMaterialRegistry.h"

namespace vorlane {

std::set<std::string> GatedBarMaterialRegistry::realizableKeys() const {
    return target().realizableKeys();
}

std::int64_t GatedBarMaterialRegistry::generation() const {
    return target().generation();
}

} // namespace vorlane
