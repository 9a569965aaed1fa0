// The mounted volumes as the volume source sees them.
#pragma once

#include "Engine/Model/HostServiceKeys.h"
#include "Platform/Lifetime/Disposable.h"
#include "Platform/Scheduling/Task.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane {

// One mounted volume.
struct VolumeInfo {
    std::string mountPoint; // absolute path
    std::string name;       // shown on the bar

    bool operator==(const VolumeInfo&) const = default;
};

// Main thread; nothing fails.
class VolumeService {
public:
    static constexpr std::string_view serviceKey = HostServiceKeys::volumeService;

    virtual ~VolumeService() = default;

    // The volumes to show, in the order to show them.
    virtual std::vector<VolumeInfo> mountedVolumes() const = 0;
    // Opens the volume in the file manager; true when it opened.
    virtual platform::Task<bool> open(std::string mountPoint) = 0;
    // Calls `handler` whenever a volume may have been mounted or unmounted, until the token is
    // disposed.
    virtual std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) = 0;
};

} // namespace vorlane
