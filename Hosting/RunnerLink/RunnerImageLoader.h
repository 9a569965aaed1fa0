// Opening an extension image in the runner program and loading its extension into a fresh core.
#pragma once

#include "Engine/Trust/SignatureReader.h"
#include "Hosting/RunnerLink/HostServiceTransport.h"
#include "Hosting/RunnerLink/LoadedRunner.h"

#include <filesystem>
#include <memory>
#include <string_view>

namespace vorlane {

struct RunnerImageLoader final {
    RunnerImageLoader() = delete;

    // The C function every extension image exports: no arguments, an owned Extension* back.
    static constexpr std::string_view runnerImageEntrySymbolName = "vorlane_runner_extension_entry";

    // Main thread. Opens the image with its symbols bound at once and kept to itself, calls its
    // entry, and loads the extension it returns into a core whose host-service lookups go over
    // `hostServices` (none without one) and which has no decoration-refresh transport; the
    // candidate's digest is the image hash the reader finds, or none. Null when the image does not
    // open, has no entry, its entry returns null, or the load is anything but ready; the extension
    // and the core are then let go before the image is closed again. Nothing is logged.
    static std::unique_ptr<LoadedRunner>
    loadRunner(const std::filesystem::path& image, const SignatureReader& reader,
               std::shared_ptr<HostServiceTransport> hostServices = nullptr);
};

} // namespace vorlane
