// The web engine's module: the part of the web canvas that links the engine (its views and the
// scheme it learns), a shared library of its own opened with the first view a process makes, so
// that a process which never shows a page never maps the engine, nor Qt Quick, nor what they
// load. The rest of the program reaches it only through the views' interfaces.
#pragma once

#include "Platform/Geometry/Geometry.h"
#include "Platform/Web/UnsealedWebView.h"
#include "Platform/Web/WebCanvasView.h"

#include <memory>

namespace vorlane::platform {

// What the module hands over, once, for the life of the process.
struct WebEngineModule {
    // Has every view drawn by Qt Quick's software scene graph, no GL context made; run once,
    // before the module's first view, where the engine draws without GL.
    void (*drawWithoutGL)();
    // Teaches the engine the asset scheme; run once, before the module's first view.
    void (*registerScheme)();
    std::shared_ptr<WebCanvasView> (*makeCanvasView)(WebCanvasConfiguration configuration);
    std::unique_ptr<UnsealedWebView> (*makeUnsealedView)(const Rect& frame);
};

// The name of the module's one entry point, a function taking nothing and returning
// `const WebEngineModule*`.
inline constexpr const char* webEngineModuleEntryName = "vorlane_web_engine_module";

// The module, opened the first time it is asked for (after the engine's GL context is made);
// null when it cannot be opened, which is said once on stderr. Main thread only.
const WebEngineModule* webEngineModule();

// Inside the module.
std::shared_ptr<WebCanvasView> makeSealedWebCanvasView(WebCanvasConfiguration configuration);
std::unique_ptr<UnsealedWebView> makeLiveUnsealedWebView(const Rect& frame);

} // namespace vorlane::platform
