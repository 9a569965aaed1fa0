// The toolkit's application object for a test program, made as the program makes its own: what
// its constructor allocates is left out of the leak check. The toolkit runs its libraries'
// start-up routines there, and the web engine's (loaded into every program that links the bar)
// keeps a few allocations for the life of the process from code the leak check cannot walk.
#pragma once

#include <QApplication>

#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vorlane::test_support {

inline std::unique_ptr<QApplication> makeTestApplication(int& argc, char** argv) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
    auto application = std::make_unique<QApplication>(argc, argv);
    __lsan_enable();
    return application;
#else
    return std::make_unique<QApplication>(argc, argv);
#endif
}

} // namespace vorlane::test_support
