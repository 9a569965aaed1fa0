// An extension image the runner program opened, with the core its extension is loaded in.
#pragma once

#include "Hosting/RunnerLink/RunnerCore.h"
#include "Platform/Loading/DynamicImage.h"

#include <memory>

namespace vorlane {

// Main thread only. The image holds the code of everything the core holds, so it may close only
// once the core and whatever it handed out are gone: unload() is for an owner that knows that.
// Releasing a LoadedRunner does not close its image, which then stays open for the rest of the
// process.
class LoadedRunner final {
public:
    // Throws std::invalid_argument for a null core.
    LoadedRunner(std::shared_ptr<RunnerCore> core, std::unique_ptr<platform::DynamicImage> image);

    LoadedRunner(const LoadedRunner&) = delete;
    LoadedRunner& operator=(const LoadedRunner&) = delete;
    ~LoadedRunner();

    // Null once unloaded.
    const std::shared_ptr<RunnerCore>& core() const { return core_; }
    // Null once unloaded or taken.
    const platform::DynamicImage* imageHandle() const { return image_.get(); }

    // Hands the image to a new owner, who then closes it; this runner is left without one.
    std::unique_ptr<platform::DynamicImage> takeImageHandle();

    // Lets go of the core, then closes the image if it still has one; later calls do nothing.
    // While someone else still holds the core, its code may yet run, so the image then stays
    // open for the rest of the process instead.
    void unload();

private:
    std::shared_ptr<RunnerCore> core_;
    std::unique_ptr<platform::DynamicImage> image_;
};

} // namespace vorlane
