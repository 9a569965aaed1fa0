// The bar material realizer interface.
#include "Hosting/Materials/BarMaterialRealizer.h"

namespace vorlane {

BarMaterialRealizer::~BarMaterialRealizer() = default;

} // namespace vorlane
