// The reader of the screen under the bar: its sample grid, the strip it may read, the two
// pictures it condenses, change detection, its reasons for reading nothing and its once-a-second
// polling on virtual time.
#include "Vorlane/Render/BarSurfaceCompositeReader.h"

#include "Hosting/Capture/ScreenStripCapture.h"
#include "Platform/Logging/DebugLog.h"
#include "Platform/Simulated/SimulatedDesktop.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using platform::CapturedImage;
using platform::Point;
using platform::Rect;
using platform::SimulatedDesktop;

// Four bytes per pixel in the order red, green, blue, opaque alpha, so a 10 x 2 picture holds 80
// bytes. As every pixel is equal, a test need not care which pixel a sample point falls on.
CapturedImage uniformPicture(int width, int height, std::uint8_t r, std::uint8_t g,
                             std::uint8_t b) {
    CapturedImage picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < width * height; ++i) {
        picture.rgba.insert(picture.rgba.end(), {r, g, b, 255});
    }
    return picture;
}

// The bar along the bottom of a 1440 x 900 screen (display 5).
BarSurfaceStrip bottomStrip() {
    // Covers x from 100 to 1100 and y from 0 to 60, with y counted up from the bottom of the
    // screen. The tests lean on these numbers, so changing them means working out the expected
    // grid and capture area again.
    BarSurfaceStrip strip;
    strip.onScreen = Rect{{100, 0}, {1000, 60}};
    strip.screenFrame = Rect{{0, 0}, {1440, 900}};
    strip.windowNumber = 77;
    return strip;
}

TEST(BarSurfaceStripGrid, ALongStripIsSampledAtMost193TimesAlongAndEveryTwoPointsAcross) {
    // Samples keep 4 points away from the bar's edges: 1000 - 8 leaves 992 along, and 60 - 8
    // leaves 52 across. A step of 2 would need 497 points along, so the limit of 193 widens it;
    // across, 52 / 2 gives 27 points with no need of a limit.
    const auto points = BarSurfaceCompositeReader::stripSamplePoints(bottomStrip());
    std::set<double> xs;
    std::set<double> ys;
    for (const auto& point : points) {
        xs.insert(point.x);
        ys.insert(point.y);
    }
    // The grid runs 193 points along (992 / 192 apart) and 27 across, both ends included; the
    // bar's outline holds its near edges but not its far ones, which drops the last column and
    // row.
    ASSERT_EQ(xs.size(), 192u);
    EXPECT_EQ(ys.size(), 26u);
    EXPECT_EQ(points.size(), 192u * 26u);
    // The first column stands at 100 + 4. The far end would be 1096, which the outline leaves out,
    // so the last column kept is one step before it; across, 56 is dropped and 54 stays.
    EXPECT_DOUBLE_EQ(*xs.begin(), 104);
    EXPECT_NEAR(*std::next(xs.begin()) - *xs.begin(), 992.0 / 192, 1e-9);
    EXPECT_NEAR(*xs.rbegin(), 1096 - 992.0 / 192, 1e-9);
    EXPECT_DOUBLE_EQ(*ys.rbegin(), 54);
    EXPECT_DOUBLE_EQ(*std::next(ys.begin()) - *ys.begin(), 2);

    // A short bar keeps a step of 2 points along it; rounded corners drop the grid's corners.
    BarSurfaceStrip small = bottomStrip();
    // Less the 4-point margin this is 40 x 20, which at a step of 2 gives a full grid of 21 x 11
    // points. Fewer must remain once the corners are rounded.
    small.onScreen = Rect{{0, 0}, {48, 28}};
    small.cornerShape.radius = 10;
    const auto rounded = BarSurfaceCompositeReader::stripSamplePoints(small);
    EXPECT_LT(rounded.size(), 21u * 11u);
    // The grid's first corner is cut off, while the middle of the bar is still sampled exactly
    // once.
    EXPECT_EQ(std::count(rounded.begin(), rounded.end(), Point{4, 4}), 0);
    EXPECT_EQ(std::count(rounded.begin(), rounded.end(), Point{24, 14}), 1);
    // A width of 8 is used up by the two margins of 4, so there is nothing left to sample and the
    // answer is an empty list, not a single line of points.
    small.onScreen = Rect{{0, 0}, {8, 30}};
    EXPECT_TRUE(BarSurfaceCompositeReader::stripSamplePoints(small).empty());
}

