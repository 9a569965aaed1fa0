// The runner program's entry over QCoreApplication.
#include "VorlaneRunner/RunnerEntry.h"

#include "Platform/Scheduling/MainLoop.h"

#include <QCoreApplication>

namespace vorlane {

int runRunnerProgram(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName("VorlaneRunner");
    return platform::runMainLoop([](platform::Executor&) { platform::quitMainLoop(0); });
}

} // namespace vorlane
