// Entry point of the runner program, which will host one extension out of process.
// It has no service to offer yet, so it starts its event loop and leaves cleanly.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    vorlane::platform::markMainThread();
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("VorlaneRunner");
    vorlane::platform::QtExecutor executor;
    vorlane::platform::setMainExecutor(&executor);
    executor.post([] { QCoreApplication::quit(); });
    const int status = QCoreApplication::exec();
    vorlane::platform::setMainExecutor(nullptr);
    return status;
}
