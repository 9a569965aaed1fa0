// The volume hold check's disk image, standing in for the system's: an image is a folder of the
// check's own scratch folder, attaching it moves it to a new mount point beside it, detaching
// moves it back. The fixture is the bar's volume service (it lists what is attached) and its
// volume ejecter, which refuses, as the kernel does, to unmount a volume under which this process
// holds a file open ("target is busy"). Nothing is mounted: every move stays in the scratch
// folder.
#pragma once

#include "Platform/Scheduling/Executor.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Volumes/VolumeService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane::probes {

// Whether one of the paths (what this process's open descriptors point at) lies under the mount
// point: the mount point itself or anything inside it, never a sibling sharing its prefix.
bool holdsPathUnder(const std::vector<std::string>& openPaths, const std::string& mountPoint);

// Main thread only.
class VolumeHoldFixture final : public VolumeService,
                                public VolumeEjecter,
                                public std::enable_shared_from_this<VolumeHoldFixture> {
public:
    // The reason an unmount refused while a file under the volume is open gives.
    static constexpr std::string_view busyReason = "target is busy";

    // `root` is a private folder of the check's; the executor outlives the fixture.
    VolumeHoldFixture(std::filesystem::path root, std::string volumeName,
                      platform::Executor& executor);

    // Makes the empty image; whether it was made.
    bool createImage();
    // Attaches the image at a new mount point; none when it is attached already or missing.
    std::optional<std::filesystem::path> attach();
    // Detaches the volume at the mount point: refused (the reason) while a file under it is open,
    // unless forced. Nothing when it was detached.
    std::optional<std::string> detach(const std::filesystem::path& mountPoint, bool force);
    // The mount points attached now.
    std::vector<std::string> attached() const;
    // Removes the image and every mount point; whether nothing of them is left.
    bool removeAll();

    std::vector<VolumeInfo> mountedVolumes() const override;
    // The check never opens the volume: answers false, opening nothing.
    platform::Task<bool> open(std::string mountPoint) override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override;
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override;

private:
    void announce();

    std::filesystem::path root_;
    std::filesystem::path image_;
    std::string volumeName_;
    platform::Executor* executor_;
    std::vector<std::string> mounted_;
    int attachments_ = 0;
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t nextHandler_ = 0;
};

} // namespace vorlane::probes
