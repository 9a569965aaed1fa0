// The input bindings the host installs before any extension contributes its own.
#pragma once

#include "Engine/Surface/InputBinding.h"

#include <vector>

namespace vorlane {

struct HostInputBindings final {
    HostInputBindings() = delete;

    // One binding: a plain primary click invokes "activate" on any item that offers it. Built on
    // first use and the same list thereafter; any thread.
    static const std::vector<InputBinding>& baseline();
};

} // namespace vorlane
