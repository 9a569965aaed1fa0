// The toolkit's application object for a test program, made as the program makes its own (what
// its constructor allocates is left out of the leak check).
#pragma once

#include "Platform/UI/Application.h"

#include <QApplication>

#include <memory>

namespace vorlane::test_support {

inline std::unique_ptr<QApplication> makeTestApplication(int& argc, char** argv) {
    std::unique_ptr<QApplication> application;
    platform::makeApplicationObject(
        [&] { application = std::make_unique<QApplication>(argc, argv); });
    return application;
}

} // namespace vorlane::test_support
