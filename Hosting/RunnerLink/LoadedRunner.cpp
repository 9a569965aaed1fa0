// A loaded runner's image: closed once by unload() after its core, handed over, or kept open.
#include "Hosting/RunnerLink/LoadedRunner.h"

#include "Platform/Scheduling/MainThread.h"

#include <stdexcept>
#include <utility>
#include <vector>

namespace vorlane {

namespace {

// The images whose runners were released unclosed: their code may still be running in objects
// the core handed out, so they stay open as long as the process.
std::vector<std::unique_ptr<platform::DynamicImage>>& imagesKeptOpen() {
    static auto* kept = new std::vector<std::unique_ptr<platform::DynamicImage>>();
    return *kept;
}

} // namespace

LoadedRunner::LoadedRunner(std::shared_ptr<RunnerCore> core,
                           std::unique_ptr<platform::DynamicImage> image)
    : core_(std::move(core)), image_(std::move(image)) {
    if (!core_) {
        throw std::invalid_argument("LoadedRunner: the core is null");
    }
}

LoadedRunner::~LoadedRunner() {
    if (image_) {
        imagesKeptOpen().push_back(std::move(image_));
    }
}

std::unique_ptr<platform::DynamicImage> LoadedRunner::takeImageHandle() {
    platform::assertMainThread("LoadedRunner.takeImageHandle");
    return std::move(image_);
}

void LoadedRunner::unload() {
    platform::assertMainThread("LoadedRunner.unload");
    const std::weak_ptr<RunnerCore> released = core_;
    core_.reset();
    auto image = std::move(image_);
    if (!image) {
        return;
    }
    if (released.expired()) {
        image->close();
    } else {
        imagesKeptOpen().push_back(std::move(image));
    }
}

} // namespace vorlane
