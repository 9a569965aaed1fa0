// The screen strip's outcomes in the order they are checked, the strip in the display's own
// coordinates at the screen's scale, what is left out, and the switch in the environment.
#include "Hosting/Capture/ScreenStripCapture.h"

#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::CapturedImage;
using platform::CaptureDisplay;
using platform::Point;
using platform::Rect;
using platform::SimulatedDesktop;
using platform::Size;

// Sets the switch for one test and takes it away again.
class SuppressionSwitch {
public:
    // The last argument overwrites a value already there. An empty string still sets the variable,
    // which is different from not having it, and the tests rely on that difference.
    explicit SuppressionSwitch(const char* value) {
        ::setenv(screen_strip::suppressionVariable, value, 1);
    }
    // Removes the variable instead of restoring an earlier value; the fixture's SetUp starts from
    // the unset state as well.
    ~SuppressionSwitch() { ::unsetenv(screen_strip::suppressionVariable); }
    // A copy would remove the variable when it is destroyed, while the first object is still meant
    // to hold it.
    SuppressionSwitch(const SuppressionSwitch&) = delete;
    SuppressionSwitch& operator=(const SuppressionSwitch&) = delete;
};

Rect rect(double x, double y, double width, double height) {
    return Rect{Point{x, y}, Size{width, height}};
}

// The primary screen 1440 x 900 (display 5) and a second one to its right, 1920 x 1080
// (display 6), at the same bottom.
const StripScreen primary{rect(0, 0, 1440, 900), 1.0, 5u};
// It begins at x = 1440, where the primary ends, and reaches up to y = 1080, 180 points higher. In
// these coordinates y counts up from the bottom.
const StripScreen secondary{rect(1440, 0, 1920, 1080), 1.0, 6u};

// Starts every test from a state in which a capture succeeds: switch unset, both displays listed,
// a picture ready. A value inherited from the environment would otherwise suppress every capture.
// Each test then changes just what it examines.
class ScreenStripCaptureTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        ::unsetenv(screen_strip::suppressionVariable);
        desktop = SimulatedDesktop::create();
        desktop->setCaptureDisplays(std::vector<CaptureDisplay>{CaptureDisplay{5, 1440, 900},
                                                                CaptureDisplay{6, 1920, 1080}});
        desktop->setStripPicture(SimulatedDesktop::drawnPicture(40, 10));
    }

    // Runs the asynchronous capture to its end and hands back the outcome. By default no
    // application is left out and no windows are kept.
    ScreenStripOutcome capture(Rect strip, StripScreen screen,
                               std::optional<std::string> bundleID = std::nullopt,
                               std::vector<std::int64_t> kept = {}) {
        return finish(
            screen_strip::capture(desktop, strip, screen, std::move(bundleID), std::move(kept)));
    }

    std::shared_ptr<SimulatedDesktop> desktop;
};

// Turns an outcome into one string, the raw value of an absence or "captured", so that the tables
// can state both kinds in a single column.
std::string describe(const ScreenStripOutcome& outcome) {
    if (const auto* absence = std::get_if<ScreenStripAbsence>(&outcome)) {
        return std::string(rawValue(*absence));
    }
    return "captured";
}

