// The bar program's entry over QApplication.
#include "Vorlane/Shell/ProgramEntry.h"

#include "Platform/Scheduling/MainLoop.h"

#include <QApplication>

namespace vorlane {

int runBarProgram(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("Vorlane");
    return platform::runMainLoop([](platform::Executor&) { platform::quitMainLoop(0); });
}

} // namespace vorlane
