// The canvas watchdog: its budgets, misses in a row, suspension and resume, what it never reads,
// the page's answers it cannot trust, and readings overtaken by a change while they ran.
#include "Hosting/Materials/BundledMaterialExtension.h"
#include "Vorlane/Background/CanvasWatchdog.h"
#include "tests/Vorlane/Background/BackgroundTestSupport.h"
#include "tests/Vorlane/Surface/SurfaceFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using namespace std::chrono_literals;
using test_support::BackgroundRig;
using test_support::CountingRealizer;
using test_support::ScriptedCanvas;

const std::string watchdogMaterialKey(BundledMaterialExtension::materialConfigKey);
const std::string kindKey(BundledMaterialExtension::mediaKindConfigKey);
const std::string enabledKey(BundledMaterialExtension::watchdogEnabledConfigKey);
const std::string budgetKey(BundledMaterialExtension::watchdogBudgetConfigKey);

// The hash is what tells one watched file from another: H1 is watched under the key "media:H1", so
// a new hash starts a new watch.
BarMaterial pinnedFile(const std::string& hash, MediaFill fill = MediaFill::fill) {
    return BarMaterial::image(ImageRef::file(hash), fill, CodableColor{0, 0, 0, 1});
}

// A bar drawing picked media through a canvas realizer whose surfaces carry scripted canvases.
class CanvasWatchdogTest : public test_support::SurfaceFixture {
protected:
    void SetUp() override {
        SurfaceFixture::SetUp();
        // The factory runs once for each surface built and copies the delay and the answers as
        // they stand then. Changing them later does not reach a canvas that already exists.
        realizer = std::make_shared<CountingRealizer>(
            std::set<std::string>{"media"}, [this]() -> std::shared_ptr<HostedSurfaceContent> {
                auto canvas = std::make_shared<ScriptedCanvas>(executor);
                canvas->delay = readDelay;
                canvas->answers = answers;
                // Keeping a shared reference lets tests read a canvas's scripts after the bar has
                // dropped its surface.
                canvases.push_back(canvas);
                return canvas;
            });
        (void)rig.materials->registerRealizer(realizer);
        rig.pinned = pinnedFile("H1");
        rig.settings[kindKey] = "video";
        // The links read the rig at the time of each call, so a test can change a setting or the
        // pinned file between ticks without making a new watchdog.
        CanvasWatchdogLinks links;
        links.hostAlive = [this] { return rig.hostAlive; };
        // An absent setting means on, and just the text "false" turns the watchdog off.
        links.enabled = [this] {
            return !rig.settings.contains(enabledKey) || rig.settings[enabledKey] != "false";
        };
        links.budgetText = [this]() -> std::optional<std::string> {
            return rig.settings.contains(budgetKey) ? std::optional(rig.settings[budgetKey])
                                                    : std::nullopt;
        };
        links.target = [this] {
            return CanvasWatchdog::targetFor(rig.pinned, rig.settings[kindKey]);
        };
        watchdog = CanvasWatchdog::create(rig.background, std::move(links), executor);
    }

public:
    // Installs the canvas with the page answering `frames`, one per reading.
    void install(std::vector<std::optional<double>> frames) {
        // The answers must be in place before apply, since a canvas takes its copy while it is
        // being built.
        answers.assign(frames.begin(), frames.end());
        rig.background->apply();
    }
    // Needs a canvas to have been built already, because back() on an empty vector is undefined.
    // After a rebuild it gives the newest one.
    ScriptedCanvas& canvas() { return *canvases.back(); }
    // A case of its own: nothing suspended or installed, and a file the watchdog has not seen.
    void fresh(const std::string& hash) {
        (void)watchdog->resume();
        // Clearing follows resume because resuming a suspended bar builds its canvas again, and
        // that canvas has to go too.
        rig.background->clear();
        rig.pinned = pinnedFile(hash);
    }
    // Runs one tick to its end without moving the clock. A reading with a delay would still be
    // pending and fail the assertion, so tests of slow readings call the watchdog directly.
    void tick() {
        auto task = watchdog->tick();
        executor.runUntilIdle();
        ASSERT_TRUE(task.isReady());
    }

public:
    BackgroundRig rig;
    std::shared_ptr<CountingRealizer> realizer;
    std::deque<std::optional<double>> answers;
    // Given to canvases as they are built. One that is already installed is slowed through its own
    // delay field.
    std::chrono::milliseconds readDelay{0};
    std::vector<std::shared_ptr<ScriptedCanvas>> canvases;
    // Declared last so that the fixture lets go of it first, while the rig and the other members
    // its links use still exist.
    std::shared_ptr<CanvasWatchdog> watchdog;
};

