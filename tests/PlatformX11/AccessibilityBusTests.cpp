// The accessibility bus reader where no bus can be reached (no session bus, as on a bare X server
// without one): every read answers none at once and the program goes on. The bus library
// connects once per process, so the reads run in a copy of this test program started without a
// session bus, a display or a bus address.
#include "Platform/X11/AccessibilityBus.h"
#include "tests/PlatformX11/ChildProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace vorlane::platform::x11 {
namespace {

using namespace std::chrono_literals;

constexpr const char* withoutBusMark = "VORLANE_TEST_WITHOUT_ACCESSIBILITY_BUS";

TEST(AccessibilityBusWithoutABus, EveryReadAnswersNoneAndTheProgramGoesOn) {
    if (std::getenv(withoutBusMark)) {
        AccessibilityBus bus;
        EXPECT_EQ(bus.menuBar(::getpid(), 2s), std::nullopt);
        EXPECT_EQ(bus.children(1, 2s), std::nullopt);
        EXPECT_FALSE(bus.press(1, 2s));
        return;
    }
    const auto self = std::filesystem::read_symlink("/proc/self/exe").string();
    test_support::ChildProcess copy(
        {"env", "-u", "DBUS_SESSION_BUS_ADDRESS", "-u", "AT_SPI_BUS_ADDRESS", "-u", "DISPLAY",
         std::string(withoutBusMark) + "=1", self, "--gtest_filter=AccessibilityBusWithoutABus.*",
         "--gtest_brief=1"});
    ASSERT_TRUE(copy.started());
    EXPECT_EQ(copy.waitForExit(60s), 0) << "the copy without a bus failed or ended abnormally";
}

} // namespace
} // namespace vorlane::platform::x11
