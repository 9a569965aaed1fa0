// The bar material realizer registry interface.
#include "Hosting/Materials/BarMaterialRealizerRegistry.h"

namespace vorlane {

BarMaterialRealizerRegistry::~BarMaterialRealizerRegistry() = default;

} // namespace vorlane