TEST(BarSurfaceStripGrid, OnlyAnotherOfTheProgramsWindowsOverTheStripStopsAReading) {
    BarSurfaceStrip strip = bottomStrip();
    strip.ownWindowsBeneath = {12};
    // Three windows that may stay: 77 is the bar itself, 12 is listed as lying beneath it, and 13
    // starts at y 400, far above the strip's top at 60.
    const std::vector<OwnWindow> harmless{
        {77, strip.onScreen}, {12, strip.onScreen}, {13, Rect{{0, 400}, {300, 300}}}};
    EXPECT_TRUE(BarSurfaceCompositeReader::stripIsClear(strip, harmless));
    // Window 14 reaches down to y 50 and the strip goes up to 60, so a 10-point overlap by a
    // window that is not listed is enough to refuse.
    EXPECT_FALSE(
        BarSurfaceCompositeReader::stripIsClear(strip, {{14, Rect{{500, 50}, {200, 200}}}}));
}

TEST(BarSurfaceStripGrid, CoveredPointsSpanButAreNotExposed) {
    const BarSurfaceStrip strip = bottomStrip();
    // Dark as shown and light beneath, so a sample that mixed up the two pictures would carry the
    // wrong value.
    const auto shown = uniformPicture(10, 2, 40, 40, 40);
    const auto beneath = uniformPicture(10, 2, 250, 250, 250);
    // With nothing covered, each point that spans the bar is also exposed; this is the measure for
    // the half-covered case.
    const auto all = BarSurfaceCompositeReader::collectSamples(shown, beneath, strip, {});
    EXPECT_EQ(all.exposed.size(), all.spanning.size());
    // The left half hidden by the panel's own content.
    const auto half = BarSurfaceCompositeReader::collectSamples(shown, beneath, strip,
                                                                {Rect{{0, 0}, {600, 100}}});
    // Covering takes points out of `exposed` alone. The cover ends at x 600, the middle of a bar
    // that runs from 100 to 1100, so some points must go and some must stay.
    EXPECT_EQ(half.spanning.size(), all.spanning.size());
    EXPECT_LT(half.exposed.size(), all.exposed.size());
    EXPECT_GT(half.exposed.size(), 0u);
    // Channels are turned from bytes into fractions of 255, and each sample keeps the colour
    // beneath next to the colour shown at the same point.
    EXPECT_NEAR(half.exposed.front().beneath.red, 250.0 / 255, 1e-9);
    EXPECT_NEAR(half.exposed.front().shown.red, 40.0 / 255, 1e-9);
}

TEST(BarSurfaceComposites, AMoveOfOneStepIn255IsAChangeAndAlphaIsNot) {
    const SurfaceComposite base{CodableColor{0.2, 0.2, 0.2, 1}, CodableColor{0.8, 0.8, 0.8, 1}};
    struct Case {
        const char* name;
        SurfaceComposite other;
        bool unchanged;
    };
    // The rows use 0.99 and 1.01 of a step instead of exactly one, so that floating-point rounding
    // can't decide the answer.
    const double step = 1.0 / 255;
    // Blue of the darkest colour and red of the lightest are moved separately and in opposite
    // directions, to show that a single channel of either colour is enough and that the sign
    // doesn't matter.
    const std::vector<Case> cases{
        {"same", base, true},
        {"just under a step", {{0.2 + step * 0.99, 0.2, 0.2, 1}, base.lightest}, true},
        {"a step in the darkest blue", {{0.2, 0.2, 0.2 + step * 1.01, 1}, base.lightest}, false},
        {"a step in the lightest red", {base.darkest, {0.8 - step * 1.01, 0.8, 0.8, 1}}, false},
        {"alpha alone", {{0.2, 0.2, 0.2, 0.1}, {0.8, 0.8, 0.8, 0.3}}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BarSurfaceCompositeReader::compositeUnchanged(base, c.other), c.unchanged)
            << c.name;
    }
    // Out-of-range channels are clamped and alpha is dropped: -1 becomes 00, 0.5 x 255 = 127.5
    // rounds to 80 in hex, 2 becomes FF, and the alpha of 0.3 is written as FF. That gives
    // 0xFF0080FF.
    const auto pixels = BarSurfaceCompositeReader::compositePixels(
        SurfaceComposite{CodableColor{-1, 0.5, 2, 0.3}, CodableColor{1, 1, 1, 1}});
    ASSERT_EQ(pixels.width, 2);
    ASSERT_EQ(pixels.height, 1);
    // The darkest colour is the left pixel and the lightest the right one.
    EXPECT_EQ(pixels.pixel(0, 0), 0xFF0080FFu);
    EXPECT_EQ(pixels.pixel(1, 0), 0xFFFFFFFFu);
}