TEST_F(ScreenStripCaptureTest, EachFailureNamesItsReasonInTheOrderTheyAreChecked) {
    // Runs along the top of the primary screen: 870 + 30 is exactly its height of 900, so it still
    // counts as inside.
    const Rect underBar = rect(0, 870, 1440, 30);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    CapturedImage mismatched = SimulatedDesktop::drawnPicture(4, 4);
    // A 4 x 4 picture needs 64 bytes; with 63 its size and its data disagree.
    mismatched.rgba.pop_back();
    // An absent value has a meaning in each optional column: no switch set, displays that cannot
    // be read, a screenshot that fails. An empty switch and an empty display list are separate
    // cases from these.
    struct Case {
        const char* name;
        std::optional<const char*> suppression;
        std::optional<std::vector<CaptureDisplay>> displays;
        std::optional<CapturedImage> picture;
        Rect strip;
        StripScreen screen;
        std::string outcome;
    };
    const auto listed = std::vector<CaptureDisplay>{{5, 1440, 900}, {6, 1920, 1080}};
    // Both screens end in "no-matching-display", but at different points: one without a number is
    // refused before the displays are read, one with number 9 only after 9 is not found among
    // them.
    const StripScreen unnumbered{rect(0, 0, 1440, 900), 1.0, std::nullopt};
    const StripScreen unlisted{rect(0, 0, 1440, 900), 1.0, 9u};
    const auto drawn = SimulatedDesktop::drawnPicture(40, 10);
    // Rows often carry a later failure too, and the outcome shows which check wins: the first has
    // no number, no displays and no picture, yet reads "suppressed". The edges allow no tolerance:
    // 0.25 + 1440 passes the right edge at 1440 and 870.25 + 30 passes the top at 900, so both are
    // off-screen.
    const std::vector<Case> cases{
        {"an empty switch suppresses before anything else", "", std::nullopt, std::nullopt,
         underBar, unnumbered, "suppressed"},
        {"any value suppresses", "0", listed, drawn, underBar, primary, "suppressed"},
        {"no display number, even without displays", std::nullopt, std::nullopt, drawn, underBar,
         unnumbered, "no-matching-display"},
        {"displays that cannot be read", std::nullopt, std::nullopt, drawn, underBar, primary,
         "no-displays"},
        {"no display at all", std::nullopt, std::vector<CaptureDisplay>{}, drawn, underBar, primary,
         "no-displays"},
        {"a number no display has", std::nullopt, listed, drawn, underBar, unlisted,
         "no-matching-display"},
        {"touching every edge of the display", std::nullopt, listed, drawn, rect(0, 0, 1440, 900),
         primary, "captured"},
        {"a quarter point past the right edge", std::nullopt, listed, drawn,
         rect(0.25, 870, 1440, 30), primary, "off-screen"},
        {"a quarter point above the top", std::nullopt, listed, drawn, rect(0, 870.25, 1440, 30),
         primary, "off-screen"},
        {"left of the screen", std::nullopt, listed, drawn, rect(-1, 870, 100, 30), primary,
         "off-screen"},
        {"zero width", std::nullopt, listed, drawn, rect(10, 870, 0, 30), primary, "off-screen"},
        {"zero height", std::nullopt, listed, drawn, rect(10, 870, 100, 0), primary, "off-screen"},
        {"not a number", std::nullopt, listed, drawn, rect(nan, 870, 100, 30), primary,
         "off-screen"},
        {"wholly on the other display", std::nullopt, listed, drawn, rect(1500, 870, 100, 30),
         primary, "off-screen"},
        {"on the other display, given its screen", std::nullopt, listed, drawn,
         rect(1500, 1050, 100, 30), secondary, "captured"},
        {"the screenshot fails", std::nullopt, listed, std::nullopt, underBar, primary,
         "capture-failed"},
        {"a picture without pixels", std::nullopt, listed, CapturedImage{}, underBar, primary,
         "redraw-failed"},
        {"a picture whose bytes do not match its size", std::nullopt, listed, mismatched, underBar,
         primary, "redraw-failed"},
    };
    for (const Case& c : cases) {
        // Lives inside the loop so that the variable is gone again before the next row. It is
        // built in place by emplace, as the class cannot be copied.
        std::optional<SuppressionSwitch> suppressed;
        if (c.suppression) {
            suppressed.emplace(*c.suppression);
        }
        desktop->setCaptureDisplays(c.displays);
        desktop->setStripPicture(c.picture);
        // The desktop's list of requests grows over all rows, so each row is judged by the
        // increase.
        const std::size_t asked = desktop->stripRequests().size();
        const auto outcome = capture(c.strip, c.screen);
        EXPECT_EQ(describe(outcome), c.outcome) << c.name;
        // Only these three outcomes lie beyond the screenshot. A failed one was still asked for
        // and adds a request; the earlier refusals must not ask at all.
        const bool reachedScreenshot = c.outcome == "captured" || c.outcome == "capture-failed" ||
                                       c.outcome == "redraw-failed";
        EXPECT_EQ(desktop->stripRequests().size(), asked + (reachedScreenshot ? 1u : 0u)) << c.name;
        if (c.outcome == "captured") {
            EXPECT_EQ(std::get<CapturedImage>(outcome), drawn) << c.name;
        }
    }
}

TEST_F(ScreenStripCaptureTest, TheStripIsAskedInTheDisplaysOwnPointsAtTheScreensScale) {
    struct Case {
        Rect strip;
        StripScreen screen;
        Rect area;
        int pixelWidth;
        int pixelHeight;
    };
    // The same two displays at other scales: the scale changes the pixel counts asked for, while
    // the area stays in points.
    const StripScreen doubled{rect(0, 0, 1440, 900), 2.0, 5u};
    const StripScreen scaled{rect(1440, 0, 1920, 1080), 1.5, 6u};
    // x is taken from the screen's left edge, 1500 - 1440 = 60, and y is turned over: 900 - 0 - 44
    // = 856. Pixels are points times scale: 100.25 at 2 is 200.5 and becomes 201, 101 at 1.5 is
    // 151.5 and becomes 152. 0.3 at 1.5 is 0.45, which would round to 0 and is raised to 1.
    const std::vector<Case> cases{
        // A bar along the top: y counts down from the screen's top.
        {rect(0, 870, 100.25, 30), doubled, rect(0, 0, 100.25, 30), 201, 60},
        {rect(20, 0, 300, 44), primary, rect(20, 856, 300, 44), 300, 44},
        {rect(1500, 1000, 200, 80), secondary, rect(60, 0, 200, 80), 200, 80},
        // 0.5 points at 1.5 round half away from zero; a sliver is still one pixel.
        {rect(1440, 500, 101, 0.3), scaled, rect(0, 579.7, 101, 0.3), 152, 1},
    };
    for (const Case& c : cases) {
        // This must hold before the last request is read: without a capture the list could be
        // empty, or end with the request of an earlier row.
        ASSERT_EQ(describe(capture(c.strip, c.screen)), "captured");
        const auto& request = desktop->stripRequests().back();
        EXPECT_EQ(request.display, *c.screen.displayNumber);
        // The origin is computed, and 1080 - 500 - 0.3 is not exact in binary, hence the
        // tolerance. The size is passed on unchanged and can be compared exactly.
        EXPECT_NEAR(request.area.origin.x, c.area.origin.x, 1e-9);
        EXPECT_NEAR(request.area.origin.y, c.area.origin.y, 1e-9);
        EXPECT_EQ(request.area.size, c.area.size);
        EXPECT_EQ(request.pixelWidth, c.pixelWidth);
        EXPECT_EQ(request.pixelHeight, c.pixelHeight);
    }
}

