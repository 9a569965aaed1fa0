// Entry point of the runner program, which hosts one extension out of process.
#include "Platform/Scheduling/MainThread.h"
#include "VorlaneRunner/RunnerEntry.h"

int main(int argc, char* argv[]) {
    vorlane::platform::markMainThread();
    return vorlane::runRunnerProgram(argc, argv);
}
