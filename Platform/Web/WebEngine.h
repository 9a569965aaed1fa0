// Readies the process for web canvases. It must run before the application object is made: the
// engine reads its switches, and the toolkit decides whether to make a GL context, only then.
// Nothing of the engine starts here, neither its processes nor the toolkit's GL it draws with,
// nor is its library loaded; the first view made does all of that (startWebEngine, and the
// engine's module, WebEngineModule.h, which teaches the engine its custom URL scheme).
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

// Makes the GL context the engine's pages share with the toolkit, once, the first time a page is
// made (every view calls it before it makes its page). Needs the application object and a
// prepared process. Main thread only.
void startWebEngine();

// Whether the engine's GL context has been made in this process.
bool isWebEngineStarted();

} // namespace vorlane::platform
