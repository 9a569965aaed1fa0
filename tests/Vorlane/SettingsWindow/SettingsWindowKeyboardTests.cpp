// The settings window's keyboard: the step header's two buttons go round between themselves and
// never into the pages' loop, the pages' views form a loop of their own from the content view,
// Tab follows those links, a focused button shows a ring unless told to draw none, and a space
// key pressed and released on the focused way back takes the step. Also where the header sits.
#include "Engine/Configuration/DeclaredSettingsPaneRegistry.h"
#include "Hosting/Interaction/KeyCombo.h"
#include "Platform/UI/Events.h"
#include "Vorlane/SettingsWindow/FocusRingToolButton.h"
#include "Vorlane/SettingsWindow/SettingsHostPagesBuilder.h"
#include "Vorlane/SettingsWindow/SettingsKeyViewLoop.h"
#include "Vorlane/SettingsWindow/SettingsSidebarController.h"
#include "Vorlane/SettingsWindow/SettingsWindowInput.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace vorlane {
namespace {

// Builds a shown settings window for each test from inert host actions and a freshly made pane
// registry, so the step actions passed in are what sets one test's window apart from another's.
class SettingsWindowKeyboardTest : public vorlane::test_support::GuiTestSuite {
protected:
    // The window is shown, since a hidden widget can't really hold the keyboard focus, but far off
    // at -30000, -30000. The tests keep references to its buttons and views, so they must hold the
    // returned pointer for as long as they use those.
    std::shared_ptr<SettingsSidebarController> window(SettingsStepActions steps) {
        const auto actions =
            std::make_shared<const SettingsHostActions>(SettingsHostActions::inert());
        const auto model =
            makeSettingsHostModel(std::make_shared<DeclaredSettingsPaneRegistry>(), actions);
        auto made = SettingsSidebarController::make(model, actions, std::move(steps));
        SettingsWindowInput::showAt(*made, platform::Point{-30000, -30000});
        return made;
    }
    // Steps that report both ways open and count each step back. The lambda keeps the raw pointer,
    // so the counter must outlive the controller; the tests declare it first, and locals are
    // destroyed in reverse order.
    static SettingsStepActions bothWays(int* backs) {
        auto steps = SettingsStepActions::inert();
        steps.presentationRead = [] { return SettingsStepPresentation{true, true}; };
        steps.stepBack = [backs] { ++*backs; };
        return steps;
    }
    static bool contains(const std::vector<QWidget*>& views, const QWidget* view) {
        return std::find(views.begin(), views.end(), view) != views.end();
    }
};

TEST_F(SettingsWindowKeyboardTest, TheStepButtonsLoopBetweenThemselvesOutsideThePagesLoop) {
    int backs = 0;
    const auto controller = window(bothWays(&backs));
    auto& header = controller->stepHeader();
    auto& back = header.stepBackButton();
    auto& forward = header.stepForwardButton();
    // Read before any recalculation, so the two header links must already stand once the window is
    // made.
    EXPECT_EQ(controller->keyViewLoop().nextKeyView(back), &forward);
    EXPECT_EQ(controller->keyViewLoop().nextKeyView(forward), &back);

    controller->recalculateKeyViewLoop();
    const auto chain = keyViewChain(controller->keyViewLoop(), controller->contentView());
    // Has to be an assertion that ends the test: `back()` and `front()` further down are undefined
    // on an empty vector.
    ASSERT_FALSE(chain.empty()) << "the sidebar's views are in the pages' loop";
    EXPECT_FALSE(contains(chain, &back));
    EXPECT_FALSE(contains(chain, &forward));
    for (auto* view : chain) {
        EXPECT_TRUE(controller->contentView().isAncestorOf(view));
    }
    // The loop closes: the last view's link is the first.
    EXPECT_EQ(controller->keyViewLoop().nextKeyView(*chain.back()), chain.front());

    // Tab follows the links: from back to forward and round again.
    ASSERT_TRUE(controller->makeFirstResponder(back));
    EXPECT_EQ(controller->firstResponder(), &back);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    // `sendEvent` delivers the key before it returns, so the new first responder can be read on
    // the next line.
    QApplication::sendEvent(&back, &tab);
    EXPECT_EQ(controller->firstResponder(), &forward);
    QKeyEvent again(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(&forward, &again);
    EXPECT_EQ(controller->firstResponder(), &back);
}

TEST_F(SettingsWindowKeyboardTest, TabReachesAViewAPageBroughtAfterTheLoopWasLinked) {
    int backs = 0;
    const auto controller = window(bothWays(&backs));
    controller->recalculateKeyViewLoop();
    const auto before = keyViewChain(controller->keyViewLoop(), controller->contentView());
    ASSERT_FALSE(before.empty());
    // The field is added after the links were made, and the test itself never recalculates them,
    // so only the handling of Tab can bring it into the loop. The content view owns it as its
    // parent.
    auto* field = new QLineEdit(&controller->contentView());
    field->show();
    QApplication::processEvents();
    ASSERT_TRUE(controller->makeFirstResponder(*before.front()));
    bool reached = false;
    // One press more than the old loop had views: with three views, four presses, enough to pass
    // each of them and land on the new one. The bound also ends the test if the field is never
    // reached.
    for (std::size_t i = 0; i <= before.size() && !reached; ++i) {
        QWidget* focused = controller->firstResponder();
        ASSERT_NE(focused, nullptr);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focused, &tab);
        reached = controller->firstResponder() == field;
    }
    EXPECT_TRUE(reached) << "the pages' loop is linked again at each Tab";
    EXPECT_NE(controller->firstResponder(), &controller->stepHeader().stepBackButton());
}

TEST_F(SettingsWindowKeyboardTest, ADisabledButtonTakesNoFocusAndTabSkipsIt) {
    int backs = 0;
    auto steps = bothWays(&backs);
    // Closes only the way back, replacing the reader before the window is made from these steps.
    // The first flag is the back button's, the second the forward button's.
    steps.presentationRead = [] { return SettingsStepPresentation{false, true}; };
    const auto controller = window(steps);
    auto& back = controller->stepHeader().stepBackButton();
    auto& forward = controller->stepHeader().stepForwardButton();
    ASSERT_FALSE(back.isEnabled());
    EXPECT_FALSE(controller->makeFirstResponder(back));
    ASSERT_TRUE(controller->makeFirstResponder(forward));
    // Forward's link leads to the back button, which is disabled, so the search comes round with
    // nothing; the answer is null and not the forward button itself.
    EXPECT_EQ(controller->keyViewLoop().target(forward, true), nullptr)
        << "the loop holds no other view that can take the keyboard";
}

TEST_F(SettingsWindowKeyboardTest, ASpaceStrokeOnTheFocusedWayBackTakesOneStep) {
    int backs = 0;
    const auto controller = window(bothWays(&backs));
    auto& back = controller->stepHeader().stepBackButton();
    ASSERT_TRUE(controller->makeFirstResponder(back));
    const auto press =
        SettingsWindowInput::keyStroke(*controller, KeyCombo(0, platform::keycode::space), " ");
    ASSERT_TRUE(press);
    press();
    // Exactly one: a step on both the press and the release would count two.
    EXPECT_EQ(backs, 1);
}

TEST_F(SettingsWindowKeyboardTest, TheStepHeaderIsTheRightAccessoryAndTheSplitIsTheContent) {
    int backs = 0;
    const auto controller = window(bothWays(&backs));
    const auto& accessories = controller->headerAccessories();
    ASSERT_EQ(accessories.size(), 1u);
    EXPECT_EQ(accessories[0].view, &controller->stepHeader().view());
    EXPECT_EQ(accessories[0].slot, HeaderStripSlot::right);
    // Compares the exact class name, so a subclass of the splitter with its own meta-object would
    // fail here.
    EXPECT_STREQ(controller->contentView().metaObject()->className(), "QSplitter");

    auto* left = new QWidget;
    controller->addHeaderAccessory(*left, HeaderStripSlot::left);
    // Sizes are settled and pending events run before any geometry is read, as Qt layouts may
    // place their widgets only when a posted request is handled.
    controller->headerStrip().adjustSize();
    controller->window().resize(1000, 600);
    QApplication::processEvents();
    EXPECT_LT(left->geometry().right(), controller->stepHeader().view().geometry().left());
    // The list keeps the order of adding, not of place: the left accessory comes last though it
    // sits first in the strip.
    EXPECT_EQ(controller->headerAccessories().back().slot, HeaderStripSlot::left);
}

class FocusRingTest : public vorlane::test_support::GuiTestSuite {};

// Renders the widget into an image, so two states can be compared pixel by pixel with `==`.
QImage drawn(QWidget& view) {
    return view.grab().toImage();
}

TEST_F(FocusRingTest, AFocusedButtonDrawsItsRingUnlessToldToDrawNone) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* button = makeFocusRingToolButton();
    button->setText(QStringLiteral("Undo"));
    button->setFocusPolicy(Qt::StrongFocus);
    // Somewhere else for the focus to rest, so the button can first be drawn without it.
    auto* other = new QLineEdit;
    layout->addWidget(button);
    layout->addWidget(other);
    window.show();
    window.activateWindow();
    // `hasFocus` is true only within the active window, so the window is made active before the
    // focus is moved.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    QApplication::processEvents();
    ASSERT_FALSE(button->hasFocus());
    // The baseline is taken after the layout has run; images of different sizes would compare
    // unequal whatever the ring does.
    const QImage unfocused = drawn(*button);

