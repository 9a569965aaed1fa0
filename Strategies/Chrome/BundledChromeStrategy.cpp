// The built-in chrome strategy's surface binding.
#include "Strategies/Chrome/BundledChromeStrategy.h"

#include <string>

namespace vorlane {

std::vector<BarSurfaceBinding> BundledChromeStrategy::barSurfaceBindings() {
    return {BarSurfaceBinding{PointerButton::secondary, ModifierSet{},
                              std::string(showBarMenuCommandID)}};
}

} // namespace vorlane
