// The web engine module's entry: the asset scheme taught to the engine, and the makers of its
// views. Inside the engine's module.
#include "Platform/Web/CanvasNavigationPolicy.h"
#include "Platform/Web/WebEngineModule.h"

#include <QByteArray>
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

const WebEngineModule module{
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
