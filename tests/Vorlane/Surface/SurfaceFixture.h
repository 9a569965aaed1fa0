// The fixture of the bar surface's view tests: panels need a GUI application object (on the
// offscreen platform), made for each suite and gone before the next suite, since other tests of
// this program make their own; time runs on the manual executor.
#pragma once

#include "tests/Support/ExecutorFixture.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::test_support {

class SurfaceFixture : public ExecutorFixture {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            app_ = std::make_unique<QGuiApplication>(argc_, argv_);
        }
    }
    static void TearDownTestSuite() { app_.reset(); }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "VorlaneTests";
    static inline char* argv_[] = {name_, nullptr};
    static inline std::unique_ptr<QGuiApplication> app_;
};

} // namespace vorlane::test_support
