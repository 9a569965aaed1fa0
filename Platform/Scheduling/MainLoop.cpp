// The main loop over QCoreApplication.
#include "Platform/Scheduling/MainLoop.h"

#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"

#include <QCoreApplication>

#include <stdexcept>

namespace vorlane::platform {

// Defined here rather than in the header, so code that includes MainLoop.h does not pull in
// QCoreApplication.
struct CoreApplication::Object {
    Object(int& argc, char** argv) : application(argc, argv) {}
    QCoreApplication application;
};

CoreApplication::CoreApplication(int& argc, char** argv, const std::string& name)
    : object_(std::make_unique<Object>(argc, argv)) {
    QCoreApplication::setApplicationName(QString::fromStdString(name));
}

// Defaulted here, where Object is complete, because destroying the unique_ptr needs the full type.
CoreApplication::~CoreApplication() = default;

int runMainLoop(const std::function<void(Executor&)>& start, const std::function<void()>& finish) {
    assertMainThread("runMainLoop");
    if (QCoreApplication::instance() == nullptr) {
        throw std::logic_error("runMainLoop needs an application object");
    }
    QtExecutor executor;
    setMainExecutor(&executor);
    // Posted, not called: QCoreApplication::exit() does nothing before exec() runs, so a
    // quitMainLoop() made directly from `start` would be lost.
    executor.post([&executor, &start] { start(executor); });
    const int status = QCoreApplication::exec();
    if (finish) {
        finish();
    }
    // Cleared while the local `executor` still exists, so the main executor never points at a
    // destroyed object.
    setMainExecutor(nullptr);
    return status;
}

void quitMainLoop(int status) {
    QCoreApplication::exit(status);
}

} // namespace vorlane::platform