// Runs the reader on a simulated desktop and virtual time. Tests script the strip, the program's
// windows and the two pictures, call make(), and then look at the captures requested, the changes
// counted and the debug lines written.
class BarSurfaceCompositeReaderTest : public test_support::ExecutorFixture {
protected:
    void SetUp() override {
        ExecutorFixture::SetUp();
        ::unsetenv(screen_strip::suppressionVariable);
        desktop = SimulatedDesktop::create();
        // The display has the same size as the strip's screen frame, which is how the reader finds
        // it; a test that changes the frame's size gets no matching display.
        desktop->setCaptureDisplays(
            std::vector<platform::CaptureDisplay>{platform::CaptureDisplay{5, 1440, 900}});
        desktop->setStripPicture(uniformPicture(1000, 60, 60, 60, 60));
        desktop->setStripPictureBeneath(uniformPicture(1000, 60, 255, 255, 255));
        ::setenv("VORLANE_DEBUG", "1", 1);
        // The logging settings have to be read again after the variable is set, or the lines the
        // tests compare might never be written.
        platform::rereadLoggingEnvironment();
        // The sink writes into this fixture's `lines`, so the former sink is kept and put back in
        // TearDown.
        previousSink =
            platform::setDebugLogSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        // The reader goes first: its inputs point at the fixture and the executor, so it must not
        // outlive either.
        reader.reset();
        // Put back before the fixture is destroyed, since the test's sink holds a pointer to it.
        platform::setDebugLogSink(previousSink);
        ::unsetenv("VORLANE_DEBUG");
        ::unsetenv(screen_strip::suppressionVariable);
        // Read again once the variables are gone, so the debug setting doesn't carry over into the
        // next test.
        platform::rereadLoggingEnvironment();
        ExecutorFixture::TearDown();
    }

    void make() {
        BarSurfaceCompositeReader::Inputs inputs;
        // Queued answers in `strips` are used up first, one per ask, and after that `strip`
        // answers each time. A reading can ask twice, so a queue of two lets the bar change
        // between the asks.
        inputs.strip = [this]() -> std::optional<BarSurfaceStrip> {
            ++stripAsks;
            if (strips.empty()) {
                return strip;
            }
            // Copied out before the erase, which would otherwise destroy the element being
            // returned.
            auto next = strips.front();
            strips.erase(strips.begin());
            return next;
        };
        inputs.bundleID = "app.vorlane";
        inputs.onChange = [this] { ++changes; };
        inputs.capture = desktop;
        inputs.ownWindows = [this] { return windows; };
        inputs.executor = &executor;
        reader = BarSurfaceCompositeReader::create(std::move(inputs));
    }

    // Runs one reading to its end on the executor without starting the polling loop, so a test
    // decides when each reading takes place.
    void readOnce() {
        auto task = reader->readOnce();
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
        task.result();
    }

    std::shared_ptr<SimulatedDesktop> desktop;
    // Changed in place by the tests; an empty value means there is no bar to read.
    std::optional<BarSurfaceStrip> strip = bottomStrip();
    // Answered first, one per ask, before `strip`.
    std::vector<std::optional<BarSurfaceStrip>> strips;
    std::vector<OwnWindow> windows;
    std::shared_ptr<BarSurfaceCompositeReader> reader;
    int stripAsks = 0;
    int changes = 0;
    std::vector<std::string> lines;
    platform::DebugLogSink previousSink;
};

