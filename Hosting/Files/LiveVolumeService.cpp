// Mounted volumes, as the desktop's volume monitor reports them.
#include "Hosting/Files/LiveVolumeService.h"

#include "Hosting/Files/LiveDocumentService.h"
#include "Platform/Scheduling/MainThread.h"
#include "Sources/Volumes/VolumeSource.h"

namespace vorlane {

std::vector<VolumeInfo> volumesFromMounts(const std::vector<MountRecord>& mounts) {
    std::vector<VolumeInfo> result;
    for (const auto& mount : mounts) {
        if (mount.shadowed || !mount.rootPath || mount.rootPath->empty() ||
            mount.rootPath->front() != '/' || *mount.rootPath == "/") {
            continue;
        }
        std::string name = mount.name;
        if (name.empty()) {
            const auto& path = *mount.rootPath;
            const auto end = path.find_last_not_of('/');
            const auto slash = path.find_last_of('/', end);
            name = path.substr(slash + 1, end - slash);
        }
        result.push_back(VolumeInfo{*mount.rootPath, std::move(name)});
    }
    return result;
}

std::vector<MountRecord> gioMounts() {
    return platform::currentMounts();
}

std::shared_ptr<LiveVolumeService>
LiveVolumeService::create(platform::Executor& executor, DesktopOpener& opener, MountReader mounts,
                          platform::Duration period, platform::ChangeNotices notices) {
    return std::make_shared<LiveVolumeService>(executor, opener, std::move(mounts), period,
                                               std::move(notices));
}

LiveVolumeService::LiveVolumeService(platform::Executor& executor, DesktopOpener& opener,
                                     MountReader mounts, platform::Duration period,
                                     platform::ChangeNotices notices)
    : executor_(&executor), opener_(&opener), mounts_(std::move(mounts)), period_(period),
      notices_(std::move(notices)) {}

std::vector<VolumeInfo> LiveVolumeService::mountedVolumes() const {
    return volumesFromMounts(mounts_());
}

platform::Task<bool> LiveVolumeService::open(std::string mountPoint) {
    return openPath(*opener_, mountPoint);
}

std::shared_ptr<platform::Disposable> LiveVolumeService::onChange(std::function<void()> handler) {
    platform::assertMainThread("LiveVolumeService.onChange");
    const auto id = nextHandlerId_++;
    handlers_.emplace(id, std::move(handler));
    if (!watch_.isRunning()) {
        lastSeen_ = mountedVolumes();
        watch_.start(*executor_, period_, weak_from_this(), notices_,
                     [](std::shared_ptr<LiveVolumeService> self) { self->tick(); });
    }
    return platform::makeRegistryToken<LiveVolumeService>(
        weak_from_this(), [id](LiveVolumeService& service) { service.removeHandler(id); });
}

void LiveVolumeService::tick() {
    auto seen = mountedVolumes();
    if (seen == lastSeen_) {
        return;
    }
    lastSeen_ = std::move(seen);
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) {
        handler();
    }
}

void LiveVolumeService::removeHandler(std::uint64_t id) {
    handlers_.erase(id);
    if (handlers_.empty()) {
        watch_.stop();
    }
}

std::optional<std::string> ejectVolume(const std::string& mountPoint,
                                       std::chrono::seconds timeout) {
    return platform::ejectMount(mountPoint, timeout);
}

LiveVolumeEjecter::LiveVolumeEjecter(platform::Worker& worker, Eject eject)
    : worker_(&worker), eject_(std::move(eject)) {}

namespace {

platform::Task<VolumeEjectOutcome> ejectOn(platform::Worker* worker, LiveVolumeEjecter::Eject eject,
                                           std::string path) {
    auto work = [eject = std::move(eject), path = std::move(path)] { return eject(path); };
    const auto failure = co_await platform::runOffMain(*worker, work);
    if (failure) {
        co_return VolumeEjectOutcome::refused(*failure);
    }
    co_return VolumeEjectOutcome::ejected();
}

platform::Task<VolumeEjectOutcome> notApplicable() {
    co_return VolumeEjectOutcome::notApplicable();
}

} // namespace

platform::Task<VolumeEjectOutcome> LiveVolumeEjecter::eject(ItemIdentity identity) {
    auto path = VolumeSource::mountPoint(identity);
    if (!path) {
        return notApplicable();
    }
    return ejectOn(worker_, eject_, std::move(*path));
}

} // namespace vorlane
