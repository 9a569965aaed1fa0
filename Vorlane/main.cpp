// Entry point of the bar program.
#include "Platform/Scheduling/MainThread.h"
#include "Vorlane/Shell/ProgramEntry.h"

int main(int argc, char* argv[]) {
    vorlane::platform::markMainThread();
    return vorlane::runBarProgram(argc, argv);
}
