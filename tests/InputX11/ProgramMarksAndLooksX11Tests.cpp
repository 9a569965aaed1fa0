// The marks and looks of the bar program follow what stands on the desktop, on a real X server
// with a window manager (scripts/with-x11-desktop): an application's item marks as many windows
// as it has, from the moment one of them closes. The windows are the test client's, closed
// through the window manager as a user closes them (wmctrl).
#include "Engine/Model/ItemIdentityForms.h"
#include "Sources/Common/IdentityGrammar.h"
#include "Vorlane/Controller/LivePanelSubstrate.h"
#include "Vorlane/ItemViews/BoxItemView.h"
#include "tests/InputX11/ProgramScriptX11Support.h"
#include "tests/PlatformX11/ChildProcess.h"
#include "tests/Vorlane/Controller/BarControllerTestAccess.h"
#include "tests/VorlaneX11/BarX11Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::ChildProcess;
using test_support::drawnBy;
using test_support::runScript;
using test_support::Step;

[[maybe_unused]] const auto* const scratch =
    ::testing::AddGlobalTestEnvironment(new test_support::ScratchApplications(
        "vorlane-program-marks-and-looks-x11-tests", VORLANE_X11_TEST_CLIENT));

const std::string artifactFolder = VORLANE_TEST_ARTIFACTS;

// Keeps what the bar's panel draws now under the build's artifacts, for a person to look at.
void keepPicture(BarController& bar, const std::string& name) {
    if (auto* live =
            dynamic_cast<LivePanelSubstrate*>(BarControllerTestAccess::substrate(bar).get())) {
        (void)test_support::panelScreenshot(live->substrate()->panel(), artifactFolder, name);
    }
}

// The window marks the drawn item of the application shows; none while the bar draws no item of
// it or the item marks no set of windows.
std::optional<std::int64_t> marksOf(BarController& bar, const std::string& application) {
    const RenderCoordinator& state = drawnBy(bar);
    for (std::size_t i = 0; i < state.itemViews().size(); ++i) {
        const auto& item = state.itemViewSourceItems()[i];
        if (test_support::applicationOf(item) != application ||
            item.identity.token.starts_with(WindowIdentity::prefix)) {
            continue;
        }
        const auto& ordinal = state.itemViews()[i]->windowSetOrdinal;
        if (ordinal) {
            return ordinal->slotCount;
        }
    }
    return std::nullopt;
}

// The windows the drawn item of the application says it stands for; none without one.
std::optional<std::int64_t> windowsOf(BarController& bar, const std::string& application) {
    for (const auto& item : drawnBy(bar).itemViewSourceItems()) {
        if (test_support::applicationOf(item) == application &&
            !item.identity.token.starts_with(WindowIdentity::prefix)) {
            return WindowCountTraits::count(item.traits);
        }
    }
    return std::nullopt;
}

TEST(ProgramMarksAndLooksX11, AClosedWindowsMarkGoesAsTheWindowCloses) {
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run through scripts/with-x11-desktop";
    ASSERT_TRUE(test_support::showFirstDesktop());
    const test_support::ScratchStore store("marks-closed-window-store", /*grouped=*/true);
    const std::string application = test_support::numberedEntry(2);
    // One program with three windows, as an office suite with a dialog open.
    ChildProcess windows({VORLANE_X11_TEST_CLIENT, "--title", "Marked", "--count", "3", "--class",
                          test_support::numberedClass(2)});
    ASSERT_TRUE(windows.readLine(10s)) << "the test client showed no windows";

    std::optional<std::chrono::steady_clock::time_point> closedAt;
    std::chrono::milliseconds took{};
    std::optional<std::int64_t> lastMarks;
    std::optional<std::int64_t> lastWindows;
    std::vector<Step> script{
        {"wait for three marks on the application's item", [](BarController&) { return true; },
         [&](BarController& bar) {
             if (marksOf(bar, application) != 3) {
                 return false;
             }
             keepPicture(bar, "marks-three-windows.png");
             return true;
         }},
        {"close one window through the window manager",
         [&](BarController&) {
             const bool closed =
                 test_support::firstLine({"sh", "-c", "wmctrl -c 'Marked 3' && echo closed"}) ==
                 "closed";
             if (closed) {
                 closedAt = std::chrono::steady_clock::now();
             }
             return closed;
         },
         [&](BarController& bar) {
             lastMarks = marksOf(bar, application);
             lastWindows = windowsOf(bar, application);
             if (lastMarks != 2) {
                 return false;
             }
             took = std::chrono::duration_cast<std::chrono::milliseconds>(
                 std::chrono::steady_clock::now() - *closedAt);
             keepPicture(bar, "marks-after-a-window-closed.png");
             return true;
         }},
    };
    std::string lastShown;
    ASSERT_EQ(runScript(std::move(script), lastShown), "")
        << "the bar showed: " << lastShown << "; the item marked "
        << (lastMarks ? std::to_string(*lastMarks) : "no") << " windows of "
        << (lastWindows ? std::to_string(*lastWindows) : "no") << " it counts";
    // The item changes as soon as the window list does; the next window event or poll is no
    // reason for a mark to stay.
    EXPECT_LT(took, 2s) << "the closed window's mark stayed " << took.count() << " ms";
}

} // namespace
} // namespace vorlane
