// Keyboard access to the bar over a real panel and real item views: the hotkey claimed and
// released with the preference, the ring entering on the first item, moving with wrap-around
// and clamping, activating the ringed item once and leaving.
#include "Vorlane/Controller/BarKeyboardAccessController.h"

#include "Engine/Layout/LeafExtents.h"
#include "Platform/Input/GlobalHotkeys.h"
#include "Platform/UI/Events.h"
#include "tests/Vorlane/Support/GuiTestSuite.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlane {
namespace {

using platform::Rect;
namespace keycode = platform::keycode;

constexpr std::uint64_t shipped = kKeyboardAccessModifierFlags;
const ScreenMetrics screen{Rect{{0, 0}, {1440, 900}}, Rect{{0, 0}, {1440, 875}}};

// Answers a constant zero extent for every leaf, which satisfies the views' need for a measurer
// without measuring anything. The frames come from showItems instead.
class NoExtents final : public LeafExtentResolving {
public:
    ExtentDeclaration extent(const Leaf&, Axis) const override {
        return ExtentDeclaration::constant({0, 0});
    }
};

// The scripted hotkeys are given to the panel substrate and the controller is made over that
// substrate, so a press on the script travels the same way as a desktop press. Commands after that
// are passed straight to the controller's handle.
class KeyboardAccess : public test_support::GuiTestSuite {
protected:
    void SetUp() override {
        GuiTestSuite::SetUp();
        BarPanelSubstrate::Services services;
        services.displayAllowed = [] { return true; };
        // The fixture keeps the same object, so pressHotkey reaches the claim made through the
        // substrate and claimCount counts it.
        services.hotkeys = hotkeys;
        substrate = std::make_shared<BarPanelSubstrate>(
            DockEdge{Orientation::horizontal, CrossSide::end}, screen, 60, services);
        substrate->show();
        access = BarKeyboardAccessController::make(substrate);
    }
    void TearDown() override {
        // The controller goes first because it was made over the substrate; the views and the
        // substrate follow, all before the suite takes down what they stand on.
        access.reset();
        views.clear();
        substrate.reset();
        GuiTestSuite::TearDown();
    }

    // The bar shows `count` items (the first `count` of those made so far, more made as needed).
    void showItems(std::size_t count) {
        // Views are made once and kept, so a later call with a smaller count shows the same
        // objects again. Identity and frame follow the position: the third view is "item:2" and
        // starts at x = 120.
        while (views.size() < count) {
            BoxItemView::Parameters p;
            p.identity = ItemIdentity{"item:" + std::to_string(views.size())};
            p.measurer = std::make_shared<NoExtents>();
            p.onClick = [this](const ItemIdentity& identity) {
                activated.push_back("click " + identity.token);
            };
            auto view = BoxItemView::make(std::move(p));
            view->setFrame(Rect{{double(views.size()) * 60, 0}, {60, 60}});
            views.push_back(std::move(view));
        }
        std::vector<std::shared_ptr<platform::View>> shown(
            views.begin(), views.begin() + static_cast<std::ptrdiff_t>(count));
        // This is a copy of the list, so taking views out of the container does not disturb the
        // loop that removes them.
        const auto previous = substrate->itemContainerView()->subviews();
        for (const auto& view : previous) {
            view->removeFromSuperview();
        }
        for (const auto& view : shown) {
            substrate->itemContainerView()->addSubview(view);
        }
        substrate->setContainerAccessibilityChildren(std::move(shown));
    }
    // The positions of the ringed views among those shown; each ring shows its layer.
    std::vector<std::size_t> ringed() const {
        // Positions are counted among the views the controller lists now, and an empty result
        // means no ring. Each call also checks that a view's ring layer is hidden exactly when the
        // view is not focused.
        std::vector<std::size_t> at;
        const auto shown = access->itemViews();
        for (std::size_t index = 0; index < shown.size(); ++index) {
            EXPECT_EQ(shown[index]->focusRingLayer()->model().hidden,
                      !shown[index]->isKeyboardFocused());
            if (shown[index]->isKeyboardFocused()) {
                at.push_back(index);
            }
        }
        return at;
    }
    bool pressHotkey() { return hotkeys->press(shipped, keycode::space); }

