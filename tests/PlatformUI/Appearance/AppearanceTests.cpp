/*
 * Checks how a change of appearance or reduced motion reaches views and observers, whether the
 * system's text colors stand out, and whether the live source follows the desktop's settings. A
 * simulated source feeds the shared SystemAppearance, which calls the views' hooks and tells
 * observers which of the two values changed. The live source is tested by itself against GSettings
 * and needs turns of the GLib main context for its notices to arrive.
 */
#include "Platform/UI/Appearance.h"
#include "Platform/UI/Panel.h"
#include "tests/Support/ExecutorFixture.h"

#include <gio/gio.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace vorlane::platform {
namespace {

class CountingView : public View {
public:
    using View::View;
    int appearanceCalls = 0;
    int motionCalls = 0;
    AppearanceName seen = AppearanceName::light;
    void viewDidChangeEffectiveAppearance() override {
        ++appearanceCalls;
        // Read inside the hook on purpose: a hook called before the new value is in place would
        // record the old appearance.
        seen = effectiveAppearance();
    }
    void viewDidChangeReduceMotion() override { ++motionCalls; }
};

class AppearanceTest : public test_support::ExecutorFixture {
protected:
    void TearDown() override {
        // The SystemAppearance object is shared by the whole process, so a source left in place
        // would carry over into later tests.
        SystemAppearance::shared().setSource(nullptr);
        ExecutorFixture::TearDown();
    }
};

TEST_F(AppearanceTest, FlippingAppearanceOrReduceMotionCallsEachViewsHookOnce) {
    auto source = std::make_shared<SimulatedAppearanceSource>();
    SystemAppearance::shared().setSource(source);
    Panel panel(PanelStyle{}, Rect{{0, 0}, {100, 30}});
    auto a = std::make_shared<CountingView>(Rect{{0, 0}, {30, 30}});
    // Nested inside `a`, to show that the hooks reach deeper views and not just the content view's
    // direct children.
    auto b = std::make_shared<CountingView>(Rect{{0, 0}, {10, 10}});
    auto c = std::make_shared<CountingView>(Rect{{40, 0}, {30, 30}});
    panel.contentView()->addSubview(a);
    a->addSubview(b);
    panel.contentView()->addSubview(c);
    std::vector<AppearanceChange> changes;
    auto token = SystemAppearance::shared().onChange(
        [&](const AppearanceChange& change) { changes.push_back(change); });

    source->setAppearance(AppearanceName::dark);
    source->setAppearance(AppearanceName::dark); // no change, no call
    for (const auto* view : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(view->appearanceCalls, 1);
        EXPECT_EQ(view->motionCalls, 0);
        EXPECT_EQ(view->seen, AppearanceName::dark) << "the hook sees the new appearance";
    }
    // The appearance counters must stay at 1: a change of motion alone does not call the
    // appearance hook.
    source->setReduceMotion(true);
    for (const auto* view : {a.get(), b.get(), c.get()}) {
        EXPECT_EQ(view->appearanceCalls, 1);
        EXPECT_EQ(view->motionCalls, 1);
    }
    EXPECT_TRUE(SystemAppearance::shared().reduceMotion());
    // The first flag stands for the appearance, the second for reduced motion. The repeated dark
    // setting added no entry.
    EXPECT_EQ(changes, (std::vector<AppearanceChange>{{true, false}, {false, true}}));

    // A new source is compared with the values so far.
    auto light = std::make_shared<SimulatedAppearanceSource>();
    // The new source starts out light with motion not reduced while the state so far is dark and
    // reduced, so a single notice reports both changes.
    SystemAppearance::shared().setSource(light);
    EXPECT_EQ(changes.back(), (AppearanceChange{true, true}));
    source->setAppearance(AppearanceName::light);
    EXPECT_EQ(changes.size(), 3u) << "the old source is no longer followed";
    token->dispose();
}

// Blends the color over its ground by alpha, then weighs the channels; the weights add up to 1, so
// white gives 1. Half-transparent white over black gives 0.5.
double luminance(const SRGBColor& c, const SRGBColor& over) {
    auto mix = [&](double a, double b) { return a * c.alpha + b * (1 - c.alpha); };
    return 0.2126 * mix(c.red, over.red) + 0.7152 * mix(c.green, over.green) +
           0.0722 * mix(c.blue, over.blue);
}

TEST(SystemColorTest, TextStandsOutFromTheBackgroundInBothAppearances) {
    for (const auto appearance : {AppearanceName::light, AppearanceName::dark}) {
        const SRGBColor ground = systemColor(SystemColor::windowBackground, appearance);
        // A color blended over itself stays the same whatever its alpha, so this is the ground's
        // own luminance.
        const double groundLuminance = luminance(ground, ground);
        struct Case {
            SystemColor color;
            double contrast;
        };
        for (const auto& c : {Case{SystemColor::text, 0.7}, Case{SystemColor::label, 0.6},
                              Case{SystemColor::secondaryLabel, 0.35}}) {
            // The absolute difference lets one threshold serve both dark text on light and light
            // text on dark.
            EXPECT_GT(
                std::abs(luminance(systemColor(c.color, appearance), ground) - groundLuminance),
                c.contrast)
                << int(c.color) << " in " << int(appearance);
        }
    }
    EXPECT_NE(systemColor(SystemColor::label, AppearanceName::light),
              systemColor(SystemColor::label, AppearanceName::dark));
}

// The desktop's settings, on GSettings' memory backend so the test touches no user's settings.
TEST(LiveAppearanceTest, FollowsTheDesktopsColorSchemeAndAnimationSettings) {
    // Must come before the first GSettings object, because GLib picks its default backend once and
    // keeps it for the process.
    ASSERT_EQ(setenv("GSETTINGS_BACKEND", "memory", 1), 0);
    LiveAppearanceSource source;
    // Asserted because `g_settings_new` below ends the program when the schema is not installed.
    ASSERT_TRUE(source.readsSettings()) << "gsettings-desktop-schemas";
    int notices = 0;
    auto token = source.observe([&] { ++notices; });
    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    // Turns the main context without blocking until `until` notices have come, and gives up after
    // 100 turns, so a missing notice fails a check instead of hanging the test.
    auto pump = [&](int until) {
        for (int i = 0; i < 100 && notices < until; ++i) {
            g_main_context_iteration(nullptr, FALSE);
        }
    };
    g_settings_set_string(settings, "color-scheme", "prefer-dark");
    pump(1);
    EXPECT_EQ(source.appearance(), AppearanceName::dark);
    EXPECT_GE(notices, 1);
    // The setting has the opposite sense: animations off means reduced motion on.
    g_settings_set_boolean(settings, "enable-animations", FALSE);
    // The target is worked out at the call: one notice more than counted so far.
    pump(notices + 1);
    EXPECT_TRUE(source.reduceMotion());
    g_settings_set_string(settings, "color-scheme", "default");
    g_settings_set_boolean(settings, "enable-animations", TRUE);
    // No pump in between: both reads must see the new settings without a turn of the main context.
    EXPECT_EQ(source.appearance(), AppearanceName::light);
    EXPECT_FALSE(source.reduceMotion());
    g_object_unref(settings);
    token->dispose();
}

} // namespace
} // namespace vorlane::platform
