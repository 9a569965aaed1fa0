// The router over a real bar panel: scrolls count only over the bar's own rectangle (never over
// the growth reserve) and never while the panel is concealed, and the panel's right clicks open
// the router's menus.
#include "Vorlane/Input/PanelBinding.h"

#include "tests/Vorlane/Input/InputTestSupport.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

namespace vorlane::input {
namespace {

using test_support::viewFacts;

const ScreenMetrics screen{platform::Rect{{0, 0}, {1440, 900}},
                           platform::Rect{{0, 0}, {1440, 875}}};
constexpr DockEdge bottom{Orientation::horizontal, CrossSide::end};

class PanelBindingTest : public test_support::RouterFixture {
protected:
    static void SetUpTestSuite() {
        if (!QGuiApplication::instance()) {
            app = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { app.reset(); }

    void SetUp() override {
        RouterFixture::SetUp();
        BarPanelSubstrate::Services allowed;
        allowed.displayAllowed = [] { return true; };
        panel = std::make_shared<BarPanelSubstrate>(bottom, screen, 60, allowed);
        panel->applyChromeFrame(platform::Rect{{0, 0}, {1440, 60}}, PhysicalEdge::bottom, false);
        panel->show();
        auto s = services();
        bindPanel(s, panel);
        router = InputRouter::create(s, test_support::portsOf(host));
        host->windowNumber = panel->windowNumber();
        (void)gestures->registerBindings(
            {GestureBinding{GestureDirection::mainEnd, ModifierSet{}, "app.vorlane.space.next"}});
        // The desktops before and after the one shown.
        for (int space = 1; space <= 2; ++space) {
            const std::string token = "space:" + std::to_string(space);
            ownership->owners[token] = "app.vorlane.spacessource";
            auto facts = viewFacts(token, {"activate"});
            facts.section = space == 1 ? "spaces.before" : "spaces.after";
            addView(facts, {{600.0 + 40 * space, 4}, {32, 32}});
        }
    }
    void TearDown() override {
        router.reset();
        panel.reset();
        RouterFixture::TearDown();
    }
    // One wheel notch with the pointer at `at` on the screen; whether it stepped.
    bool scrollsAt(platform::Point at) {
        pointer = at;
        const auto before = verbs->invoked.size();
        router->scroll().handleScroll(scroll({20, 20}, 0, 1.0, false));
        executor.runUntilIdle();
        focus->clearIndex();
        return verbs->invoked.size() > before;
    }

    std::shared_ptr<BarPanelSubstrate> panel;
    static inline int argc = 1;
    static inline char name[] = "VorlaneTests";
    static inline char* argv[] = {name, nullptr};
    static inline std::unique_ptr<QGuiApplication> app;
};

TEST_F(PanelBindingTest, ScrollsCountOverTheBarsRectangleOnlyAndNeverWhileItIsConcealed) {
    panel->setGrowthReserve(40);
    EXPECT_TRUE(scrollsAt({300, 30}));
    // Inside the panel's grown frame, above the bar: the reserve takes no scroll.
    EXPECT_FALSE(scrollsAt({300, 80}));

    panel->setAlphaHidden(true);
    EXPECT_FALSE(scrollsAt({300, 30}));
    panel->setAlphaHidden(false);
    panel->hide();
    EXPECT_FALSE(scrollsAt({300, 30}));
    panel->show();
    panel->enableAutoHide(bottom, screen, false);
    EXPECT_FALSE(scrollsAt({300, 30}));
    panel->revealForPointerAtEdge(false);
    EXPECT_TRUE(scrollsAt({300, 30}));
    EXPECT_EQ(verbs->invoked, (std::vector<std::string>{"app.vorlane.space.next space:2",
                                                        "app.vorlane.space.next space:2"}));
    // Gone, the panel gives no frame: nothing scrolls.
    panel.reset();
    EXPECT_FALSE(scrollsAt({300, 30}));
}

TEST_F(PanelBindingTest, ThePanelsRightClicksOpenTheRoutersMenus) {
    const auto reinjector = installRightClickRouting(*panel, router, false);
    ASSERT_TRUE(reinjector);
    menus->chooseNext({});
    platform::ScriptedEvents(panel->windowNumber()).click({300, 30}, 1);
    executor.runUntilIdle();
    ASSERT_EQ(menus->shown().size(), 1u);
    EXPECT_EQ(titles(menus->shown()[0].menu), std::vector<std::string>{"Settings"});
    // Once the router is gone the panel's right clicks open nothing.
    router.reset();
    platform::ScriptedEvents(panel->windowNumber()).click({300, 30}, 1);
    executor.runUntilIdle();
    EXPECT_EQ(menus->shown().size(), 1u);
}

} // namespace
} // namespace vorlane::input
