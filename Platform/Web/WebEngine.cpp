// The engine's process-wide set-up: the asset scheme, the switches that keep a canvas painting
// while the bar is covered or idle, and the renderer sandbox, which a process running as root
// cannot have.
#include "Platform/Web/WebEngine.h"

#include "Platform/Web/CanvasNavigationPolicy.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QWebEngineUrlScheme>

#include <unistd.h>

namespace vorlane::platform {

namespace {

bool prepared = false;

} // namespace

void prepareWebEngine(const WebEngineOptions& options) {
    if (prepared) {
        return;
    }
    prepared = true;
    QWebEngineUrlScheme scheme(QByteArray::fromStdString(assetURLScheme()));
    // vorlane-asset://<canvas>/<hash>: a host, no port. Secure, so pages on it are a secure
    // context; CORS-enabled, so media elements may read it.
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);

    // A canvas is often covered or unfocused; the engine would otherwise slow its timers and
    // frames down to nothing.
    QByteArray switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    for (const char* name :
         {"--disable-background-timer-throttling", "--disable-renderer-backgrounding",
          "--disable-backgrounding-occluded-windows"}) {
        if (!switches.contains(name)) {
            switches += QByteArray(switches.isEmpty() ? "" : " ") + name;
        }
    }
    for (const std::string& extra : options.extraSwitches) {
        const QByteArray name = QByteArray::fromStdString(extra);
        if (!switches.contains(name)) {
            switches += QByteArray(switches.isEmpty() ? "" : " ") + name;
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }
    // The engine's widgets share the toolkit's GL contexts; Qt wants this before the
    // application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool isWebEnginePrepared() {
    return prepared;
}

} // namespace vorlane::platform