    std::shared_ptr<platform::ScriptedGlobalHotkeys> hotkeys =
        std::make_shared<platform::ScriptedGlobalHotkeys>();
    std::shared_ptr<BarPanelSubstrate> substrate;
    std::shared_ptr<BarKeyboardAccessController> access;
    std::vector<std::shared_ptr<BoxItemView>> views;
    // The prefix tells which way an item was run: "click" for onClick, "press" for the
    // accessibility action.
    std::vector<std::string> activated;
};

TEST_F(KeyboardAccess, TheRingMovesWithWrapAroundAndAStalePositionIsClamped) {
    using C = BarKeyboardCommand;
    // A case enters on the first of `items`, runs the commands in `before`, swaps the bar to
    // `itemsThen`, and runs `command`; `expected` is the ring's position after that.
    const struct {
        const char* name;
        std::size_t items;
        std::vector<C> before;
        std::size_t itemsThen;
        C command;
        std::size_t expected;
    } cases[] = {
        {"forward from the last wraps to the first",
         3,
         {C::moveForward, C::moveForward},
         3,
         C::moveForward,
         0},
        {"backward from the first wraps to the last", 3, {}, 3, C::moveBackward, 2},
        {"the first arrow after the hotkey moves on from the first", 5, {}, 5, C::moveForward, 1},
        {"a position past a shrunk bar is clamped before moving",
         8,
         {C::moveBackward},
         3,
         C::moveForward,
         0},
        {"clamped, then backward", 8, {C::moveBackward}, 3, C::moveBackward, 1},
    };
    for (const auto& c : cases) {
        showItems(c.items);
        access->setEnabled(true);
        ASSERT_TRUE(pressHotkey()) << c.name;
        EXPECT_TRUE(substrate->isKeyboardAccessActive()) << c.name;
        EXPECT_EQ(ringed(), std::vector<std::size_t>{0}) << c.name;
        for (const auto command : c.before) {
            access->handle(command);
        }
        // The bar changes while the ring is on. With eight items, one step back from 0 wraps to 7;
        // on a bar of three, 7 is clamped to 2, from where forward wraps to 0 and backward gives
        // 1.
        showItems(c.itemsThen);
        access->handle(c.command);
        EXPECT_EQ(ringed(), std::vector<std::size_t>{c.expected}) << c.name;
        EXPECT_EQ(access->focusedIndex(), std::optional<std::int64_t>(std::int64_t(c.expected)))
            << c.name;
        // Leaving is part of the set-up for the next case too: the controller is shared, and a
        // hotkey press while access is active leaves instead of entering.
        access->handle(C::dismiss);
        EXPECT_FALSE(substrate->isKeyboardAccessActive()) << c.name;
        EXPECT_EQ(ringed(), std::vector<std::size_t>{}) << c.name;
    }
    // Across all the cases, moving and dismissing ran no item.
    EXPECT_TRUE(activated.empty());
}

TEST_F(KeyboardAccess, ActivatingRunsTheRingedItemOnceAndLeaves) {
    showItems(3);
    access->setEnabled(true);
    // Only the third view gets an accessibility action; the second keeps just its click, so the
    // two activations below take different ways.
    views[2]->onAccessibilityActivate = [this] { activated.push_back("press item:2"); };
    ASSERT_TRUE(pressHotkey());
    access->handle(BarKeyboardCommand::moveForward);
    access->handle(BarKeyboardCommand::activate);
    EXPECT_EQ(activated, std::vector<std::string>{"click item:1"});
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    EXPECT_FALSE(substrate->panel().isKey());
    EXPECT_EQ(ringed(), std::vector<std::size_t>{});

    // The accessibility action wins over the click.
    ASSERT_TRUE(pressHotkey());
    // The hotkey enters on the first item again, not where the ring last stood, so one step back
    // wraps to "item:2". The count of two below shows that its click did not run as well.
    access->handle(BarKeyboardCommand::moveBackward);
    access->handle(BarKeyboardCommand::activate);
    EXPECT_EQ(activated.back(), "press item:2");
    EXPECT_EQ(activated.size(), 2u);

    // Nothing ringed: activating only leaves.
    access->handle(BarKeyboardCommand::activate);
    EXPECT_EQ(activated.size(), 2u);
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
}

TEST_F(KeyboardAccess, ASecondHotkeyPressLeavesWithoutActivating) {
    showItems(2);
    access->setEnabled(true);
    ASSERT_TRUE(pressHotkey());
    EXPECT_TRUE(substrate->panel().isKey());
    // The press is still accepted because the claim stays in place while access is active; this
    // time it ends the access.
    ASSERT_TRUE(pressHotkey());
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    EXPECT_FALSE(substrate->panel().isKey());
    EXPECT_EQ(ringed(), std::vector<std::size_t>{});
    EXPECT_TRUE(activated.empty());
    EXPECT_EQ(access->focusedIndex(), std::nullopt);
}

TEST_F(KeyboardAccess, WithoutItemsTheHotkeyDoesNothing) {
    showItems(0);
    access->setEnabled(true);
    // The hotkey is claimed even on an empty bar, so the press is accepted although no access
    // begins.
    ASSERT_TRUE(pressHotkey());
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    access->handle(BarKeyboardCommand::moveForward);
    EXPECT_EQ(access->focusedIndex(), std::nullopt);
}

// Switching off has to undo both things at once: the running access, with its ring and key panel,
// and the claim on the hotkey.
TEST_F(KeyboardAccess, SwitchingOffWhileRingedTakesTheRingAndTheKeyboardAway) {
    showItems(3);
    access->setEnabled(true);
    ASSERT_TRUE(pressHotkey());
    access->handle(BarKeyboardCommand::moveForward);
    access->setEnabled(false);
    EXPECT_EQ(ringed(), std::vector<std::size_t>{});
    EXPECT_FALSE(substrate->isKeyboardAccessActive());
    EXPECT_FALSE(substrate->panel().isKey());
    EXPECT_EQ(substrate->keyboardAccessHotkey(), nullptr);
    EXPECT_EQ(hotkeys->claimCount(), 0u);
    EXPECT_FALSE(pressHotkey()) << "the combination is no longer claimed";

    access->setEnabled(true);
    access->setEnabled(true);
    EXPECT_EQ(hotkeys->claimCount(), 1u) << "a second switch on replaces the hotkey";
    EXPECT_TRUE(pressHotkey());
    // The ring starts at the first item, not at position 1, where it stood when access was
    // switched off.
    EXPECT_EQ(ringed(), std::vector<std::size_t>{0});
}

} // namespace
} // namespace vorlane
