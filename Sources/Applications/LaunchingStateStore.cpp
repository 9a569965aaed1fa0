// Noting launches that start and end.
#include "Sources/Applications/LaunchingStateStore.h"

#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

namespace vorlane {

void LaunchingStateStore::noteWillLaunch(const std::string& bundleID) {
    platform::assertMainThread("LaunchingStateStore.noteWillLaunch");
    launching_.insert(bundleID);
}

void LaunchingStateStore::noteLaunchEnded(const std::string& bundleID) {
    platform::assertMainThread("LaunchingStateStore.noteLaunchEnded");
    if (platform::plantedFault("launching-kept-after-launch-ended")) {
        return;
    }
    launching_.erase(bundleID);
}

std::vector<std::string> LaunchingStateStore::launchingBundleIDs() const {
    platform::assertMainThread("LaunchingStateStore.launchingBundleIDs");
    return {launching_.begin(), launching_.end()};
}

} // namespace vorlane