TEST_F(BarSurfaceCompositeReaderTest, AReadingCapturesAsShownAndBeneathAndReportsEachChangeOnce) {
    make();
    readOnce();
    // One reading takes two pictures of the same strip: first the screen as shown, then the screen
    // without this program's windows, picked out by bundle identifier.
    ASSERT_EQ(desktop->stripRequests().size(), 2u);
    const auto& shown = desktop->stripRequests()[0];
    const auto& beneath = desktop->stripRequests()[1];
    EXPECT_FALSE(shown.excludedApplication);
    EXPECT_EQ(beneath.excludedApplication, std::optional<std::string>("app.vorlane"));
    // The capture area checked next counts y down from the top of the display: 900 - (0 + 60) =
    // 840.
    EXPECT_EQ(shown.display, 5u);
    // The display's own coordinates: the bar at the bottom of a 900-point screen.
    EXPECT_EQ(shown.area, (Rect{{100, 840}, {1000, 60}}));
    ASSERT_TRUE(reader->composite());
    EXPECT_EQ(reader->readAt(), executor.now());
    // The first composite counts as a change, because there was none before it.
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(reader->pixels());
    EXPECT_EQ(reader->pixels()->width, 2);

    // The same backdrop again: no second change.
    executor.advanceBy(500ms);
    readOnce();
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(reader->readAt(), executor.now()) << "the time moves with every good reading";

    // A brighter backdrop is a change.
    desktop->setStripPicture(uniformPicture(1000, 60, 200, 200, 200));
    readOnce();
    EXPECT_EQ(changes, 2);
}

TEST_F(BarSurfaceCompositeReaderTest, AReadingThatFailsKeepsTheLastCompositeAndSaysWhy) {
    make();
    readOnce();
    const auto kept = reader->composite();
    const auto keptAt = reader->readAt();
    ASSERT_TRUE(kept);
    // A failed reading that wrongly renewed readAt() would now show a time one second later than
    // `keptAt`.
    executor.advanceBy(1s);
    lines.clear();

    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string line;
        std::size_t captures;
    };
    const Rect everything{{0, 0}, {2000, 2000}};
    // The first two reasons are found before any picture is taken, hence the zero in the last
    // column. For the other rows that number is not compared; the loop checks the capture count
    // just where it is 0.
    const std::vector<Case> cases{
        {"no strip", [this] { strip.reset(); }, "[vorlane] surface composite absent: no-strip", 0},
        {"own window",
         [this] {
             windows = {{5, Rect{{500, 0}, {50, 50}}}};
         },
         "[vorlane] surface composite absent: own-window-on-strip", 0},
        {"suppressed", [] { ::setenv(screen_strip::suppressionVariable, "", 1); },
         "[vorlane] surface composite absent: suppressed", 2},
        {"capture fails", [this] { desktop->setStripPicture(std::nullopt); },
         "[vorlane] surface composite absent: capture-failed", 2},
        {"beneath fails", [this] { desktop->setStripPictureBeneath(std::nullopt); },
         "[vorlane] surface composite absent: capture-failed", 2},
        {"no display of the screen's size",
         [this] {
             // Matching goes by size: the only display is 1440 x 900, so a screen frame of 1920 x
             // 1080 finds none.
             strip->screenFrame = Rect{{0, 0}, {1920, 1080}};
         },
         "[vorlane] surface composite absent: no-matching-display", 2},
        {"everything covered", [this, everything] { strip->covered = {everything}; },
         "[vorlane] surface composite absent: nothing-exposed", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Everything a row may have altered is restored before its own change is applied, so each
        // row fails for one reason and the order of the rows doesn't matter.
        strip = bottomStrip();
        windows.clear();
        desktop->setStripPicture(uniformPicture(1000, 60, 60, 60, 60));
        desktop->setStripPictureBeneath(uniformPicture(1000, 60, 255, 255, 255));
        ::unsetenv(screen_strip::suppressionVariable);
        c.arrange();
        // The desktop's request list keeps growing over the rows, so the check compares it with
        // its length just before this reading.
        const std::size_t before = desktop->stripRequests().size();
        lines.clear();
        readOnce();
        // Exactly one line per failed reading, with the reason at its end.
        EXPECT_EQ(lines, std::vector<std::string>{c.line});
        EXPECT_EQ(reader->composite(), kept);
        EXPECT_EQ(reader->readAt(), keptAt);
        // Still the one change from the good reading at the top: a failure keeps the old composite
        // and doesn't call onChange.
        EXPECT_EQ(changes, 1);
        if (c.captures == 0) {
            EXPECT_EQ(desktop->stripRequests().size(), before) << "nothing is captured";
        }
    }
}

