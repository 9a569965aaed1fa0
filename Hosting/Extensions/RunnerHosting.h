// What the extension scanner hands over of the images that may not run inside the bar: they run
// in runner processes, and their rows say how that goes.
#pragma once

#include "Engine/Loading/ActivationStatus.h"

#include <filesystem>
#include <optional>
#include <string>

namespace vorlane {

// Main thread.
class RunnerHosting {
public:
    virtual ~RunnerHosting() = default;

    // Runs the extension of the image in a runner and shows its items; `digest` is the image's
    // digest its trust was decided on, and a runner is handed only bytes that have it. For an
    // extension already hosted it only asks for its items again.
    virtual void host(const std::string& id, const std::filesystem::path& image,
                      const std::optional<std::string>& digest) = 0;
    // Withdraws the extension's items and ends its runner.
    virtual void stop(const std::string& id) = 0;
    // How the extension fares in its runner; nothing for one that is not hosted and not
    // quarantined.
    virtual std::optional<ActivationStatus> status(const std::string& id) const = 0;
};

} // namespace vorlane