TEST(CanvasWatchdogBudget, TheMinimumIsTwoSecondsOfTheUsersFrameRateWithinItsBand) {
    // The minimum is twice the rate, with the rate held between 1 and 30 and 5 as the fallback.
    // "1.25" gives 2.5, rounded up to 3; "120" is cut to 30 and gives 60. " 7" is refused for its
    // leading space and gives 10, not 14, while "nan" lands on the lowest rate.
    const struct {
        std::optional<std::string> stored;
        std::int64_t minimum;
    } cases[] = {
        {std::nullopt, 10}, {"5", 10},   {"2.5", 5}, {"0", 2},   {"120", 60},
        {"abc", 10},        {"1.25", 3}, {"nan", 2}, {" 7", 10}, {"30", 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(absent)"));
        EXPECT_EQ(CanvasWatchdog::budget(c.stored),
                  (CanvasFrameWatchdogBudget{c.minimum, CanvasWatchdog::missesToTrip}));
    }
}

TEST(CanvasWatchdogFrames, AnAnswerThatIsNoRealCountCountsNoFrames) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Fractions are cut off, so 12.7 counts as 12. 2147483647 is still accepted, but 3.0e9 counts
    // as zero frames and is not lowered to that limit.
    const struct {
        std::optional<double> answer;
        std::int64_t frames;
    } cases[] = {
        {std::nullopt, 0}, {std::nan(""), 0},
        {infinity, 0},     {-infinity, 0},
        {-3.0, 0},         {3.0e9, 0},
        {1.0e300, 0},      {12.7, 12},
        {0.0, 0},          {2147483647.0, 2147483647},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer ? std::to_string(*c.answer) : std::string("(none)"));
        EXPECT_EQ(CanvasWatchdog::framesFromAnswer(c.answer), c.frames);
    }
}

TEST_F(CanvasWatchdogTest, ThreeShortIntervalsInARowSuspendTheCanvasAndOneFullIntervalEndsTheRun) {
    const double infinity = std::numeric_limits<double>::infinity();
    // With no stored budget an interval needs 10 frames. The readings 9, 10, 9, 9 count 1, 0, 1,
    // 2, so the canvas stays, while 9, 9, 9 reaches 3 and is suspended.
    const struct {
        const char* name;
        std::vector<std::optional<double>> readings;
        bool suspended;
        std::int64_t misses;
    } cases[] = {
        {"9, 9, 9", {9, 9, 9}, true, 3},
        {"9, 10, 9, 9", {9, 10, 9, 9}, false, 2},
        {"10, 10, 10", {10, 10, 10}, false, 0},
        {"no answers", {std::nullopt, std::nullopt, std::nullopt}, true, 3},
        {"infinite answers", {infinity, infinity, infinity}, true, 3},
        {"negative answers", {-40, -40, -40}, true, 3},
        // A page that says nothing moves on it has no budget to miss; a still interval between
        // short ones ends their run.
        {"a still page",
         {CanvasWatchdog::stillAnswer, CanvasWatchdog::stillAnswer, CanvasWatchdog::stillAnswer,
          CanvasWatchdog::stillAnswer},
         false,
         0},
        {"9, still, 9, 9", {9, CanvasWatchdog::stillAnswer, 9, 9}, false, 2},
        {"answers past any count", {1e12, 1e12, 1e12}, true, 3},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new hash for each row keeps the misses of the row before out of this one.
        fresh("row" + std::to_string(++row));
        install(c.readings);
        tick(); // only starts watching
        EXPECT_TRUE(canvas().scripts.empty());
        for (std::size_t i = 0; i < c.readings.size(); ++i) {
            tick();
        }
        // The first tick read nothing and each later one read once, so scripts and readings match
        // in number, including the reading that trips.
        EXPECT_EQ(canvas().scripts.size(), c.readings.size());
        EXPECT_EQ(rig.background->suspendedLabel().has_value(), c.suspended);
        EXPECT_EQ(watchdog->accumulator().consecutiveMisses, c.misses);
        // Suspension must take the surface away as well as set the label: the last view handed
        // over is null.
        if (c.suspended) {
            EXPECT_EQ(rig.background->suspendedLabel(), "your video");
            EXPECT_EQ(rig.background->installedSurface(), nullptr);
            EXPECT_EQ(rig.installedViews.back(), nullptr);
        }
    }
}