TEST_F(ScreenStripCaptureTest, KeptWindowsCountOnlyWithAnApplicationLeftOut) {
    const Rect underBar = rect(0, 870, 1440, 30);
    // Kept windows are exceptions to leaving an application out. With no application named they
    // have nothing to be excepted from and are dropped from the request.
    ASSERT_EQ(describe(capture(underBar, primary, std::nullopt, {12, 13})), "captured");
    EXPECT_EQ(desktop->stripRequests().back().excludedApplication, std::nullopt);
    EXPECT_TRUE(desktop->stripRequests().back().keptWindows.empty());

    ASSERT_EQ(describe(capture(underBar, primary, "org.example.Bar", {})), "captured");
    EXPECT_EQ(desktop->stripRequests().back().excludedApplication, "org.example.Bar");
    EXPECT_TRUE(desktop->stripRequests().back().keptWindows.empty());

    // Window numbers have 32 bits, so 4294967295 is the largest kept, while -1 and 4294967296 are
    // dropped. Merely cutting them to 32 bits would turn them into 4294967295 and 0, naming
    // windows nobody asked for.
    ASSERT_EQ(describe(capture(underBar, primary, "org.example.Bar",
                               {12, -1, std::int64_t{1} << 32, 4294967295})),
              "captured");
    EXPECT_EQ(desktop->stripRequests().back().keptWindows,
              (std::vector<std::uint32_t>{12, 4294967295u}))
        << "numbers outside the window numbers' range name no window";
}

TEST_F(ScreenStripCaptureTest, ACaptureCanBeTriedWhenADisplayIsListedAndNothingSuppressesIt) {
    EXPECT_TRUE(finish(screen_strip::canCapture(desktop)));
    {
        // Confined to this block, so the variable is removed before the checks that follow it.
        const SuppressionSwitch suppressed("");
        EXPECT_TRUE(screen_strip::isSuppressed());
        EXPECT_FALSE(finish(screen_strip::canCapture(desktop)));
    }
    EXPECT_FALSE(screen_strip::isSuppressed()) << "the environment is read afresh";
    desktop->setCaptureDisplays(std::vector<CaptureDisplay>{});
    EXPECT_FALSE(finish(screen_strip::canCapture(desktop)));
    desktop->setCaptureDisplays(std::nullopt);
    EXPECT_FALSE(finish(screen_strip::canCapture(desktop)));
    // A missing desktop is answered with false instead of being used.
    EXPECT_FALSE(finish(screen_strip::canCapture(nullptr)));
    // The displays are still unreadable here, so the capture itself fails for the same reason that
    // canCapture foretold.
    EXPECT_EQ(describe(capture(rect(0, 870, 1440, 30), primary)), "no-displays");
}

TEST_F(ScreenStripCaptureTest, OnlyTheExactRawValuesMakeAnAbsence) {
    // Each absence must survive the way to its raw value and back.
    for (const auto absence :
         {ScreenStripAbsence::suppressed, ScreenStripAbsence::noDisplays,
          ScreenStripAbsence::noMatchingDisplay, ScreenStripAbsence::offScreen,
          ScreenStripAbsence::captureFailed, ScreenStripAbsence::redrawFailed}) {
        EXPECT_EQ(screenStripAbsence(rawValue(absence)), absence) << rawValue(absence);
    }
    // Near misses: other capitals, a space for the hyphen, a trailing space, an enumerator's own
    // spelling. The match neither trims nor ignores case, and whatever fails it gives no value
    // instead of a default.
    for (const char* other : {"nodisplays", "No-Displays", "OFF-SCREEN", "capture failed", "",
                              "suppressed ", "redrawFailed"}) {
        EXPECT_EQ(screenStripAbsence(other), std::nullopt) << other;
    }
}

} // namespace
} // namespace vorlane
