/*
 * Checks timing functions against the Bezier formula, then runs layer animations on the fixture's
 * virtual time. Property changes made inside a transaction become glides: the model takes the new
 * value at commit, while the presentation moves there as the executor is advanced. Since time
 * moves only when a test advances it, the values in between can be worked out by hand and compared
 * closely. An empty executor queue at the end shows that no further frame is being asked for.
 */
#include "Platform/UI/Animation.h"
#include "Platform/UI/AnimationDriver.h"
#include "Platform/UI/Layer.h"
#include "Platform/UI/Transaction.h"
#include "tests/Support/ExecutorFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vorlane::platform {
namespace {

using test_support::ExecutorFixture;

// A point of the Bezier curve through (0,0), c1, c2, (1,1) at parameter s.
Point curvePoint(const TimingFunction& f, double s) {
    // The end points are 0 and 1 on both axes, so the first Bernstein term vanishes and the last
    // is s cubed. With s = 0.5, a = 0 and b = 1 the sum is 0 + 0.375 + 0.125 = 0.5.
    const double u = 1.0 - s;
    auto at = [&](double a, double b) { return 3 * u * u * s * a + 3 * u * s * s * b + s * s * s; };
    return {at(f.x1, f.x2), at(f.y1, f.y2)};
}

TEST(TimingFunctionTest, FollowsTheCurveThroughItsControlPoints) {
    for (const auto& curve :
         {TimingFunction::linear(), TimingFunction::easeIn(), TimingFunction::easeOut(),
          TimingFunction::easeInEaseOut(), TimingFunction::systemDefault()}) {
        // Walks the curve by its parameter, not by time: a point's x is the time and its y the
        // expected progress. That way the test needs no equation solving, whereas `valueAt` has to
        // find y from x.
        for (double s = 0.05; s < 1.0; s += 0.05) {
            const auto p = curvePoint(curve, s);
            EXPECT_NEAR(curve.valueAt(p.x), p.y, 1e-9) << "s " << s;
        }
        // The ends are compared exactly, as a glide must land on its target without a rounding
        // error; times outside 0 to 1 are held at the nearer end.
        EXPECT_EQ(curve.valueAt(0.0), 0.0);
        EXPECT_EQ(curve.valueAt(1.0), 1.0);
        EXPECT_EQ(curve.valueAt(-1.0), 0.0);
        EXPECT_EQ(curve.valueAt(2.0), 1.0);
    }
    // Ease-in is ease-out turned half round; ease-in-out is symmetric about its middle.
    for (double t = 0.0; t <= 1.0; t += 0.1) {
        EXPECT_NEAR(TimingFunction::easeIn().valueAt(t),
                    1.0 - TimingFunction::easeOut().valueAt(1.0 - t), 1e-9);
    }
    EXPECT_NEAR(TimingFunction::easeInEaseOut().valueAt(0.5), 0.5, 1e-9);
    EXPECT_NEAR(TimingFunction::linear().valueAt(0.3), 0.3, 1e-9);
}

class LayerAnimationTest : public ExecutorFixture {
protected:
    std::shared_ptr<Layer> layer = Layer::make();
    // The two frames differ in all four components, and by different amounts (100, 40, 20 and 10),
    // so mixed-up components would show.
    const Rect a{{0, 0}, {10, 10}};
    const Rect b{{100, 40}, {30, 20}};
};

TEST_F(LayerAnimationTest, EaseOutGlideReadsItsStartMiddleAndEndOnVirtualTime) {
    // Places the layer at its start without a glide, which would otherwise still be running when
    // the tested one begins.
    Transaction::withoutActions([&] { layer->setFrame(a); });
    int completions = 0;
    Transaction::begin();
    Transaction::setAnimationDuration(seconds(0.18));
    Transaction::setTimingFunction(TimingFunction::easeOut());
    Transaction::setCompletion([&] { ++completions; });
    layer->setFrame(b);
    Transaction::commit();

    // The model has jumped to the target, but no virtual time has passed, so the layer still shows
    // its start.
    EXPECT_EQ(layer->model().frame, b);
    EXPECT_EQ(layer->presentation().frame, a);

    executor.advanceBy(seconds(0.09));
    // 0.09 s is half of 0.18 s, so the progress is the curve's value at 0.5. The check against 0.6
    // rules out a linear glide, which would give 0.5.
    const double f = TimingFunction::easeOut().valueAt(0.5);
    EXPECT_GT(f, 0.6);
    const auto middle = layer->presentation().frame;
    EXPECT_NEAR(middle.origin.x, 100 * f, 1e-6);
    EXPECT_NEAR(middle.origin.y, 40 * f, 1e-6);
    // The width goes from 10 to 30, hence 10 + 20 * f; the origin starts at 0 and needs no offset.
    EXPECT_NEAR(middle.size.width, 10 + 20 * f, 1e-6);
    EXPECT_EQ(completions, 0);

    executor.advanceBy(seconds(0.09));
    EXPECT_EQ(layer->presentation().frame, b);

    // The next frame drops the finished glide, runs the completion and stops asking for frames.
    executor.advanceBy(AnimationDriver::kFrameInterval);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(LayerAnimationTest, DisabledActionsApplyAtOnceAndQueueNothing) {
    Transaction::withoutActions([&] {
        layer->setFrame(b);
        layer->setOpacity(0.25);
        layer->setBackgroundColor(SRGBColor{1, 0, 0, 1});
    });
    const auto shown = layer->presentation();
    EXPECT_EQ(shown.frame, b);
    EXPECT_EQ(shown.opacity, 0.25);
    EXPECT_FALSE(layer->hasAnimations());
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(LayerAnimationTest, ImplicitActionGlidesFromThePresentedValueWhenRetargeted) {
    Transaction::begin();
    Transaction::setAnimationDuration(seconds(1.0));
    Transaction::setTimingFunction(TimingFunction::linear());
    layer->setOpacity(0.0);
    Transaction::commit();
    // Half of a linear one-second glide from 1 to 0.
    executor.advanceBy(seconds(0.5));
    EXPECT_NEAR(layer->presentation().opacity, 0.5, 1e-9);

    Transaction::begin();
    Transaction::setAnimationDuration(seconds(1.0));
    Transaction::setTimingFunction(TimingFunction::linear());
    layer->setOpacity(1.0);
    Transaction::commit();
    // Starts where the eye is (0.5), not at the old model value (0).
    EXPECT_NEAR(layer->presentation().opacity, 0.5, 1e-9);
    // Half of the way from 0.5 to 1 is 0.75; a glide started from the model value 0 would show 0.5
    // here.
    executor.advanceBy(seconds(0.5));
    EXPECT_NEAR(layer->presentation().opacity, 0.75, 1e-9);
}

TEST_F(LayerAnimationTest, RepeatingKeyFramesFollowTheirKeyTimesUntilRemovedByKey) {
    // Moves from 0 to 10 in the first quarter of each second and from 10 to 30 in the other three
    // quarters, then starts over.
    layer->addAnimation(Animation::keyFrames(LayerProperty::translation,
                                             {Point{0, 0}, Point{10, 0}, Point{30, 0}},
                                             {0.0, 0.25, 1.0}, seconds(1.0), true),
                        "wiggle");
    struct Case {
        double at; // seconds since the start
        double x;
    };
    double now = 0.0;
    // At 0.625 half of the second stretch has passed: 10 + 20 * (0.375 / 0.75) = 20. The times
    // past 1 s check the repeat: 1.125 reads like 0.125, 3.25 like 0.25 and 10.625 like 0.625.
    for (const Case c : {Case{0.125, 5.0}, Case{0.25, 10.0}, Case{0.625, 20.0}, Case{1.125, 5.0},
                         Case{3.25, 10.0}, Case{10.625, 20.0}}) {
        // The case times count from the start but `advanceBy` takes a step, so the time already
        // passed is subtracted.
        executor.advanceBy(seconds(c.at - now));
        now = c.at;
        EXPECT_NEAR(layer->presentation().translation.x, c.x, 1e-6) << "at " << c.at;
    }
    EXPECT_TRUE(AnimationDriver::shared().isTicking());
    EXPECT_EQ(layer->animationKeys(), std::vector<std::string>{"wiggle"});

    // Removing an unknown key leaves the running animation alone.
    layer->removeAnimation("other");
    EXPECT_TRUE(layer->hasAnimations());
    layer->removeAnimation("wiggle");
    EXPECT_EQ(layer->presentation().translation, (Point{0, 0}));
    // Removal shows at once, but the frame already queued has to run before the executor is empty.
    executor.advanceBy(AnimationDriver::kFrameInterval);
    EXPECT_EQ(executor.pendingCount(), 0u);
}

TEST_F(LayerAnimationTest, AnAnimationUnderAnExistingKeyReplacesIt) {
    layer->addAnimation(Animation::glide(LayerProperty::opacity, 0.0, 0.5, seconds(1), {}), "k");
    // A constant glide at 1: were the first one still in effect, its start value 0 would be shown
    // instead.
    layer->addAnimation(Animation::glide(LayerProperty::opacity, 1.0, 1.0, seconds(1), {}), "k");
    EXPECT_EQ(layer->animationKeys().size(), 1u);
    EXPECT_EQ(layer->presentation().opacity, 1.0);
}

TEST_F(LayerAnimationTest, CompletionWithoutAnimationsRunsOnTheNextTurn) {
    int completions = 0;
    Transaction::begin();
    Transaction::setCompletion([&] { ++completions; });
    Transaction::commit();
    // Even with nothing to wait for, the completion does not run inside `commit`, so callers can
    // rely on it coming later.
    EXPECT_EQ(completions, 0);
    executor.runUntilIdle();
    EXPECT_EQ(completions, 1);
}

TEST_F(LayerAnimationTest, CommitWithoutBeginIsRefused) {
    EXPECT_THROW(Transaction::commit(), std::logic_error);
}

} // namespace
} // namespace vorlane::platform
