// The bar program's entry, kept out of main() so tests can run it.
#pragma once

namespace vorlane {

// Makes the application object, runs the program on its main loop and answers the exit status.
// The shell is not built yet: the loop turns once and the program leaves cleanly.
int runBarProgram(int argc, char* argv[]);

} // namespace vorlane