TEST_F(BarSurfaceCompositeReaderTest, TheSecondStripAddsItsCoveringOnlyWhereTheBarStayedPut) {
    make();
    const Rect everything{{0, 0}, {2000, 2000}};
    // Stands exactly where the first strip does and differs only in being fully covered, so
    // whatever changes in the result comes from the covering.
    BarSurfaceStrip covering = bottomStrip();
    covering.covered = {everything};

    // The bar stayed put: the second strip's covering hides every point.
    strips = {bottomStrip(), covering};
    readOnce();
    EXPECT_FALSE(reader->composite());
    EXPECT_EQ(lines.back(), "[vorlane] surface composite absent: nothing-exposed");

    // The bar moved between the two asks: its new covering is not used.
    BarSurfaceStrip moved = covering;
    // A single point is enough to count as moved. The covering then belongs to another place than
    // the pictures, and the first strip, with nothing covered, decides alone.
    moved.onScreen.origin.x += 1;
    strips = {bottomStrip(), moved};
    readOnce();
    EXPECT_TRUE(reader->composite());
}

TEST_F(BarSurfaceCompositeReaderTest,
       AWindowOfOursOverTheStripAfterThePicturesEndsTheReadingQuietly) {
    make();
    int asks = 0;
    // The reader from make() is dropped because this test needs a strip callback that changes the
    // window list in the middle of a reading.
    reader.reset();
    BarSurfaceCompositeReader::Inputs inputs;
    inputs.strip = [&asks, this]() -> std::optional<BarSurfaceStrip> {
        // The second ask, after the pictures, finds a window of the program over the strip.
        if (++asks == 2) {
            // No window was there at the first ask, so the reading got past its first check and
            // took both pictures; this one overlaps the strip from x 500 to 550.
            windows = {{5, Rect{{500, 0}, {50, 50}}}};
        }
        return bottomStrip();
    };
    inputs.bundleID = "app.vorlane";
    inputs.capture = desktop;
    inputs.ownWindows = [this] { return windows; };
    inputs.executor = &executor;
    reader = BarSurfaceCompositeReader::create(std::move(inputs));
    readOnce();
    EXPECT_EQ(asks, 2);
    // Both pictures were taken and then thrown away: there is no composite, and no line either,
    // unlike a window found before the capture.
    EXPECT_EQ(desktop->stripRequests().size(), 2u);
    EXPECT_FALSE(reader->composite());
    EXPECT_TRUE(lines.empty());
}

TEST_F(BarSurfaceCompositeReaderTest, PollingReadsOnceASecondFromOneLoopAndEndsWithTheReader) {
    make();
    reader->start();
    // A second start() while the loop is running must add nothing; a second loop would double the
    // counts below.
    reader->start();
    executor.runUntilIdle();
    EXPECT_EQ(desktop->stripRequests().size(), 2u) << "the loop reads before it first sleeps";
    // Each reading takes two captures, so the count stays at 2 until the full second is over and
    // then goes to 4.
    executor.advanceBy(999ms);
    EXPECT_EQ(desktop->stripRequests().size(), 2u);
    executor.advanceBy(1ms);
    EXPECT_EQ(desktop->stripRequests().size(), 4u);
    // Three more seconds bring three more readings, 4 + 3 x 2 = 10; a second loop would have
    // pushed the count higher.
    executor.advanceBy(3s);
    EXPECT_EQ(desktop->stripRequests().size(), 10u) << "one loop, not two";
    // Five readings of the same pictures, and just the first one reports a change.
    EXPECT_EQ(changes, 1);

    // Letting go of the reader is enough to end the polling. Two more seconds would have brought
    // four captures; none come, and no sleep is left waiting in the executor.
    reader.reset();
    executor.advanceBy(2s);
    EXPECT_EQ(desktop->stripRequests().size(), 10u);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

} // namespace
} // namespace vorlane