    button->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(button->hasFocus());
    EXPECT_EQ(focusRingType(*button), FocusRingType::standard);
    EXPECT_TRUE(showsFocusRing(*button));
    EXPECT_NE(drawn(*button), unfocused) << "the ring shows where the keyboard is";

    setFocusRingType(*button, FocusRingType::none);
    EXPECT_EQ(focusRingType(*button), FocusRingType::none);
    EXPECT_FALSE(showsFocusRing(*button));
    // The button still has the focus here, so equality with the baseline shows that the ring was
    // the whole difference.
    EXPECT_EQ(drawn(*button), unfocused) << "told to draw none, focus changes nothing drawn";

    // A widget that is not a focus ring button keeps reporting the standard type, even after being
    // told to draw none.
    QWidget plain;
    EXPECT_EQ(focusRingType(plain), FocusRingType::standard);
    setFocusRingType(plain, FocusRingType::none);
    EXPECT_EQ(focusRingType(plain), FocusRingType::standard);
}

class KeyViewChainTest : public vorlane::test_support::GuiTestSuite {};

TEST_F(KeyViewChainTest, TheChainStopsWhereItComesBackOrAtItsLimit) {
    QWidget start;
    // Held one by one through pointers so that a single view can be destroyed later while the rest
    // live on. There are 250 of them, to exceed the default limit of 200.
    std::vector<std::unique_ptr<QWidget>> views;
    for (int i = 0; i < 250; ++i) {
        views.push_back(std::make_unique<QWidget>());
    }
    SettingsKeyViewLoop loop;
    // A loop of three.
    loop.link(start, *views[0]);
    loop.link(*views[0], *views[1]);
    loop.link(*views[1], *views[2]);
    loop.link(*views[2], *views[0]);
    // The start is not part of its own chain, and the link from the third view back to the first
    // ends the walk without listing the first twice.
    EXPECT_EQ(keyViewChain(loop, start),
              (std::vector<QWidget*>{views[0].get(), views[1].get(), views[2].get()}));

    // A line longer than the limit.
    for (std::size_t i = 2; i + 1 < views.size(); ++i) {
        // The first pass links view 2 to view 3 in place of its link back to view 0, which opens
        // the loop; the last links 248 to 249, leaving a line of 250 views.
        loop.link(*views[i], *views[i + 1]);
    }
    EXPECT_EQ(keyViewChain(loop, start).size(), 200u);
    EXPECT_EQ(keyViewChain(loop, start, 250).size(), 250u);

    // A view that is gone ends the chain.
    views[1].reset();
    // View 0 still had a link to the destroyed view; the walk ends there instead of following it.
    EXPECT_EQ(keyViewChain(loop, start), std::vector<QWidget*>{views[0].get()});
    // The last view was never linked onward, so its chain is empty.
    EXPECT_TRUE(keyViewChain(loop, *views[249]).empty());
}

} // namespace
} // namespace vorlane
