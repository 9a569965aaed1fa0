// The engine's process-wide set-up: the switches that keep a canvas painting while the bar is
// covered or idle, the renderer sandbox, which a process running as root cannot have, whether it
// draws with GL at all, and the GL context its pages share with the toolkit, made with the first
// page.
#include "Platform/Web/WebEngine.h"

#include "Platform/Ipc/ProcessTree.h"
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Web/WebEngineProcessSignal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <stdexcept>
#include <system_error>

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
bool withoutGL = false;

// The shared context, named before the application object and made with the first page. Both
// the toolkit (when asked to share contexts from the start) and the engine (as soon as its
// library is loaded, with every application object) make one at start-up unless one is named
// already, and making one starts the GL driver: with software GL its compiler and a thread per
// core, tens of megabytes for a bar that may never show a canvas. Never deleted: it outlives
// every application object of the process, and the engine's pages draw with it to the end.
QOpenGLContext* sharedContext = nullptr;

// The program the engine runs its pages in, when it is ours; and whether the environment names
// it only because useEngineProcessProgram put it there.
std::filesystem::path engineProcessProgram;
bool processProgramNamedForTheEngine = false;
constexpr const char* processProgramVariable = "QTWEBENGINEPROCESS_PATH";

void appendSwitch(QByteArray& switches, const QByteArray& name) {
    if (!switches.contains(name)) {
        switches += QByteArray(switches.isEmpty() ? "" : " ") + name;
    }
}

} // namespace

bool canOpenRenderNode(const std::filesystem::path& folder) {
    std::error_code failed;
    for (const auto& entry : std::filesystem::directory_iterator(folder, failed)) {
        if (!entry.path().filename().string().starts_with("renderD")) {
            continue;
        }
        const int node = ::open(entry.path().c_str(), O_RDWR | O_CLOEXEC);
        if (node >= 0) {
            ::close(node);
            return true;
        }
    }
    return false;
}

bool drawsWithoutGL(bool renderNodeOpens, std::string_view engineSwitches) {
    return !renderNodeOpens &&
           engineSwitches.find("--ignore-gpu-blocklist") == std::string_view::npos;
}

bool webEngineDrawsWithoutGL() {
    return withoutGL;
}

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
        appendSwitch(switches, name);
    }
    for (const std::string& extra : options.extraSwitches) {
        appendSwitch(switches, QByteArray::fromStdString(extra));
    }
    if (geteuid() == 0) {
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        // Without the sandbox the engine needs no zygote to fork its renderers from: each page's
        // renderer is the one process it runs, started with it and ended once it has gone.
        appendSwitch(switches, "--no-zygote");
    } else {
        // Beside its renderers' zygote the engine starts a second, unsandboxed one, for helper
        // processes that set up a sandbox of their own. A canvas needs none of them (this engine
        // runs its network in the bar's process), so it would only idle, a process the size of a
        // renderer's start; without it a helper that asks for one is started directly.
        appendSwitch(switches, "--no-unsandboxed-zygote");
    }
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
    // Named even without GL: the engine's library makes a shared context as it loads unless one
    // is named already, and this one is never made then.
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
    // Decided with the first page rather than at start-up, so that a bar which never shows a
    // canvas never looks for the machine's render nodes. The engine reads its switches when its
    // library makes its first page, which comes after this.
    QByteArray switches = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    withoutGL = drawsWithoutGL(canOpenRenderNode("/dev/dri"), switches.toStdString());
    if (withoutGL) {
        // The engine composites its pages in software; the views over them are drawn by Qt
        // Quick's software scene graph (the engine's module chooses it before its first view).
        appendSwitch(switches, "--disable-gpu");
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", switches);
        // The X11 platform picks its GL integration the first time anything asks of GL (the
        // engine asks whether GL may run on its threads), and its GLX integration then makes a
        // throwaway context to read the driver's name: the software driver, its compiler and its
        // threads would load for nothing. Asked here with no integration named, the platform
        // settles on none; the variable is put back at once, so no program the bar starts
        // inherits it.
        const QByteArray integration = qgetenv("QT_XCB_GL_INTEGRATION");
        const bool hadIntegration = qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION");
        qputenv("QT_XCB_GL_INTEGRATION", "none");
        (void)QOpenGLContext::supportsThreadedOpenGL();
        if (hadIntegration) {
            qputenv("QT_XCB_GL_INTEGRATION", integration);
        } else {
            qunsetenv("QT_XCB_GL_INTEGRATION");
        }
        return;
    }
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

void useEngineProcessProgram(const std::filesystem::path& program) {
    assertMainThread("useEngineProcessProgram");
    std::error_code failed;
    if (!engineProcessProgram.empty() || qEnvironmentVariableIsSet(processProgramVariable) ||
        !std::filesystem::is_regular_file(program, failed) ||
        ::access(program.c_str(), X_OK) != 0) {
        return;
    }
    engineProcessProgram = program;
    processProgramNamedForTheEngine = true;
    qputenv(processProgramVariable, QByteArray::fromStdString(program.string()));
}

void engineProcessProgramRead() {
    assertMainThread("engineProcessProgramRead");
    if (processProgramNamedForTheEngine) {
        processProgramNamedForTheEngine = false;
        qunsetenv(processProgramVariable);
    }
}

std::size_t askEngineProcessesToHandBackPages() {
    assertMainThread("askEngineProcessesToHandBackPages");
    if (engineProcessProgram.empty()) {
        return 0;
    }
    std::size_t asked = 0;
    for (const pid_t pid : descendantProcesses(::getpid())) {
        // Only a process running our program listens; the engine's own helper would ignore it.
        if (processProgram(pid) == engineProcessProgram &&
            ::kill(pid, webEngineProcessHandBackSignal) == 0) {
            ++asked;
        }
    }
    return asked;
}

} // namespace vorlane::platform
