// The applications being launched, as the launching source and the launching mark read them.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Engine/Model/HostServiceKeys.h"

#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// Main thread only; never fails.
class LaunchingService {
public:
    // The host-service key under which the host publishes its launching state.
    static constexpr std::string_view serviceKey = HostServiceKeys::launching;

    virtual ~LaunchingService() = default;

    // The bundle identifiers of the applications that are starting; empty when none is.
    virtual std::vector<std::string> launchingBundleIDs() const = 0;
};

} // namespace vorlane
