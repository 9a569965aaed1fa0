// The UI kit draws and measures text through Qt, and shows menus and alerts with widgets, which
// needs one application object for the whole test program. On the offscreen platform it gets two
// screens: the primary, and a second one at twice the pixel density standing to the right and
// higher up, so that no screen but the primary has its origin at (0, 0).
#include <QApplication>
#include <QByteArray>

#ifdef VORLANE_TEST_X11_PANELS
#include "Platform/Desktop/PanelWindowSystem.h"
#include "Platform/UI/ToolkitConnection.h"
#include "Platform/X11/X11PanelWindowSystem.h"
#endif
#include "tests/Support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (!QGuiApplication::instance()) {
#ifdef VORLANE_TEST_SCREENS_PATH
            if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
                qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" VORLANE_TEST_SCREENS_PATH);
            }
#endif
            app_ = vorlane::test_support::makeTestApplication(argc_, argv_);
        }
#ifdef VORLANE_TEST_X11_PANELS
        // As the program does: panels ask the window system through the X11 backend.
        vorlane::platform::setPanelWindowSystem(vorlane::platform::x11::X11PanelWindowSystem::over(
            vorlane::platform::toolkitX11Connection()));
#endif
    }
    void TearDown() override {
#ifdef VORLANE_TEST_X11_PANELS
        vorlane::platform::setPanelWindowSystem(nullptr);
#endif
        app_.reset();
    }

private:
    static inline int argc_ = 1;
    static inline char name_[] = "PlatformUITests";
    static inline char* argv_[] = {name_, nullptr};
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace
