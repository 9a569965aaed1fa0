// The engine's process-wide set-up: the switches that keep a canvas painting while the bar is
// covered or idle, the renderer sandbox, which a process running as root cannot have, and the GL
// context its pages share with the toolkit, made with the first page.
#include "Platform/Web/WebEngine.h"

#include "Platform/Scheduling/MainThread.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <unistd.h>

#include <stdexcept>

// The toolkit's process-wide shared context, which the engine reads and sets through the same
// two calls.
QT_BEGIN_NAMESPACE
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
Q_GUI_EXPORT QOpenGLContext* qt_gl_global_share_context();
QT_END_NAMESPACE

namespace vorlane::platform {

namespace {

bool prepared = false;
bool started = false;

// The shared context, named before the application object and made with the first page. Both
// the toolkit (when asked to share contexts from the start) and the engine (as soon as its
// library is loaded, with every application object) make one at start-up unless one is named
// already, and making one starts the GL driver: with software GL its compiler and a thread per
// core, tens of megabytes for a bar that may never show a canvas. Never deleted: it outlives
// every application object of the process, and the engine's pages draw with it to the end.
QOpenGLContext* sharedContext = nullptr;

} // namespace

void prepareWebEngine(const WebEngineOptions& options) {
    if (prepared) {
        return;
    }
    prepared = true;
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
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Without the sandbox the engine needs no zygote to fork its renderers from: each page's
        // renderer is the one process it runs, started with it and ended once it has gone.
        if (!switches.contains("--no-zygote")) {
            switches += QByteArray(switches.isEmpty() ? "" : " ") + "--no-zygote";
        }
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
    if (qt_gl_global_share_context() == nullptr) {
        sharedContext = new QOpenGLContext();
        qt_gl_set_global_share_context(sharedContext);
    }
    // The engine's widgets share the toolkit's GL contexts; Qt wants this before the application
    // object. With the shared context named above, neither the toolkit nor the engine makes one
    // for it at start-up.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool isWebEnginePrepared() {
    return prepared;
}

void startWebEngine() {
    assertMainThread("startWebEngine");
    if (started) {
        return;
    }
    if (!prepared || qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        throw std::logic_error("startWebEngine needs prepareWebEngine() and a GUI application");
    }
    started = true;
    if (sharedContext != nullptr && qt_gl_global_share_context() == sharedContext &&
        !sharedContext->isValid()) {
        sharedContext->setScreen(QGuiApplication::primaryScreen());
        sharedContext->setFormat(QSurfaceFormat::defaultFormat());
        sharedContext->create();
    }
}

bool isWebEngineStarted() {
    return started;
}

} // namespace vorlane::platform
