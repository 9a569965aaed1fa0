// The volume hold check's disk image over folders of its scratch folder.
#include "Probes/System/VolumeHoldFixture.h"

#include "Sources/Volumes/VolumeSource.h"

#include <algorithm>
#include <system_error>

namespace vorlane::probes {

namespace {

// What this process's open descriptors point at, as the system names them.
std::vector<std::string> openPathsOfThisProcess() {
    std::vector<std::string> paths;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        std::error_code unreadable;
        const auto target = std::filesystem::read_symlink(entry.path(), unreadable);
        // A descriptor whose link can't be read is left out of the list, so one unreadable entry
        // doesn't spoil the rest.
        if (!unreadable) {
            paths.push_back(target.string());
        }
    }
    return paths;
}

} // namespace

bool holdsPathUnder(const std::vector<std::string>& openPaths, const std::string& mountPoint) {
    // back() needs a non-empty string, and an empty mount point would otherwise turn into the
    // prefix "/" and match every absolute path.
    if (mountPoint.empty()) {
        return false;
    }
    // The closing slash keeps siblings out: for "/s/mount-1/Vol" the prefix is "/s/mount-1/Vol/",
    // which "/s/mount-1/Vol/a" starts with and "/s/mount-1/Vol2/a" does not.
    const std::string inside = mountPoint.back() == '/' ? mountPoint : mountPoint + "/";
    return std::any_of(openPaths.begin(), openPaths.end(), [&](const std::string& path) {
        return path == mountPoint || path.rfind(inside, 0) == 0;
    });
}

// image_ is built from the member root_, not from the moved-from parameter, which relies on root_
// being declared first.
VolumeHoldFixture::VolumeHoldFixture(std::filesystem::path root, std::string volumeName,
                                     platform::Executor& executor)
    : root_(std::move(root)), image_(root_ / "image"), volumeName_(std::move(volumeName)),
      executor_(&executor) {}

bool VolumeHoldFixture::createImage() {
    std::error_code error;
    std::filesystem::remove_all(image_, error);
    // create_directory answers false for a folder that already exists, so true also means that the
    // image is fresh and empty.
    return std::filesystem::create_directory(image_, error) && !error;
}

std::optional<std::filesystem::path> VolumeHoldFixture::attach() {
    std::error_code error;
    // Attaching moves the image folder away, so one attachment at a time is all there can be;
    // detach puts the folder back for the next.
    if (!mounted_.empty() || !std::filesystem::is_directory(image_, error)) {
        return std::nullopt;
    }
    // Each attachment mounts at a place of its own, as a system gives a volume a fresh mount
    // point when the old one is still taken.
    const auto parent = root_ / ("mount-" + std::to_string(++attachments_));
    std::filesystem::create_directories(parent, error);
    const auto mountPoint = parent / volumeName_;
    std::filesystem::rename(image_, mountPoint, error);
    if (error) {
        return std::nullopt;
    }
    mounted_.push_back(mountPoint.string());
    announce();
    return mountPoint;
}

std::optional<std::string> VolumeHoldFixture::detach(const std::filesystem::path& mountPoint,
                                                     bool force) {
    const auto found = std::find(mounted_.begin(), mounted_.end(), mountPoint.string());
    if (found == mounted_.end()) {
        return std::string("not mounted");
    }
    if (!force && holdsPathUnder(openPathsOfThisProcess(), mountPoint.string())) {
        return std::string(busyReason);
    }
    std::error_code error;
    // A rename carries the files along untouched, and a failed one returns before mounted_
    // changes, so the volume stays listed as attached.
    std::filesystem::rename(mountPoint, image_, error);
    if (error) {
        return error.message();
    }
    std::filesystem::remove(mountPoint.parent_path(), error);
    mounted_.erase(found);
    announce();
    return std::nullopt;
}

std::vector<std::string> VolumeHoldFixture::attached() const {
    return mounted_;
}

bool VolumeHoldFixture::removeAll() {
    // The loop runs over a copy because detach erases from mounted_. The image is deleted only
    // afterwards, since each detach moves the folder back to image_.
    for (const auto& mountPoint : std::vector<std::string>(mounted_)) {
        (void)detach(mountPoint, true);
    }
    std::error_code error;
    std::filesystem::remove_all(image_, error);
    return mounted_.empty() && !std::filesystem::exists(image_, error);
}

std::vector<VolumeInfo> VolumeHoldFixture::mountedVolumes() const {
    std::vector<VolumeInfo> volumes;
    for (const auto& mountPoint : mounted_) {
        volumes.push_back(VolumeInfo{mountPoint, volumeName_});
    }
    return volumes;
}

platform::Task<bool> VolumeHoldFixture::open(std::string) {
    co_return false;
}

std::shared_ptr<platform::Disposable> VolumeHoldFixture::onChange(std::function<void()> handler) {
    const auto id = nextHandler_++;
    // Ids are never reused, so a token can erase only its own handler. The fixture has to be owned
    // by a shared_ptr, or weak_from_this is empty here and in announce.
    handlers_[id] = std::move(handler);
    return platform::makeRegistryToken<VolumeHoldFixture>(
        weak_from_this(), [id](VolumeHoldFixture& self) { self.handlers_.erase(id); });
}

platform::Task<VolumeEjectOutcome> VolumeHoldFixture::eject(ItemIdentity identity) {
    const auto mountPoint = VolumeSource::mountPoint(identity);
    if (!mountPoint || std::find(mounted_.begin(), mounted_.end(), *mountPoint) == mounted_.end()) {
        co_return VolumeEjectOutcome::notApplicable();
    }
    if (const auto refusal = detach(*mountPoint, false)) {
        co_return VolumeEjectOutcome::refused(*refusal);
    }
    co_return VolumeEjectOutcome::ejected();
}

// The bar hears of a change on a later turn, as it would of the system's volume monitor.
void VolumeHoldFixture::announce() {
    executor_->post([weak = weak_from_this()] {
        if (const auto self = weak.lock()) {
            // A handler may add or remove handlers while it runs, so the round goes over a copy;
            // one removed during the round is still called in it.
            for (const auto& [id, handler] : std::map(self->handlers_)) {
                handler();
            }
        }
    });
}

} // namespace vorlane::probes
