// Tests of the program's views draw and measure text through the UI kit, which needs a GUI
// application object. The program-entry test makes its own, so this one lives only while a test
// suite that asks for it runs; each test also runs on virtual time.
#pragma once

#include "tests/Support/ExecutorFixture.h"
#include "tests/Support/TestApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace vorlane::test_support {

// The GUI application of the suites that need one, for fixtures with another base.
class GuiApplication {
public:
    // Makes one unless one exists.
    static void acquire() {
        if (!QGuiApplication::instance()) {
            application() = test_support::makeTestApplication(argc_, argv_);
        }
    }
    // Ends the one made here, if any. Widgets a view let go with deleteLater are deleted first:
    // no loop turns after a test, and an application that ends drops them undeleted.
    static void release() {
        if (application()) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        application().reset();
    }

private:
    static std::unique_ptr<QApplication>& application() {
        static std::unique_ptr<QApplication> instance;
        return instance;
    }
    static inline int argc_ = 1;
    static inline char name_[] = "VorlaneTests";
    static inline char* argv_[] = {name_, nullptr};
};

class GuiTestSuite : public ExecutorFixture {
protected:
    static void SetUpTestSuite() { GuiApplication::acquire(); }
    static void TearDownTestSuite() { GuiApplication::release(); }
};

} // namespace vorlane::test_support
