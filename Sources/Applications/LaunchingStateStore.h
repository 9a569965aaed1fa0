// The set of applications being launched: the application shell notes a launch when the
// workspace announces it and ends it when the application did launch or terminated. There is no
// time-out.
#pragma once

#include "Engine/Extensions/HostService.h"
#include "Sources/Common/LaunchingService.h"

#include <set>
#include <string>
#include <vector>

namespace vorlane {

// Main thread only (asserted).
class LaunchingStateStore final : public LaunchingService, public HostService {
public:
    LaunchingStateStore() = default;

    // Adds the application; noting it twice keeps one entry.
    void noteWillLaunch(const std::string& bundleID);
    // Removes the application; nothing happens when it is not there.
    void noteLaunchEnded(const std::string& bundleID);

    std::vector<std::string> launchingBundleIDs() const override;

private:
    std::set<std::string> launching_;
};

} // namespace vorlane
