// The runner program's entry over the platform's application object.
#include "VorlaneRunner/RunnerEntry.h"

#include "Platform/Scheduling/MainLoop.h"

namespace vorlane {

int runRunnerProgram(int argc, char* argv[]) {
    const platform::CoreApplication application(argc, argv, "VorlaneRunner");
    return platform::runMainLoop([](platform::Executor&) { platform::quitMainLoop(0); });
}

} // namespace vorlane