TEST_F(CanvasWatchdogTest, EveryReadingAsksThePagesOwnCounter) {
    // Two ticks give one reading, since the first merely starts the watch. The script must carry
    // the budget for an absent setting.
    install({12});
    tick();
    tick();
    EXPECT_EQ(canvas().scripts, (std::vector<std::string>{CanvasWatchdog::frameReadScript(
                                    CanvasWatchdog::budget(std::nullopt))}));
}

// The page is told the frames an interval needs, so it stops asking the engine for frames once
// it has counted them: the budget's frames per second over the two-second interval.
TEST_F(CanvasWatchdogTest, EveryReadingTellsThePageTheFramesTheBudgetNeeds) {
    struct Case {
        std::optional<std::string> stored;
        std::string asked;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "__vorlaneReadWatchdogFrames(10)"},
        {"12", "__vorlaneReadWatchdogFrames(24)"},
        {"30", "__vorlaneReadWatchdogFrames(60)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored.value_or("(none)"));
        if (c.stored) {
            rig.settings[budgetKey] = *c.stored;
        } else {
            // Removed rather than set to empty text, so that the budget link reports no value at
            // all.
            rig.settings.erase(budgetKey);
        }
        // Emptied so that the check below proves this row built a canvas and canvas() cannot
        // return one from an earlier row.
        canvases.clear();
        install({12});
        tick();
        tick();
        ASSERT_FALSE(canvases.empty());
        ASSERT_FALSE(canvas().scripts.empty());
        EXPECT_NE(canvas().scripts.front().find(c.asked), std::string::npos)
            << canvas().scripts.front();
        // Drops the surface so that the next row's install builds a canvas with its own answers.
        rig.background->clear();
    }
}

TEST_F(CanvasWatchdogTest, ResumingBuildsTheCanvasAgainAndWatchesItAfresh) {
    install({0, 0, 0});
    // One tick to start the watch and three readings of zero, which is just enough to trip.
    for (int i = 0; i < 4; ++i) {
        tick();
    }
    ASSERT_TRUE(rig.background->suspendedLabel());
    const std::size_t made = realizer->made.size();
    // Nothing is read while suspended.
    tick();
    EXPECT_EQ(canvas().scripts.size(), 3u);

    // Set before resuming, because resume itself builds the canvas that takes these answers.
    answers = {0};
    EXPECT_TRUE(watchdog->resume());
    EXPECT_FALSE(rig.background->suspendedLabel());
    EXPECT_EQ(realizer->made.size(), made + 1);
    EXPECT_NE(rig.background->installedSurface(), nullptr);
    EXPECT_EQ(watchdog->accumulator(), CanvasFrameWatchdogAccumulator{});
    EXPECT_FALSE(watchdog->watchedKey());
    tick();
    EXPECT_TRUE(canvas().scripts.empty()) << "the first tick after resuming only watches";
    tick();
    EXPECT_EQ(watchdog->accumulator().consecutiveMisses, 1);
    // Nothing is suspended any more, so a second resume reports false.
    EXPECT_FALSE(watchdog->resume());
}

TEST_F(CanvasWatchdogTest, NothingIsReadWhereNoGradedCanvasIsWatched) {
    const struct {
        const char* name;
        std::function<void(BackgroundRig&)> arrange;
        bool reads;
    } cases[] = {
        {"the watchdog turned off", [](BackgroundRig& r) { r.settings[enabledKey] = "false"; },
         false},
        {"the watchdog setting absent", [](BackgroundRig&) {}, true},
        {"an SVG drawn whole",
         [](BackgroundRig& r) {
             r.settings[kindKey] = "svg";
             r.pinned = pinnedFile("H1", MediaFill::fit);
         },
         false},
        {"a tiled SVG",
         [](BackgroundRig& r) {
             r.settings[kindKey] = "svg";
             r.pinned = pinnedFile("H1", MediaFill::tile);
         },
         true},
        {"a canvas of no pinned stored media",
         [](BackgroundRig& r) {
             r.pinned = std::nullopt;
             r.settings[watchdogMaterialKey] = "media";
         },
         false},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh("row" + std::to_string(++row));
        // The rig is shared by the rows, so the defaults are restored before the row makes its own
        // changes.
        rig.settings.erase(enabledKey);
        rig.settings[kindKey] = "video";
        c.arrange(rig);
        const std::size_t made = canvases.size();
        // Twenty frames is above the minimum of 10, so a row that does read is not suspended and
        // differs from the others in its scripts alone.
        install({20, 20, 20, 20});
        // Without a canvas an empty script list would prove nothing, so each row must have drawn
        // one.
        ASSERT_EQ(canvases.size(), made + 1) << "the case draws no canvas";
        for (int i = 0; i < 4; ++i) {
            tick();
        }
        EXPECT_EQ(!canvas().scripts.empty(), c.reads);
        rig.settings.erase(watchdogMaterialKey);
        EXPECT_FALSE(rig.background->suspendedLabel());
        watchdog->resume();
    }
}

