// The runner program's entry, kept out of main() so tests can run it.
#pragma once

namespace vorlane {

// Makes the application object, runs the runner on its main loop and answers the exit status.
// The runner serves no connection yet: the loop turns once and the program leaves cleanly.
int runRunnerProgram(int argc, char* argv[]);

} // namespace vorlane
