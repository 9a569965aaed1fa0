// The volume source's live service over GIO's volume monitor: the mounted volumes a file
// manager would show (shadowed, remote-only and the root file system left out), opening one, a
// change watch, and ejecting. An eject runs on a worker with its own GLib context and gives up
// after a time-out, so a volume that never answers holds neither the bar nor the worker for good.
#pragma once

#include "Hosting/Files/DesktopOpener.h"
#include "Platform/Files/Mounts.h"
#include "Platform/Scheduling/ChangeWatch.h"
#include "Platform/Scheduling/Executor.h"
#include "Platform/Scheduling/Worker.h"
#include "Sources/Trash/TrashService.h"
#include "Sources/Volumes/VolumeService.h"

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {

// A mount as the volume monitor reports it.
using MountRecord = platform::MountRecord;

// The volumes to show, in the monitor's order: a mount with a local path other than "/" that is
// not shadowed, named by its display name, else by its path's last component.
std::vector<VolumeInfo> volumesFromMounts(const std::vector<MountRecord>& mounts);

// GIO's mounts now. Main thread.
std::vector<MountRecord> gioMounts();

class LiveVolumeService final : public VolumeService,
                                public std::enable_shared_from_this<LiveVolumeService> {
public:
    using MountReader = std::function<std::vector<MountRecord>()>;

    // The executor and opener must outlive the service. While anyone listens, the watch
    // compares the volume list after each notice of `notices` (platform::observeMountChanges in
    // the bar), or every `period` where no notices can be had.
    static std::shared_ptr<LiveVolumeService>
    create(platform::Executor& executor, DesktopOpener& opener, MountReader mounts = &gioMounts,
           platform::Duration period = std::chrono::seconds(2),
           platform::ChangeNotices notices = nullptr);
    LiveVolumeService(platform::Executor& executor, DesktopOpener& opener, MountReader mounts,
                      platform::Duration period, platform::ChangeNotices notices);

    // Whether the watch runs, and whether it compares on the period for want of notices.
    bool isWatching() const { return watch_.isRunning(); }
    bool isPolling() const { return watch_.isPolling(); }

    std::vector<VolumeInfo> mountedVolumes() const override;
    platform::Task<bool> open(std::string mountPoint) override;
    std::shared_ptr<platform::Disposable> onChange(std::function<void()> handler) override;

private:
    void tick();
    void removeHandler(std::uint64_t id);

    platform::Executor* executor_;
    DesktopOpener* opener_;
    MountReader mounts_;
    platform::Duration period_;
    platform::ChangeNotices notices_;
    std::map<std::uint64_t, std::function<void()>> handlers_;
    std::uint64_t nextHandlerId_ = 0;
    std::vector<VolumeInfo> lastSeen_;
    platform::ChangeWatch watch_;
};

// Ejects (or, when it cannot be ejected, unmounts) the volume mounted at the path; the reason
// when that failed. Runs on any thread but the main one, waiting at most `timeout`.
std::optional<std::string> ejectVolume(const std::string& mountPoint,
                                       std::chrono::seconds timeout = std::chrono::seconds(30));

// The trash's volume ejecter: identities the volume source made, ejected on the worker.
class LiveVolumeEjecter final : public VolumeEjecter {
public:
    using Eject = std::function<std::optional<std::string>(const std::string& mountPoint)>;
    // The worker must outlive every eject in flight.
    explicit LiveVolumeEjecter(
        platform::Worker& worker,
        Eject eject = [](const std::string& path) { return ejectVolume(path); });
    platform::Task<VolumeEjectOutcome> eject(ItemIdentity identity) override;

private:
    platform::Worker* worker_;
    Eject eject_;
};

} // namespace vorlane
