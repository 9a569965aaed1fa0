// A test fixture for tests that run the real Qt event loop: it makes the application object when
// none exists and runs a loop until it is quit, failing after a generous bound instead of hanging.
#pragma once

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::test_support {

class QtLoopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!QCoreApplication::instance()) {
            app_ = std::make_unique<QCoreApplication>(argc_, argv_);
        }
    }

    // Runs the event loop until `loop` is quit, failing after a generous bound.
    static void exec(QEventLoop& loop) {
        bool timedOut = false;
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        guard.start(5000);
        loop.exec();
        EXPECT_FALSE(timedOut) << "the event loop was never quit";
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "PlatformTests";
    static inline char* argv_[] = {name_, nullptr};
    std::unique_ptr<QCoreApplication> app_;
};

} // namespace vorlane::test_support
