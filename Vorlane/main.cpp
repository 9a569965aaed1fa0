// Entry point of the bar program. The shell is not built yet: the program installs its
// main executor on the event loop, lets the loop turn once and leaves cleanly.
#include "Platform/Scheduling/MainThread.h"
#include "Platform/Scheduling/QtExecutor.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    vorlane::platform::markMainThread();
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vorlane");
    vorlane::platform::QtExecutor executor;
    vorlane::platform::setMainExecutor(&executor);
    executor.post([] { QCoreApplication::quit(); });
    const int status = QApplication::exec();
    vorlane::platform::setMainExecutor(nullptr);
    return status;
}
