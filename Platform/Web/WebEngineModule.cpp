// The engine's module as the rest of the program reaches it: opened once, with the first view,
// and every view made through it.
#include "Platform/Web/WebEngineModule.h"

#include "Platform/Loading/DynamicImage.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebEngine.h"
#include "Platform/Web/WebEngineProcessSignal.h"

#include <QApplication>
#include <QCoreApplication>

#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vorlane::platform {

namespace {

// Opens the engine's shared library at most once and makes both kinds of view through the function
// table it hands back. Either make function first checks that the process was prepared, then
// starts the engine, opens the module, makes the view and has the environment put back. A module
// that cannot be opened yields null views, whereas a process that was not prepared is a
// std::logic_error.
constexpr const char* moduleFileName = "libVorlaneWebEngine.so";

std::vector<std::filesystem::path> moduleCandidates() {
#ifdef VORLANE_WEB_ENGINE_MODULE
    return DynamicImage::modulePlaces(moduleFileName, VORLANE_WEB_ENGINE_MODULE);
#else
    return DynamicImage::modulePlaces(moduleFileName, nullptr);
#endif
}

// Tries the candidates in order and takes the first that loads and hands over a table. The reason
// kept is the last one: if the first candidate fails to load and the second is absent, the message
// names only the second.
const WebEngineModule* openModule() {
    std::string why = "no place to look for it";
    for (const auto& candidate : moduleCandidates()) {
        std::error_code failed;
        if (!std::filesystem::exists(candidate, failed)) {
            why = candidate.string() + " is not there";
            continue;
        }
        // Kept open for the life of the process: the engine cannot be unloaded.
        void* handle = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* error = ::dlerror();
            why = error ? error : candidate.string();
            continue;
        }
        using Entry = const WebEngineModule* (*)();
        const auto entry = reinterpret_cast<Entry>(::dlsym(handle, webEngineModuleEntryName));
        const WebEngineModule* module = entry ? entry() : nullptr;
        if (module == nullptr) {
            why = candidate.string() + " has no entry";
            continue;
        }
        // The two set-up calls and the choice of helper program come before the table is returned,
        // so no view can be made ahead of them.
        if (webEngineDrawsWithoutGL()) {
            module->drawWithoutGL();
        }
        // Built and installed beside the module.
        useEngineProcessProgram(candidate.parent_path() / webEngineProcessProgramName);
        module->registerScheme();
        return module;
    }
    std::cerr << "Vorlane: the web engine's module could not be opened (" << why
              << "); canvases draw nothing." << std::endl;
    return nullptr;
}

} // namespace

const WebEngineModule* webEngineModule() {
    assertMainThread("webEngineModule");
    // The static keeps a failure too: after a null, later calls return null without trying again
    // or printing again.
    static const WebEngineModule* const module = openModule();
    return module;
}

std::shared_ptr<WebCanvasView> WebCanvasView::make(WebCanvasConfiguration configuration) {
    // Without the process readied before the application object, the engine would start with
    // switches it was never given.
    if (!isWebEnginePrepared()) {
        throw std::logic_error("WebCanvasView: prepareWebEngine() did not run before the "
                               "application object was made");
    }
    // Must come before webEngineModule(), since openModule reads the choice about GL that is made
    // here; before that it would read false.
    startWebEngine();
    const WebEngineModule* module = webEngineModule();
    auto view = module ? module->makeCanvasView(std::move(configuration)) : nullptr;
    // Runs after the view is made, because the engine reads its helper's path from the environment
    // while making its first page. On later views it finds nothing to undo.
    engineProcessProgramRead();
    return view;
}

WebCanvasView::~WebCanvasView() = default;

WebCanvasConfiguration liftedControlConfiguration(WebNavigationDecider navigation,
                                                  std::optional<WebSchemeAnswer> assetAnswer,
                                                  std::optional<WebBlockRules> blockRules) {
    WebCanvasConfiguration configuration;
    configuration.scriptEnabled = true;
    // Without an answer the scheme stays empty and no answer is set.
    if (assetAnswer) {
        configuration.scheme = assetURLScheme();
        configuration.answer = std::move(*assetAnswer);
    }
    configuration.blockRules = std::move(blockRules);
    configuration.navigation = std::move(navigation);
    configuration.letOtherSchemesThrough = true;
    return configuration;
}

std::unique_ptr<UnsealedWebView> UnsealedWebView::make(const Rect& frame) {
    assertMainThread("UnsealedWebView.make");
    // Asks for a QApplication, which is stricter than the QGuiApplication startWebEngine settles
    // for.
    if (!isWebEnginePrepared() || !qobject_cast<QApplication*>(QCoreApplication::instance())) {
        throw std::logic_error("UnsealedWebView needs prepareWebEngine() and a QApplication");
    }
    startWebEngine();
    const WebEngineModule* module = webEngineModule();
    auto view = module ? module->makeUnsealedView(frame) : nullptr;
    engineProcessProgramRead();
    return view;
}

UnsealedWebView::~UnsealedWebView() = default;

} // namespace vorlane::platform
