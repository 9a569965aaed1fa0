// Host images by token: the trash, path icons and application icons.
#include "Vorlane/ItemViews/HostImageProvider.h"

#include "Hosting/Services/InstalledApplicationIndex.h"
#include "Platform/Desktop/Workspace.h"
#include "Platform/Faults/PlantedFault.h"
#include "Platform/Scheduling/MainThread.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <utility>

namespace vorlane {

LiveHostImageSources::LiveHostImageSources(
    std::shared_ptr<InstalledApplicationIndex> installedApplications,
    std::shared_ptr<platform::Workspace> workspace, double pointSize, double scale)
    : installedApplications_(std::move(installedApplications)), workspace_(std::move(workspace)),
      pointSize_(pointSize), scale_(scale) {}

std::optional<platform::Image> LiveHostImageSources::namedImage(platform::NamedImage name) const {
    return platform::NamedImages::image(name, pointSize_, scale_);
}

std::optional<platform::Image> LiveHostImageSources::pathIcon(const std::string& path) const {
    const auto found = pathIcons_.find(path);
    if (found != pathIcons_.end()) {
        return found->second;
    }
    // A handful of paths stand on a bar; a bound keeps a long session's drops from piling up.
    if (pathIcons_.size() >= pathIconCacheLimit) {
        pathIcons_.clear();
    }
    auto icon = platform::FileIcons::image(path, pointSize_, scale_);
    pathIcons_.emplace(path, icon);
    return icon;
}

std::optional<platform::Image>
LiveHostImageSources::runningApplicationIcon(const std::string& bundleID) const {
    if (!installedApplications_ || !workspace_) {
        return std::nullopt;
    }
    const auto running = workspace_->runningApplications();
    const bool isRunning =
        std::any_of(running.begin(), running.end(),
                    [&](const auto& application) { return application.bundleID == bundleID; });
    if (!isRunning) {
        return std::nullopt;
    }
    if (!installedApplications_->hasResolved(bundleID)) {
        installedApplications_->warm(bundleID);
        return std::nullopt;
    }
    if (auto icon = decodedIcon(bundleID)) {
        if (platform::plantedFault("running-icon-differs-from-installed")) {
            // The planted fault: the running application shows another picture than its launcher.
            return platform::Images::treated(*icon, std::nullopt, true, false);
        }
        return icon;
    }
    return windowIcon(bundleID, running);
}

std::optional<platform::Image>
LiveHostImageSources::windowIcon(const std::string& bundleID,
                                 const std::vector<platform::RunningApplication>& running) const {
    if (const auto found = windowIcons_.find(bundleID); found != windowIcons_.end()) {
        return found->second;
    }
    const int side = static_cast<int>(std::lround(pointSize_ * scale_));
    std::optional<platform::CapturedImage> picture;
    for (const auto& application : running) {
        if (application.bundleID == bundleID) {
            picture = workspace_->windowIcon(application.pid, side);
            if (picture) {
                break;
            }
        }
    }
    std::optional<platform::Image> image;
    if (picture) {
        platform::Bitmap bitmap = platform::Bitmap::blank(picture->width, picture->height, 1.0);
        for (std::size_t index = 0; index < bitmap.pixels.size(); ++index) {
            const std::uint8_t* pixel = picture->rgba.data() + index * 4;
            bitmap.pixels[index] = std::uint32_t{pixel[3]} << 24 | std::uint32_t{pixel[0]} << 16 |
                                   std::uint32_t{pixel[1]} << 8 | std::uint32_t{pixel[2]};
        }
        image = platform::Image(std::move(bitmap));
        // Kept for the application's life in this process, as a theme icon is: windows seldom
        // change their icon. None is not kept, so a window that names its icon late still gets it.
        windowIcons_.emplace(bundleID, image);
    }
    return image;
}

std::optional<platform::Image>
LiveHostImageSources::installedApplicationIcon(const std::string& bundleID) const {
    if (!installedApplications_) {
        return std::nullopt;
    }
    if (platform::plantedFault("image-lookup-starts-resolution")) {
        // The planted fault: a lookup for a key that is no application starts a resolution.
        installedApplications_->warm(bundleID);
    }
    return decodedIcon(bundleID);
}

std::optional<platform::Image>
LiveHostImageSources::decodedIcon(const std::string& bundleID) const {
    const platform::ApplicationIcon* icon = installedApplications_->icon(bundleID);
    if (!icon || icon->path.empty()) {
        return std::nullopt;
    }
    if (const auto found = decoded_.find(icon->path); found != decoded_.end()) {
        return found->second;
    }
    auto image = platform::Images::iconFromFile(icon->path);
    decoded_.emplace(icon->path, image);
    return image;
}

HostImageProvider::HostImageProvider(std::shared_ptr<const HostImageSources> sources)
    : sources_(std::move(sources)) {
    if (!sources_) {
        throw std::invalid_argument("HostImageProvider needs its image sources");
    }
}

std::optional<platform::Image> HostImageProvider::image(const std::string& key) const {
    platform::assertMainThread("HostImageProvider.image");
    if (key == trashEmptyKey) {
        return sources_->namedImage(platform::NamedImage::trashEmpty);
    }
    if (key == trashFullKey) {
        return sources_->namedImage(platform::NamedImage::trashFull);
    }
    for (const std::string_view prefix : {documentIconPrefix, folderIconPrefix, volumeIconPrefix}) {
        if (key.starts_with(prefix)) {
            const std::string path = key.substr(prefix.size());
            if (!path.empty()) {
                if (auto icon = sources_->pathIcon(path)) {
                    return icon;
                }
            }
            break;
        }
    }
    if (auto running = sources_->runningApplicationIcon(key)) {
        return running;
    }
    return sources_->installedApplicationIcon(key);
}

bool HostImageProvider::namesApplication(std::string_view key) {
    if (key.empty() || key == trashEmptyKey || key == trashFullKey) {
        return false;
    }
    for (const std::string_view prefix : {documentIconPrefix, folderIconPrefix, volumeIconPrefix}) {
        if (key.starts_with(prefix)) {
            return false;
        }
    }
    return true;
}

} // namespace vorlane
