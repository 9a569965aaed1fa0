// Readies the process for web canvases. It must run before the application object is made:
// the engine learns its custom URL scheme and its switches only then. No engine process starts
// here; the first canvas made starts it.
#pragma once

#include <string>
#include <vector>

namespace vorlane::platform {

struct WebEngineOptions {
    // Engine switches beyond the ones every canvas needs ("--name" or "--name=value").
    std::vector<std::string> extraSwitches;
};

void prepareWebEngine(const WebEngineOptions& options = {});

// Whether prepareWebEngine ran in this process.
bool isWebEnginePrepared();

} // namespace vorlane::platform
