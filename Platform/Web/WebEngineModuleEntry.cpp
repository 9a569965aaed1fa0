// The web engine module's entry: the asset scheme taught to the engine, and the makers of its
// views. Inside the engine's module.
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebEngineModule.h"

#include <QByteArray>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QWebEngineUrlScheme>

namespace vorlane::platform {
namespace {

void registerAssetScheme() {
    QWebEngineUrlScheme scheme(QByteArray::fromStdString(assetURLScheme()));
    // vorlane-asset://<canvas>/<hash>: a host, no port. Secure, so pages on it are a secure
    // context; CORS-enabled, so media elements may read it.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Before any Qt Quick window is made: the engine's views are Qt Quick widgets, which would
// otherwise make GL contexts of their own. The engine, seeing a scene graph it cannot hand GL
// textures to, composites its pages in software too.
void drawWithSoftwareSceneGraph() {
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

const WebEngineModule module{
    .drawWithoutGL = &drawWithSoftwareSceneGraph,
    .registerScheme = &registerAssetScheme,
    .makeCanvasView = &makeSealedWebCanvasView,
    .makeUnsealedView = &makeLiveUnsealedWebView,
};

} // namespace
} // namespace vorlane::platform

extern "C" __attribute__((visibility("default"))) const vorlane::platform::WebEngineModule*
vorlane_web_engine_module() {
    return &vorlane::platform::module;
}
