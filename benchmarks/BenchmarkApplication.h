// The one GUI application every benchmark that draws or builds views runs in.
#pragma once

#include <QApplication>

namespace vorlane::bench {

inline void ensureWidgetApplication() {
    static int argc = 1;
    static char name[] = "VorlaneBenchmarks";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) {
        // A widget application, which the settings window's benchmarks need whichever runs first;
        // never destroyed, since Qt's own clean-up at exit would outlive what it cleans.
        new QApplication(argc, argv);
    }
}

} // namespace vorlane::bench
