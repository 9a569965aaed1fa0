// Readies the process for web canvases. It must run before the application object is made: the
// engine reads its switches, and the toolkit decides whether to make a GL context, only then.
// Nothing of the engine starts here, neither its processes nor the toolkit's GL it draws with,
// nor is its library loaded; the first view made does all of that (startWebEngine, and the
// engine's module, WebEngineModule.h, which teaches the engine its custom URL scheme).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorlane::platform {

struct WebEngineOptions {
    // Engine switches beyond the ones every canvas needs ("--name" or "--name=value").
    std::vector<std::string> extraSwitches;
};

void prepareWebEngine(const WebEngineOptions& options = {});

// Whether `folder` (the kernel's /dev/dri) holds a render node this process can open for reading
// and writing: what a hardware GL driver draws through. Without one, GL on this machine is Mesa's
// software rasteriser.
bool canOpenRenderNode(const std::filesystem::path& folder);

// Whether the engine is to draw without GL: where the machine's GL can only be software and the
// engine's switches do not ask for WebGL on it anyway (by ignoring its GPU blocklist). The
// engine blocks WebGL on software GL, so GL would buy a canvas nothing there, and it costs the
// GL driver, the compiler its rasteriser runs and a rasteriser thread per core.
bool drawsWithoutGL(bool renderNodeOpens, std::string_view engineSwitches);

// The choice startWebEngine made for this process (false before it ran): the engine's pages
// composited in software ("--disable-gpu") and its views drawn by Qt Quick's software scene
// graph, no GL context made.
bool webEngineDrawsWithoutGL();

// Whether prepareWebEngine ran in this process.
bool isWebEnginePrepared();

// Makes the GL context the engine's pages share with the toolkit, once, the first time a page is
// made (every view calls it before it makes its page). Needs the application object and a
// prepared process. Main thread only.
void startWebEngine();

// Whether the engine's GL context has been made in this process.
bool isWebEngineStarted();

// Has the engine run its pages in `program` (VorlaneWebProcess, beside the engine's module) rather
// than its own helper, unless the user named a helper of their own (QTWEBENGINEPROCESS_PATH) or
// the program is not there. Run once, before the first page is made. The engine reads the choice
// from the environment; it is put back once the engine has read it (engineProcessProgramRead),
// so that no program the bar starts inherits it.
void useEngineProcessProgram(const std::filesystem::path& program);

// The first page has been made, and with it the engine has read where its helper is: the
// environment is put back as it was.
void engineProcessProgramRead();

// Has each of this process's descendants that runs the program useEngineProcessProgram chose
// hand back the pages of files it mapped (a page's renderer, and the zygote the renderers are
// forked from where the sandbox is on). Returns how many were asked. Main thread only.
std::size_t askEngineProcessesToHandBackPages();

} // namespace vorlane::platform