TEST_F(CanvasWatchdogTest, TurningTheWatchdogOffForgetsTheCount) {
    install({0, 0, 0, 0});
    tick();
    tick();
    tick();
    EXPECT_EQ(watchdog->accumulator().consecutiveMisses, 2);
    rig.settings[enabledKey] = "false";
    // The reset happens in a tick that finds the watchdog off; changing the setting does not do it
    // by itself.
    tick();
    EXPECT_EQ(watchdog->accumulator(), CanvasFrameWatchdogAccumulator{});
    EXPECT_FALSE(watchdog->watchedKey());
    rig.settings[enabledKey] = "true";
    // The first tick starts the watch again and the second reads a zero, giving 1. Had the two
    // earlier misses been kept, this would be the third and would suspend the canvas.
    tick();
    tick();
    EXPECT_EQ(watchdog->accumulator().consecutiveMisses, 1);
    EXPECT_FALSE(rig.background->suspendedLabel());
}

TEST_F(CanvasWatchdogTest, AReadingOvertakenByAChangeOfTheWatchedCanvasIsDropped) {
    const struct {
        const char* name;
        // Runs while a reading is still waiting for its answer.
        std::function<void(CanvasWatchdogTest&)> during;
        // The count once the overtaken reading came back.
        std::int64_t misses;
    } cases[] = {
        {"the watch moved to another file",
         [](CanvasWatchdogTest& t) {
             t.rig.pinned = pinnedFile("H2");
             t.tick(); // starts watching the new file
         },
         0},
        {"the canvas rebuilt",
         [](CanvasWatchdogTest& t) {
             (void)t.rig.materials->registerRealizer(
                 std::make_shared<CountingRealizer>(std::set<std::string>{"zeta"}));
             // The rebuilt canvas shows the same file, so the two misses already counted stay,
             // while the answer from the old canvas must not add a third.
             t.answers = {0};
             t.rig.background->apply();
         },
         2},
        {"the canvas suspended", [](CanvasWatchdogTest& t) { t.rig.background->suspend("x"); }, 2},
    };
    int row = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh("row" + std::to_string(++row));
        // Three ticks leave two misses. The delayed reading that follows is also zero, so it would
        // trip the watchdog if it were counted.
        install({0, 0, 0});
        tick();
        tick();
        tick();
        ASSERT_EQ(watchdog->accumulator().consecutiveMisses, 2);
        // Set on the live canvas so that the next reading outlasts runUntilIdle, which leaves a
        // gap for the row's change.
        canvas().delay = 10ms;
        auto reading = watchdog->tick();
        executor.runUntilIdle();
        ASSERT_FALSE(reading.isReady());
        c.during(*this);
        executor.advanceBy(10ms);
        executor.runUntilIdle();
        ASSERT_TRUE(reading.isReady());
        EXPECT_EQ(watchdog->accumulator().consecutiveMisses, c.misses);
        EXPECT_FALSE(watchdog->accumulator().isTripped);
        // One row suspends the canvas itself under the label "x", so the test looks for the
        // watchdog's own label and not for an absent one.
        EXPECT_NE(rig.background->suspendedLabel(), "your video");
    }
}

TEST_F(CanvasWatchdogTest, TheLoopTicksEveryTwoSecondsUntilCancelled) {
    install({0, 0, 0, 0});
    watchdog->start();
    // The first tick comes after a full interval, not at the start, and merely begins the watch.
    executor.advanceBy(2s);
    executor.runUntilIdle();
    EXPECT_EQ(watchdog->watchedKey(), "media:H1");
    EXPECT_TRUE(canvas().scripts.empty());
    // The 1900 ms and the 100 ms after them make up the second interval, which shows that the
    // reading falls at its end and not before.
    executor.advanceBy(1900ms);
    EXPECT_TRUE(canvas().scripts.empty());
    executor.advanceBy(100ms);
    executor.runUntilIdle();
    EXPECT_EQ(canvas().scripts.size(), 1u);
    watchdog->cancel();
    // Ten seconds would hold five more ticks if the loop were still running.
    executor.advanceBy(10s);
    executor.runUntilIdle();
    EXPECT_EQ(canvas().scripts.size(), 1u);
}

// An idle bar must not wake every two seconds for a watchdog with nothing to read: the loop
// rests with no timer scheduled, and what may give it something to read starts it again.
TEST_F(CanvasWatchdogTest, WithNothingToReadTheLoopRestsUntilSomethingItReadsChanges) {
    // One more interval lets the loop find nothing to read. Resting means both that it reports no
    // ticking and that the executor holds no timer which could wake the process.
    const auto restsAfterATick = [this] {
        executor.advanceBy(CanvasWatchdog::interval);
        executor.runUntilIdle();
        return !watchdog->isTicking() && !executor.nextDueTime();
    };
    watchdog->start();
    EXPECT_TRUE(restsAfterATick()) << "no canvas installed";

    // Installing the canvas wakes it: one tick starts the watch, the next reads.
    install({20, 20, 20, 0, 0, 0});
    executor.runUntilIdle();
    ASSERT_TRUE(watchdog->isTicking());
    // Waking schedules a tick one full interval ahead and does not tick at once.
    EXPECT_EQ(executor.nextDueTime(), executor.now() + CanvasWatchdog::interval);
    executor.advanceBy(CanvasWatchdog::interval);
    executor.runUntilIdle();
    EXPECT_EQ(watchdog->watchedKey(), "media:H1");
    executor.advanceBy(CanvasWatchdog::interval);
    executor.runUntilIdle();
    EXPECT_EQ(canvas().scripts.size(), 1u);

    // Turned off, it rests; a settings change wakes it.
    rig.settings[enabledKey] = "false";
    EXPECT_TRUE(restsAfterATick()) << "turned off";
    EXPECT_EQ(canvas().scripts.size(), 1u);
    rig.settings[enabledKey] = "true";
    // The test signals the change itself; without a wake the resting loop has no timer left that
    // would notice the setting.
    watchdog->wake();
    EXPECT_TRUE(watchdog->isTicking());

    // Tripped, it suspends the canvas and rests; resuming installs a canvas, which wakes it.
    for (int i = 0; i < 6 && !rig.background->suspendedLabel(); ++i) {
        // Turning the watchdog off dropped the watch, so up to six intervals are needed: one
        // starts the watch, two use up the remaining answers of 20, and three read zero and trip.
        executor.advanceBy(CanvasWatchdog::interval);
        executor.runUntilIdle();
    }
    ASSERT_TRUE(rig.background->suspendedLabel());
    EXPECT_FALSE(watchdog->isTicking());
    EXPECT_FALSE(executor.nextDueTime());
    // Needed before resume, which builds a new canvas, and that installation is what sets the loop
    // going again.
    answers = {20};
    EXPECT_TRUE(watchdog->resume());
    EXPECT_TRUE(watchdog->isTicking());

    // Dropped, and cancelled: nothing wakes it any more.
    rig.background->clear();
    EXPECT_TRUE(restsAfterATick()) << "canvas dropped";
    watchdog->cancel();
    // The same call woke a resting loop earlier in this test. After cancel it must neither restart
    // the ticking nor leave a timer behind.
    install({20});
    executor.runUntilIdle();
    EXPECT_FALSE(watchdog->isTicking());
    EXPECT_FALSE(executor.nextDueTime());
}

TEST(CanvasWatchdogLabels, EachKindIsNamedTheWayTheStatusMenuSaysIt) {
    // An empty kind shares the label of an image. These are the texts that suspendedLabel holds
    // after a trip, as "your video" does in the tests above.
    const struct {
        const char* kind;
        const char* label;
    } cases[] = {{"video", "your video"}, {"svg", "your SVG"},     {"shader", "your shader"},
                 {"html", "your page"},   {"image", "your image"}, {"", "your image"}};
    for (const auto& c : cases) {
        EXPECT_EQ(CanvasWatchdog::label(c.kind), c.label) << c.kind;
    }
}

} // namespace
} // namespace vorlane
